#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The ids of the arenas' rivals, the strongest first. Their documents hold "heroes" (short unit records by
/// id) and, under "arena", the "heroes" of their classic defence.
std::vector<std::string> arenaRivals(Call& call);

} // namespace velmora::sandbox
