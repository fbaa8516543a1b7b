#pragma once

#include "features/heroes/model/battle_stat_line.h"

namespace velmora {

class HeroDescription;

struct SkinDescriptionLevel {
    int id = 0;
    /// What reaching this level costs.
    ResourceListData cost;
    /// The whole bonus at this level.
    std::optional<BattleStatValueObject> statBonus;
};

/// A look of one hero. Its bonus counts whether the hero wears it or not.
class SkinDescription : public InventoryItemDescription {
public:
    explicit SkinDescription(const Json& data);

    void applyLocale() override;
    std::string fragmentName() const override;
    std::string fragmentDescText(int amount) const override;

    const HeroDescription* hero() const;
    bool isPremium() const { return !isDefault; }
    int maxLevel() const { return static_cast<int>(levels.size()); }
    bool canBeUpgraded() const { return maxLevel() >= 2; }
    /// The bonus at a position of `levels`, which is the level less one.
    std::optional<BattleStatValueObject> getLevelStat(int index) const;
    std::optional<BattleStatValueObject> getMaxLevelStat() const { return getLevelStat(maxLevel() - 1); }
    /// What reaching a level adds, "Strength +15"; empty for a level that the skin lacks.
    std::string getUpgradeMessage(int level) const;

    int heroId;
    bool isDefault;
    bool notObtainable;
    /// Only these are listed for a hero.
    bool enabled;
    /// The figure of a premium skin.
    std::string asset;
    std::string localeKey;
    /// The special offer that sells it.
    int eventId;
    int sortIndex;
    std::vector<SkinDescriptionLevel> levels;
    std::optional<ResourceListData> skinShopCost;
    std::optional<RewardData> skinShopReward;
};

class SkinDescriptionStorage : public DescriptionStorage<SkinDescription> {
public:
    const SkinDescription* getSkinById(int skinId) const { return getById(skinId); }
    /// The enabled ones.
    std::vector<const SkinDescription*> getSkinsByHeroId(int heroId) const;
    const std::vector<const SkinDescription*>& getSkins() const { return getList(); }
};

} // namespace velmora
