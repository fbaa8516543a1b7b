#pragma once

#include "clip/format/clip_document.h"
#include "clip/model/clip_asset.h"

namespace velmora {

/// Reads a packed clip file. Throws ClipFormatError, with the reason, for bytes that are not a sound one.
Ref<ClipAsset> readClipAsset(std::string name, std::string_view bytes);

} // namespace velmora
