#pragma once

#include "packer/source.h"

namespace velmora::packer {

/// Packs the sources of a content folder. `output`/app gets what ships with the client, and `output`/static
/// what a content server holds. Throws `SourceError` for a mistake in a source.
void packContent(const Path& content, const Path& output, const Path& cacheFolder);

} // namespace velmora::packer
