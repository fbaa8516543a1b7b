#pragma once

#include "base/signal.h"
#include "features/artifacts/model/player_artifacts.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/player_skills.h"
#include "features/runes/model/player_runes.h"
#include "features/skins/model/player_skins.h"

namespace velmora {

/// The server's record of an owned hero. Its level and its experience agree.
struct PlayerHeroEntrySourceData : HeroEntrySourceData {
    PlayerHeroEntrySourceData() = default;
    explicit PlayerHeroEntrySourceData(const Json& raw);

    /// A hero that has just been obtained.
    static PlayerHeroEntrySourceData createEmpty(const HeroDescription& hero);

    void setLevel(int newLevel);
    void setXp(int newXp);
    /// Takes the levels that are not 0 from a table by skill id.
    void setSkillLevels(const std::map<int, int>& levels);

    int xp = 0;
    Json skills;
    Json runes;
    Json artifacts;
    Json skins;
    int currentSkin = 0;
    int titanGiftLevel = 0;
    int titanCoinsSpent = 0;
};

/// A hero that the player owns. Only `PlayerHeroData` changes it.
class PlayerHeroEntry : public HeroEntry {
public:
    PlayerHeroEntry(const HeroDescription* hero, const PlayerHeroEntrySourceData& source);

    int experience() const { return _experience; }
    /// The id of the skin that it wears; 0 for its own look.
    int currentSkin() const { return _currentSkin; }
    int titanGiftLevel() const { return _titanGiftLevel; }
    int titanCoinsSpent() const { return _titanCoinsSpent; }
    void setTitanCoinsSpent(int amount) { _titanCoinsSpent = amount; }
    const PlayerHeroSkillData& skillData() const { return _skillData; }
    const PlayerHeroSkinData& skinData() const { return _skinData; }
    const PlayerHeroRunes& runes() const { return _runes; }
    const PlayerHeroArtifacts& artifacts() const { return _artifacts; }

    battle::BattleStats getBasicBattleStats() const override;
    battle::BattleStats battleStats() const override { return _battleStats; }
    /// Always computed here, whatever the server sent.
    int getPower() const override;
    bool canUpgradeSkill(const SkillDescription& skill) const;
    /// Null where the level table names no price.
    const ResourceListData* skillUpgradeCost(const SkillDescription& skill) const;
    bool isItemSlotBusy(int slot) const { return _equipment.isSlotBusy(slot); }
    int getSlotEnchant(int slot) const { return _equipment.getSlotEnchant(slot); }

    /// Takes a new record of the same hero.
    void update(const PlayerHeroEntrySourceData& playerData);
    void dispose() override;

    Signal<PlayerHeroEntry&> signal_updateExp;
    Signal<PlayerHeroEntry&> signal_levelUp;
    /// With the change of `battleStats`.
    Signal<PlayerHeroEntry&, const battle::BattleStats&> signal_updateBattleStats;
    Signal<PlayerHeroEntry&> signal_evolve;
    Signal<PlayerHeroEntry&> signal_promote;
    /// With the rune's slot and the points added.
    Signal<PlayerHeroEntry&, int, int> signal_enchantRune;
    /// With the gear slot.
    Signal<PlayerHeroEntry&, int> signal_insertItem;
    Signal<PlayerHeroEntry&> signal_titanGiftLevelChange;
    Signal<PlayerHeroEntry&, PlayerHeroArtifact&> signal_artifactEvolve;
    Signal<PlayerHeroEntry&, PlayerHeroArtifact&> signal_artifactLevelUp;

private:
    friend class PlayerHeroData;

    /// True when the level rose.
    bool addExp(int exp);
    void evolveStar();
    void evolveStarBoost(const HeroStarEvolutionData* newStar);
    void promoteColor();
    void promoteColorBoost(const HeroColorData* newColor);
    void insertItem(int slot);
    void enchantItem(int slot, int points);
    void enchantRune(int tier, int enchantValue);
    void upgradeSkill(int tier) { _skillData.upgradeSkill(tier); }
    void upgradeSkin(const SkinDescription* skin, int upgradeLevelsCount);
    void changeSkin(int skinId) { _currentSkin = skinId; }
    void titanGiftLevelUp();
    void titanGiftDrop();
    void evolveArtifactStar(PlayerHeroArtifact& artifact);
    void levelUpArtifact(PlayerHeroArtifact& artifact);

    void updateOwnedData(const PlayerHeroEntrySourceData& source);
    void openSkills();
    void updateBattleStats();

    int _experience = 0;
    int _currentSkin = 0;
    int _titanGiftLevel = 0;
    int _titanCoinsSpent = 0;
    battle::BattleStats _battleStats;
    PlayerHeroSkillData _skillData;
    PlayerHeroSkinData _skinData;
    PlayerHeroRunes _runes;
    PlayerHeroArtifacts _artifacts;
};

using PlayerHeroList = std::vector<Ref<PlayerHeroEntry>>;

} // namespace velmora
