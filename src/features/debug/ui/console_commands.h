#pragma once

#include "features/debug/model/console_commands_provider.h"

namespace velmora {

/// The commands of the debug console. Each takes what it needs from the game when it runs.
std::vector<ConsoleCommand> consoleCommands();

} // namespace velmora
