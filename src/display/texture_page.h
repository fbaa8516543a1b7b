#pragma once

#include "base/object.h"

#include <span>
#include <vector>

namespace velmora {

class Texture;

/// Copies pictures from several atlas pages onto a new one, so that drawing them together takes one draw
/// call. A copy has the same pixels and frame as its picture; its sizes are in the units of the page,
/// whose scale is that of the first picture. The same picture given twice is copied once. A picture that
/// is disposed, or does not fit on a page of `side` pixels square, gets null.
std::vector<Ref<Texture>> copyOntoOnePage(std::span<const Texture* const> pictures, int side = 2048);

} // namespace velmora
