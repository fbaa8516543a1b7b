#pragma once

#include "base/scheduler.h"
#include "display/sprite.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class InventoryItem;
class RewardData;
struct OffersPlacement;

/// The windows of rewarded videos and of the offer wall.
namespace AdWindows {

constexpr const char* GIFT = "firstPlacementVideo";
constexpr const char* REWARD_MULTI_LINE = "rewardMultiLine";
/// The local settings that count openings of the gift window and videos watched in it.
constexpr const char* WINDOW_OPENED = "firstPlacementOpened";
constexpr const char* VIDEO_WATCHED = "firstPlacementWatched";

/// The gift window; without videos, the message that none can be shown now.
NavigateExecutor giftExecutor();
/// Takes a `RewardData`.
NavigateExecutor rewardMultiLineExecutor();

/// The item that stands for a reward: the first of its display, of two consumables the larger.
Ref<InventoryItem> mainItem(const RewardData& reward);

} // namespace AdWindows

/// The gift window's key and the multi-line reward's.
void registerAdWindows(KeyNavigator& keys);

/// The banner of the offer wall in the bank and the mail: a tap opens the wall at its placement.
class OfferTableClip : public GuiClipNestedContainer {
public:
    static constexpr int INFO_DELAY_MS = 60000;

    Child<ClipLabel> header_tf{this, "header_tf"};
    Child<SpecialClipLabel> message_tf{this, "message_tf"};
    Child<ClipButtonLabeled> offer_button{this, "offer_button"};
    Child<ClipSprite> x2{this, "x2"};

    void setNode(const Node& node) override;
    void setPlacement(const OffersPlacement& placement) { _placement = &placement; }
    void setStashParams(PopupStashEventParams params) { _stash = std::move(params); }
    /// Ends a wait for the wall and every subscription.
    void destroy();

private:
    void showFace(bool action);
    void open();
    void endWait();

    const OffersPlacement* _placement = nullptr;
    PopupStashEventParams _stash;
    Timer _info;
};

/// The town's gift button, on a device that shows rewarded videos: it opens the gift window.
class VideoGiftTownButton : public Sprite {
public:
    explicit VideoGiftTownButton(const PopupStashEventParams& source);

    void dispose() override;

private:
    void place();

    PopupStashEventParams _source;
};

/// After the first video that a device's player watches to its reward, explains video rewards once.
class VideoRewardMessageController : public Object {
public:
    static constexpr const char* FIRST_VIDEO = "firstVideo";

    VideoRewardMessageController();

private:
    void onFirstVideo();
};

} // namespace velmora
