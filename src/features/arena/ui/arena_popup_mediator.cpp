/*
 * Runs the arena's main window: it answers what the view asks about place, tries and wait, and
 * turns button presses into commands. Most commands go through syncExecute, which locks the
 * buttons until the command ends. An attack passes a chain of gates in action_attack, each of
 * which may open another window and come back to the same method once it is settled. After that
 * attackWith sends it, onAttackAnswer feeds the answer to the waiting battle thread, and
 * onBattleEnded shows the outcome. The thread, its expectant and the open team picker are kept as
 * members between these steps.
 */
#include "features/arena/ui/arena_popup_mediator.h"

#include "features/arena/model/arena_commands.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/ui/arena_log.h"
#include "features/arena/ui/arena_rules.h"
#include "features/arena/ui/arena_team_gather.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_storages.h"
#include "features/campaign/ui/defeat.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/teams/model/team_resolver.h"
#include "features/teams/model/teams_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/refillable_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/view_services.h"

#include <cmath>

namespace velmora {

ArenaPopupMediatorBase::ArenaPopupMediatorBase(Player& player, PlayerArenaData& arena, std::string shopType,
                                               std::string shopCoin)
    : PopupMediator(player), _arena(arena), _shopType(std::move(shopType)), _shopCoin(std::move(shopCoin)) {
    // Not filtered by id: a change in a refillable of another feature is passed on too, so
    // listeners should only reread their values.
    player.refillable->signal_update.add(this, [this] { onAttemptsCountUpdate.dispatch(); });
}

Ref<ResourcePanelValueObjectGroup> ArenaPopupMediatorBase::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels();
    panels->require_item(shopResource());
    panels->require_starmoney();
    return panels;
}

PlayerRefillableEntry& ArenaPopupMediatorBase::tries() const {
    return *player.refillable->getById(_arena.description().refillableBattleId);
}

PlayerRefillableEntry& ArenaPopupMediatorBase::cooldown() const {
    return *player.refillable->getById(_arena.description().refillableCooldownId);
}

// The cast drops a fraction of a second, so 0.9 seconds left reads as 0. Whether an attack may
// start is decided by skippedCooldowns(), not by this number.
int ArenaPopupMediatorBase::battleCooldown() const {
    return static_cast<int>(cooldown().refillTimeLeft());
}

int ArenaPopupMediatorBase::attemptsCount() const {
    return tries().value();
}

int ArenaPopupMediatorBase::attemptsMaxCount() const {
    return tries().maxValue();
}

// With 5 tries of 5 it shows the message and returns true, and the caller must stop; with 4 of 5
// it stays silent and returns false.
bool ArenaPopupMediatorBase::refuseFullTries() const {
    if (attemptsCount() < attemptsMaxCount())
        return false;
    PopupList::instance().message(Translate::translate("UI_DIALOG_ARENA_TRIES_FULL"));
    return true;
}

int ArenaPopupMediatorBase::skippedCooldowns() const {
    return cooldown().value();
}

ResourceListData ArenaPopupMediatorBase::cost_skipCooldown() const {
    return cooldown().refillCost();
}

const CoinDescription* ArenaPopupMediatorBase::shopResource() const {
    return DataStorage::coin().getByIdent(_shopCoin);
}

void ArenaPopupMediatorBase::action_toShop() {
    gameNavigator().navigateToShopFrom(_shopType, stashParams());
}

bool ArenaPopupMediatorBase::syncExecute(const Ref<RPCCommandBase>& command) {
    if (!executeRPCCommand(command))
        return false;
    // The lock comes after the send was accepted, so a command that was refused leaves no lock
    // behind. Callers attach their own listeners to the command before passing it here.
    onButtonsLock.dispatch();
    // A soft error ends a command as surely as the other two, and the window must not stay deaf after it.
    for (Signal<AnyCommand>* end :
         {&command->signal_complete, &command->signal_error, &command->signal_soft_error})
        end->addOnce(this, [this] { onButtonsUnlock.dispatch(); });
    return true;
}

// Zero and negative places both count as none. This version only asks; the classic arena's
// override also sends commands.
bool ArenaPopupMediatorBase::arenaNewbie() {
    return _arena.getPlace() <= 0;
}

void ArenaPopupMediatorBase::onBattleEnded(ArenaBattleThread& thread) {
    closeBattleScreen();
    const Ref<ArenaBattleResultValueObject> result = thread.commandResult;
    // Without a stored answer there is no outcome to show, and the battle screen has simply been
    // closed.
    if (!result)
        return;
    // The outcome of the played battle is put into the server's result first, because both windows
    // below receive that same object.
    result->result = thread.battleResult();
    if (result->win)
        view().navigator->navigateTo("arenaVictoryPopup", stashParams(), result);
    else
        make<MissionDefeatPopupMediator>(player, result, MechanicStorage::ARENA)->open();
}

ArenaPopupMediator::ArenaPopupMediator(Player& player)
    : ArenaPopupMediatorBase(player, *player.arena, std::string(ShopType::ARENA), "arena") {
    // Every new set of enemies starts the reroll wait over, whichever command brought it.
    _arena.onEnemiesUpdate.add(this, &ArenaPopupMediator::onEnemiesChanged);
}

NavigateExecutor ArenaPopupMediator::getExecutor() {
    // The coin's counter leads here from anywhere; below the level, to the window that tells of it.
    return [](const Navigation& request) {
        if (gameNavigator().mechanicHelper.checkTeamLevel(MechanicStorage::ARENA))
            make<ArenaPopupMediator>(GameModel::player())->open(request.source);
    };
}

void ArenaPopupMediator::navigate(const PopupStashEventParams& source) {
    if (gameNavigator().mechanicHelper.checkHeroes(MechanicStorage::ARENA))
        make<ArenaPopupMediator>(GameModel::player())->open(source);
}

void ArenaPopupMediator::helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source) {
    const bool grand = quest.functionArgs["type"].asString() == "grand";
    gameNavigator().navigateToMechanic(grand ? MechanicStorage::GRAND : MechanicStorage::ARENA, source);
}

// The timer stops before the property goes, since its callback writes to that property.
void ArenaPopupMediator::dispose() {
    _rerollUnlock.stop();
    _rerollBlocked.dispose();
    ArenaPopupMediatorBase::dispose();
}

std::vector<Ref<HeroEntryValueObject>> ArenaPopupMediator::defenders() const {
    const UnitList valid = _arena.getValidDefenders(player);
    std::vector<Ref<HeroEntryValueObject>> heroes;
    // The list is walked from its end: valid units a, b, c give c, b, a. Units that are not heroes
    // are left out.
    for (auto unit = valid.rbegin(); unit != valid.rend(); ++unit)
        if (const auto* hero = as<const HeroDescription>(*unit))
            heroes.push_back(make<HeroEntryValueObject>(hero, player.heroes->getById(hero->id)));
    return heroes;
}

int ArenaPopupMediator::defenderTeamPower() const {
    return TeamsUtils::getPower(defenders());
}

// Not a plain question: for a player without a place it also sends the default defence. Callers
// return at once on true, so the action that was pressed is dropped and has to be pressed again.
bool ArenaPopupMediator::arenaNewbie() {
    if (_arena.getPlace() > 0)
        return false;
    const auto defence = make<CommandArenaSetHeroes>(player.heroes->teamGathering->getArenaDefenders());
    // Enemies are requested only at place 0 and only once the defence is accepted. A negative
    // place sends the defence alone.
    if (_arena.getPlace() == 0)
        defence->signal_complete.addOnce(this, [this] { syncExecute(make<CommandArenaFindEnemies>()); });
    syncExecute(defence);
    return true;
}

void ArenaPopupMediator::action_rerollEnemies() {
    if (arenaNewbie())
        return;
    // A count still running from the previous enemies would lift the block while this request is
    // on its way.
    _rerollUnlock.stop();
    _rerollBlocked.setValue(true);
    syncExecute(make<CommandArenaFindEnemies>());
}

void ArenaPopupMediator::onEnemiesChanged() {
    const double seconds = DataStorage::rule().arenaRule->arenaEnemiesRerollCooldown;
    // The rule is in seconds and the timer in milliseconds: 2.5 becomes 2500.
    _rerollUnlock.start(static_cast<int64_t>(std::lround(seconds * 1000)),
                        {this, [this] { _rerollBlocked.setValue(false); }});
}

// The gates run in a fixed order: place, tries, wait, team. Both refill windows call this method
// again when they complete, so a player with no tries and a running wait buys tries, returns here,
// skips the wait, returns again and only then picks a team.
void ArenaPopupMediator::action_attack(Ref<PlayerArenaEnemy> enemy) {
    if (arenaNewbie())
        return;
    if (attemptsCount() < 1)
        return action_buyTries(enemy);
    if (skippedCooldowns() < 1)
        return action_skipCooldown(enemy);
    if (!player.heroes->teamGathering->needArenaTeamGathering())
        return attackWith(enemy, player.heroes->teamGathering->gatherDefaultArenaTeam());
    const auto gather = make<ArenaAttackTeamGatherPopupMediator>(enemy);
    gather->signal_teamGatherComplete.addOnce(this, [this, enemy](TeamGatherPopupMediator& picker) {
        // The picker is not closed here; it stays open until onAttackAnswer has a battle to show.
        _attackGather = &picker;
        attackWith(enemy, picker.descriptionList());
    });
    gather->open(stashClick("team_gather_arena_attack"));
}

// The thread is built on an empty expectant before the command leaves, so it can wait for the
// battle data. If the command is not sent, no answer will fill the expectant, and it is told of
// the error at once.
void ArenaPopupMediator::attackWith(const Ref<PlayerArenaEnemy>& enemy, const UnitList& team) {
    _expectant = make<BattleExpectant>(DataStorage::battleConfig().pvp());
    _thread = make<ArenaBattleThread>(_expectant);
    const auto attack = make<CommandArenaAttack>(enemy, team);
    attack->signal_complete.addOnce(this, &ArenaPopupMediator::onAttackAnswer);
    if (!syncExecute(attack))
        _expectant->setError();
}

void ArenaPopupMediator::onAttackAnswer(CommandArenaAttack& attack) {
    // An answer lacking either the battle or its result is treated as a failure, and the picker
    // stays open.
    if (!attack.battle().hasValue() || !attack.battleResult()) {
        _expectant->setError();
        return;
    }
    // The result and both listeners are in place before setData hands over the battle, because
    // onBattleEnded reads commandResult and must not miss an early end.
    _thread->commandResult = attack.battleResult();
    const auto ended = [this](BattleThread& thread) {
        onBattleEnded(static_cast<ArenaBattleThread&>(thread));
    };
    _thread->onComplete.addOnce(this, ended);
    // The server decided the attack when it answered: a player who leaves the battle early has already moved
    // on the ladder, and learns of it as though he had watched it to the end.
    _thread->onRetreat.addOnce(this, ended);
    _expectant->setData(attack.battle());
    // The member is emptied before the close, so no reference to a closed picker remains. It is
    // already null when the default team attacked without a picker.
    if (const Ref<TeamGatherPopupMediator> gather = std::exchange(_attackGather, nullptr))
        gather->close();
}

void ArenaPopupMediator::action_buyTries(Ref<PlayerArenaEnemy> enemy) {
    if (arenaNewbie() || refuseFullTries())
        return;
    // Overwritten even with null: a purchase from the plain button must not attack an enemy
    // remembered from an earlier try.
    _buyTriesEnemy = std::move(enemy);
    const Ref<IRefillableNavigatorResult> refill = gameNavigator().navigateToRefillable(
        DataStorage::refillable().getByIdent("arena_battle"), stashClick("arena_battle_refill"));
    if (refill)
        refill->signal_refillComplete.addOnce(this, [this] {
            if (const Ref<PlayerArenaEnemy> enemy = _buyTriesEnemy)
                action_attack(enemy);
        });
}

// Works as action_buyTries does, but remembers its enemy separately and takes the refillable from
// this arena's own wait entry.
void ArenaPopupMediator::action_skipCooldown(Ref<PlayerArenaEnemy> enemy) {
    if (arenaNewbie())
        return;
    _skipCooldownEnemy = std::move(enemy);
    const Ref<IRefillableNavigatorResult> refill =
        gameNavigator().navigateToRefillable(cooldown().desc(), stashClick("arena_skip_cooldown"));
    if (refill)
        refill->signal_refillComplete.addOnce(this, [this] {
            if (const Ref<PlayerArenaEnemy> enemy = _skipCooldownEnemy)
                action_attack(enemy);
        });
}

void ArenaPopupMediator::action_skipCooldown_immediate() {
    if (arenaNewbie())
        return;
    // Forgets the enemy of an earlier skip window, so that its completion listener finds null and
    // starts no attack.
    _skipCooldownEnemy = nullptr;
    syncExecute(make<CommandArenaSkipCooldown>());
}

void ArenaPopupMediator::action_setupTeam() {
    const auto gather = make<ArenaDefenderTeamGatherPopupMediator>(_arena.getValidDefenders(player));
    // Unlike the attack picker, this one closes right after sending, without waiting for the
    // server's answer.
    gather->signal_teamGatherComplete.addOnce(this, [this](TeamGatherPopupMediator& picker) {
        sendDefence(picker.descriptionList());
        picker.close();
    });
    gather->open(stashClick("team_gather_arena_defense"));
}

void ArenaPopupMediator::sendDefence(const UnitList& team) {
    syncExecute(make<CommandArenaSetHeroes>(team));
    // A player at place 0 has no opponents yet, so the request for them follows the defence
    // directly.
    if (_arena.getPlace() == 0)
        syncExecute(make<CommandArenaFindEnemies>());
}

void ArenaPopupMediator::action_toLogs() {
    const auto log = make<CommandArenaGetLog>();
    // The window opens only when the answer arrives; an empty log still opens it, with no entries.
    log->signal_complete.addOnce(this, [this](CommandArenaGetLog& answer) {
        std::vector<Ref<ArenaLogEntryVOProxy>> entries;
        for (const Ref<ArenaBattleResultValueObject>& entry : answer.resultLog())
            entries.push_back(ArenaLogEntryVOProxy::create(entry, player));
        make<ArenaLogPopupMediator>(player, std::move(entries))->open(stashClick("logs"));
    });
    syncExecute(log);
}

void ArenaPopupMediator::action_toRules() {
    // Both places are passed because the daily reward shown depends on the two together.
    openPopup<ArenaRulesPopup>(stashClick("rules"),
                               ArenaRulesPopupValueObject(_arena.getPlace(), player.grand->getPlace()));
}

} // namespace velmora
