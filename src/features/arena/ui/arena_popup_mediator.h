#pragma once

#include "base/property.h"
#include "base/scheduler.h"
#include "features/arena/model/player_arena_data.h"
#include "game/data/resource_list.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class ArenaBattleThread;
class BattleExpectant;
class CoinDescription;
class CommandArenaAttack;
class HeroEntryValueObject;
class InventoryItem;
class PlayerRefillableEntry;
class RPCCommandBase;
class TeamGatherPopupMediator;
struct QuestGoal;

/// What the main windows of both arenas share: the arena's state, its tries and its wait, its shop, and a
/// window that takes no touch while one of its commands is on its way.
class ArenaPopupMediatorBase : public PopupMediator {
public:
    /// Any refillable of the player has changed.
    Signal<> onAttemptsCountUpdate;
    Signal<> onButtonsLock;
    Signal<> onButtonsUnlock;

    ArenaPopupMediatorBase(Player& player, PlayerArenaData& arena, std::string shopType,
                           std::string shopCoin);

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;

    Signal<>& onEnemiesUpdate() const { return _arena.onEnemiesUpdate; }
    Signal<>& onDefendersUpdate() const { return _arena.onDefendersUpdate; }
    Signal<>& onPlaceUpdate() const { return _arena.onPlaceUpdate; }
    ArenaEnemies enemies() const { return _arena.getEnemies().value_or(ArenaEnemies{}); }
    int place() const { return _arena.getPlace(); }

    /// Seconds until the next attack is allowed; 0 when it is now.
    int battleCooldown() const;
    int attemptsCount() const;
    int attemptsMaxCount() const;
    /// Says so when the tries are full, since buying more would change nothing.
    bool refuseFullTries() const;
    /// 0 while the wait between attacks runs.
    int skippedCooldowns() const;
    /// The wait's skip is offered while the wait runs and a try is left.
    bool skipOffered() const { return skippedCooldowns() < 1 && attemptsCount() > 0; }
    /// What skipping the wait costs now.
    ResourceListData cost_skipCooldown() const;
    const CoinDescription* shopResource() const;

    void action_toShop();
    virtual void action_setupTeam() {}
    virtual void action_attack(Ref<PlayerArenaEnemy>) {}
    virtual void action_rerollEnemies() {}
    virtual void action_buyTries() {}
    virtual void action_skipCooldown_immediate() {}
    virtual void action_toLogs() {}
    virtual void action_toRules() {}

protected:
    PlayerRefillableEntry& tries() const;
    PlayerRefillableEntry& cooldown() const;
    /// Sends a command with the window locked until it ends, however it ends. False when it was not sent.
    bool syncExecute(const Ref<RPCCommandBase>& command);
    /// Whether the player has no place yet.
    virtual bool arenaNewbie();
    /// Shows the outcome of a classic battle.
    void onBattleEnded(ArenaBattleThread& thread);

    PlayerArenaData& _arena;

private:
    std::string _shopType;
    std::string _shopCoin;
};

/// The classic arena: a defence, three enemies and the road of an attack from the choice of an enemy to the
/// window of its outcome.
class ArenaPopupMediator : public ArenaPopupMediatorBase {
public:
    explicit ArenaPopupMediator(Player& player);

    static NavigateExecutor getExecutor();
    /// The way to the mode, once the player has a hero that its teams accept.
    static void navigate(const PopupStashEventParams& source);
    /// An arena quest leads to the grand arena when it names it, and here otherwise.
    static void helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// The valid defenders in their stored order.
    std::vector<Ref<HeroEntryValueObject>> defenders() const;
    int defenderTeamPower() const;
    /// True while new enemies may not be asked for.
    const BooleanProperty& property_rerollBlocked() const { return _rerollBlocked; }

    void action_setupTeam() override;
    void action_attack(Ref<PlayerArenaEnemy> enemy) override;
    void action_rerollEnemies() override;
    /// After a bought refill the enemy, if any, is attacked.
    void action_buyTries(Ref<PlayerArenaEnemy> enemy);
    void action_buyTries() override { action_buyTries(nullptr); }
    void action_skipCooldown(Ref<PlayerArenaEnemy> enemy = nullptr);
    void action_skipCooldown_immediate() override;
    void action_toLogs() override;
    void action_toRules() override;
    /// The attack once its team is chosen, as the picker completes it.
    void attackWith(const Ref<PlayerArenaEnemy>& enemy, const UnitList& team);

protected:
    bool arenaNewbie() override;

private:
    void onAttackAnswer(CommandArenaAttack& attack);
    void onEnemiesChanged();
    void sendDefence(const UnitList& team);

    Ref<PlayerArenaEnemy> _buyTriesEnemy;
    Ref<PlayerArenaEnemy> _skipCooldownEnemy;
    Ref<TeamGatherPopupMediator> _attackGather;
    Ref<ArenaBattleThread> _thread;
    Ref<BattleExpectant> _expectant;
    BooleanProperty _rerollBlocked{true};
    Timer _rerollUnlock;
};

class ArenaPopupClip;

/// The arena's window.
Ref<ArenaPopupClip> create_dialog_arena();

} // namespace velmora
