/*
 * Holds back reward amounts in resource panels and lets them go as icons fly there from where the
 * reward was shown. showAndLockPanels adds panel entries and splits amounts into locks, animItem
 * sends out one icon for each waiting lock, and a landing icon releases its lock so that the entry
 * can show that share. Locks whose icons never start must be given up through unlock,
 * unlockUnflown, complete or dispose. Later calls find a reward again by its contents, with its
 * address deciding between equal ones. A window's own panel is preferred to the two corner panels
 * of the layer.
 */
#include "game/ui/resources/reward_animations.h"

#include "base/collections.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "display/image.h"
#include "display/stage.h"
#include "display/tween.h"
#include "game/assets/item_textures.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/ui/game.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/player_resource_panel.h"
#include "game/ui/screen_data.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tiles/player_portrait.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double SIDE_PANEL_SIZE = 100;
constexpr double SIDE_PANEL_MARGIN = 15;
constexpr double SIDE_PANEL_GAP = 8;

constexpr int MIN_ITEMS_COUNT = 20;
constexpr int MAX_ITEMS_COUNT = 50;
/// Up to so many icons stand in a row; more are scattered.
constexpr int MAX_NOT_RANDOM_COUNT = 3;
constexpr double MAX_RADIUS = 100;
constexpr double ICON_SCALE = 0.6;
// Sets the span over which starts are spread: 20 icons leave within 0.2 seconds of each other.
constexpr double SECONDS_PER_ICON = 0.01;

Point truncated(Point point) {
    return {std::trunc(point.x), std::trunc(point.y)};
}

/// An angle of 0 points straight up.
Point polar(double angle, double radius) {
    // Screen y grows downwards, hence the minus sign. An angle of PI / 2 gives a point straight to
    // the right.
    return Point{std::sin(angle), -std::cos(angle)} * radius;
}

/// Side by side on rings around the source, those of a ring that is not full centred above it.
std::vector<Point> placesOnRings(int count, double radius, const Rect& icon) {
    std::vector<Point> places;
    for (int left = count; left > 0;) {
        // Growing before the first ring keeps the icons clear of the source, and each further ring
        // lies one icon height outside the last.
        radius += icon.height;
        // On a small ring the quotient can exceed 1, for which asin gives no number. Capped at 1,
        // the step is a quarter circle, which makes four slots.
        const double step = std::asin(std::min(1.0, icon.width / 1.2 / radius));
        const int capacity = std::max(1, toInt32(2 * PI / step));
        const double offset = (2 * PI - capacity * step) / 2;
        const int free = std::max(0, capacity - left);
        // Slots are counted from straight down, so skipping half of the free ones puts the icons
        // around the top. Two icons in four slots take the middle two; three leave one slot free,
        // and chance decides at which end.
        const int shift = free / 2 + (free % 2 != 0 && randomUnit() < 0.5 ? 1 : 0);
        for (int i = 0; i < capacity && left > 0; ++i, --left)
            places.push_back(polar(-PI + offset + (shift + i) * step + step / 4, radius));
    }
    return places;
}

/// Where the icons burst to, seen from the middle of the source.
std::vector<Point> burstPlaces(int count, double sourceRadius, const Rect& icon) {
    if (count <= MAX_NOT_RANDOM_COUNT)
        return placesOnRings(count, sourceRadius, icon);
    std::vector<Point> places;
    for (int i = 0; i < count; ++i) {
        const double angle = randomBetween(-PI, PI);
        places.push_back(polar(angle, randomBetween(sourceRadius, MAX_RADIUS)));
    }
    return places;
}

Ref<DisplayObject> createIcon(const InventoryItem& item, bool asResource) {
    // Comes before the check for a resource, so an item that a portrait can show flies as a
    // portrait in either case.
    if (PlayerPortraitClip::shows(*item.item())) {
        const auto portrait = PlayerPortraitClip::create();
        portrait->tryOn(*item.item());
        return portrait->graphics();
    }
    if (asResource)
        return make<Image>(AssetStorageUtil::getItemGUIIcon(*item.item()));
    const auto icon = create_inventory_item_icon();
    icon->setItem(item);
    return icon->graphics();
}

Ref<DisplayObject> createView(const InventoryItem& item, bool asResource) {
    const Ref<DisplayObject> view = createIcon(item, asResource);
    view->setTouchable(false);
    view->setScale(ICON_SCALE);
    return view;
}

// A panel without a filter accepts nothing. The bottom left panel gets none in construct and stays
// out of use until it is given one.
bool accepts(const IResourcePanel* panel, const InventoryItemDescription* item) {
    return panel && panel->getFilter() && panel->getFilter()->isCompatible(item);
}

/// What many locks or releases do to each panel entry, gathered so that each entry shows its amount anew
/// once for all of them.
template <class T>
class ByEntry {
public:
    bool empty() const { return _gathered.empty(); }

    void add(IPanelItem* entry, T value) {
        // A linear search keeps the entries in the order they came, which a map keyed by pointer
        // would not.
        auto found = std::ranges::find(_gathered, entry, &Gathered::entry);
        if (found == _gathered.end())
            found = _gathered.insert(found, {entry, {}});
        found->values.push_back(value);
    }

    /// Gives each entry what it gathered, in the order of their first values, and starts afresh.
    template <class Give>
    void give(Give give) {
        // The list is swapped out first, so values added while give runs start a new round and do
        // not disturb this loop.
        for (const Gathered& gathered : std::exchange(_gathered, {}))
            give(*gathered.entry, std::span<const T>(gathered.values));
    }

private:
    struct Gathered {
        // Borrowed from its panel: no panel item may be removed between add and give.
        IPanelItem* entry;
        std::vector<T> values;
    };

    std::vector<Gathered> _gathered;
};

} // namespace

void ResourcePanelsLayer::construct() {
    Sprite::construct();
    setTouchable(false);
    _topLeft = add<PlayerResourcePanel>();
    _bottomLeft = add<PlayerResourcePanel>();
    // Added last, so that flying icons are drawn over both panels.
    _animationsLayer = add<Sprite>();

    const auto filter = make<PortraitPanelFilter>();
    filter->addCompatibleItem(DataStorage::pseudo().XP);
    filter->addCompatibleItem(DataStorage::pseudo().VIP);
    _topLeft->setFilter(filter);
    _topLeft->setSize(SIDE_PANEL_SIZE, SIDE_PANEL_SIZE);
    _bottomLeft->setSize(SIDE_PANEL_SIZE, SIDE_PANEL_SIZE);
    screenData().resize.add(this, &ResourcePanelsLayer::place);
    // The subscription covers only later resizes, so the first placing is done by hand.
    place();
}

void ResourcePanelsLayer::place() {
    const UiScreenArea& area = screenData().uiArea();
    const Layout row = Layout::horizontal(SIDE_PANEL_GAP);
    const double left = area.left + SIDE_PANEL_MARGIN;
    _topLeft->setLayout(row.padded({.top = area.top + SIDE_PANEL_MARGIN, .left = left}));
    _bottomLeft->setLayout(row.aligned(VAlign::Bottom).padded({.bottom = SIDE_PANEL_MARGIN, .left = left}));
    // The panel has a fixed height, so with an area from 0 to 720 it starts at 620. Its bottom
    // padding then lifts the entries 15 off the edge.
    _bottomLeft->setY(area.top + area.height - SIDE_PANEL_SIZE);
}

IResourcePanel* ResourcePanelsLayer::getPanelByItem(const InventoryItemDescription* item) const {
    for (PlayerResourcePanel* panel : {_topLeft.get(), _bottomLeft.get()})
        if (accepts(panel, item))
            return panel;
    return nullptr;
}

void ResourcePanelsLayer::clearPanels() {
    _topLeft->clear();
    _bottomLeft->clear();
}

/// One share of an amount, which a panel item holds back until the icon that carries it lands.
struct RewardAnimations::LockObject : Object {
    explicit LockObject(const InventoryItem& entry) : item(entry.item()), fragment(entry.isFragment()) {}

    // Locks in flight no longer count, so a second animation of the same item does not launch them
    // again. Whole items and fragments share a description and are told apart by the flag.
    bool waitsFor(const InventoryItem& entry) const {
        return !flying && item == entry.item() && fragment == entry.isFragment();
    }

    const InventoryItemDescription* item;
    bool fragment;
    bool flying = false;
};

/// The locks that one reward still holds. Rewards are values, so it is known by what it contains.
struct RewardAnimations::LockedReward : Object {
    // Uses the whole displayed output and not the filtered one, so a later setFilter does not keep
    // a held reward from being found. The order of the items counts.
    static std::string contentsOf(const RewardData& reward) {
        return join(mapped(reward.outputDisplay(), [](auto& item) { return item->toString(); }), ",");
    }

    explicit LockedReward(const RewardData& reward) : address(&reward), contents(contentsOf(reward)) {}

    /// Tells equal rewards apart; never followed.
    const void* address;
    std::string contents;
    std::vector<Ref<LockObject>> locks;
};

// The shares add up to the amount, and nothing comes of zero or less. Up to 20, each unit is a
// share. Above that, count is a target that grows with the logarithm: 100 gives 20 + ln 80, so 24,
// a size of 4 and 25 shares. Since size is rounded down, there can be more shares than count: 45
// gives 23, a size of 1 and 45 shares.
std::vector<int> RewardAnimations::splitAmount(int amount) {
    if (amount <= 0)
        return {};
    const int count =
        amount <= MIN_ITEMS_COUNT
            ? amount
            : std::min(MIN_ITEMS_COUNT + toInt32(std::log(amount - MIN_ITEMS_COUNT)), MAX_ITEMS_COUNT);
    const int size = amount / count;
    std::vector<int> shares(amount / size, size);
    if (amount % size != 0)
        shares.push_back(amount % size);
    return shares;
}

// Without a panel from the caller, the popup manager's current one is used. The layer and the
// window panel may both be null, so the other methods test them.
RewardAnimations::RewardAnimations(PopupResourceList* panel)
    : _layer(Game::current() ? Game::current()->resourcePanelsLayer : nullptr),
      _windowPanel(panel ? panel : GamePopupManager::instance().resourcePanel().panel()) {}

void RewardAnimations::setFilter(Ref<IItemFilter> filter) {
    // displayedItems follows the filter unchecked, so null must not replace the one in force.
    if (filter)
        _filter = std::move(filter);
}

void RewardAnimations::showPanels(const RewardData& reward) {
    showPanels(displayedItems(reward));
}

void RewardAnimations::showPanels(const InventoryItemList& items) {
    for (const Ref<InventoryItem>& item : items) {
        IResourcePanel* panel = panelFor(item->item());
        if (!panel)
            continue;
        PanelUse& use = _panels[panel];
        // shown lists what to check for locks before hiding; added lists only what this object put
        // there and may remove again.
        use.shown.insert(item->item());
        if (panel->addPanelItem(item->item()))
            use.added.insert(item->item());
    }
}

void RewardAnimations::showAndLockPanels(const RewardData& reward) {
    showAndLockPanels(std::vector{&reward});
}

void RewardAnimations::showAndLockPanels(const std::vector<RewardData>& rewards) {
    // The pointers lead to the caller's own elements and not to copies, because the addresses help
    // to tell equal rewards apart later.
    showAndLockPanels(mapped(rewards, [](const RewardData& reward) { return &reward; }));
}

void RewardAnimations::showAndLockPanels(const std::vector<const RewardData*>& rewards) {
    if (_disposed)
        return;
    ByEntry<IPanelItem::Share> shares;
    const auto lockGathered = [&] {
        shares.give([](IPanelItem& entry, std::span<const IPanelItem::Share> held) { entry.lockAll(held); });
    };
    for (const RewardData* reward : rewards) {
        const InventoryItemList items = displayedItems(*reward);
        // A new panel takes its place beside the others as they stand with what they hold back so far.
        if (!shares.empty() && addsPanelItems(items))
            lockGathered();
        showPanels(items);
        // Calling again with a reward that is still held shows its panels but does not hold back
        // its amounts a second time.
        if (holds(*reward))
            continue;
        const auto locked = make<LockedReward>(*reward);
        for (const Ref<InventoryItem>& item : items) {
            IPanelItem* entry = entryFor(item->item());
            if (!entry)
                continue;
            // A hide left over from an earlier reward would otherwise remove the entry while the
            // new locks wait on it.
            _panels[panelFor(item->item())].hide.stop();
            for (const int share : splitAmount(item->amount())) {
                locked->locks.push_back(make<LockObject>(*item));
                // The entry knows the lock by its address, so the same object must be handed in to
                // release it. The locked reward keeps it alive.
                shares.add(entry, {locked->locks.back().get(), share});
            }
        }
        // A reward for which no panel has an entry leaves no record, so later calls for it find
        // nothing and return.
        if (!locked->locks.empty())
            _locks.push_back(locked);
    }
    lockGathered();
}

void RewardAnimations::animItem(const DisplayObject& source, const InventoryItem& item,
                                const RewardData& reward) {
    // Asking for waiting locks passes over rewards whose icons for this item are already in the
    // air. Of two equal rewards, a second call thus animates the second one.
    const LockedReward* locked = find(reward, &item);
    IPanelItem* entry = entryFor(item.item());
    if (!locked || !entry || !_layer)
        return;
    // Takes every waiting share of the item at once. If the reward lists the item twice, the first
    // call flies both amounts and the next finds none.
    const auto locks =
        filtered(locked->locks, [&](const Ref<LockObject>& lock) { return lock->waitsFor(item); });
    // Resources fly as their small icons, to the side panel's portrait as well as to a window's counters.
    const bool asResource =
        as<PopupResourcePanelBase>(entry) || item.item()->type == InventoryItemType::PSEUDO;
    // A panel that has just been added has not found its place yet.
    validateTree(*_layer);
    if (_windowPanel)
        validateTree(*_windowPanel);

    // Source and target are both measured in the space of the layer that the icons fly in, so the
    // points can be mixed freely.
    const Sprite* space = _layer->animationsLayer();
    const Rect from = source.getBounds(space);
    const Rect icon = createView(item, asResource)->bounds();
    // Icons are placed by their top left corner. To centre one of 60 by 40 on (300, 200), it is
    // put at (270, 180).
    const Point half{icon.width / 2, icon.height / 2};
    const Point start = truncated(from.center() - half);
    const Point target = truncated(entry->getTargetPlacer()->getBounds(space).center() - half);
    const int count = static_cast<int>(locks.size());
    const std::vector<Point> places = burstPlaces(count, from.height / 2, icon);
    for (int i = 0; i < count; ++i)
        fly(createView(item, asResource), *locks[i], start, places[i], target,
            randomBetween(0, SECONDS_PER_ICON * count));
}

void RewardAnimations::animItemFrom(const Rect& onStage, const InventoryItem& item,
                                    const RewardData& reward) {
    Stage* screen = _layer ? _layer->stage() : nullptr;
    if (!screen)
        return;
    // animItem needs a display object to measure. It reads the bounds before it returns and puts
    // the icons into the layer, so this invisible quad can go straight afterwards.
    const auto place = make<Quad>(onStage.width, onStage.height);
    place->setPosition(onStage.x, onStage.y);
    place->setAlpha(0);
    screen->addChild(place);
    animItem(*place, item, reward);
    screen->removeChild(place);
}

void RewardAnimations::animList(List& list, const RewardData& reward) {
    // Rows must exist and be laid out before their positions are read.
    list.validate();
    const InventoryItemList items = displayedItems(reward);
    // Rows and items are paired by index, so the list has to show the filtered items of the reward
    // in the same order.
    for (int i = 0; i < std::min(list.length(), static_cast<int>(items.size())); ++i) {
        // The items of rows that are out of view come from the list itself, or their counters would stick.
        Control* row = list.rendererAt(i);
        Control& source = row ? *row : list;
        source.validate();
        animItem(source, *items[i], reward);
    }
}

// Releases the shares of flying icons as well and schedules no hiding, unlike unlockUnflown.
void RewardAnimations::unlock(const RewardData& reward) {
    const Ref<LockedReward> locked = find(reward);
    if (!locked)
        return;
    // The local reference keeps the locks alive for the release after the reward has left the
    // list.
    std::erase(_locks, locked);
    releaseAll(locked->locks);
}

void RewardAnimations::unlockUnflown(const RewardData& reward) {
    const Ref<LockedReward> locked = find(reward);
    if (!locked)
        return;
    const auto unflown = [](const Ref<LockObject>& lock) { return !lock->flying; };
    const std::vector<Ref<LockObject>> released = filtered(locked->locks, unflown);
    std::erase_if(locked->locks, unflown);
    // While icons are still in the air the reward stays on record, and their landing clears it.
    if (locked->locks.empty())
        std::erase(_locks, locked);
    std::set<IResourcePanel*> panels;
    for (const Ref<LockObject>& lock : released)
        panels.insert(panelFor(lock->item));
    releaseAll(released);
    // Has to follow the release, since a panel with an entry that is still locked is not hidden.
    // The set asks for each panel once.
    for (IResourcePanel* panel : panels)
        hideWhenIdle(panel);
}

void RewardAnimations::complete() {
    for (const Ref<DisplayObject>& icon : std::exchange(_icons, {})) {
        // Stopping the tweens first keeps the landing code from running for an icon that is being
        // taken away.
        animationClock().removeTweens(icon);
        icon->removeFromParent(true);
    }
    std::vector<Ref<LockObject>> held;
    for (const Ref<LockedReward>& locked : std::exchange(_locks, {}))
        std::ranges::copy(locked->locks, std::back_inserter(held));
    releaseAll(held);
    // The entries stay in view with their full amounts until clearPanels or a later hide removes
    // them.
    for (auto& [panel, use] : _panels)
        use.hide.stop();
}

// Empties the panels altogether, whereas hidePanel removes only the items that this object added.
void RewardAnimations::clearPanels() {
    if (_layer)
        _layer->clearPanels();
    if (_windowPanel)
        _windowPanel->clear();
    _panels.clear();
}

void RewardAnimations::dispose() {
    // Makes a second call do nothing. The same flag stops showAndLockPanels from taking new locks
    // afterwards.
    if (std::exchange(_disposed, true))
        return;
    complete();
    // Once its window has been deactivated, the panels belong to the window below.
    if (!_panels.empty())
        clearPanels();
}

InventoryItemList RewardAnimations::displayedItems(const RewardData& reward) const {
    return filtered(reward.outputDisplay(),
                    [this](const Ref<InventoryItem>& item) { return _filter->isCompatible(item->item()); });
}

// Must be asked before showPanels, which adds the missing entries and so changes the answer.
bool RewardAnimations::addsPanelItems(const InventoryItemList& items) const {
    return std::ranges::any_of(items, [this](const Ref<InventoryItem>& item) {
        const IResourcePanel* panel = panelFor(item->item());
        return panel && !panel->getPanelItemByDesc(item->item());
    });
}

// The window's panel comes first, so a corner panel receives an item only when the window's does
// not accept it.
IResourcePanel* RewardAnimations::panelFor(const InventoryItemDescription* item) const {
    if (accepts(_windowPanel, item))
        return _windowPanel;
    return _layer ? _layer->getPanelByItem(item) : nullptr;
}

IPanelItem* RewardAnimations::entryFor(const InventoryItemDescription* item) const {
    const IResourcePanel* panel = panelFor(item);
    return panel ? panel->getPanelItemByDesc(item) : nullptr;
}

bool RewardAnimations::holds(const RewardData& reward) const {
    // Another reward may lie where one that is held lay before; what it contains tells them apart.
    for (const Ref<LockedReward>& locked : _locks)
        if (locked->address == &reward && locked->contents == LockedReward::contentsOf(reward))
            return true;
    return false;
}

RewardAnimations::LockedReward* RewardAnimations::find(const RewardData& reward,
                                                       const InventoryItem* waiting) const {
    const std::string contents = LockedReward::contentsOf(reward);
    const auto waits = [&](const Ref<LockObject>& lock) { return !waiting || lock->waitsFor(*waiting); };
    LockedReward* found = nullptr;
    // The first match is kept unless a later one also has the caller's address. A copy of a reward
    // therefore still finds locks, only without a say in which of several equal rewards it gets.
    for (const Ref<LockedReward>& locked : _locks)
        if (locked->contents == contents && std::any_of(locked->locks.begin(), locked->locks.end(), waits) &&
            (!found || locked->address == &reward))
            found = locked;
    return found;
}

void RewardAnimations::fly(Ref<DisplayObject> icon, LockObject& lock, Point start, Point burst, Point target,
                           double delay) {
    // Up to an eighth of the icon's size each way, so an icon 80 wide shifts by 10 at most.
    const Point jitter{icon->width() * randomBetween(-0.125, 0.125),
                       icon->height() * randomBetween(-0.125, 0.125)};
    const Point pop = truncated(start + burst + jitter);
    // Carries on outwards by 15% of the burst: one of 100 upwards drifts another 15.
    const Point drift = truncated(pop + burst * 0.15);
    const double angle = std::atan((target.y - drift.y) / (target.x - drift.x));
    // Set at launch and not when the delay ends, so that no other call takes the lock in between.
    lock.flying = true;
    icon->setPosition(start);
    // This list owns the icon during its flight, as the tween callbacks hold only a plain pointer.
    // complete also uses it to find the icons to take away.
    _icons.push_back(icon);

    DisplayObject* view = icon;
    TweenSequence* flight = animationClock().sequence();
    flight->append(view, 0.1, Ease::OutQuad)
        ->moveTo(pop.x, pop.y)
        ->scaleTo(1.5 * ICON_SCALE)
        ->delay(delay)
        ->onStart(this, [this, view] {
            if (_layer)
                _layer->animationsLayer()->addChild(view);
        });
    flight->append(view, 0.5, Ease::OutQuad)->moveTo(drift.x, drift.y);
    // The last of three steps, which take 1.1 seconds together after the delay. The callback
    // shares ownership of the lock, since unlock may have dropped its reward meanwhile. It
    // releases before it asks for hiding, because a held lock would prevent that.
    flight->append(view, 0.5, Ease::InQuad)
        ->moveTo(target.x, target.y)
        ->scaleTo(ICON_SCALE)
        ->onComplete(this, [this, view, angle, carried = Ref<LockObject>(&lock)] {
            view->removeFromParent(true);
            std::erase(_icons, view);
            release(*carried, true, angle);
            hideWhenIdle(panelFor(carried->item));
        });
}

void RewardAnimations::release(LockObject& lock, bool animate, double angle) {
    // The entry may have been removed during the flight; the lock is then still struck off its
    // reward below.
    if (IPanelItem* entry = entryFor(lock.item))
        entry->unlock(&lock, animate, angle);
    for (const Ref<LockedReward>& locked : _locks)
        std::erase(locked->locks, &lock);
    // Once a reward has no locks left it is forgotten, so that holds lets the same reward be
    // locked again.
    std::erase_if(_locks, [](const Ref<LockedReward>& locked) { return locked->locks.empty(); });
}

// Leaves _locks untouched: callers take the locks out themselves and keep references to them until
// this returns.
void RewardAnimations::releaseAll(const std::vector<Ref<LockObject>>& locks) {
    ByEntry<IPanelItem::LockKey> keys;
    for (const Ref<LockObject>& lock : locks)
        if (IPanelItem* entry = entryFor(lock->item))
            keys.add(entry, lock.get());
    keys.give([](IPanelItem& entry, std::span<const IPanelItem::LockKey> held) { entry.unlockAll(held); });
}

void RewardAnimations::hideWhenIdle(IResourcePanel* panel) {
    const auto use = _panels.find(panel);
    if (use == _panels.end())
        return;
    // An entry that is still locked puts off the hiding; the release of a later icon asks again.
    for (const InventoryItemDescription* item : use->second.shown)
        if (const IPanelItem* entry = panel->getPanelItemByDesc(item); entry && entry->getLock())
            return;
    // The timer's callback holds a reference, so the panel still exists when the time is up.
    use->second.hide.start(TIME_TO_HIDE,
                           {this, [this, held = Ref<IResourcePanel>(panel)] { hidePanel(held); }});
}

// Entries that were there before this object showed its items stay. The record of the panel stays
// too, so dispose still clears it.
void RewardAnimations::hidePanel(IResourcePanel* panel) {
    PanelUse& use = _panels[panel];
    use.shown.clear();
    for (const InventoryItemDescription* item : std::exchange(use.added, {}))
        panel->removePanelItem(item);
}

} // namespace velmora
