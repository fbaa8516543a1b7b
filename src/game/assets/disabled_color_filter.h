#pragma once

#include "display/filters.h"

namespace velmora {

/// The look of a disabled object. Its type tells it from the filters that others put on.
class DisabledColorFilter : public ColorMatrixFilter {
public:
    // The brown 0x372F25, three times as bright: the tint scales each pixel's luminance by the colour, and
    // the darker shade would all but black the art out.
    DisabledColorFilter() { matrix().tint(0xA58D6F, 1); }
};

} // namespace velmora
