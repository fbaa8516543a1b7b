#pragma once

#include <string>

namespace velmora {

class PlayerHeroArtifact;

/// An artifact's stats as coloured lines. The flags ask for what the next star or the next level adds
/// instead, which is empty at the top. Before its awakening an artifact shows the range that lies ahead of
/// it.
std::string getStatsText(const PlayerHeroArtifact& artifact, bool evolutionFlag = false,
                         bool levelUpFlag = false);

} // namespace velmora
