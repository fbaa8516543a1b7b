#pragma once

#include "base/json.h"

#include <cstdint>

namespace velmora {

// Tells whether a value has changed without writing it out, for whoever keeps values and their stored texts
// side by side.

/// A point in the history of changes to arrays and objects, for `changedSince`.
uint32_t jsonChangeMark();

/// Whether a member or element of the value, or of any array or object within it, has been set, pushed or
/// removed since the mark, or the value was made after it. A change that was undone still counts.
bool changedSince(const Json& value, uint32_t mark);

} // namespace velmora
