#pragma once

#include "base/object.h"

#include <functional>
#include <string>

namespace velmora {

class BattleThread;
class PlayerQuestEntry;
class RewardData;
class TutorialTask;
class UnitDescription;

/// What the tutorial needs of windows and battles, which live above it; the tutorial feature fills it in.
/// Without one, there is no battle on the screen and no hero can take a step.
class TutorialBridge : public Object {
public:
    // Which hero can take the task's step now, in keeping with its keys, or null.
    virtual const UnitDescription* heroToUpgradeSkill(const TutorialTask&) const { return nullptr; }
    virtual const UnitDescription* heroToEquip(const TutorialTask&) const { return nullptr; }
    virtual const UnitDescription* heroToPromote(const TutorialTask&) const { return nullptr; }
    virtual const UnitDescription* heroToEvolve(const TutorialTask&) const { return nullptr; }
    virtual const UnitDescription* heroToEvolveStrict(const TutorialTask&) const { return nullptr; }

    /// The thread of the battle on the screen, or null.
    virtual BattleThread* battleThread() const { return nullptr; }
    /// Holds the battle on the screen, in the name of `owner`, or lets it go.
    virtual void pauseBattle(const Object* owner, bool pause) {}
    virtual void say(int heroId, bool enemy, const std::string& text) {}
    /// The battle on the screen is one that the player plays.
    virtual bool battleIsInteractive() const { return false; }

    /// The reward of the artifacts' introduction: one tile with its text; `isNew` marks the tile. `onClosed`
    /// runs once the window has gone, at once where none is shown.
    virtual void showIntroReward(const RewardData& reward, const std::string& text, const std::string& title,
                                 bool isNew, std::function<void()> onClosed) {
        onClosed();
    }
    /// The reward of a quest that the tour has collected for the player.
    virtual void showQuestReward(PlayerQuestEntry& quest) {}
};

} // namespace velmora
