/*
 * Turns the grand arena's buttons into commands, popups and battles, and supplies the figures that
 * its window shows. An attack is a chain in which each step is started by a signal of the one
 * before: the checks for battles and wait, the choice of an enemy, the team picker, the attack
 * command and the thread that plays the battles. A completed refill can lead back to the first
 * step. The enemy choice has its own mediator, which offers the enemies already known and replaces
 * them once its request is answered.
 */
#include "features/arena/ui/grand_popup_mediator.h"

#include "features/arena/model/arena_commands.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/ui/arena_log.h"
#include "features/arena/ui/arena_rules.h"
#include "features/arena/ui/arena_team_gather.h"
#include "features/arena/ui/grand_battle.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/shops/model/shop_data.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/refillable_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

GrandPopupMediator::GrandPopupMediator(Player& player)
    : ArenaPopupMediatorBase(player, *player.grand, std::string(ShopType::GRAND_ARENA), "grand_arena") {}

// The returned function captures nothing and looks up the player only when the navigation takes
// place.
NavigateExecutor GrandPopupMediator::getExecutor() {
    // The coin's counter leads here from anywhere; below the level, to the window that tells of it.
    return [](const Navigation& request) {
        if (gameNavigator().mechanicHelper.checkTeamLevel(MechanicStorage::GRAND))
            make<GrandPopupMediator>(GameModel::player())->open(request.source);
    };
}

void GrandPopupMediator::navigate(const PopupStashEventParams& source) {
    if (gameNavigator().mechanicHelper.checkHeroes(MechanicStorage::GRAND))
        make<GrandPopupMediator>(GameModel::player())->open(source);
}

std::vector<std::vector<Ref<HeroEntryValueObject>>> GrandPopupMediator::defenders() {
    const int minLevel = MechanicStorage::GRAND->minHeroLevel;
    // Starts the sum anew. Without the reset, a second call for teams with a power of 1000 would
    // leave 2000.
    _defendersPower = 0;
    std::vector<std::vector<Ref<HeroEntryValueObject>>> teams;
    for (const UnitList& stored : _arena.getDefenders()) {
        // Added before its units are checked, so a team whose units are all skipped remains as an
        // empty one and the teams after it keep their index.
        std::vector<Ref<HeroEntryValueObject>>& team = teams.emplace_back();
        for (const UnitDescription* unit : stored) {
            PlayerHeroEntry* hero = player.heroes->getById(unit->id);
            const auto* description = as<const HeroDescription>(unit);
            // Skips a unit that the player does not own, that is no hero or that is below the
            // minimum level; a hero exactly at that level counts. Skipped units add no power
            // either.
            if (!hero || !description || hero->levelNumber() < minLevel)
                continue;
            team.push_back(make<HeroEntryValueObject>(description, hero));
            _defendersPower += hero->getPower();
        }
    }
    return teams;
}

Signal<>& GrandPopupMediator::onCoinsUpdate() const {
    return player.grand->onCoinsUpdate;
}

int GrandPopupMediator::farmableCoins() const {
    return player.grand->currentCoins();
}

int GrandPopupMediator::coinsByHour() const {
    return player.grand->coinsByHour();
}

Ref<CommandGrandFarmCoins> GrandPopupMediator::action_getCoins() {
    if (arenaNewbie())
        return nullptr;
    const auto farm = make<CommandGrandFarmCoins>();
    // The command is sent before it is returned, so a caller attaches its callback to a command
    // already under way.
    syncExecute(farm);
    return farm;
}

void GrandPopupMediator::action_toRules() {
    openPopup<GrandRulesPopup>(stashClick("rules"),
                               ArenaRulesPopupValueObject(player.arena->getPlace(), _arena.getPlace()));
}

void GrandPopupMediator::action_toLogs() {
    const auto logs = make<CommandGrandGetLogs>();
    // The window opens only when the logs arrive. The handler is attached before the command is
    // sent, so it is in place for the answer.
    logs->signal_resultLogs.addOnce(this, [this](const std::vector<Ref<GrandBattleResult>>& results) {
        make<GrandLogListPopupMediator>(player, results)->open(stashClick("logs"));
    });
    syncExecute(logs);
}

void GrandPopupMediator::action_toRating() {
    PopupList::instance().dialog_rating("grand", {});
}

// Checks the battles before the wait. A player with 0 battles and a running wait is first led to a
// refill; its completion calls this method again, which then finds the wait and offers to skip it.
// Only the call that passes both checks opens the enemy choice.
void GrandPopupMediator::action_findEnemies() {
    if (attemptsCount() < 1)
        return action_buyTries(true);
    if (skippedCooldowns() < 1)
        return action_skipCooldown(true);
    const auto selection = make<GrandSelectEnemyPopupMediator>(player);
    selection->signal_enemySelected.addOnce(this, &GrandPopupMediator::action_attack);
    selection->open(stashClick("findEnemies"));
}

void GrandPopupMediator::action_buyTries(bool doOpenEnemiesOnComplete) {
    if (refuseFullTries())
        return;
    afterRefill(gameNavigator().navigateToRefillable(tries().desc(), stashClick("grand_battle_refill")),
                doOpenEnemiesOnComplete);
}

void GrandPopupMediator::action_skipCooldown(bool doOpenEnemiesOnComplete) {
    afterRefill(gameNavigator().navigateToRefillable(cooldown().desc(), stashClick("grand_skip_cooldown")),
                doOpenEnemiesOnComplete);
}

void GrandPopupMediator::afterRefill(const Ref<IRefillableNavigatorResult>& refill,
                                     bool doOpenEnemiesOnComplete) {
    // There may be no refill to wait for, and a caller that passed false wants no enemy choice
    // afterwards.
    if (refill && doOpenEnemiesOnComplete)
        refill->signal_refillComplete.addOnce(this, &GrandPopupMediator::action_findEnemies);
}

// Sends the command at once, without the navigator that action_skipCooldown goes through, and
// opens nothing afterwards.
void GrandPopupMediator::action_skipCooldown_immediate() {
    syncExecute(make<CommandGrandSkipCooldown>());
}

void GrandPopupMediator::action_setupTeam() {
    const auto gather = make<GrandDefendersTeamGatherPopupMedaitor>(_arena.getDefenders());
    gather->signal_teamGatherComplete.addOnce(this, [this](TeamGatherPopupMediator& picker) {
        // The cast relies on the picker being the one created above, as only that one dispatches
        // this signal.
        syncExecute(
            make<CommandGrandSetHeroes>(static_cast<MultiTeamGatherPopupMediator&>(picker).descriptions()));
        picker.close();
    });
    gather->open(stashClick("team_gather_grand_defense"));
}

void GrandPopupMediator::action_attack(Ref<PlayerArenaEnemy> enemy) {
    if (arenaNewbie())
        return;
    const auto gather = make<GrandAttackTeamGatherPopupMediator>(enemy);
    gather->signal_teamGatherComplete.addOnce(this, [this](TeamGatherPopupMediator& picker) {
        auto& attack = static_cast<GrandAttackTeamGatherPopupMediator&>(picker);
        // Kept so that the answer can close the picker, which stays open while the attack is under
        // way. Either onBattleReady or the callback for an answer without battles takes it from
        // here.
        _teamGatherMediator = &attack;
        const auto command = make<CommandGrandAttack>(attack.enemy(), attack.descriptions());
        command->signal_battleReady.addOnce(this, &GrandPopupMediator::onBattleReady);
        // An answer that has no battle to show still moves the model; the player is told, and the picker
        // goes.
        command->onClientExecute(this, [this](CommandGrandAttack& answer) {
            if (!answer.hasNoBattles())
                return;
            // The exchange empties the member while handing the picker over, so whichever handler
            // comes first closes it and the other finds null.
            if (const Ref<GrandAttackTeamGatherPopupMediator> picker =
                    std::exchange(_teamGatherMediator, nullptr))
                picker->close();
            PopupList::instance().message(Translate::translate("UI_DIALOG_GRAND_BATTLE_CANNOT_BE_SHOWN"));
        });
        // Sent last, once both handlers are attached.
        syncExecute(command);
    });
    gather->open(stashClick("team_gather_grand_attack"));
}

void GrandPopupMediator::onBattleReady(GrandBattleResult& result) {
    // The picker goes before the battles start, so it does not stay open behind them.
    if (const Ref<GrandAttackTeamGatherPopupMediator> picker = std::exchange(_teamGatherMediator, nullptr))
        picker->close();
    make<GrandBattleThread>(player, &result)->run();
}

void GrandPopupMediator::action_rerollEnemies() {
    if (!arenaNewbie())
        syncExecute(make<CommandGrandFindEnemies>());
}

// Starts with the enemies the model already holds, or an empty list if it has none, and asks for
// new ones at once.
GrandSelectEnemyPopupMediator::GrandSelectEnemyPopupMediator(Player& player)
    : PopupMediator(player), _enemyList(player.grand->getEnemies().value_or(ArenaEnemies{})) {
    action_refresh();
}

void GrandSelectEnemyPopupMediator::action_refresh() {
    sendCommand<CommandGrandFindEnemies>()->onClientExecute(this, [this] {
        // The answer may come after the choice has been closed; the list is then left alone.
        if (!disposed())
            _enemyList.setValue(player.grand->getEnemies().value_or(ArenaEnemies{}));
    });
}

void GrandSelectEnemyPopupMediator::action_select(const Ref<PlayerArenaEnemy>& enemy) {
    signal_enemySelected.dispatch(enemy);
    // Clearing the listeners after the dispatch keeps a second pick from starting another attack.
    signal_enemySelected.clear();
    close();
}

} // namespace velmora
