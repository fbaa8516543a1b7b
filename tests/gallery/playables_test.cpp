/*
 * Shows a playable's briefing, its page and its reward window by navigating straight to each with
 * a pointer to the playable held in the core's model.
 */
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "game/core/game_core.h"
#include "game/data/reward.h"
#include "game/ui/game_view.h"
#include "platform/platform.h"
#include "support/client/gallery.h"
#include "support/client/scripted_web_view.h"

namespace velmora::test {
namespace {

// The id must be one the model knows, since the lookup's result is dereferenced at once.
PlayableData& playable(int id) {
    return *core().playable->model().getPlayable(PlayableId::valueOf(id));
}

GALLERY(playables, briefing) {
    view().navigator->navigateTo(PlayableWindows::START, {}, &playable(2));
}

GALLERY(playables, briefing_passed) {
    view().navigator->navigateTo(PlayableWindows::START, {}, &playable(1));
}

GALLERY(playables, page_loading) {
    // The scripted web views go in before the navigation, so that they are in place when the
    // page's window opens.
    Platform::instance().webViews = make<ScriptedWebViews>();
    view().navigator->navigateTo(PlayableWindows::VIEW, {}, &playable(2));
}

GALLERY(playables, reward) {
    showTimeMs = 2500;
    const RewardData reward = playable(2).description()->reward; // the window keeps a copy
    view().navigator->navigateTo(PlayableWindows::REWARD, {}, PlayableReward{&reward, &playable(2)});
}

GALLERY(playables, reward_again) {
    showTimeMs = 2500;
    // The null pointer stands for no reward, so the window gets just the playable.
    view().navigator->navigateTo(PlayableWindows::REWARD, {}, PlayableReward{nullptr, &playable(1)});
}

} // namespace
} // namespace velmora::test
