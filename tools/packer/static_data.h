#pragma once

#include "base/json.h"
#include "packer/source.h"

namespace velmora::packer {

/// The "$records" of all data files below a folder, merged. They feed rules and are not packed themselves.
Json readRecords(const Path& folder);
/// One data file, with its rules expanded.
Json readDataFile(const Path& file, const Json& records = {});
/// The data files below a folder as one object: objects merge and lists are joined.
Json readStaticData(const Path& folder);

/// The "KEY = text" lines of some files as one object.
Json readTexts(const std::vector<Path>& files);

} // namespace velmora::packer
