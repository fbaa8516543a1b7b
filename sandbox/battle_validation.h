#pragma once

#include "base/json.h"

#include <string_view>

namespace velmora::sandbox {

/// The developers' battle validation service. The body is a list of battles, each with "seed", "desc" (a
/// description as JSON text, its input lists empty) and "result" (the recorded input and final states as JSON
/// text). Each is replayed with the game's own engine; the answer holds, battle by battle, true or what was
/// expected and what came out.
Json validateBattles(const Json& staticData, std::string_view body);

} // namespace velmora::sandbox
