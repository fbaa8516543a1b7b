/*
 * Runs arena battles, and replays of them, from a stored record, after fighting the record out
 * unseen to see whether the same side wins here. If it does, the battle is shown; if not, the
 * player is asked what to do, or the thread leaves at once. After the last wave the outcome is
 * compared with the stored one again, and a difference is reported. Subclasses change the
 * battleground, the presets and what is remembered for a refresh, while the check stays shared.
 */
#include "features/battles/model/arena_threads.h"

#include "features/arena/model/arena_description.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/invalid_battle.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "game/config/player_shared_object_storage.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/message_popups.h"

namespace velmora {
namespace {

struct NextCheck {
    ArenaBattleThread::Invalidate forced = ArenaBattleThread::Invalidate::No;
};

const ArenaRuleValueObject& arenaRule() {
    return *DataStorage::rule().arenaRule;
}

void rememberForRefresh(const RefreshMetadata& battle) {
    GameModel::player().sharedObjectStorage->setRefreshMeta(battle);
}

} // namespace

void ArenaBattleThread::invalidateNextBattle(Invalidate how) {
    global<NextCheck>().forced = how;
}

BattlePresets ArenaBattleThread::createBattlePresets(const battle::BattleConfig&) {
    return BattlePresetsFactory::arena();
}

void ArenaBattleThread::prepare() {
    readStoredBattle();
    // Only the first defending team is used, which makes one wave; the line below relies on it
    // being built.
    buildWaves({record()["defenders"][0]});
    getBattles().front()->playerIsAttacker = !_expectant->isDefensiveBattle();
}

int ArenaBattleThread::battlegroundId() const {
    return arenaRule().arenaBattlegroundAsset;
}

void ArenaBattleThread::nextBattle() {
    // Checked under the rules that the battle is shown under, which a replay takes from its record.
    const auto check = make<ArenaInstantReplay>(record(), createBattlePresets(_expectant->battleConfig));
    check->start();
    // Put back to No as it is read, so that a forced verdict lasts for one battle: after High, the
    // next battle goes to onDisagreement even if the check agrees, and the one after it is judged
    // as usual.
    const Invalidate forced = std::exchange(global<NextCheck>().forced, Invalidate::No);
    if (forced == Invalidate::No && ArenaInstantReplay::checkValidness(check->result()->victory(), record()))
        BattleThread::nextBattle();
    else
        onDisagreement(*check, forced);
}

void ArenaBattleThread::onDisagreement(const ArenaInstantReplay& check, Invalidate forced) {
    if (commandResult)
        commandResult->result = check.result();
    const bool isForced = forced != Invalidate::No;
    // A forced value replaces both findings of the check: High gives true and false, Low gives
    // false and true.
    const Ref<PromptPopup> prompt = InvalidBattleHandler::beforeReplay(
        commandResult, isForced ? forced == Invalidate::High : check.incorrectVersionHigh(),
        isForced ? forced == Invalidate::Low : check.incorrectVersionLow());
    if (!prompt) {
        if (commandResult)
            continueAfterRefresh(*commandResult);
        return leave();
    }
    // Plays the battle regardless. The base's step is named because this class's own would run the
    // check again.
    prompt->signal_cancel.addOnce(this, [this] { BattleThread::nextBattle(); });
    // In a later turn, because the window announces its closing before the button that closed it. However
    // else it goes, it counts as going back.
    prompt->signal_okClose.addOnce(this, [this] {
        Scheduler::instance().post({this, [this] {
                                        if (nextBattleIndex() == 0)
                                            leave();
                                    }});
    });
}

// Returns true on every path: a mismatch is reported, not turned into a refusal. The posted task
// has no owner and captures what it needs instead of the thread.
bool ArenaBattleThread::checkBattleResultForLastBattle(bool attackerVictory) {
    if (commandResult && !ArenaInstantReplay::checkValidness(attackerVictory, commandResult->source)) {
        // Once the wave's log has joined the result.
        Scheduler::instance().post(
            {nullptr, [result = battleResult(), stored = commandResult->source["result"],
                       type = getArenaType()] { InvalidBattleHandler::arena(*result, stored, type); }});
    }
    return true;
}

// Falls back on the id of the stored battle when the result names no replay.
void ArenaBattleThread::continueAfterRefresh(const ArenaBattleResultValueObject& battle) {
    const std::string replayId = battle.replayId.empty() ? battle.source["id"].asString() : battle.replayId;
    rememberForRefresh(RefreshMetadata::arena(replayId, battle.oldPlace, battle.newPlace));
}

int GrandSingleBattleThread::battlegroundId() const {
    return arenaRule().grandBattlegroundAsset;
}

void GrandSingleBattleThread::continueAfterRefresh(const ArenaBattleResultValueObject&) {
    rememberForRefresh(RefreshMetadata::grand(_replayIds));
}

BattlePresets ReplayBattleThread::createBattlePresets(const battle::BattleConfig& config) {
    return BattlePresets::replay(config, true);
}

int ReplayBattleThread::battlegroundId() const {
    return record()["type"] == "grand" ? arenaRule().grandBattlegroundAsset
                                       : arenaRule().arenaBattlegroundAsset;
}

void ReplayBattleThread::enterLocation(BattleAsset& asset) {
    ArenaBattleThread::enterLocation(asset);
    showUsers();
}

} // namespace velmora
