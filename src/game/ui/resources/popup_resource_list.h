#pragma once

#include "base/expectant.h"
#include "game/ui/resources/resource_panel.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace velmora {

class PopupBase;

/// The amounts that a panel item holds back while their icons are in the air.
class PanelLocks {
public:
    void hold(IPanelItem::LockKey key, int amount);
    void hold(std::span<const IPanelItem::Share> shares);
    /// Whether the key was held.
    bool release(IPanelItem::LockKey key);
    /// Whether any of the keys was held.
    bool release(std::span<const IPanelItem::LockKey> keys);
    bool any() const { return !_amounts.empty(); }
    /// What is left to show of an amount.
    int shown(int amount) const;

private:
    std::map<IPanelItem::LockKey, int> _amounts;
    /// The sum of `_amounts`, kept as they change: a window of a thousand rewards holds thousands of locks,
    /// and each one shows the amount anew.
    int64_t _held = 0;
};

/// Knocks a panel's icon away from where a reward came from, and lets it spring back to its place; then the
/// panel's row lays it out again.
void playPanelArrival(DisplayObject& panel, DisplayObject& icon, Point rest, double angle);

/// One resource over a window: its icon, the amount, and a plus sign when more can be had.
class PopupResourcePanelBase : public ClipButton {
public:
    PopupResourcePanelBase();

    Child<GuiClipScale3Image> scalePlate{this, "scalePlate"};
    Child<ClipSprite> button_plus{this, "button_plus"};
    Child<ClipLabel> tf_value{this, "tf_value", make<ClipLabel>(true, true)};
    Child<GuiClipImage> icon_marker{this, "icon_marker"};
    /// The plate's width changed.
    Signal<> signal_resize;

    void setNode(const Node& node) override;
    void setupState(ButtonState state, bool newTouch) override;
    void dispose() override;

    ResourcePanelValueObject* data() const { return _data; }
    void setData(Ref<ResourcePanelValueObject> data);

protected:
    void updateAmount();
    virtual void applyTextValue();

private:
    /// Each lays the plate out and gives the width that takes touches.
    double layOutAmount();
    double layOutInfinity();

    Ref<ResourcePanelValueObject> _data;
    Ref<Image> _infinity;
};

/// A panel at which rewards can fly.
class PopupResourcePanelItem : public PopupResourcePanelBase, public IPanelItem {
public:
    void setNode(const Node& node) override;
    const InventoryItemDescription* item() const override { return data() ? data()->item() : nullptr; }
    DisplayObject* getTargetPlacer() override { return icon_marker->graphics(); }
    void lock(LockKey key, int amount) override;
    void unlock(LockKey key, bool animate = false, double angle = NaN) override;
    void lockAll(std::span<const Share> shares) override;
    void unlockAll(std::span<const LockKey> keys) override;
    bool getLock() const override { return _locks.any(); }

protected:
    void applyTextValue() override;

private:
    PanelLocks _locks;
    Point _iconPlace;
};

/// A panel for a list that a window lays out in a bar of its own (`PopupResourceList::factory`).
Ref<PopupResourcePanelItem> create_renderer_resource_panel();

/// The panels of one group, in rows under the top right corner of the UI area.
class PopupResourceList : public LayoutGroup, public IResourcePanel {
public:
    using Panels = std::map<const InventoryItemDescription*, Ref<PopupResourcePanelBase>>;

    static constexpr double TOP_OFFSET = 10;
    static constexpr double RIGHT_OFFSET = 20;
    static constexpr double LEFT_OFFSET = 100;

    /// Makes a panel; the popup theme's when empty.
    std::function<Ref<PopupResourcePanelBase>()> factory;
    Delegate<PopupResourcePanelBase&> initializer;
    Delegate<PopupResourcePanelBase&> finalizer;

    PopupResourceList();

    ResourcePanelValueObjectGroup* resourceList() const { return _resourceList; }
    /// Disposes the group that was shown before.
    void setResourceList(Ref<ResourcePanelValueObjectGroup> group);
    const Panels& getPanels() const { return _panels; }

    IItemFilter* getFilter() const override { return _filter; }
    void setFilter(Ref<IItemFilter> filter) override { _filter = std::move(filter); }
    bool addPanelItem(const InventoryItemDescription* item) override;
    IPanelItem* getPanelItemByDesc(const InventoryItemDescription* item) const override;
    void removePanelItem(const InventoryItemDescription* item) override;
    void clear() override;
    void dispose() override;

    /// Without it, the list stays where its owner puts it.
    bool useOffset() const { return _useOffset; }
    void setUseOffset(bool use) { _useOffset = use; }
    void setTopOffset(double offset);
    void setRightOffset(double offset);
    /// Keeps the panels clear of the close button on the top right corner of `window`, which may be null.
    void keepClearOf(DisplayObject* window);
    /// A row leaves this much of the UI area free.
    double leftOffset() const { return _leftOffset; }
    void setLeftOffset(double offset) { _leftOffset = offset; }
    void resetOffsets();

protected:
    void construct() override;
    void draw(Invalid what) override;

private:
    void addPanel(Ref<ResourcePanelValueObject> entry);
    /// Puts the panel at the end of the last row, or of a new row where the last has no room for it.
    void putInRow(DisplayObject& panel);
    /// Lays the panels out in rows again, in their order, for the room that the window now leaves.
    void reflow();
    /// How the panels stand: in rows as `putInRow` lays them out, all in one row, or one under another.
    enum class Shape { Rows, OneRow, Column };
    void layOut(const std::vector<Ref<DisplayObject>>& panels, Shape shape);
    /// How small the panels must be to stand in one row: across the room that a row has, and above the
    /// window's close button when their rows reach down to it; 1 when one row holds them at their size, as
    /// a second row that only the room between the title and the close button made would hang beside the
    /// button; empty when they stand in one row already, or when that is too small to read.
    std::optional<double> oneRowScale() const;
    /// How small the panels must be to stand one under another in the screen's margin beside the window,
    /// under its close button, where their rows would reach down over its content; empty when they need not,
    /// or when the margin is too narrow or too short for them to read.
    std::optional<double> columnScale() const;
    void place();
    void onScreenResize();
    /// Where the panels must end to leave the window's close button free, and where its title ribbon ends and
    /// begins.
    struct WindowTop {
        double closeEdge;
        /// The close button's own bounds.
        Rect close;
        double closeTop;
        double closeBottom;
        /// The window's right edge.
        double right;
        double ribbonEnd;
        double ribbonTop;
    };
    /// Null when there is no window, or its top lies below panels of that height at that top.
    std::optional<WindowTop> windowTop(double top, double height) const;
    double clearRightEdge(double top) const;
    /// True when a panel, or what hangs under it, stands over the window's close button.
    bool coversCloseButton(const WindowTop& window) const;
    /// The width that one row of panels may take.
    double rowRoom(double rowHeight) const;
    /// A further row that reaches down to the window's close button, under a first row that keeps above it
    /// and spreads to the screen's edge, ends where the button begins.
    double rowPadding(double rowHeight) const;

    Ref<ResourcePanelValueObjectGroup> _resourceList;
    Panels _panels;
    Ref<LayoutGroup> _currentRow;
    Ref<IItemFilter> _filter;
    WeakRef<DisplayObject> _window;
    double _topOffset = TOP_OFFSET;
    double _rightOffset = RIGHT_OFFSET;
    double _leftOffset = LEFT_OFFSET;
    bool _useOffset = true;
    /// One row or a column is made smaller to keep clear of a window.
    Shape _shape = Shape::Rows;
};

/// Takes coins, the items that it was given, and whatever has a panel in the list.
class ResourcePanelFilter : public Object, public IItemFilter {
public:
    explicit ResourcePanelFilter(PopupResourceList* list) : _list(list) {}

    void addCompatibleItem(const InventoryItemDescription* item) { _compatible.insert(item); }
    bool isCompatible(const InventoryItemDescription* item) const override;

private:
    WeakRef<PopupResourceList> _list;
    std::set<const InventoryItemDescription*> _compatible;
};

/// Shows the panels of one popup at a time, once that popup has loaded.
class PopupResourcePanelMediator : public Object {
public:
    PopupResourcePanelMediator();

    PopupResourceList* panel() const { return _panel; }
    /// The popup may be null.
    void setPopup(PopupBase* popup, Sprite& root);
    void setResourcePanelList(Ref<ResourcePanelValueObjectGroup> list, const PopupStashEventParams& source);
    /// Shades the panels as a black cover of that alpha laid over the window shades it, and keeps touches off
    /// them; 0 lifts the shade. The panels stand above the window, out of reach of its own covers. The next
    /// window's panels come unshaded.
    void dim(double shade);
    void dispose() override { _panel->dispose(); }

private:
    void show();

    Ref<PopupResourceList> _panel = make<PopupResourceList>();
    IExpectant _popupLoaded;
    WeakRef<PopupBase> _popup;
};

} // namespace velmora
