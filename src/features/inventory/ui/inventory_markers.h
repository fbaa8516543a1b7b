#pragma once

#include "game/data/item_type.h"
#include "game/markers/red_markers.h"

#include <map>
#include <string>

namespace velmora {

class InventoryItem;
class PlayerInventoryPopup;
class PopupBase;

/// Which kinds of the inventory window the player has looked at since a box or a potion last came. It is
/// kept in memory only, so every start shows the markers again.
class InventoryWindowNotifyIconModel : public Object {
public:
    /// A kind has been silenced or woken.
    Signal<> signal_update;

    InventoryWindowNotifyIconModel();

    /// False for a kind without an entry.
    bool isAwake(std::string_view kind) const;
    /// Enters a kind that the window names and the map lacks.
    void silence(const std::string& kind);
    /// Leaves a kind without an entry alone.
    void wake(std::string_view kind);

private:
    std::map<std::string, bool, std::less<>> _tabsSilensed;
};

/// The answers that the markers of the inventory ask for.
class InventoryWindowNotifyIconUtil {
public:
    explicit InventoryWindowNotifyIconUtil(const InventoryWindowNotifyIconModel& model) : _model(model) {}

    /// A box or a potion of energy, which is worth opening or drinking.
    static bool itemNotifyProperty(const InventoryItem& item);
    bool hasItemNotify(const InventoryItem& item) const;
    bool hasNotifyByItemType(InventoryItemType type) const;
    /// Only the tab of the consumables is ever marked.
    bool hasTabNotifyByID(std::string_view id) const;
    bool hasInventoryNotify() const;

private:
    const InventoryWindowNotifyIconModel& _model;
};

/// Follows the inventory window: the tab that the player leaves is silenced, and a new box or potion that
/// comes while the window is closed wakes its kind again.
class InventoryWindowNotifyIconController : public Object {
public:
    explicit InventoryWindowNotifyIconController(InventoryWindowNotifyIconModel& model) : _model(model) {}

    /// Starts once the view is available.
    void init();

private:
    void wait();
    void onItemAdded(InventoryItem& item);
    void onPopupOpen(PopupBase& popup);
    void onPopupClose(PopupBase& popup);
    void onTabSelected(const std::string& id);

    InventoryWindowNotifyIconModel& _model;
    WeakRef<PlayerInventoryPopup> _window;
    /// Empty while no tab of a kind is selected.
    std::string _selectedTab;
};

/// Holds the model, the rules and the tracker of the inventory's markers.
class InventoryWindowNotifyIconViewManager : public Object {
public:
    const Ref<InventoryWindowNotifyIconModel> model = make<InventoryWindowNotifyIconModel>();
    const InventoryWindowNotifyIconUtil util{*model};
    /// The answers may have changed: the inventory or the silenced kinds have.
    Signal<> signal_update;
    /// The red dot of the buttons that open the inventory window.
    RedMarkerState button;

    void init();

private:
    void update();

    Ref<InventoryWindowNotifyIconController> _controller = make<InventoryWindowNotifyIconController>(*model);
};

InventoryWindowNotifyIconViewManager& inventoryMarkers();

} // namespace velmora
