#pragma once

#include <string>

namespace velmora::test {

/// A fresh folder that is removed with all it holds.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return _path; }
    /// Writes a file below the folder, making its parents, and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string _path;
};

} // namespace velmora::test
