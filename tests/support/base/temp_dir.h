#pragma once

#include <string>

namespace velmora::test {

/// A fresh folder that is removed with all it holds.
///
/// Its name holds the id of the process that made it, so that the folders of a process that never ended its
/// own (one killed by a timeout or by a run cut short) are removed by the next process that makes one.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return _path; }
    /// Writes a file below the folder, making its parents, and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;

    /// Removes the folders, and what lies beside them under their names, of the processes that no longer run.
    /// The first folder that a process makes does this once.
    static void removeLeftovers();

private:
    std::string _path;
};

} // namespace velmora::test
