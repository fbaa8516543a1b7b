#pragma once

#include <string_view>

namespace velmora {

/// A recorded battle, as a description with empty input lists and a result with the attackers' input and
/// every unit's final state. The battle verification window replays it first, as a check of the engine
/// itself.
extern const std::string_view STORED_BATTLE_DESCRIPTION;
extern const std::string_view STORED_BATTLE_RESULT;

} // namespace velmora
