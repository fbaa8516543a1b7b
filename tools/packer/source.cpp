/*
 * Finds, reads and writes files for the packer, turns text positions into line numbers for
 * messages, and keeps costly results on disk. Files are written to a draft that is then renamed
 * into place, which is why Cache::get can take a file that exists as complete.
 */
#include "packer/source.h"

#include "base/codecs.h"
#include "base/strings.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace velmora::packer {

namespace fs = std::filesystem;

// Raise it when the same source comes to give other bytes.
constexpr int CACHE_VERSION = 3;

// Lines count from 1. An offset of npos, from a search that found nothing, gives the line at the
// end of the text.
Location Location::at(const Path& file, std::string_view text, size_t offset) {
    return {file, 1 + static_cast<int>(std::ranges::count(text.substr(0, offset), '\n'))};
}

std::string Location::toString() const {
    return concat(file, ':', line);
}

SourceError::SourceError(const Location& where, const std::string& message)
    : std::runtime_error(concat(where, ": error: ", message)) {}

// Prints and returns, so packing goes on, unlike with a SourceError.
void reportDuplicate(const Location& second, const std::string& name, const Location& first) {
    std::fprintf(stderr, "%s\n",
                 concat(second, ": duplicate: ", name, " is also defined at ", first).c_str());
}

std::vector<Path> filesBelow(const Path& folder, std::string_view extension) {
    std::vector<Path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().string().ends_with(extension))
                files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

Bytes readFile(const Path& file) {
    Bytes bytes(fs::file_size(file), '\0');
    if (!std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes)))
        throw std::runtime_error("Cannot read " + file.string());
    return bytes;
}

void writeFile(const Path& file, ByteView bytes) {
    if (fs::exists(file) && fs::file_size(file) == bytes.size() && readFile(file) == bytes)
        return;
    fs::create_directories(file.parent_path());
    // Threads of one packer may write the same cached file at once.
    Path draft =
        concat(file.string(), '.', getpid(), '.', std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Flushing here brings a failed write to light before the rename can replace the old file.
    if (!std::ofstream(draft, std::ios::binary).write(bytes.data(), std::ssize(bytes)).flush())
        throw std::runtime_error("Cannot write " + draft.string());
    // The draft lies in the same folder, so the rename stays within one file system and readers
    // see the old or the new file, not half of one.
    fs::rename(draft, file);
}

// The input must hold whatever can change the result, since a stored file is returned without
// calling produce. If produce throws, nothing is stored.
Bytes Cache::get(std::string_view input, const std::function<Bytes()>& produce) const {
    Path file = _folder / concat(CACHE_VERSION, '-', md5Hex(input));
    if (fs::exists(file))
        return readFile(file);
    Bytes result = produce();
    writeFile(file, result);
    return result;
}

} // namespace velmora::packer
