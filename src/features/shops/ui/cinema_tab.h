#pragma once

#include "features/shops/ui/shop_grid.h"

namespace velmora {

class AdVideoStatus;
class ClipButtonLabeled;
class RewardAnimations;
class RewardData;

/// The cinema's goods, and above them a video that earns the tickets they cost. Made only while rewarded
/// videos are enabled.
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

private:
    void onNetwork(bool enabled);
    void prepare();
    void showMessage(const char* key, bool button);
    void onAvailable();
    void onLimits();
    void onCompleted();
    void onReward(const RewardData& reward);
    void startVideo();

    Ref<AdVideoStatus> _status;
    Ref<RewardAnimations> _rewardAnimations;
};

} // namespace velmora
