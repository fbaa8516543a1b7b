#include "features/offers/ui/side_bar.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/offers/icon_description.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/screen_data.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr double GAP = 8;
/// Below the resources along the top.
constexpr double TOP = 92;

bool onSideBar(const SpecialOfferIconDescription& icon) {
    return std::find(icon.places.begin(), icon.places.end(), SpecialOfferIconPlace::SIDE_BAR) !=
           icon.places.end();
}

} // namespace

void EventButtonClip::setIcon(Ref<SpecialOfferIconDescription> icon) {
    _icon = std::move(icon);
    if (tf_single_line)
        tf_single_line->setText(Translate::translate(_icon->iconLabelLocaleId));
    updateTime();
    GameTimer::instance().oneSecTimer.add(this, &EventButtonClip::updateTime);
}

int EventButtonClip::priority() const {
    if (_priority != -1)
        return _priority;
    return _icon ? _icon->priority : 0;
}

void EventButtonClip::updateTime() {
    if (!_icon || !tf_time)
        return;
    const int id = _icon->specialOffer->id();
    const auto* offer = dynamic_cast<const PlayerSpecialOfferWithTimer*>(
        GameModel::player().specialOffer->getSpecialOfferById(id));
    if (!offer)
        return;
    if (const OfferGroupType* group = _icon->specialOffer->group())
        tf_time->setText(
            TimeFormatter::toDHorHMS(core().events->specialOffer->model().byGroup(group).timeLeft()));
    else
        tf_time->setText(offer->timerStringDHorHMS());
}

void EventButtonClip::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    signal_click.clear();
    _icon = nullptr;
    ClipButton::dispose();
}

OfferSideBar::OfferSideBar(const PopupStashEventParams& source) : _source(source) {
    setName("offer_side_bar");
    GameModel::player().specialOffer->signal_updated.add(this, &OfferSideBar::rebuild);
    screenData().resize.add(this, &OfferSideBar::place);
    rebuild();
}

void OfferSideBar::rebuild() {
    clear();
    for (const Ref<SpecialOfferIconDescription>& icon :
         GameModel::player().specialOffer->getIcons(onSideBar)) {
        // The picture must be one of the game's own; an icon of another name shows nothing.
        if (icon->icon.empty() || !popupTheme().getClip(icon->icon))
            continue;
        Ref<EventButtonClip> button = popupTheme().create<EventButtonClip>(icon->icon);
        button->graphics()->setName(concat("offer_", icon->specialOffer->id()));
        button->setIcon(icon);
        button->signal_click.add(this, [this, raw = button.get()] { open(*raw); });
        _buttons.push_back(button);
    }
    std::stable_sort(_buttons.begin(), _buttons.end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
    for (const Ref<EventButtonClip>& button : _buttons)
        addChild(button->graphics());
    place();
}

void OfferSideBar::clear() {
    for (const Ref<EventButtonClip>& button : _buttons) {
        button->graphics()->removeFromParent();
        button->dispose();
    }
    _buttons.clear();
}

void OfferSideBar::place() {
    const UiScreenArea& area = screenData().uiArea();
    double y = area.top + TOP;
    for (const Ref<EventButtonClip>& button : _buttons) {
        DisplayObject* graphics = button->graphics();
        graphics->setPosition(area.left + area.width - graphics->width() - GAP, y);
        y += graphics->height() + GAP;
    }
}

void OfferSideBar::open(const EventButtonClip& button) {
    const SpecialOfferIconDescription& icon = *button.icon();
    // An icon names a window, never code: a key that the navigator lacks opens nothing.
    const std::string key = !icon.openWindow.empty() ? icon.openWindow : icon.specialOffer->redirectWindow();
    const KeyNavigator& navigator = *view().navigator;
    const PopupStashEventParams source =
        Stash::click(concat("specialOffer:", icon.specialOffer->id()), _source);
    if (!key.empty() && navigator.hasExecutor(key))
        navigator.navigateTo(
            key, source,
            WeakRef<PlayerSpecialOfferEntry>(
                GameModel::player().specialOffer->getSpecialOfferById(icon.specialOffer->id())));
}

void OfferSideBar::dispose() {
    GameModel::player().specialOffer->signal_updated.removeAll(this);
    screenData().resize.removeAll(this);
    clear();
    Sprite::dispose();
}

} // namespace velmora
