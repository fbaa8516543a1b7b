#pragma once

#include "base/object.h"
#include "game/server/stash_params.h"

namespace velmora {

class TutorialNavigator;
class TutorialTask;

/// The tutorial's hand in the game: hands guided tasks to the navigator, and carries out the steps that task
/// kinds bind to their start or completion.
class TutorialTaskExecutor : public Object {
public:
    explicit TutorialTaskExecutor(TutorialNavigator& navigator);

    void execute(TutorialTask& task);
    void deprecate(TutorialTask& task);

    void closeAll(TutorialTask& task);
    void jumpToMission(TutorialTask& task);
    void jumpToHeroes(TutorialTask& task);
    /// Without a hero key, a report: the task ends all the same, so that the chain goes on.
    void jumpToHero(TutorialTask& task);
    void jumpToNicknameChange(TutorialTask& task);
    void startMission(TutorialTask& task);
    void openWorldMap(TutorialTask& task);
    void startPlayable(TutorialTask& task);
    void farmQuest(TutorialTask& task);
    void dropChestTimer(TutorialTask& task);
    void claimArtifactIntroReward(TutorialTask& task);
    void heroSay(TutorialTask& task) { say(task, false); }
    void enemySay(TutorialTask& task) { say(task, true); }
    void battleUnlink(TutorialTask& task);
    void battleSetHeroTint(TutorialTask& task);
    void tutorialMissionComplete(TutorialTask& task);
    void lockCompleteBattle(TutorialTask& task);
    void unlockCompleteBattle(TutorialTask& task);
    void pauseBattle(TutorialTask& task);
    void startBattle(TutorialTask& task);
    void toggleOnTutorialBattle(TutorialTask& task);
    void toggleOffTutorialBattle(TutorialTask& task);
    void nothing(TutorialTask&) {}

private:
    void say(TutorialTask& task, bool enemy);
    void showIntroReward(TutorialTask& task);

    TutorialNavigator& _navigator;
    const PopupStashEventParams _stashSource;
};

} // namespace velmora
