#pragma once

#include "base/bytes.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::packer {

using Path = std::filesystem::path;

/// A line of a source file.
struct Location {
    std::string file;
    int line = 0;

    static Location at(const Path& file, std::string_view text, size_t offset);
    std::string toString() const;
};

/// A mistake in the content, which stops the packer.
struct SourceError : std::runtime_error {
    SourceError(const Location& where, const std::string& message);
};

/// Reports a name that two sources define.
void reportDuplicate(const Location& second, const std::string& name, const Location& first);

/// The files with that extension below a folder, sorted so that packing is reproducible.
std::vector<Path> filesBelow(const Path& folder, std::string_view extension);
Bytes readFile(const Path& file);
/// Writes atomically, and leaves a file alone that has these bytes already.
void writeFile(const Path& file, ByteView bytes);

/// Keeps the results of slow steps on disk under a digest of their input.
class Cache {
public:
    explicit Cache(Path folder) : _folder(std::move(folder)) {}
    Bytes get(std::string_view input, const std::function<Bytes()>& produce) const;

private:
    Path _folder;
};

} // namespace velmora::packer
