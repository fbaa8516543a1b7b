#pragma once

#include "battle/data/stats.h"

#include <map>

namespace velmora {

class ResourceListData;
class SkinDescription;

/// The skin levels of an owned hero. At level 0 the hero does not have the skin.
class PlayerHeroSkinData {
public:
    PlayerHeroSkinData() = default;
    /// `levels` is an object from skin id to level.
    explicit PlayerHeroSkinData(const Json& levels);

    int getSkinLevelByID(int skinId) const;
    /// Null at the skin's last level.
    const ResourceListData* nextLevelCost(const SkinDescription& skin) const;
    const battle::BattleStats& stats() const { return _stats; }

    /// Stops at the skin's last level.
    void upgrageSkin(const SkinDescription* skin, int count);

private:
    void updateStats();

    std::map<int, int> _levels;
    battle::BattleStats _stats;
};

} // namespace velmora
