/*
 * Carries out what tutorial tasks do to the game: opens windows, starts missions, farms quests and
 * steers the running battle. Guided tasks pass through execute and deprecate to the navigator; the
 * other methods are steps that the task factory binds to a task's start or completion signal. A
 * step reads its subject from the task's target, context or message, and those that need a battle
 * ask the tutorial bridge for the current thread. Where a battle step finds no fitting battle, it
 * returns without acting.
 */
#include "game/tutorial/executor.h"

#include "base/translate.h"
#include "features/battles/model/mode_threads.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/chests/model/town_chest.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/playables/model/playables.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/quest_entries.h"
#include "features/teams/model/team_resolver.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/tutorial/bridge.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"

namespace velmora {

namespace {

BattleThread* battleThread() {
    return Tutorial::bridge().battleThread();
}

// The cast gives null both when no battle runs and when the battle is of another kind, so one test
// in the callers covers the two cases.
TutorialMissionBattleThread* tutorialMission() {
    return dynamic_cast<TutorialMissionBattleThread*>(battleThread());
}

} // namespace

TutorialTaskExecutor::TutorialTaskExecutor(TutorialNavigator& navigator)
    : _navigator(navigator), _stashSource("tutorialAction") {}

void TutorialTaskExecutor::execute(TutorialTask& task) {
    _navigator.setTask(task);
}

void TutorialTaskExecutor::deprecate(TutorialTask& task) {
    _navigator.deprecateTask(task);
}

void TutorialTaskExecutor::closeAll(TutorialTask&) {
    GamePopupManager::closeAll();
}

void TutorialTaskExecutor::jumpToMission(TutorialTask& task) {
    // Windows are closed before the navigation; openWorldMap makes the same navigation and leaves
    // them open.
    GamePopupManager::closeAll();
    gameNavigator().navigateToMission(task.target().mission(), _stashSource);
}

void TutorialTaskExecutor::jumpToHeroes(TutorialTask&) {
    GamePopupManager::closeAll();
    PopupList::instance().dialog_hero_list(_stashSource);
}

// A hero that the data lacks must not lock the account out: the task ends, and the chain goes on.
void TutorialTaskExecutor::jumpToHero(TutorialTask& task) {
    GamePopupManager::closeAll();
    // Null for a missing target and also for a unit that is not a hero, a titan for instance.
    const auto* hero = dynamic_cast<const HeroDescription*>(task.target().unit());
    if (!hero) {
        const std::string chain = task.chain() ? task.chain()->toString() : "none";
        return reportError("tutorial error: jumpToHero", concat("chain:", chain, " task:", task.toString()));
    }
    PopupList::instance().dialog_hero(hero);
}

void TutorialTaskExecutor::jumpToNicknameChange(TutorialTask&) {
    GamePopupManager::closeAll();
    PopupList::instance().dialog_nickname();
}

void TutorialTaskExecutor::startMission(TutorialTask& task) {
    const MissionDescription* mission = task.target().mission();
    if (!mission)
        return;
    // The default team is gathered when the step runs, so it reflects the heroes owned at that
    // moment.
    const PlayerHeroList team = GameModel::player().heroes->teamGathering->gatherDefaultMissionTeam();
    core().commandManager->mission->missionStart(*mission, team);
}

void TutorialTaskExecutor::openWorldMap(TutorialTask& task) {
    gameNavigator().navigateToMission(task.target().mission(), _stashSource);
}

void TutorialTaskExecutor::startPlayable(TutorialTask& task) {
    const auto* playable = task.target().get<PlayableDescription>();
    if (playable)
        view().navigator->navigateTo("playableViewPopup", _stashSource,
                                     core().playable->model().getPlayable(playable->playableId));
}

// The reward window opens once the command is executed on the client. The callback holds its own
// reference to the entry, so the entry stays alive even if the quest data lets go of it meanwhile.
void TutorialTaskExecutor::farmQuest(TutorialTask& task) {
    const QuestDescription* quest = task.target().quest();
    PlayerQuestEntry* entry = quest ? GameModel::player().questData->getQuest(quest->id) : nullptr;
    // A quest that is unknown, not active or not ready to farm is left alone. The fastFarmQuest
    // kind skips its task on the same test.
    if (!entry || !entry->canFarm())
        return;
    // The player did not tap for it, so the reward is shown: the tour's next step waits for its window.
    core().commandManager->quest->questFarm(*entry)->onClientExecute(
        this,
        [entry = Ref<PlayerQuestEntry>(entry)](AnyCommand) { Tutorial::bridge().showQuestReward(*entry); });
}

void TutorialTaskExecutor::dropChestTimer(TutorialTask&) {
    if (const ChestDescription* chest = DataStorage::chest().CHEST_TOWN)
        GameModel::player().refillable->tutorialDropChestTimer(chest->freeRefill);
}

// The gift's window opens on the answer to the save, after the task has ended: the next task waits for the
// window to close, so that its message never stands over the gift.
void TutorialTaskExecutor::claimArtifactIntroReward(TutorialTask& task) {
    // The hold needs one release, and two ways lead to it: with a reward, the closing of its
    // window releases the next task; without one, the saved signal does. Dropping either way would
    // leave the chain waiting.
    task.holdNextTask();
    task.signal_onReward.addOnce(this, &TutorialTaskExecutor::showIntroReward);
    task.signal_onSaved.addOnce(this, [](TutorialTask& saved) {
        if (!saved.reward())
            saved.releaseNextTask();
    });
}

void TutorialTaskExecutor::showIntroReward(TutorialTask& task) {
    const RewardData* reward = task.reward();
    if (!reward)
        return;
    // Where the language data lacks this key, another text is shown in its place.
    const char* introKey = "UI_POPUP_SUBSCRIPTION_REWARD_1_TF_DESC_INTRO";
    const std::string text =
        Translate::translate(Translate::has(introKey) ? introKey : "LIB_CONSUMABLE_DESC_ARTIFACT_KEY");
    // The callback holds a reference to the task, which keeps it alive until the window has closed
    // and the next task is released.
    Tutorial::bridge().showIntroReward(*reward, text,
                                       Translate::translate("LIB_MAIL_TYPE_FREEBIE_GROUP_TEXT"), true,
                                       [shown = Ref<TutorialTask>(&task)] { shown->releaseNextTask(); });
}

void TutorialTaskExecutor::say(TutorialTask& task, bool enemy) {
    const UnitDescription* hero = task.target().unit();
    // Speech needs a speaker, a text and a battle whose objects exist; otherwise the line is
    // dropped.
    if (hero && task.message && battleThread() && battleThread()->objects())
        Tutorial::bridge().say(hero->id, enemy, task.message->text);
}

void TutorialTaskExecutor::battleUnlink(TutorialTask& task) {
    if (TutorialMissionBattleThread* thread = tutorialMission())
        thread->unlink(task.target().getKeysByClass<UnitDescription>());
}

void TutorialTaskExecutor::battleSetHeroTint(TutorialTask& task) {
    TutorialMissionBattleThread* thread = tutorialMission();
    if (!thread || !task.context().isArray() || task.context().empty())
        return;
    std::vector<BattleHeroTintData> tints;
    // An entry with enemy true, heroId 4 and no tint gives hero 4 on the enemy side the value
    // 0xFFFFFF.
    for (const Json& entry : task.context().items())
        tints.push_back({entry["enemy"].asBool(), entry["heroId"].asInt(), entry["tint"].asUint(0xFFFFFF)});
    thread->setHeroesTint(tints);
}

void TutorialTaskExecutor::tutorialMissionComplete(TutorialTask&) {
    if (TutorialMissionBattleThread* thread = tutorialMission())
        thread->fastCompleteBattle();
}

void TutorialTaskExecutor::lockCompleteBattle(TutorialTask&) {
    // Works on the base thread, so it applies to battles other than the tutorial's mission as
    // well.
    if (BattleThread* thread = battleThread())
        thread->lockComplete();
}

void TutorialTaskExecutor::unlockCompleteBattle(TutorialTask&) {
    if (BattleThread* thread = battleThread())
        thread->unlockComplete();
}

// The pause is made in the name of this object, and startBattle passes the same one when it lifts
// the pause.
void TutorialTaskExecutor::pauseBattle(TutorialTask&) {
    if (dynamic_cast<ITutorialBattleThread*>(battleThread()))
        Tutorial::bridge().pauseBattle(this, true);
}

void TutorialTaskExecutor::startBattle(TutorialTask&) {
    if (dynamic_cast<ITutorialBattleThread*>(battleThread()))
        Tutorial::bridge().pauseBattle(this, false);
}

void TutorialTaskExecutor::toggleOnTutorialBattle(TutorialTask& task) {
    // Raises the counter on behalf of the task, which holds it until it is disposed.
    task.holdTutorialBattle();
}

void TutorialTaskExecutor::toggleOffTutorialBattle(TutorialTask& task) {
    // The task lets go of the counter once, when it is disposed, whether it completes or not.
}

} // namespace velmora
