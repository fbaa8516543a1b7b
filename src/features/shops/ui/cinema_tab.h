#pragma once

#include "features/shops/ui/shop_grid.h"

namespace velmora {

class AdVideoStatus;
class ClipButtonLabeled;
class GuiAnimation;
class IPanelItem;
class RewardAnimations;
class RewardData;
class Sprite;

/// The cinema's goods, and beside them a video that earns the tickets they cost, or, on a device without
/// rewarded videos, the word that no ticket can be earned there.
class CinemaShopTabContent : public CommonShopTabContent {
public:
    Child<ClipLabel> tf_video_play_message{this, "tf_video_play_message"};
    Child<ClipButtonLabeled> video_play_btn{this, "video_play_btn"};

    void setNode(const Node& node) override;

    void show(ITabData& data) override;
    void hide() override;
    void destroy() override;

    /// Starts the video block; the window calls it again when it comes back to the cinema.
    void init();
    /// Stops it, and lets go of the panels that a reward holds.
    void clear();
    /// The ticket counter of the window's resource panel, where the shine of a reward lands. May be null.
    IPanelItem* resourcePanel();

private:
    void onNetwork(bool enabled);
    void prepare();
    void showMessage(const char* key, bool button);
    void onAvailable();
    void onLimits();
    void onCountersLoaded();
    void onCompleted();
    void onReward(const RewardData& reward);
    void startVideo();
    // A reward's shine swells over the video, flies to the ticket counter and bursts there; the counter holds
    // the tickets back until the shine arrives.
    void flyShine();
    void landShine();
    void releasePanels();
    void stopShines();
    Sprite* shineLayer();

    Ref<AdVideoStatus> _videoStatus;
    /// The tab says that today's videos are all watched.
    bool _outOfVideos = false;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<GuiAnimation> _startAnim;
    Ref<GuiAnimation> _endAnim;
    std::unique_ptr<RewardData> _reward;
    IPanelItem* _resourcePanel = nullptr;
};

} // namespace velmora
