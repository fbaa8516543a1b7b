#pragma once

#include "base/collections.h"
#include "features/heroes/model/player_hero_entry.h"

namespace velmora {

class BundleHeroReward;
class Player;
class PlayerHeroTeamResolver;
class PlayerHeroWatcher;
class PlayerTeamData;
class RewardData;

/// The heroes that the player owns. Every change of one goes through here: the entry's own signals fire
/// first, then the collection's.
class PlayerHeroData : public Object {
public:
    PlayerHeroData();

    /// Takes the answers of "heroGetAll" and "teamGetAll".
    void init(const Json& rawData, const Json& teamRawData);
    void initWatcher(Player& player);

    PlayerHeroEntry* getById(int id) const;
    int getAmount() const { return static_cast<int>(_heroes.size()); }
    /// By ascending id.
    PlayerHeroList getList() const;
    template <class Test>
    PlayerHeroList getFilteredList(Test passes) const {
        return filtered(getList(), [&](const Ref<PlayerHeroEntry>& hero) { return passes(*hero); });
    }
    /// The most experience that the team level allows a hero.
    int getMaxHeroExp() const;

    void addRewardExp(const std::vector<RewardHeroExp>& rewards);
    /// A hero that the player owns already stays as it is.
    void addRewardHeroes(const std::vector<RewardHero>& rewards);
    /// Returns the soul stones that the player gets in place of what could not be granted, or besides an
    /// owned hero; the rewards that came so leave `rewards`, whose windows then show the stones instead.
    InventoryItemList addBundleHeroes(std::vector<const BundleHeroReward*>& rewards);
    /// The reward as it pays the player now: a pack's hero who would come as his soul stones shows as them.
    RewardData asPaid(const RewardData& reward) const;
    /// Whether the reward comes as its hero's soul stones: a summon of a hero owned, or a star not his next.
    bool paysStones(const BundleHeroReward& reward) const;
    /// Takes the skin fragments of owned heroes out of an inventory and turns them into skin levels.
    void applySkinFragments(Inventory& fragments);

    void heroEvolveStar(PlayerHeroEntry& hero);
    void heroPromoteColor(PlayerHeroEntry& hero);
    void heroEnchantRune(PlayerHeroEntry& hero, int tier, int enchantValue);
    void heroInsertItem(PlayerHeroEntry& hero, int slot);
    void heroEnchantItem(PlayerHeroEntry& hero, int slot, int points);
    void heroUpgradeSkill(PlayerHeroEntry& hero, const SkillDescription* skill);
    void heroUpgradeSkin(PlayerHeroEntry& hero, const SkinDescription* skin, int upgradeLevelsCount = 1);
    void heroChangeSkin(PlayerHeroEntry& hero, const SkinDescription* skin);
    void heroArtifactEvolveStar(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact);
    void heroArtifactLevelUp(PlayerHeroEntry& hero, PlayerHeroArtifact& artifact);
    void heroTitanGiftLevelUp(PlayerHeroEntry& hero);
    void heroTitanGiftDrop(PlayerHeroEntry& hero);

    const Ref<PlayerHeroWatcher> watcher;
    const Ref<PlayerHeroTeamResolver> teamGathering;
    const Ref<PlayerTeamData> teamData;

    Signal<> signal_heroesPowerChange;
    Signal<PlayerHeroEntry&> signal_newHeroObtained;
    /// With the basic stats and the power from before.
    Signal<PlayerHeroEntry&, const battle::BattleStats&, int> signal_heroEvolveStar;
    /// With the power from before.
    Signal<PlayerHeroEntry&, int> signal_heroPromoteColor;
    Signal<PlayerHeroEntry&, const SkillDescription*> signal_heroUpgradeSkill;
    Signal<PlayerHeroEntry&, const SkinDescription*> signal_heroUpgradeSkin;
    Signal<PlayerHeroEntry&, const SkinDescription*> signal_heroChangeSkin;
    Signal<PlayerHeroEntry&> signal_heroChangeTitanGiftLevel;
    /// An artifact's first star awakens it; the later ones evolve it.
    Signal<PlayerHeroEntry&, PlayerHeroArtifact&> signal_heroArtifactAwaken;
    Signal<PlayerHeroEntry&, PlayerHeroArtifact&> signal_heroArtifactEvolveStar;
    Signal<PlayerHeroEntry&, PlayerHeroArtifact&> signal_heroArtifactLevelUp;

private:
    void obtain(const HeroDescription* hero, const PlayerHeroEntrySourceData& source);
    /// False when the player gets the reward's soul stones.
    bool applyBundleReward(const BundleHeroReward& reward);
    static void boost(PlayerHeroEntry& hero, const BundleHeroReward& reward);
    /// Makes a change of the hero's stats known to the watcher and to the log.
    void changeStats(PlayerHeroEntry& hero, std::string_view operation, const std::function<void()>& change);

    std::map<int, Ref<PlayerHeroEntry>> _heroes;
    WeakRef<Player> _player;
};

} // namespace velmora
