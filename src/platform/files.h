#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

/// A file or a store could not be read or written.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Whether a relative path names something inside the directory that it is joined to.
bool isContainedPath(std::string_view relativePath);

/// Tells one version of a file from another without reading it. A file replaced since has another stamp, and
/// so has one written to in place, unless the write kept its length and fell within one tick of the clock
/// that the file system dates changes by.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

/// A file's bytes, and the stamp that the file had as their reading began; none when the system told none.
struct StampedFile {
    std::string bytes;
    std::optional<FileStamp> stamp;
};

/// The file's bytes, or nothing when there is no such file. Throws `StorageError` when it is unreadable.
std::optional<std::string> readWholeFile(const std::string& path);
/// The same, with the file's stamp.
std::optional<StampedFile> readStampedFile(const std::string& path);

/// The files below one root. Paths are relative, and one that would leave the root is never followed.
class Directory {
public:
    Directory() = default;
    explicit Directory(std::string root);

    /// Absolute, without a trailing slash.
    const std::string& root() const { return _root; }
    /// Throws `StorageError` for a path that would leave the root.
    std::string resolve(std::string_view path) const;
    bool exists(std::string_view path) const;
    /// Nothing when there is no such file. Throws `StorageError` when it is unreadable.
    std::optional<std::string> read(std::string_view path) const;
    enum class Durability { survivesPowerLoss, survivesKill };
    /// Replaces the file atomically, readable by the user alone, making folders as needed.
    /// Throws `StorageError`.
    void write(std::string_view path, std::string_view bytes,
               Durability durability = Durability::survivesPowerLoss) const;
    /// Whether there was a file to remove.
    bool remove(std::string_view path) const;

private:
    std::string _root;
};

/// Keeps other processes out of a folder for as long as it lives. The lock goes with the process, so one that
/// was killed leaves nothing behind to clear.
class FolderLock {
public:
    /// Makes the folder as needed. Nothing when another process holds it; a lock that holds nothing when the
    /// folder takes no lock (read-only, or on a file system without locks). Throws `StorageError` when there
    /// is no such folder and none can be made.
    static std::optional<FolderLock> take(const Directory& folder);

    FolderLock(FolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FolderLock& operator=(FolderLock&&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : _fd(fd) {}

    int _fd;
};

/// Where the program keeps things.
struct Directories {
    /// The files shipped with the program; never written.
    Directory application;
    /// The user's configuration.
    Directory config;
    /// What must not be lost: the stores and the secret store's key.
    Directory data;
    /// Downloads, which can be fetched again.
    Directory cache;

    /// The XDG base directories, each with a folder `name`.
    static Directories xdg(std::string_view name, std::string applicationDirectory);
    /// "config", "data" and "cache" below one folder, for a portable profile.
    static Directories under(const std::string& root, std::string applicationDirectory);
};

} // namespace velmora
