#include "features/offers/ui/side_bar.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/offers/icon_description.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/offers/side_bar_util.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/screen_data.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr double GAP = 8;
/// Below the resources along the top.
constexpr double TOP = 92;
/// Above the row of buttons along the bottom.
constexpr double BOTTOM = 120;

bool onSideBar(const SpecialOfferIconDescription& icon) {
    return std::find(icon.places.begin(), icon.places.end(), SpecialOfferIconPlace::SIDE_BAR) !=
           icon.places.end();
}

/// An icon that gives no priority of its own stands where the static data puts its offer's kind.
int placeOf(const EventButtonClip& button) {
    const int priority = button.priority();
    const OfferType* kind = button.icon()->specialOffer->type();
    if (priority != SpecialOfferIconDescription::NO_PRIORITY || !kind)
        return priority;
    return view().sideBar->getPriority(kind->alias());
}

} // namespace

/// The side-bar button of a bundle: its picture, its title and the time it has left.
class BundleButtonClip : public ClipButton {
public:
    OptionalChild<ClipLabel> tf_time{this, "tf_time"};
    OptionalChild<ClipLabel> tf_single_line{this, "tf_single_line"};

    void setBundle(BundleModel& bundle) {
        _bundle = &bundle;
        if (tf_single_line && bundle.desc())
            tf_single_line->setText(BundlesUtils::sideBarLabel(*bundle.desc()));
        updateTime();
        GameTimer::instance().oneSecTimer.add(this, &BundleButtonClip::updateTime);
    }
    BundleModel* bundle() const { return _bundle.get(); }

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        signal_click.clear();
        ClipButton::dispose();
    }

private:
    void updateTime() {
        if (const BundleModel* bundle = _bundle.get(); bundle && tf_time)
            tf_time->setText(TimeFormatter::toDHorHMS(bundle->secondsLeft()));
    }

    WeakRef<BundleModel> _bundle;
};

/// The plate behind the buttons that the more button shows.
class SideBarBackdrop : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
};

/// The last place of a full side bar: how many buttons wait behind it, or a cross while they are shown.
class SideBarMoreButton : public ClipButton {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
};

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
        tf_time->setText(TimeFormatter::getTimerStringConstrainedShort(
            core().events->specialOffer->model().byGroup(group).timeLeft()));
    else
        tf_time->setText(offer->timerStringDHorHMS());
}

void EventButtonClip::dispose() {
    GameTimer::instance().oneSecTimer.removeAll(this);
    signal_click.clear();
    _icon = nullptr;
    ClipButton::dispose();
}

OfferSideBar::OfferSideBar(const PopupStashEventParams& source, Buildings buildings)
    : _source(source), _buildings(std::move(buildings)) {
    setName("offer_side_bar");
    GameModel::player().specialOffer->signal_updated.add(this, &OfferSideBar::rebuild);
    core().billing->bundle().model().update.add(this, &OfferSideBar::rebuild);
    screenData().resize.add(this, &OfferSideBar::place);
    _more = popupTheme().create<SideBarMoreButton>("offer_side_more");
    _more->graphics()->setName("offer_side_more");
    _more->signal_click.add(this, &OfferSideBar::toggleMore);
    _backdrop = popupTheme().create<SideBarBackdrop>("offer_side_backdrop");
    // Not "offer_" like the buttons, which are found by that name.
    _backdrop->graphics()->setName("side_bar_backdrop");
    _backdrop->graphics()->setTouchable(false);
    addChild(_backdrop->graphics());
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
    // Buttons of one priority stand by offer id: the icons come in the order in which their offers arrived,
    // which a resync after a lost connection changes, and the bar must look the same as after a fresh login.
    std::ranges::stable_sort(_buttons, {}, [](const Ref<EventButtonClip>& button) {
        return std::pair(placeOf(*button), button->icon()->specialOffer->id());
    });
    for (const Ref<EventButtonClip>& button : _buttons)
        addChild(button->graphics());
    addBundleButtons();
    addChild(_more->graphics());
    place();
}

void OfferSideBar::addBundleButtons() {
    for (BundleModel* bundle : core().billing->bundle().model().active()) {
        const BundleDescription* desc = bundle->desc();
        const std::string clip = desc && bundle->offerId() == 0 ? desc->iconClip.value_or("") : "";
        if (clip.empty() || !popupTheme().getClip(clip))
            continue;
        Ref<BundleButtonClip> button = popupTheme().create<BundleButtonClip>(clip);
        button->graphics()->setName(concat("bundle_", bundle->id()));
        button->setBundle(*bundle);
        button->signal_click.add(this, [this, raw = button.get()] {
            view().navigator->navigateTo("bundle",
                                         Stash::click(concat("bundle:", raw->bundle()->id()), _source),
                                         Ref<BundleModel>(raw->bundle()));
        });
        _bundleButtons.push_back(button);
        addChild(button->graphics());
    }
}

void OfferSideBar::clear() {
    for (const Ref<EventButtonClip>& button : _buttons) {
        button->graphics()->removeFromParent();
        button->dispose();
    }
    _buttons.clear();
    for (const Ref<BundleButtonClip>& button : _bundleButtons) {
        button->graphics()->removeFromParent();
        button->dispose();
    }
    _bundleButtons.clear();
}

namespace {

/// Lays the items down from `top`, and starts a new column to the left of the last wherever one would reach
/// `bottom`. Returns the left edge of the last column.
double placeColumns(const std::vector<DisplayObject*>& items, double right, double top, double bottom) {
    double y = top;
    double columnWidth = 0;
    for (DisplayObject* item : items) {
        if (y > top && y + item->height() > bottom) {
            right -= columnWidth + GAP;
            y = top;
            columnWidth = 0;
        }
        item->setPosition(right - item->width(), y);
        y += item->height() + GAP;
        columnWidth = std::max(columnWidth, item->width());
    }
    return right - columnWidth;
}

/// How many of the items, from the first, stack into `height`.
std::size_t fitting(const std::vector<DisplayObject*>& items, double height) {
    double used = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        used += items[i]->height() + (i > 0 ? GAP : 0);
        if (used > height)
            return i;
    }
    return items.size();
}

} // namespace

// Where the folded column ends. Where the sky leaves room above the buildings under the column, for a button
// and the more button at least, as in a tall window or at 4:3, the column ends above them; on a wide screen
// the buildings reach up to the resources, and the column goes down to the bottom row as ever.
double OfferSideBar::columnFoot(const std::vector<DisplayObject*>& items, double right, double top,
                                double bottom) const {
    double width = _more->graphics()->width();
    for (const DisplayObject* item : items)
        width = std::max(width, item->width());
    const Rect column{right - width, top, width, bottom - top};
    double foot = bottom;
    for (const Rect& building : _buildings(*this))
        if (building.intersects(column))
            foot = std::min(foot, building.y - GAP);
    const double least = (items.empty() ? 0 : items.front()->height() + GAP) + _more->graphics()->height();
    return foot - top >= least ? foot : bottom;
}

// One column at the right edge. When the buttons don't all fit, the column ends in the more button, and the
// rest wait behind it until it is clicked; shown, they lie on a plate over the town down to the bottom row.
void OfferSideBar::place() {
    std::vector<DisplayObject*> items;
    for (const Ref<EventButtonClip>& button : _buttons)
        items.push_back(button->graphics());
    for (const Ref<BundleButtonClip>& button : _bundleButtons)
        items.push_back(button->graphics());

    const UiScreenArea& area = screenData().uiArea();
    const double right = area.left + area.width - GAP;
    const double top = area.top + TOP;
    const double bottom = area.top + area.height - BOTTOM;
    const double foot = columnFoot(items, right, top, bottom);
    DisplayObject& more = *_more->graphics();
    for (DisplayObject* item : items)
        item->setVisible(true);
    const bool overflows = fitting(items, foot - top) < items.size();
    more.setVisible(overflows);
    if (!overflows) {
        // Nothing waits behind the more button, and neither does its plate, which would otherwise stay in the
        // corner where it was made; a bar that fills up again starts folded.
        _expanded = false;
        placeBackdrop({});
        placeColumns(items, right, top, foot);
        return;
    }
    const std::size_t shown = std::max<std::size_t>(1, fitting(items, foot - top - more.height() - GAP));
    std::vector<DisplayObject*> column(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(shown));
    column.push_back(&more);
    const double left = placeColumns(column, right, top, foot);
    const std::vector<DisplayObject*> rest(items.begin() + static_cast<std::ptrdiff_t>(shown), items.end());
    for (DisplayObject* item : rest)
        item->setVisible(_expanded);
    placeColumns(rest, left - GAP, top, bottom);
    _more->tf_label->setText(_expanded ? "×" : concat("+", rest.size()));
    placeBackdrop(rest);
}

// The shown rest lies over the town's buildings and their names: a dim plate behind it keeps it readable.
void OfferSideBar::placeBackdrop(const std::vector<DisplayObject*>& rest) {
    DisplayObject& backdrop = *_backdrop->graphics();
    backdrop.setVisible(_expanded && !rest.empty());
    if (!backdrop.visible())
        return;
    Rect area = rest.front()->getBounds(this);
    for (DisplayObject* item : rest)
        area = area.united(item->getBounds(this));
    backdrop.setPosition(area.x - GAP, area.y - GAP);
    _backdrop->bg->graphics()->setSize(area.width + 2 * GAP, area.height + 2 * GAP);
}

void OfferSideBar::toggleMore() {
    _expanded = !_expanded;
    place();
}

bool OfferSideBar::fold() {
    if (!_expanded || !_more->graphics()->visible())
        return false;
    toggleMore();
    return true;
}

void OfferSideBar::open(const EventButtonClip& button) {
    const SpecialOfferIconDescription& icon = *button.icon();
    // An icon names a window, never code: a key that the navigator lacks opens nothing.
    const std::string key = !icon.openWindow.empty() ? icon.openWindow : icon.specialOffer->redirectWindow();
    const KeyNavigator& navigator = *view().navigator;
    const PopupStashEventParams source =
        Stash::click(concat("specialOffer:", icon.specialOffer->id()), _source);
    // An offer that names its event opens the event window on it, not on the window's first entry.
    if (key == "special_quest" && icon.specialOffer->specialQuestEvent())
        return navigator.navigateTo(key, source, icon.specialOffer->specialQuestEvent());
    if (!key.empty())
        navigator.navigateFromData(
            key, source,
            WeakRef<PlayerSpecialOfferEntry>(
                GameModel::player().specialOffer->getSpecialOfferById(icon.specialOffer->id())));
}

void OfferSideBar::dispose() {
    GameModel::player().specialOffer->signal_updated.removeAll(this);
    core().billing->bundle().model().update.removeAll(this);
    screenData().resize.removeAll(this);
    clear();
    _more->dispose();
    Sprite::dispose();
}

} // namespace velmora
