/*
 * Runs the cinema tab's video block: it turns the state of a video status into a message with or
 * without the play button, and sends a reward's shine to the ticket counter. prepare() is the hub,
 * reached from network updates, loaded counters and finished videos; a null _videoStatus makes it
 * ask for a new one. A reward passes from onReward() through flyShine() to landShine(), and its
 * panels stay locked until releasePanels(). init() and clear() bracket the time that the tab is
 * shown.
 */
#include "features/shops/ui/cinema_tab.h"

#include "base/translate.h"
#include "clip/gui/gui_animation.h"
#include "controls/control.h"
#include "display/tween.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

#include <utility>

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
    // The signal brings later updates, so the present state is passed on by hand.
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
    // Comes before the animations are let go below, because stopShines() still has to detach them.
    clear();
    if (_startAnim)
        _startAnim->dispose();
    _startAnim = _endAnim = nullptr;
    _resourcePanel = nullptr;
}

void CinemaShopTabContent::init() {
    _resourcePanel = nullptr;
    _rewardAnimations = make<RewardAnimations>();
    // init() can run again without a clear() in between, and setNode() has subscribed already;
    // removing first keeps a single handler.
    core().commandManager->networkEnabled().signal_update.removeAll(this);
    core().commandManager->networkEnabled().signal_update.add(this, &CinemaShopTabContent::onNetwork);
    onNetwork(core().commandManager->networkEnabled().value());
    core().offers->video->countersLoadedSignal.removeAll(this);
    core().offers->video->countersLoadedSignal.add(this, &CinemaShopTabContent::onCountersLoaded);
    if (core().offers->video->limits() > 0)
        Stash::sendClientStat("ads_placement_open", cinemaPlacement(), false, ".user.");
}

void CinemaShopTabContent::clear() {
    _videoStatus = nullptr;
    _outOfVideos = false;
    core().commandManager->networkEnabled().signal_update.removeAll(this);
    core().offers->video->giveRewardCompleteSignal.removeAll(this);
    core().offers->video->countersLoadedSignal.removeAll(this);
    stopShines();
    // Has to come before _rewardAnimations goes: the unlock is made through it, and afterwards the
    // reward would be dropped with its panels still locked.
    releasePanels();
    if (_rewardAnimations) {
        _rewardAnimations->dispose();
        _rewardAnimations = nullptr;
    }
}

// A null result is looked up again on the next call; a counter once found is kept until init() or
// destroy().
IPanelItem* CinemaShopTabContent::resourcePanel() {
    if (!_resourcePanel)
        if (const PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel())
            _resourcePanel = panel->getPanelItemByDesc(DataStorage::coin().getByIdent("video_ticket"));
    return _resourcePanel;
}

Sprite* CinemaShopTabContent::shineLayer() {
    PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel();
    return panel ? panel->parent() : nullptr;
}

void CinemaShopTabContent::onNetwork(bool enabled) {
    if (!enabled)
        return;
    // A status that has answered "not available" is dropped, so that prepare() asks again; one
    // that is still loading or has a video is kept.
    if (_videoStatus && _videoStatus->available.isReady() && !_videoStatus->isAvailable)
        _videoStatus = nullptr;
    prepare();
}

void CinemaShopTabContent::prepare() {
    // Its tickets come from videos alone, so a device that shows none says why they cannot be earned here.
    if (!core().offers->video->isEnabled())
        return showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_NO_VIDEOS", false);
    if (!_videoStatus || (_videoStatus->completed.isReady() && _videoStatus->success)) {
        _videoStatus = core().offers->video->prepareVideo();
        // A status that comes back already completed gets no handlers, since onCompleted() would
        // call prepare() again.
        if (!_videoStatus->completed.isReady()) {
            _videoStatus->available.isReady(this, &CinemaShopTabContent::onAvailable);
            _videoStatus->completed.isReady(this, &CinemaShopTabContent::onCompleted);
        }
    }
    if (!_videoStatus->available.isReady())
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_LOADING", false);
    else if (!_videoStatus->isAvailable)
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_COME_LATER", false);
    else
        onAvailable();
    // Comes last, so that the message of a reached limit replaces the one chosen above.
    _videoStatus->limits.isReady(this, &CinemaShopTabContent::onLimits);
}

void CinemaShopTabContent::showMessage(const char* key, bool button) {
    tf_video_play_message->setText(Translate::translate(key));
    video_play_btn->graphics()->setVisible(button);
}

void CinemaShopTabContent::onAvailable() {
    // With a video available but the limit reached, the message is left for onLimits() to set.
    if (_videoStatus && _videoStatus->isAvailable && _videoStatus->isInLimits())
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_PLAY", true);
}

void CinemaShopTabContent::onLimits() {
    if (_videoStatus && !_videoStatus->isInLimits()) {
        _outOfVideos = true;
        showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_COME_TOMORROW", false);
    }
}

// A tab left open across the turn of the day hears the new day's videos. Only a tab out of videos looks
// again: while one plays, its message stays.
void CinemaShopTabContent::onCountersLoaded() {
    // The flag is cleared before prepare() runs, because onLimits() may set it again if the limit
    // still holds.
    if (std::exchange(_outOfVideos, false))
        prepare();
}

void CinemaShopTabContent::onCompleted() {
    // clear() drops the status without detaching its handlers, so it can be null here.
    if (!_videoStatus)
        return;
    if (_videoStatus->success)
        core().offers->video->giveRewardCompleteSignal.addOnce(this, &CinemaShopTabContent::onReward);
    else
        _videoStatus = nullptr;
    prepare();
}

void CinemaShopTabContent::onReward(const RewardData& reward) {
    if (!_rewardAnimations)
        return;
    // A new reward may come while the last shine is in flight. The old panels are unlocked before
    // _reward is overwritten, as the unlock needs the old reward.
    releasePanels();
    stopShines();
    // A copy, because the unlock happens long after this call, when the shine lands.
    _reward = std::make_unique<RewardData>(reward);
    _rewardAnimations->showAndLockPanels(*_reward);
    Sprite* layer = shineLayer();
    IPanelItem* counter = resourcePanel();
    // Without a counter to fly to, the tickets are counted at once.
    if (!layer || !counter)
        return releasePanels();
    if (!_startAnim) {
        _startAnim = popupTheme().create<GuiAnimation>("startShineAnim", false);
        _endAnim = popupTheme().create<GuiAnimation>("endShineAnim", false);
    }
    validateTree(*layer);
    DisplayObject& end = *_endAnim->graphics();
    const Point target = counter->getTargetPlacer()->getBounds(layer).center();
    // flyShine() reads its goal from this position, so it is set before the flight although the
    // burst stays hidden until landing.
    end.setPosition(target.x, target.y);
    _endAnim->gotoAndStop(0);
    end.setVisible(false);

    DisplayObject& start = *_startAnim->graphics();
    // The video's message and button make its block.
    const Point from = tf_video_play_message->graphics()
                           ->getBounds(layer)
                           .united(video_play_btn->graphics()->getBounds(layer))
                           .center();
    // For example, a message over x 100 to 300, y 40 to 80 and a button over x 150 to 250, y 90 to
    // 130 unite to a centre of (200, 85).
    start.setPosition(from.x, from.y);
    start.setVisible(true);
    layer->addChild(&start);
    _startAnim->signal_completed.addOnce(this, &CinemaShopTabContent::flyShine);
    _startAnim->playOnce();
}

void CinemaShopTabContent::flyShine() {
    DisplayObject* shine = _startAnim->graphics();
    const DisplayObject& end = *_endAnim->graphics();
    // Two easings, so that the path curves up towards the counter.
    animationClock()
        .tween(shine, 1, Ease::InQuad)
        ->xTo(end.x())
        ->onComplete(this, &CinemaShopTabContent::landShine);
    // Halfway through, x has covered a quarter of its way and y about 3%. Both tweens last equally
    // long, so landShine() hangs on the x tween alone and runs once.
    animationClock().tween(shine, 1, Ease::InExpo)->yTo(end.y());
}

void CinemaShopTabContent::landShine() {
    _startAnim->graphics()->removeFromParent();
    _startAnim->graphics()->setVisible(false);
    // If the resource panel has gone, the burst is skipped but the panels are still released.
    if (Sprite* layer = shineLayer()) {
        DisplayObject* end = _endAnim->graphics();
        layer->addChild(end);
        end->setVisible(true);
        _endAnim->signal_completed.addOnce(this, [this] {
            _endAnim->graphics()->removeFromParent();
            _endAnim->graphics()->setVisible(false);
        });
        _endAnim->playOnce();
    }
    releasePanels();
}

// Does nothing when no reward is held, so callers need not check.
void CinemaShopTabContent::releasePanels() {
    if (_reward && _rewardAnimations)
        _rewardAnimations->unlock(*_reward);
    _reward = nullptr;
}

void CinemaShopTabContent::stopShines() {
    for (GuiAnimation* shine : {_startAnim.get(), _endAnim.get()})
        if (shine) {
            // Handlers go before stop(), so that stopping cannot start flyShine(); the tweens go
            // too, or landShine() could follow.
            shine->signal_completed.removeAll(this);
            shine->stop();
            shine->graphics()->removeFromParent();
            animationClock().removeTweens(shine->graphics());
        }
}

void CinemaShopTabContent::startVideo() {
    showMessage("UI_POPUP_SHOP_VIDEO_MESSAGE_IN_SHOWING", false);
    core().offers->video->showVideo(VideoPlacement::CINEMA);
}

} // namespace velmora
