#pragma once

#include "base/json.h"
#include "packer/source.h"

namespace velmora::packer {

/// One data file, with its rules expanded.
Json readDataFile(const Path& file);
/// The data files below a folder as one object: objects merge and lists are joined.
Json readStaticData(const Path& folder);

/// The "KEY = text" lines of some files as one object.
Json readTexts(const std::vector<Path>& files);

} // namespace velmora::packer
