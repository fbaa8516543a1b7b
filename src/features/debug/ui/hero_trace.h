#pragma once

#include <string>

namespace velmora {

/// A hero's name, main stat, roles, description and skills at level 80, as plain text for the game's writers.
/// Throws for a hero id that the static data lacks.
std::string heroDescriptionTrace(int heroId);

} // namespace velmora
