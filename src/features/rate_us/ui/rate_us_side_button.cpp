/*
 * Shows the town's rate-us entry and turns a press into a request to the service. The model
 * decides whether it is visible and the screen data where it stands; each is read anew when its
 * signal fires.
 */
#include "features/rate_us/ui/rate_us_side_button.h"

#include "features/rate_us/model/rate_us.h"
#include "game/core/game_core.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup.h"
#include "game/ui/screen_data.h"

namespace velmora {

namespace {

/// Below the player's panel, at the town's left edge.
constexpr double LEFT = 10;
constexpr double TOP = 104;

RateUsModel& model() {
    return *core().rateUs->model;
}

} // namespace

class RateUsSideButtonClip : public ClipButton {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
};

RateUsSideButton::RateUsSideButton(const PopupStashEventParams& source) : _source(source) {
    _button = popupTheme().create<RateUsSideButtonClip>("rate_us_side_button");
    _button->graphics()->setName("btn_rate_us");
    _button->tf_label->setText(Translate::translate("UI_RATE_US_SIDE_BUTTON"));
    _button->signal_click.add(this, &RateUsSideButton::press);
    addChild(_button->graphics());
    model().signal_icon_updated.add(this, &RateUsSideButton::update);
    screenData().resize.add(this, &RateUsSideButton::place);
    // The signals report later changes only, so the first state and position are set here.
    update();
    place();
}

void RateUsSideButton::update() {
    setVisible(model().showRateUsIcon().isReady());
}

// The offsets count from the corner of the interface area: with `area.left` at 40 the button
// stands at x = 50.
void RateUsSideButton::place() {
    const UiScreenArea& area = screenData().uiArea();
    setPosition(area.left + LEFT, area.top + TOP);
}

void RateUsSideButton::press() {
    Stash::click("rate_us", _source);
    core().rateUs->service->openChain("sidebar");
}

// The listeners go before the button, so neither signal reaches a disposed entry.
void RateUsSideButton::dispose() {
    model().signal_icon_updated.removeAll(this);
    screenData().resize.removeAll(this);
    _button->dispose();
    Sprite::dispose();
}

} // namespace velmora
