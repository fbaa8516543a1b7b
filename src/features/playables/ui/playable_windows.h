#pragma once

#include "game/ui/navigation/key_navigator.h"

#include <functional>

namespace velmora {

class ClipButton;
class PlayableData;
class Sprite;
class RewardData;

/// The playables' windows: the briefing, the page in the web view, and the reward after a win.
namespace PlayableWindows {

constexpr const char* START = "playableStartPopup";
constexpr const char* VIEW = "playableViewPopup";
constexpr const char* REWARD = "playableRewardPopup";
/// Of the mission victory's icon, for the tutorial.
constexpr const char* ICON_TAG = "PLAYABLE_1";

/// Each takes a `PlayableData*`.
NavigateExecutor startExecutor();
NavigateExecutor viewExecutor();
/// Takes a `PlayableReward`.
NavigateExecutor rewardExecutor();

/// Puts the playable's icon into the place; a tap opens its briefing. The icon shows once its asset is in,
/// and is then handed to `shown`; with `endsAtPlace`, it ends at the place's origin rather than starts there.
void showIcon(Sprite& place, PlayableData& playable, const PopupStashEventParams& source,
              bool endsAtPlace = false, std::function<void(ClipButton&)> shown = {});

} // namespace PlayableWindows

/// What the reward window is opened with; the reward is null when the playable had been passed already.
struct PlayableReward {
    const RewardData* reward;
    PlayableData* playable;
};

/// Opens the reward window whenever a playable's reward is announced. It subscribes before any playable
/// window does, so the reward window is open before the playable window closes.
class PlayableViewController : public Object {
public:
    PlayableViewController();

private:
    void onReward(const RewardData* reward, PlayableData& playable);
};

} // namespace velmora
