/*
 * Drives the offer wall's entry clip and the town's video gift button. The clip switches between a
 * plain and an action face as availability becomes known, and a click opens the wall and starts a
 * wait that ends with the wall's close signal. That wait is a listener plus a timer, and both are
 * always cleared together. The gift button positions itself from the UI area when built and again
 * on resize, until it is disposed.
 */
#include "features/ads/ui/ad_windows.h"

#include "game/core/game_core.h"
#include "game/offers/video.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/screen_data.h"

namespace velmora {

using Translate::translate;

namespace {

OfferWallTableBase& wall() {
    return *core().offers->table;
}

} // namespace

void OfferTableClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // The plain face shows until availability is known, and a missing value later counts as no
    // action.
    showFace(false);
    wall().isActionAvailable.ready().isReady(
        this, [this] { showFace(wall().isActionAvailable.data().value_or(false)); });
    offer_button->initialize(translate("UI_OFFER_WALL_BTN"), {this, &OfferTableClip::open});
}

void OfferTableClip::showFace(bool action) {
    x2->graphics()->setVisible(action);
    header_tf->setText(translate(action ? "UI_OFFER_WALL_ACTION_HEADER" : "UI_OFFER_WALL_HEADER"));
    message_tf->setText(translate(action ? "UI_OFFER_WALL_ACTION_MESSAGE" : "UI_OFFER_WALL_MESSAGE"));
}

void OfferTableClip::open() {
    // Drops the wait of an earlier click, so repeated clicks do not pile up close listeners or
    // leave an old timer running.
    endWait();
    Stash::click("showOfferTable", _stash);
    if (_placement)
        wall().showOffers(*_placement);
    wall().tableClose.addOnce(this, &OfferTableClip::endWait);
    // A wall that has not closed a minute later may not have opened at all.
    _info.start(INFO_DELAY_MS,
                {this, [] { PopupList::instance().message(translate("UI_OFFER_WALL_INFO")); }});
}

// Reached from a new click, from the wall's closing and from destroy(), so it has to work when no
// wait is running.
void OfferTableClip::endWait() {
    wall().tableClose.removeAll(this);
    _info.stop();
}

void OfferTableClip::destroy() {
    endWait();
    _stash = {};
}

namespace {

/// Under the resource panels, at the town's right edge; the left edge holds the offers' column.
constexpr double RIGHT = 106;
constexpr double TOP = 62;

class VideoGiftButtonClip : public ClipButton {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
};

} // namespace

VideoGiftTownButton::VideoGiftTownButton(const PopupStashEventParams& source) : _source(source) {
    auto button = popupTheme().create<VideoGiftButtonClip>("video_gift_button");
    button->graphics()->setName("btn_video_gift");
    button->tf_label->setText(translate("UI_POPUP_FIRST_PLACEMENT_BUTTON"));
    button->signal_click.add(
        this, [this] { view().navigator->navigateTo(AdWindows::GIFT, Stash::click("gift", _source)); });
    addChild(button->graphics());
    attach(button);
    // Only a device that shows rewarded videos has the gift.
    setVisible(core().offers->video->isEnabled());
    screenData().resize.add(this, &VideoGiftTownButton::place);
    place();
}

void VideoGiftTownButton::place() {
    const UiScreenArea& area = screenData().uiArea();
    // Measured from the area's right and top edges: with left 20, width 1000 and top 10, the
    // button lands at 20 + 1000 - 106 = 914 and 10 + 62 = 72.
    setPosition(area.left + area.width - RIGHT, area.top + TOP);
}

void VideoGiftTownButton::dispose() {
    screenData().resize.removeAll(this);
    Sprite::dispose();
}

} // namespace velmora
