#include "features/adventures/ui/town_button.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/rate_us/model/rate_us.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/requirements/requirements.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/screen_data.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class AdventureTownButtonClip : public ClipButton {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_time{this, "tf_time"};
};

namespace {

constexpr double LEFT = 10;
/// Right under the player's panel: the buildings below it leave that much room in every shape of the screen.
constexpr double TOP = 106;
/// Under the rate-us button, while that shows in the same corner.
constexpr double BELOW_RATE_US = 192;

AdventureModels& models() {
    return *adventures().model;
}

bool rateUsShown() {
    return core().rateUs->model->showRateUsIcon().isReady();
}

} // namespace

AdventureTownButton::AdventureTownButton(const PopupStashEventParams& source) : _source(source) {
    setName("adventure_town_button");
    models().start.add(this, [this](AdventureModel&) { rebuild(); });
    models().complete.add(this, [this](AdventureModel&) { rebuild(); });
    for (const AdventureModel* model : models().getAll())
        core()
            .requirements->subscrube(*model->desc->requirements)
            .isReady(this, &AdventureTownButton::rebuild);
    screenData().resize.add(this, &AdventureTownButton::place);
    core().rateUs->model->signal_icon_updated.add(this, &AdventureTownButton::place);
    GameTimer::instance().oneSecTimer.add(this, &AdventureTownButton::updateTime);
    rebuild();
}

AdventureModel* AdventureTownButton::shownModel() const {
    for (AdventureModel* model : models().getAllActive())
        if (model->desc->buttonDescription && core().requirements->isMet(*model->desc->requirements))
            return model;
    return nullptr;
}

void AdventureTownButton::rebuild() {
    AdventureModel* model = shownModel();
    if (model == _model.get())
        return;
    if (_button) {
        _button->graphics()->removeFromParent();
        _button->dispose();
        _button = nullptr;
    }
    _model = model;
    if (!model || !popupTheme().getClip(model->desc->buttonDescription->clip))
        return;
    _button = popupTheme().create<AdventureTownButtonClip>(model->desc->buttonDescription->clip);
    _button->graphics()->setName("btn_adventure");
    _button->tf_label->setText(Translate::translate(model->desc->keyPrefix() + "_TOWN_BUTTON"));
    _button->signal_click.add(this, &AdventureTownButton::open);
    addChild(_button->graphics());
    updateTime();
    place();
}

void AdventureTownButton::place() {
    const UiScreenArea& area = screenData().uiArea();
    if (_button)
        _button->graphics()->setPosition(area.left + LEFT, area.top + (rateUsShown() ? BELOW_RATE_US : TOP));
}

/// The button leads to the running phase's window, which counts down to that phase's end: the button counts
/// to the same moment, and to the adventure's end between phases. It reads as that window does, whole days
/// rounded up, so that the town does not say "04d 10h" where the window says "5 d".
void AdventureTownButton::updateTime() {
    AdventureModel* model = _model.get();
    if (!model || !_button)
        return;
    const AdventureUtils& utils = *adventures().utils;
    const AdventurePhaseDesc* phase = utils.getCurrentPhase(model->id());
    _button->tf_time->setText(TimeFormatter::getTimerStringConstrainedShort(
        phase ? utils.getPhaseTimeLeft(phase->id, model->id()) : model->timeLeft()));
}

void AdventureTownButton::open() {
    AdventureModel* model = _model.get();
    if (!model)
        return;
    const std::string& key = model->desc->buttonDescription->openWindow;
    // The data names a window, never code: a key that nobody serves opens nothing.
    if (view().navigator->hasExecutor(key))
        view().navigator->navigateTo(key, Stash::click("adventure", _source), model->id());
}

void AdventureTownButton::dispose() {
    models().start.removeAll(this);
    models().complete.removeAll(this);
    screenData().resize.removeAll(this);
    core().rateUs->model->signal_icon_updated.removeAll(this);
    GameTimer::instance().oneSecTimer.removeAll(this);
    if (_button)
        _button->dispose();
    Sprite::dispose();
}

} // namespace velmora
