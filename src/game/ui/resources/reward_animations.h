#pragma once

#include "base/scheduler.h"
#include "display/sprite.h"
#include "game/data/inventory.h"
#include "game/ui/resources/resource_panel.h"

#include <map>
#include <set>

namespace velmora {

class List;
class PlayerResourcePanel;
class PopupResourceList;

/// The layer above the windows that holds the two side panels and the icons in flight.
class ResourcePanelsLayer : public Sprite {
public:
    /// Null when neither panel takes the item.
    IResourcePanel* getPanelByItem(const InventoryItemDescription* item) const;
    void clearPanels();
    Sprite* animationsLayer() const { return _animationsLayer; }

protected:
    void construct() override;

private:
    void place();

    Ref<PlayerResourcePanel> _topLeft;
    Ref<PlayerResourcePanel> _bottomLeft;
    Ref<Sprite> _animationsLayer;
};

/// Flies the rewards of one window to the resource panels, whose counters rise as the icons land.
/// Once the reward is in the player's model, call `showAndLockPanels`, then `animItem` or `animList`.
class RewardAnimations : public Object {
public:
    static constexpr int TIME_TO_HIDE = 500;

    /// The amounts that the icons of one item carry.
    static std::vector<int> splitAmount(int amount);

    /// By default it uses the panels that the popup manager shows.
    explicit RewardAnimations(PopupResourceList* panel = nullptr);

    /// Leaves out the items that the filter refuses.
    void setFilter(Ref<IItemFilter> filter);
    void showPanels(const RewardData& reward);
    /// Holds the rewarded amounts back from the counters. A reward that is held already is not held twice.
    void showAndLockPanels(const RewardData& reward);
    void showAndLockPanels(const std::vector<RewardData>& rewards);
    /// For rewards that lie apart, as the rows of a list do. Each counter shows its amount anew once for all
    /// of them, or once more before each panel that they add.
    void showAndLockPanels(const std::vector<const RewardData*>& rewards);

    // These take the reward that was locked, or a copy of it.
    void animItem(const DisplayObject& source, const InventoryItem& item, const RewardData& reward);
    /// From where a source stood on the stage, for one that has gone by the time the reward comes.
    void animItemFrom(const Rect& onStage, const InventoryItem& item, const RewardData& reward);
    /// The list must show the reward's items, in their order.
    void animList(List& list, const RewardData& reward);
    /// Releases it at once, without a flight.
    void unlock(const RewardData& reward);
    /// Releases at once what no icon carries: the items that the window had no tile to fly from.
    void unlockUnflown(const RewardData& reward);

    /// Ends all flights, and lets every counter show its full value.
    void complete();
    void clearPanels();
    void dispose() override;

private:
    struct LockObject;
    struct LockedReward;
    struct PanelUse {
        std::set<const InventoryItemDescription*> shown;
        /// Those that the panel did not have before, and that leave after the flight.
        std::set<const InventoryItemDescription*> added;
        Timer hide;
    };

    InventoryItemList displayedItems(const RewardData& reward) const;
    void showPanels(const InventoryItemList& items);
    /// Whether showing them adds an entry to a panel.
    bool addsPanelItems(const InventoryItemList& items) const;
    IResourcePanel* panelFor(const InventoryItemDescription* item) const;
    IPanelItem* entryFor(const InventoryItemDescription* item) const;
    /// Whether this very reward holds locks: an equal one elsewhere does not count.
    bool holds(const RewardData& reward) const;
    LockedReward* find(const RewardData& reward, const InventoryItem* waiting = nullptr) const;
    void fly(Ref<DisplayObject> icon, LockObject& lock, Point start, Point burst, Point target, double delay);
    void release(LockObject& lock, bool animate, double angle);
    /// Releases at once, without an arrival, locks that no reward holds any more.
    void releaseAll(const std::vector<Ref<LockObject>>& locks);
    void hideWhenIdle(IResourcePanel* panel);
    void hidePanel(IResourcePanel* panel);

    WeakRef<ResourcePanelsLayer> _layer;
    WeakRef<PopupResourceList> _windowPanel;
    Ref<IItemFilter> _filter = make<TrueFilter>();
    std::vector<Ref<LockedReward>> _locks;
    std::vector<Ref<DisplayObject>> _icons;
    std::map<IResourcePanel*, PanelUse> _panels;
    bool _disposed = false;
};

} // namespace velmora
