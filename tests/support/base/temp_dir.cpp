/*
 * Makes a folder under the system's temporary directory and deletes it when the object goes. The
 * constructor first sweeps the folders of ended processes, once per process, then makes its own.
 * The sweep reads the owner's id back out of each name, so the name built here and its parser must
 * change together.
 */
#include "support/base/temp_dir.h"

#include "base/strings.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace velmora::test {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PREFIX = "velmora-";

/// The process whose folder, or whose folder's neighbour such as "velmora-42-Ab3dE9.at-kill", the name is;
/// 0 for any other name.
pid_t ownerOf(std::string_view name) {
    if (!name.starts_with(PREFIX))
        return 0;
    name.remove_prefix(PREFIX.size());
    pid_t owner = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), owner);
    // "velmora-42-Ab3dE9" gives 42, but "velmora-42" gives 0, as a dash must follow the number.
    return error == std::errc() && end != name.data() + name.size() && *end == '-' ? owner : 0;
}

bool hasEnded(pid_t process) {
    // Signal 0 only tests for the process. EPERM means that it runs under another user, so only
    // ESRCH counts.
    return kill(process, 0) != 0 && errno == ESRCH;
}

} // namespace

TempDir::TempDir() {
    static std::once_flag swept;
    std::call_once(swept, removeLeftovers);
    _path = fs::temp_directory_path() / concat(PREFIX, getpid(), "-XXXXXX");
    // mkdtemp writes the real name over the X's inside _path.
    if (!mkdtemp(_path.data()))
        throw std::runtime_error("Cannot make " + _path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const {
    fs::path file = _path + "/" + name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

void TempDir::removeLeftovers() {
    // Another process may be sweeping the same folders, so whatever fails is left to it.
    std::error_code error;
    for (fs::directory_iterator entry(fs::temp_directory_path(), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const pid_t owner = ownerOf(entry->path().filename().native());
        std::error_code ignored;
        if (owner > 0 && hasEnded(owner))
            fs::remove_all(entry->path(), ignored);
    }
}

} // namespace velmora::test
