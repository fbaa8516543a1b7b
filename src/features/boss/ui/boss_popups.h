#pragma once

#include "features/heroes/model/unit_value_object.h"
#include "features/refills/ui/refill_popup.h"
#include "game/markers/notify_icons.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class BossDescription;
class BossTypeDescription;
class PlayerBossEntry;
class PlayerHeroEntry;
class TeamGatherPopupMediator;

/// A recommended hero of a boss, with the player's entry when the player has the hero.
class BossRecommendedHeroValueObject : public HeroEntryValueObject {
public:
    BossRecommendedHeroValueObject(const HeroDescription* hero, PlayerHeroEntry* entry);

    /// Owned heroes first, then by the fragments held, then by power.
    static bool sort_byFragments(const BossRecommendedHeroValueObject* a,
                                 const BossRecommendedHeroValueObject* b);

    bool owned() const { return entry() != nullptr; }
    int fragments() const { return _fragments; }

private:
    int _fragments;
};

using BossRecommendedHeroes = std::vector<Ref<BossRecommendedHeroValueObject>>;

/// The boss's recommended heroes in the order of `sort_byFragments`; the first `limit` of them when given.
BossRecommendedHeroes recommendedHeroesOf(const Player& player, const BossDescription& boss,
                                          size_t limit = SIZE_MAX);

/// One panel of the timetable.
class BossTimetablePopupValueObjectBase : public Object {
public:
    BossTimetablePopupValueObjectBase(Player& player, const BossTypeDescription& boss, std::vector<int> days);

    const BossTypeDescription& boss() const { return _boss; }
    /// The level that the player has reached with this boss.
    int bossLevel() const;
    std::string name() const;
    std::string description() const;
    std::string dayName() const;
    bool isAvailableToday() const;
    /// When the boss comes next, for a boss not offered today; empty for one that is.
    std::string nextDayText() const;
    bool isSelected() const;
    const BossRecommendedHeroes& heroes() const { return _heroes; }
    const std::string& iconAssetTexture() const;

    void action_hero(const BossRecommendedHeroValueObject& hero) const;
    void action_recommended() const;

private:
    Player& _player;
    const BossTypeDescription& _boss;
    std::vector<int> _days;
    BossRecommendedHeroes _heroes;
};

/// The week's bosses side by side, today's with a button to choose them.
class BossTimetablePopupMediator : public PopupMediator {
public:
    explicit BossTimetablePopupMediator(Player& player);

    /// Opens the mode as the town's building does, past its level check.
    static NavigateExecutor getExecutor();
    /// The building's own way in.
    static void navigate(const PopupStashEventParams& source);

    const std::vector<Ref<BossTimetablePopupValueObjectBase>>& listDataProvider() const { return _list; }
    PlayerRefillableEntry* tries() const;

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    void action_select(const BossTypeDescription& boss);

private:
    std::vector<Ref<BossTimetablePopupValueObjectBase>> _list;
};

/// The heroes that do well against a boss, and which of them the player has.
class BossRecommendedHeroesListPopupMediator : public PopupMediator {
public:
    BossRecommendedHeroesListPopupMediator(Player& player, const BossDescription& boss, int bossLevel);

    const BossDescription& boss() const { return _boss; }
    int bossLevel() const { return _bossLevel; }
    const BossRecommendedHeroes& heroes() const { return _heroes; }
    /// Translated.
    std::vector<std::string> heroTypes() const;

    Ref<PopupBase> createPopup() override;
    void action_hero(const BossRecommendedHeroValueObject& hero) const;

private:
    const BossDescription& _boss;
    int _bossLevel;
    BossRecommendedHeroes _heroes;
};

/// The chosen boss's path: its level, the entries won and to come, the tries and the way into battle.
class BossMapScreenMediator : public PopupMediator {
public:
    explicit BossMapScreenMediator(Player& player);

    Signal<> signal_update;

    /// Null while no boss is chosen.
    PlayerBossEntry* boss() const;
    /// The levels of the boss's portrait.
    int bossLevel() const;
    /// From 1; the entry to fight next.
    int mapEntry() const;
    int tries() const;
    int maxTries() const;
    /// Seconds; 0 when the boss may be fought.
    int cooldownLeft() const;
    bool chestsOffered() const;
    bool canChangeBoss() const;
    BossRecommendedHeroes recommendedHeroes() const;

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    void action_attack();
    void action_buyTries();
    void action_chests();
    void action_skipChests();
    void action_changeBoss();
    void action_hero(const BossRecommendedHeroValueObject& hero) const;

private:
    void onUpdate() { signal_update.dispatch(); }
    void listen(PlayerBossEntry* boss);
    void onTeam(TeamGatherPopupMediator& gathering);

    WeakRef<PlayerBossEntry> _listened;
};

/// Lit while one of today's bosses still has a chest for the player: the free one, or its chests open.
class BossChestNotifyIconController : public INotifyIconController {
public:
    BossChestNotifyIconController(Player& player, PlayerBossEntry& boss);

    NotifyIcon icon() const override;

private:
    Player& _player;
    Ref<PlayerBossEntry> _boss;
};

/// Buys the day's boss tries again.
class BossBattlesRefillPopupMediator : public RefillPopupMediator {
public:
    BossBattlesRefillPopupMediator();

private:
    Ref<RPCCommandBase> sendPurchase() override;
    /// A purchase gives the day's tries again: a second would pay more for tries beyond the day's, or meet
    /// the day's limit.
    bool buysWhileWaiting() const override { return false; }
};

/// How long the boss needs before the next battle. Nothing buys it off.
class CooldownRefillPopupMediator : public RefillPopupMediator {
public:
    CooldownRefillPopupMediator();

    Ref<PopupBase> createPopup() override;

private:
    Ref<RPCCommandBase> sendPurchase() override { return nullptr; }
};

} // namespace velmora
