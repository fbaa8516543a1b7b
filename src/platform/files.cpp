/*
 * Reads, replaces, removes and locks files below fixed roots, with POSIX calls for the bytes and
 * std::filesystem for paths. A Directory settles its root once, when it is made, and its methods
 * put each relative path through the containment check before they touch the disk. Reads end in
 * one routine that stamps the open file and then takes its bytes; writes go to a draft that is
 * renamed over the target. A missing file is an ordinary empty answer, while other read and write
 * failures become a StorageError that carries the system's reason.
 */
#include "platform/files.h"

#include "base/strings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Owns one descriptor and closes it on every way out of a scope, exceptions included. A negative
// value stands for a failed open and is not closed. Copying is off because two owners would close
// the same number twice, and by then it could belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    operator int() const { return _fd; }

private:
    int _fd;
};

// Reads errno, so it has to run before any other call that may change it, such as an unlink or a
// close.
StorageError lastError(std::string_view action, const std::string& path) {
    return StorageError(concat("cannot ", action, " ", path, ": ", std::strerror(errno)));
}

// A write may take fewer bytes than it was given: of 10 bytes it may take 4, and the next turn
// offers the remaining 6. An interrupted write takes none and is simply tried again. On false,
// errno still tells why.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat& info) {
    return {.device = static_cast<std::uint64_t>(info.st_dev),
            .inode = static_cast<std::uint64_t>(info.st_ino),
            .size = static_cast<std::int64_t>(info.st_size),
            .modifiedNs = nanoseconds(info.st_mtim),
            .changedNs = nanoseconds(info.st_ctim)};
}

// With the variable unset, HOME as /home/user, the fallback .config and the name app, this gives
// /home/user/.config/app. An unset or empty HOME throws, since the result would otherwise start at
// the file system's root.
Directory xdgDirectory(const char* variable, std::string_view fallback, std::string_view name) {
    // The standard says to ignore a relative value.
    if (const char* base = std::getenv(variable); base && base[0] == '/')
        return Directory(concat(base, "/", name));
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw StorageError(concat("neither ", variable, " nor HOME is set"));
    return Directory(concat(home, "/", fallback, "/", name));
}

/// A folder given as a link to one not made yet is made where the link points; the folder functions would
/// otherwise meet the link itself and fail.
fs::path throughDanglingLinks(fs::path path) {
    // Bounded, as the system bounds links that lead to links.
    for (int hops = 0; hops < 40; ++hops) {
        fs::path walked;
        bool followed = false;
        // Looks for the first step that is a link with nothing behind it. Plain folders, links
        // that lead somewhere and names not made yet are all passed over.
        for (auto step = path.begin(); step != path.end() && !followed; ++step) {
            walked /= *step;
            std::error_code unknown;
            if (!fs::is_symlink(fs::symlink_status(walked, unknown)) || fs::exists(walked, unknown))
                continue;
            const fs::path target = fs::read_symlink(walked, unknown);
            if (unknown)
                return path;
            // A relative target counts from the folder that holds the link. If /a/link points to
            // ../b, the path /a/link/c becomes /a/../b/c and then /b/c. The walk then starts again
            // from the top, as the new path may hold another such link.
            fs::path next = target.is_absolute() ? target : walked.parent_path() / target;
            for (auto rest = std::next(step); rest != path.end(); ++rest)
                next /= *rest;
            path = next.lexically_normal();
            followed = true;
        }
        if (!followed)
            break;
    }
    return path;
}

} // namespace

// The check is on the text alone and asks nothing of the disk. Any ".." step is refused, even in
// a/../b, which would stay inside. The last step must name a file, so "a/" and "a/." are refused
// too. The explicit length 2 keeps the zero byte in the search set; a zero byte in a path would
// cut it short at the system call.
bool isContainedPath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/' ||
        relativePath.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
        return false;
    const fs::path path(relativePath);
    for (const fs::path& step : path)
        if (step == "..")
            return false;
    return path.has_filename() && path.filename() != ".";
}

std::optional<StampedFile> readStampedFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file < 0) {
        // ENOTDIR means that a step on the way is a file and not a folder, so nothing can exist at
        // the path either.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw lastError("open", path);
    }
    // The stamp comes before the bytes: a change while they are read gives the file another one.
    struct stat info{};
    StampedFile read;
    if (::fstat(file, &info) == 0)
        read.stamp = stampOf(info);
    // Read in place at the size that the file has now, one byte over so that its end needs no second pass.
    // A file that tells no size, or grows meanwhile, is still read to its end.
    const bool isSized = read.stamp && info.st_size > 0;
    std::string& bytes = read.bytes;
    // For a file of 10 bytes the buffer has 11: one read brings 10, and the next has room for 1
    // and returns 0, the end. If the file has grown to 12, the buffer fills, doubles to 22 and is
    // trimmed afterwards. It must never be empty, because doubling would not enlarge it.
    bytes.assign(isSized ? static_cast<size_t>(info.st_size) + 1 : 4096, '\0');
    size_t length = 0;
    while (true) {
        // A read into no room returns 0 as well, which would pass for the end of the file, so room
        // is made first.
        if (length == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t count = ::read(file, bytes.data() + length, bytes.size() - length);
        if (count == 0)
            break;
        if (count > 0)
            length += static_cast<size_t>(count);
        else if (errno != EINTR)
            throw lastError("read", path);
    }
    // More than the one spare byte would be kept for as long as the bytes are.
    const bool isOversized = length + 1 < bytes.size();
    bytes.resize(length);
    if (isOversized)
        bytes.shrink_to_fit();
    return read;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::optional<StampedFile> file = readStampedFile(path);
    if (!file)
        return std::nullopt;
    return std::move(file->bytes);
}

Directory::Directory(std::string root)
    : _root(throughDanglingLinks(fs::absolute(root).lexically_normal()).string()) {
    // Normalising keeps a trailing slash, so /data/ is cut to /data here. A root of "/" alone
    // stays as it is.
    if (_root.size() > 1 && _root.back() == '/')
        _root.pop_back();
}

// A Directory made without a root refuses every path, so an unset one cannot reach files at the
// top of the file system.
std::string Directory::resolve(std::string_view path) const {
    if (_root.empty() || !isContainedPath(path))
        throw StorageError(concat("the path \"", path, "\" is outside \"", _root, "\""));
    return concat(_root, "/", path);
}

bool Directory::exists(std::string_view path) const {
    std::error_code unreachable;
    // The containment check comes before resolve, so a path that leaves the root gives false here
    // and does not throw. Folders give false as well.
    return !_root.empty() && isContainedPath(path) && fs::is_regular_file(resolve(path), unreachable);
}

std::optional<std::string> Directory::read(std::string_view path) const {
    return readWholeFile(resolve(path));
}

void Directory::write(std::string_view path, std::string_view bytes, Durability durability) const {
    const std::string target = resolve(path);
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    if (error)
        throw StorageError(concat("cannot make the folder of ", target, ": ", error.message()));

    // The draft lies beside the target because a rename replaces a file atomically only within one
    // file system. mkostemp writes the unique ending into the string itself and creates the file
    // with access for its owner alone.
    std::string draft = target + ".XXXXXX";
    const FileDescriptor file(::mkostemp(draft.data(), O_CLOEXEC));
    if (file < 0)
        throw lastError("write", target);
    // Bytes handed to the kernel outlive a killed process without a flush; only a loss of power
    // calls for one.
    const bool sync = durability == Durability::survivesPowerLoss;
    // The order matters: the name moves to the draft only after all bytes are written and, if
    // asked for, flushed. Until then readers find the old file whole. The first step that fails
    // skips the rest and leaves its errno.
    if (!writeAll(file, bytes) || (sync && ::fdatasync(file) != 0) ||
        ::rename(draft.c_str(), target.c_str()) != 0) {
        // Built before the unlink, which may overwrite errno.
        const StorageError failure = lastError("write", target);
        ::unlink(draft.c_str());
        throw failure;
    }
}

bool Directory::remove(std::string_view path) const {
    return exists(path) && ::unlink(resolve(path).c_str()) == 0;
}

// The lock belongs to this one opening of the file, so a second take on the same folder is turned
// away even within one process. The lock file itself stays on disk after release; its presence
// alone means nothing. Close-on-exec keeps programs started from here from holding the lock on.
std::optional<FolderLock> FolderLock::take(const Directory& folder) {
    std::error_code error;
    fs::create_directories(folder.root(), error);
    if (error)
        throw StorageError(concat("cannot make the folder ", folder.root(), ": ", error.message()));
    const std::string path = folder.resolve("in-use.lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // What a folder that cannot be written keeps is for the stores to say.
    if (fd < 0)
        return FolderLock(-1);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return FolderLock(fd);
    // Kept before close, which may change errno. Only EWOULDBLOCK means that another holder has
    // the lock; other errors mean that locking does not work here, and the caller goes on with an
    // empty lock.
    const bool isHeld = errno == EWOULDBLOCK;
    ::close(fd);
    return isHeld ? std::nullopt : std::optional(FolderLock(-1));
}

FolderLock::~FolderLock() {
    // Closing the file lets the lock go.
    if (_fd >= 0)
        ::close(_fd);
}

Directories Directories::xdg(std::string_view name, std::string applicationDirectory) {
    return {Directory(std::move(applicationDirectory)), xdgDirectory("XDG_CONFIG_HOME", ".config", name),
            xdgDirectory("XDG_DATA_HOME", ".local/share", name),
            xdgDirectory("XDG_CACHE_HOME", ".cache", name)};
}

Directories Directories::under(const std::string& root, std::string applicationDirectory) {
    return {Directory(std::move(applicationDirectory)), Directory(root + "/config"),
            Directory(root + "/data"), Directory(root + "/cache")};
}

} // namespace velmora
