#pragma once

#include "features/arena/ui/arena_popup_mediator.h"

namespace velmora {

class CommandGrandFarmCoins;
class GrandBattleResult;
class GrandAttackTeamGatherPopupMediator;
class IRefillableNavigatorResult;

/// The grand arena: three defences, the coins that the place earns, and the road of an attack in three teams.
class GrandPopupMediator : public ArenaPopupMediatorBase {
public:
    explicit GrandPopupMediator(Player& player);

    static NavigateExecutor getExecutor();
    /// The way to the mode, once the player has a hero that its teams accept.
    static void navigate(const PopupStashEventParams& source);
    Ref<PopupBase> createPopup() override;

    /// Each defence of the owned heroes at the grand level; counts their power for `defendersPower`.
    std::vector<std::vector<Ref<HeroEntryValueObject>>> defenders();
    int defendersPower() const { return _defendersPower; }
    Signal<>& onCoinsUpdate() const;
    int farmableCoins() const;
    int coinsByHour() const;

    /// Null without a place.
    Ref<CommandGrandFarmCoins> action_getCoins();
    void action_toRules() override;
    void action_toLogs() override;
    void action_toRating();
    /// The enemy selection, or first what gives a battle back or ends the wait.
    void action_findEnemies();
    void action_setupTeam() override;
    void action_attack(Ref<PlayerArenaEnemy> enemy) override;
    void action_rerollEnemies() override;
    void action_buyTries() override { action_buyTries(false); }
    void action_buyTries(bool doOpenEnemiesOnComplete);
    void action_skipCooldown(bool doOpenEnemiesOnComplete = false);
    void action_skipCooldown_immediate() override;

private:
    void afterRefill(const Ref<IRefillableNavigatorResult>& refill, bool doOpenEnemiesOnComplete);
    void onBattleReady(GrandBattleResult& result);

    Ref<GrandAttackTeamGatherPopupMediator> _teamGatherMediator;
    int _defendersPower = 0;
};

/// Three grand enemies; each opening asks for a fresh set, and shows the last one meanwhile.
class GrandSelectEnemyPopupMediator : public PopupMediator {
public:
    Signal<const Ref<PlayerArenaEnemy>&> signal_enemySelected;

    explicit GrandSelectEnemyPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;
    const Property<ArenaEnemies>& enemyList() const { return _enemyList; }

    void action_refresh();
    void action_select(const Ref<PlayerArenaEnemy>& enemy);

private:
    Property<ArenaEnemies> _enemyList;
};

class GrandPopupClip;
class GrandSelectEnemyPopupClip;
class TooltipGrandEnemyTeamClip;

/// The grand arena's window.
Ref<GrandPopupClip> create_dialog_grand_arena();
/// The grand arena's choice of an enemy.
Ref<GrandSelectEnemyPopupClip> create_dialog_grand_select_enemy();
/// The hint on a rival of that choice who hides teams.
Ref<TooltipGrandEnemyTeamClip> create_tooltip_grand_enemy_team();

} // namespace velmora
