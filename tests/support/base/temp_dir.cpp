#include "support/base/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velmora::test {

TempDir::TempDir() : _path(std::filesystem::temp_directory_path() / "velmora-XXXXXX") {
    if (!mkdtemp(_path.data()))
        throw std::runtime_error("Cannot make " + _path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const {
    std::filesystem::path file = _path + "/" + name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

} // namespace velmora::test
