#pragma once

#include "game/data/description.h"
#include "game/data/inventory.h"

#include <map>

namespace velmora {

class HeroDescription;
class HeroEntry;
class SkinDescription;

/// A hero, a star or a skin that a bundle gives.
class BundleHeroReward : public DescriptionBase {
public:
    static constexpr std::string_view TYPE_SUMMON = "summon";
    static constexpr std::string_view TYPE_EVOLVE = "evolve";
    static constexpr std::string_view TYPE_SKIN = "skin";

    explicit BundleHeroReward(const Json& data);

    /// The hero as the bundle shows it.
    Ref<HeroEntry> heroEntry() const;

    std::string type;
    /// For a skin, the skin's hero.
    const HeroDescription* hero = nullptr;
    const SkinDescription* skin = nullptr;
    /// 0 where the reward names none.
    int reward_level;
    int reward_star;
    int reward_color;
    /// Levels by skill id.
    std::map<int, int> reward_skills;
    /// What a player gets who cannot take the reward itself.
    Ref<InventoryItem> heroFragments;
};

} // namespace velmora
