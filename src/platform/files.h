#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

/// A file or a store could not be read or written.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Whether a relative path names something inside the directory that it is joined to.
bool isContainedPath(std::string_view relativePath);

/// The file's bytes, or nothing when there is no such file. Throws `StorageError` when it is unreadable.
std::optional<std::string> readWholeFile(const std::string& path);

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
