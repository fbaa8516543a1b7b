#include "features/shops/ui/cinema_tab.h"

#include "base/translate.h"
#include "game/core/game_core.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

namespace {

Json cinemaPlacement() {
    return Json::object({{"ad_format", "RV"}, {"placement", std::string(VideoPlacement::CINEMA.alias)}});
}

} // namespace

void CinemaShopTabContent::setNode(const Node& node) {
    CommonShopTabContent::setNode(node);
    video_play_btn->initialize(Translate::translate("UI_POPUP_SHOP_VIDEO_BTN"),
                               {this, &CinemaShopTabContent::startVideo});
    // The video is made ready as soon as the window has loaded, before the tab is first shown.
    core().commandManager->networkEnabled().signal_update.add(this, &CinemaShopTabContent::onNetwork);
    onNetwork(core().commandManager->networkEnabled().value());
}

void CinemaShopTabContent::show(ITabData& data) {
    init();
    CommonShopTabContent::show(data);
}

void CinemaShopTabContent::hide() {
    CommonShopTabContent::hide();
    clear();
}

void CinemaShopTabContent::destroy() {
    CommonShopTabContent::destroy();
    clear();
}

void CinemaShopTabContent::init() {
    _rewardAnimations = make<RewardAnimations>();
    core().commandManager->networkEnabled().signal_update.removeAll(this);
    core().commandManager->networkEnabled().signal_update.add(this, &CinemaShopTabContent::onNetwork);
    onNetwork(core().commandManager->networkEnabled().value());
    if (core().offers->video->limits() > 0)
        Stash::sendClientStat("ads_placement_open", cinemaPlacement(), false, ".user.");
}

void CinemaShopTabContent::clear() {
    _status = nullptr;
    core().commandManager->networkEnabled().signal_update.removeAll(this);
    core().offers->video->giveRewardCompleteSignal.removeAll(this);
    if (_rewardAnimations) {
        _rewardAnimations->complete();
        _rewardAnimations->dispose();
        _rewardAnimations = nullptr;
    }
}

void CinemaShopTabContent::onNetwork(bool enabled) {
    if (!enabled)
        return;
    if (_status && _status->available.isReady() && !_status->isAvailable)
        _status = nullptr;
    prepare();
}

void CinemaShopTabContent::prepare() {
    if (!_status || (_status->completed.isReady() && _status->success)) {
        _status = core().offers->video->prepareVideo();
        if (!_status->completed.isReady()) {
            _status->available.isReady(this, &CinemaShopTabContent::onAvailable);
            _status->completed.isReady(this, &CinemaShopTabContent::onCompleted);
        }
    }
    if (!_status->available.isReady())
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_LOADING", false);
    else if (!_status->isAvailable)
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_COME_LATER", false);
    else
        onAvailable();
    _status->limits.isReady(this, &CinemaShopTabContent::onLimits);
}

void CinemaShopTabContent::showMessage(const char* key, bool button) {
    tf_video_play_message->setText(Translate::translate(key));
    video_play_btn->graphics()->setVisible(button);
}

void CinemaShopTabContent::onAvailable() {
    if (_status && _status->isAvailable && _status->isInLimits())
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_PLAY", true);
}

void CinemaShopTabContent::onLimits() {
    if (_status && !_status->isInLimits())
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_COME_TOMORROW", false);
}

void CinemaShopTabContent::onCompleted() {
    if (!_status)
        return;
    if (_status->success)
        core().offers->video->giveRewardCompleteSignal.addOnce(this, &CinemaShopTabContent::onReward);
    else
        _status = nullptr;
    prepare();
}

void CinemaShopTabContent::onReward(const RewardData& reward) {
    const Ref<InventoryItem> item = reward.outputDisplayFirst();
    if (!_rewardAnimations || !item)
        return;
    _rewardAnimations->showAndLockPanels(reward);
    _rewardAnimations->animItem(*video_play_btn->graphics(), *item, reward);
}

void CinemaShopTabContent::startVideo() {
    showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_IN_SHOWING", false);
    core().offers->video->showVideo(VideoPlacement::CINEMA);
}

} // namespace velmora
