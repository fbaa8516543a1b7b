#include "game/ui/resources/popup_resource_list.h"

#include "base/formatters.h"
#include "base/scheduler.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "display/tween.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/hooks.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/screen_data.h"
#include "game/ui/tooltips/tooltip_view.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

/// A text hint that keeps up with its panel's amount and timer.
class ResourcePanelTooltipView : public TooltipTextView {
public:
    using Data = Ref<ResourcePanelTooltipData>;

private:
    bool take(const std::any& hintData) override {
        _data = std::any_cast<Data>(hintData);
        if (!_data)
            return false;
        _data->signal_updateText.add(this, &ResourcePanelTooltipView::update);
        update();
        return true;
    }

    void onRemovedFromStage() override {
        if (_data)
            std::exchange(_data, nullptr)->signal_updateText.removeAll(this);
    }

    void update() { fill(_data->text() + _data->details()); }

    Data _data;
};

constexpr double PANEL_GAP = 10;
constexpr double ROW_GAP = 5;
/// The smallest that panels are made to keep in one row above a window; smaller, their amounts grow hard to
/// read, and the rows stand as they would.
constexpr double MIN_ONE_ROW_SCALE = 0.75;

/// The title ribbon of a window, by the names that the clips give it, or the title of a window that spreads
/// a band over the top of the screen instead; null when it has none shown.
const DisplayObject* shownRibbon(const Sprite& window) {
    for (const char* name : {"ribbon", "ribbon_image", "title_layout"})
        if (const DisplayObject* ribbon = window.findByName(name); ribbon && ribbon->visible())
            return ribbon;
    return nullptr;
}

/// A window's shown close button: the New Year's full-screen windows name theirs "btn_close".
const DisplayObject* shownCloseButton(const Sprite& window) {
    for (const char* name : {"button_close", "btn_close"})
        if (const DisplayObject* button = window.findByName(name); button && button->visible())
            return button;
    return nullptr;
}

} // namespace

void PanelLocks::hold(IPanelItem::LockKey key, int amount) {
    int& held = _amounts[key];
    _held += amount - held;
    held = amount;
}

void PanelLocks::hold(std::span<const IPanelItem::Share> shares) {
    for (const auto& [key, amount] : shares)
        hold(key, amount);
}

bool PanelLocks::release(std::span<const IPanelItem::LockKey> keys) {
    bool released = false;
    for (IPanelItem::LockKey key : keys)
        released = release(key) || released;
    return released;
}

bool PanelLocks::release(IPanelItem::LockKey key) {
    const auto held = _amounts.find(key);
    if (held == _amounts.end())
        return false;
    _held -= held->second;
    _amounts.erase(held);
    return true;
}

int PanelLocks::shown(int amount) const {
    return static_cast<int>(std::max<int64_t>(amount - _held, 0));
}

void playPanelArrival(DisplayObject& panel, DisplayObject& icon, Point rest, double angle) {
    constexpr double KNOCK = 8;
    const double direction = std::isnan(angle) ? -std::numbers::pi / 2 : angle;
    animationClock().removeTweens(&icon);
    icon.setPosition(rest.x + KNOCK * std::cos(direction), rest.y + KNOCK * std::sin(direction));
    // A row that laid the panel out meanwhile, as its amount grew, measured it with the icon out of its
    // place, and lays it out again once the icon is back.
    tween(&icon, 0.3, Ease::OutBack)
        ->moveTo(rest.x, rest.y)
        ->onComplete(&icon, [panel = WeakRef<DisplayObject>(&panel)] {
            if (panel.get())
                announceResize(*panel);
        });
}

PopupResourcePanelBase::PopupResourcePanelBase() = default;

void PopupResourcePanelBase::setNode(const Node& node) {
    ClipButton::setNode(node);
    tf_value->setMinWidth(45);
}

void PopupResourcePanelBase::setupState(ButtonState state, bool) {
    if (!button_plus)
        return;
    Ref<ColorMatrixFilter> pressed;
    if (state == ButtonState::Down) {
        pressed = make<ColorMatrixFilter>();
        pressed->matrix().adjustBrightness(0.1);
    }
    button_plus->graphics()->setFilter(pressed);
}

void PopupResourcePanelBase::setData(Ref<ResourcePanelValueObject> data) {
    _data = std::move(data);
    icon_marker->image()->setTexture(AssetStorageUtil::getItemGUIIcon(*_data->item()));
    _data->signal_amountUpdate.add(this, &PopupResourcePanelBase::updateAmount);
    if (_data->canRefill()) {
        signal_click.add(_data, &ResourcePanelValueObject::action_refill);
    } else {
        button_plus->graphics()->removeFromParent();
        button_plus->graphics()->setVisible(false);
    }
    updateAmount();
    TooltipHelper::setTooltip(graphics(), TooltipVO::of<ResourcePanelTooltipView>(_data->tooltipData()));
    // Offers may decorate the panel while it is shown.
    offerHooks().registerResourcePanel(this);
}

void PopupResourcePanelBase::updateAmount() {
    const double oldWidth = scalePlate->image()->width();
    const bool isUnlimited = _data->item() == DataStorage::pseudo().GOLD_RAID_TICKET;
    const double hitWidth = isUnlimited ? layOutInfinity() : layOutAmount();
    if (scalePlate->image()->width() == oldWidth)
        return;
    if (hit)
        hit->graphics()->setWidth(hitWidth);
    announceResize(*graphics());
    signal_resize.dispatch();
}

void PopupResourcePanelBase::applyTextValue() {
    tf_value->setText(NumberUtils::numberToString(_data->amount()));
}

double PopupResourcePanelBase::layOutAmount() {
    applyTextValue();
    tf_value->validate();
    DisplayObject& plate = *scalePlate->image();
    DisplayObject& plus = *button_plus->graphics();
    const double textEnd = tf_value->x() + tf_value->width();
    if (!plus.visible()) {
        plate.setWidth(textEnd + 10 - plate.x());
        return plate.width();
    }
    plus.setX(textEnd + 4);
    plate.setWidth(plus.x() + plus.width() / 2 - plate.x());
    return plus.x() + plus.width();
}

double PopupResourcePanelBase::layOutInfinity() {
    DisplayObject& plate = *scalePlate->image();
    if (!_infinity) {
        _infinity = popupTheme().getImage("infinite_icon");
        _infinity->setPosition(tf_value->x(), plate.y() + (plate.height() - _infinity->height()) / 2);
        tf_value->parent()->addChild(_infinity);
        tf_value->setVisible(false);
    }
    plate.setWidth(_infinity->x() + _infinity->width() + 20 - plate.x());
    return plate.width();
}

void PopupResourcePanelBase::dispose() {
    offerHooks().unRegisterResourcePanel(this);
    if (const auto data = std::exchange(_data, nullptr))
        data->signal_amountUpdate.removeAll(this);
    signal_resize.clear();
    ClipButton::dispose();
    graphics()->dispose();
}

Ref<PopupResourcePanelItem> create_renderer_resource_panel() {
    return popupTheme().create<PopupResourcePanelItem>("resource_mini_panel");
}

void PopupResourcePanelItem::setNode(const Node& node) {
    PopupResourcePanelBase::setNode(node);
    _iconPlace = icon_marker->graphics()->position();
}

void PopupResourcePanelItem::lock(LockKey key, int amount) {
    const Share share{key, amount};
    lockAll({&share, 1});
}

void PopupResourcePanelItem::lockAll(std::span<const Share> shares) {
    _locks.hold(shares);
    if (data())
        updateAmount();
}

void PopupResourcePanelItem::unlockAll(std::span<const LockKey> keys) {
    if (_locks.release(keys) && data())
        updateAmount();
}

void PopupResourcePanelItem::unlock(LockKey key, bool animate, double angle) {
    if (!_locks.release(key) || !data())
        return;
    updateAmount();
    if (animate)
        playPanelArrival(*graphics(), *icon_marker->graphics(), _iconPlace, angle);
}

void PopupResourcePanelItem::applyTextValue() {
    tf_value->setText(NumberUtils::numberToString(_locks.shown(data()->amount())));
}

PopupResourceList::PopupResourceList() : LayoutGroup(Layout::vertical(ROW_GAP).aligned(HAlign::Right)) {}

void PopupResourceList::construct() {
    LayoutGroup::construct();
    screenData().resize.add(this, &PopupResourceList::onScreenResize);
}

// Whether the panels stand in rows, one row or a column hangs on the room that the window leaves them, which
// another shape of the screen changes: a window made 21:9 from 16:9 kept rows that hung over its close
// button. They move with the screen at once, and take their shape again on the next turn, once the window too
// has taken its new place.
void PopupResourceList::onScreenResize() {
    place();
    Scheduler::instance().post({this, &PopupResourceList::reflow});
}

void PopupResourceList::setResourceList(Ref<ResourcePanelValueObjectGroup> group) {
    if (group == _resourceList)
        return;
    if (_resourceList)
        clear();
    _resourceList = std::move(group);
    if (!_resourceList)
        return;
    for (const Ref<ResourcePanelValueObject>& entry : _resourceList->data())
        addPanel(entry);
    validate();
}

void PopupResourceList::addPanel(Ref<ResourcePanelValueObject> entry) {
    Ref<PopupResourcePanelBase> panel =
        factory ? factory() : popupTheme().create<PopupResourcePanelItem>("resource_mini_panel_big");
    panel->setData(entry);
    _panels[entry->item()] = panel;

    putInRow(*panel->graphics());
    validate();
    // A panel that takes a row down over the window's top, or one more in a row made smaller, changes how
    // they all stand.
    if (_shape != Shape::Rows || oneRowScale() || columnScale())
        reflow();
    initializer(*panel);
}

void PopupResourceList::putInRow(DisplayObject& panel) {
    if (_currentRow)
        _currentRow->validate();
    const double room = rowRoom(panel.height());
    const bool full =
        _currentRow && _shape != Shape::OneRow &&
        (_shape == Shape::Column ||
         _currentRow->width() - _currentRow->layout().padding.right + panel.width() + PANEL_GAP > room);
    if (!_currentRow || full)
        _currentRow =
            add<LayoutGroup>(Layout::horizontal(PANEL_GAP).padded({.right = rowPadding(panel.height())}));
    _currentRow->addChild(&panel);
}

double PopupResourceList::rowPadding(double rowHeight) const {
    if (!_currentRow || _shape == Shape::Column)
        return 0;
    const UiScreenArea& area = screenData().uiArea();
    const double top = area.top + _topOffset;
    const double firstRow = getChildAt(0)->height();
    const std::optional<WindowTop> window = windowTop(top, height() + ROW_GAP + rowHeight);
    if (windowTop(top, firstRow) || !window)
        return 0;
    return std::max(0.0, area.left + area.width - _rightOffset - window->closeEdge);
}

void PopupResourceList::reflow() {
    std::vector<Ref<DisplayObject>> panels;
    for (const Ref<DisplayObject>& row : children())
        if (const auto* panelsOfRow = as<Sprite>(row))
            std::ranges::copy(panelsOfRow->children(), std::back_inserter(panels));
    if (panels.empty()) {
        _shape = Shape::Rows;
        setScale(1);
        return place();
    }
    layOut(panels, Shape::Rows);
    place();
    // Rows that reach down over a window's top give way to one row above its close button, made smaller where
    // it must be, or else to a column beside the window.
    if (const std::optional<double> scale = oneRowScale()) {
        layOut(panels, Shape::OneRow);
        setScale(*scale);
    } else if (const std::optional<double> beside = columnScale()) {
        layOut(panels, Shape::Column);
        setScale(*beside);
    }
    place();
}

void PopupResourceList::layOut(const std::vector<Ref<DisplayObject>>& panels, Shape shape) {
    for (const Ref<DisplayObject>& row : children())
        if (auto* panelsOfRow = as<Sprite>(row))
            panelsOfRow->removeChildren();
    removeChildren(true);
    _currentRow = nullptr;
    _shape = shape;
    setScale(1);
    validate();
    for (const Ref<DisplayObject>& panel : panels)
        putInRow(*panel);
    validate();
}

std::optional<double> PopupResourceList::oneRowScale() const {
    if (numChildren() < 2)
        return std::nullopt;
    const UiScreenArea& area = screenData().uiArea();
    const double top = area.top + _topOffset;
    // Rows that keep clear of every window still stand in one row where that needs them only a little
    // smaller: a row that wraps for one or two panels leaves them alone under the others.
    const std::optional<WindowTop> window = windowTop(top, height());
    double width = -PANEL_GAP;
    double rowHeight = 0;
    for (const Ref<DisplayObject>& row : children())
        for (const Ref<DisplayObject>& panel : static_cast<const Sprite&>(*row).children()) {
            width += panel->width() + PANEL_GAP;
            rowHeight = std::max(rowHeight, panel->height());
        }
    // The button's shadow, at the top of its bounds, may stand under them.
    constexpr double SHADOW = 4;
    const double across = (area.width - _leftOffset - _rightOffset) / width;
    const double scale =
        std::min({1.0, across, window ? (window->closeTop + SHADOW - top) / rowHeight : 1.0});
    return scale >= MIN_ONE_ROW_SCALE ? std::optional(scale) : std::nullopt;
}

std::optional<double> PopupResourceList::columnScale() const {
    const UiScreenArea& area = screenData().uiArea();
    const std::optional<WindowTop> window = windowTop(area.top + _topOffset, height());
    if (!window)
        return std::nullopt;
    // Rows that keep to the window's top bar, beside its close button, leave its content free. A row that
    // stands over the button, as the badge under the gems does on a screen much wider than the window, goes
    // to a column too, where one fits beside the window.
    const bool overContent = numChildren() >= 2 && area.top + _topOffset + height() > window->closeBottom;
    if (!overContent && !coversCloseButton(*window))
        return std::nullopt;
    double widest = 0;
    double tall = -ROW_GAP;
    for (const Ref<DisplayObject>& row : children())
        for (const Ref<DisplayObject>& panel : static_cast<const Sprite&>(*row).children()) {
            widest = std::max(widest, panel->width());
            tall += panel->height() + ROW_GAP;
        }
    // The column keeps a gap either side, rather than the corner's offset, as a margin is narrow.
    const double margin = area.left + area.width - window->right - 2 * ROW_GAP;
    const double below = area.top + area.height - window->closeBottom - ROW_GAP;
    const double scale = std::min({1.0, margin / widest, below / tall});
    return scale >= MIN_ONE_ROW_SCALE ? std::optional(scale) : std::nullopt;
}

bool PopupResourceList::addPanelItem(const InventoryItemDescription* item) {
    if (!_resourceList || _resourceList->disposed())
        setResourceList(make<ResourcePanelValueObjectGroup>(GameModel::player()));
    if (_resourceList->getResourceByDescription(item))
        return false;
    addPanel(_resourceList->require_item(item));
    validate();
    return true;
}

IPanelItem* PopupResourceList::getPanelItemByDesc(const InventoryItemDescription* item) const {
    const auto found = _panels.find(item);
    return found == _panels.end() ? nullptr : as<IPanelItem>(found->second);
}

void PopupResourceList::removePanelItem(const InventoryItemDescription* item) {
    if (const auto removed = _panels.extract(item)) {
        removed.mapped()->graphics()->removeFromParent();
        removed.mapped()->dispose();
        // The panels that stay take the rows and the size that they would have had without it: a row made
        // smaller for it would stay so, and a row that it started would stay empty.
        reflow();
    }
    if (_resourceList)
        _resourceList->remove(item);
}

void PopupResourceList::clear() {
    for (const auto& [item, panel] : std::exchange(_panels, {})) {
        finalizer(*panel);
        panel->graphics()->removeFromParent();
        panel->dispose();
    }
    removeChildren(true);
    _currentRow = nullptr;
    _shape = Shape::Rows;
    setScale(1);
    // Measured empty, or the rows of the next list would keep clear of a window as if these were still there.
    validate();
    if (const auto group = std::exchange(_resourceList, nullptr))
        group->dispose();
    resetOffsets();
}

void PopupResourceList::dispose() {
    if (auto* shaped = as<Control>(_window.get()))
        shaped->signal_resize.removeAll(this);
    clear();
    factory = nullptr;
    LayoutGroup::dispose();
}

void PopupResourceList::setTopOffset(double offset) {
    _topOffset = offset;
    place();
}

void PopupResourceList::setRightOffset(double offset) {
    _rightOffset = offset;
    place();
}

void PopupResourceList::keepClearOf(DisplayObject* window) {
    if (auto* shaped = as<Control>(_window.get()))
        shaped->signal_resize.removeAll(this);
    _window = window;
    // A window that changes its size after it has loaded, such as a list that shortens to its rows, moves its
    // top, and the rows that kept clear of the old one are laid out again for the new.
    if (auto* shaped = as<Control>(window))
        shaped->signal_resize.add(this, &PopupResourceList::reflow);
    reflow();
}

void PopupResourceList::resetOffsets() {
    _topOffset = TOP_OFFSET;
    _rightOffset = RIGHT_OFFSET;
    _leftOffset = LEFT_OFFSET;
    invalidate(Invalid::Layout);
}

void PopupResourceList::draw(Invalid what) {
    LayoutGroup::draw(what);
    place();
}

void PopupResourceList::place() {
    if (!_useOffset)
        return;
    const UiScreenArea& area = screenData().uiArea();
    const double top = area.top + _topOffset;
    const double right = area.left + area.width - _rightOffset;
    // A column stands in the middle of the margin beside the window, under its close button.
    if (const std::optional<WindowTop> window = windowTop(top, std::numeric_limits<double>::infinity());
        window && _shape == Shape::Column) {
        const double margin = area.left + area.width - window->right;
        return setPosition(roundHalfUp(window->right + (margin - width()) / 2),
                           roundHalfUp(window->closeBottom + ROW_GAP));
    }
    setPosition(roundHalfUp(std::min(right, clearRightEdge(top)) - width()), top);
}

std::optional<PopupResourceList::WindowTop> PopupResourceList::windowTop(double top, double height) const {
    // A window's close button stands out of its top right corner by this much and is this wide, and its
    // title ribbon reaches this far either side of its middle.
    constexpr double CLOSE_OVERHANG = 14;
    constexpr double CLOSE_WIDTH = 56;
    constexpr double RIBBON_HALF_WIDTH = 220;
    DisplayObject* window = _window.get();
    if (!window || window->parent() != parent())
        return std::nullopt;
    const double width = window->width() * window->scaleX();
    Point close{window->x() + width + CLOSE_OVERHANG - CLOSE_WIDTH, window->y() - CLOSE_OVERHANG};
    double ribbonEnd = window->x() + width / 2 + RIBBON_HALF_WIDTH * window->scaleX();
    // A ribbon that nothing names is taken to stand across the window's top, as high as its close button.
    std::optional<double> ribbonTop;
    // A window that lays out its own top may keep its close button elsewhere, higher or lower, and its ribbon
    // off its middle, such as the hero window's over its left page.
    double closeBottom = close.y + CLOSE_WIDTH;
    Rect closeBounds{close.x, close.y, CLOSE_WIDTH, CLOSE_WIDTH};
    if (const Sprite* sprite = as<Sprite>(window)) {
        if (const DisplayObject* button = shownCloseButton(*sprite)) {
            closeBounds = button->getBounds(parent());
            close = closeBounds.topLeft();
            closeBottom = closeBounds.bottom();
        }
        if (const DisplayObject* ribbon = shownRibbon(*sprite)) {
            const Rect bounds = ribbon->getBounds(parent());
            ribbonEnd = bounds.right();
            ribbonTop = bounds.y;
        }
    }
    if (close.y >= top + height)
        return std::nullopt;
    return WindowTop{.closeEdge = close.x - PANEL_GAP,
                     .close = closeBounds,
                     .closeTop = close.y,
                     .closeBottom = closeBottom,
                     .right = window->getBounds(parent()).right(),
                     .ribbonEnd = ribbonEnd,
                     .ribbonTop = ribbonTop.value_or(close.y)};
}

double PopupResourceList::clearRightEdge(double top) const {
    constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();
    const std::optional<WindowTop> window = windowTop(top, height());
    if (!window)
        return NO_LIMIT;
    // Where the panels would cover the title instead, the close button is the lesser loss.
    const bool overTitle =
        window->ribbonTop < top + height() && window->closeEdge - width() < window->ribbonEnd + PANEL_GAP;
    return overTitle ? NO_LIMIT : window->closeEdge;
}

bool PopupResourceList::coversCloseButton(const WindowTop& window) const {
    for (const Ref<DisplayObject>& row : children())
        for (const Ref<DisplayObject>& panel : static_cast<const Sprite&>(*row).children())
            if (panel->getBounds(parent()).intersects(window.close))
                return true;
    return false;
}

double PopupResourceList::rowRoom(double rowHeight) const {
    const UiScreenArea& area = screenData().uiArea();
    const double room = area.width - _leftOffset;
    // Under a window's top the rows keep between its ribbon and its close button, so that panels added
    // while a reward flies do not spread over the button; rows that end above a ribbon lower down, under a
    // garland, pass over it, or a lone panel would hang in a second row beside the button.
    const double top = area.top + _topOffset;
    const double reach = std::max(height(), rowHeight);
    const std::optional<WindowTop> window = windowTop(top, reach);
    if (!window)
        return room;
    const double from =
        window->ribbonTop < top + reach ? window->ribbonEnd + PANEL_GAP : area.left + _leftOffset;
    return std::min(room, window->closeEdge - from);
}

bool ResourcePanelFilter::isCompatible(const InventoryItemDescription* item) const {
    return as<const CoinDescription>(item) || _compatible.contains(item) ||
           (_list && _list->getPanels().contains(item));
}

PopupResourcePanelMediator::PopupResourcePanelMediator() {
    const auto filter = make<ResourcePanelFilter>(_panel);
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    for (const InventoryItemDescription* item : {pseudo.STARMONEY, pseudo.COIN, pseudo.STAMINA})
        filter->addCompatibleItem(item);
    _panel->setFilter(filter);
}

void PopupResourcePanelMediator::setPopup(PopupBase* popup, Sprite& root) {
    if (!_popupLoaded.isDestroyed())
        _popupLoaded.isReady(this, &PopupResourcePanelMediator::show, false);
    _popupLoaded = popup ? popup->loaded() : Expectant::COMPLETED;
    _popup = popup;
    // The window that was shown before must not shape the new window's rows; this one counts once loaded.
    _panel->keepClearOf(nullptr);
    dim(0);
    root.addChild(_panel);
    _panel->setVisible(false);
    if (auto group = popup ? popup->resourcePanelList() : nullptr)
        setResourcePanelList(std::move(group), popup->stashParams());
    _popupLoaded.isReady(this, &PopupResourcePanelMediator::show);
}

void PopupResourcePanelMediator::show() {
    // A loaded window has its final size and place.
    _panel->keepClearOf(_popup.get());
    _panel->setVisible(true);
}

void PopupResourcePanelMediator::dim(double shade) {
    const double light = 1 - shade;
    // The list's own setFilter picks the items it shows; this is the drawing's.
    _panel->DisplayObject::setFilter(
        shade > 0 ? make<ColorMatrixFilter>(ColorMatrix::multiplier(light, light, light)) : nullptr);
    _panel->setTouchable(shade <= 0);
}

void PopupResourcePanelMediator::setResourcePanelList(Ref<ResourcePanelValueObjectGroup> list,
                                                      const PopupStashEventParams& source) {
    list->stashSource = source;
    _panel->setResourceList(std::move(list));
    _panel->resetOffsets();
}

} // namespace velmora
