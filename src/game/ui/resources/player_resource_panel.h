#pragma once

#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/widgets/clip_list.h"

#include <functional>

namespace velmora {

struct ClanIconValueObject;
class BasePanelItem;
class InventoryItem;
class RewardData;

/// The panel at the side of the screen for rewards that no window shows. It has at most one item of each
/// kind: the player's portrait, the clan and the inventory.
class PlayerResourcePanel : public LayoutGroup, public IResourcePanel {
public:
    IItemFilter* getFilter() const override { return _filter; }
    void setFilter(Ref<IItemFilter> filter) override { _filter = std::move(filter); }
    bool addPanelItem(const InventoryItemDescription* item) override;
    IPanelItem* getPanelItemByDesc(const InventoryItemDescription* item) const override;
    void removePanelItem(const InventoryItemDescription* item) override;
    void clear() override;

private:
    /// In the order in which they stand.
    enum class Kind { Portrait, Clan, Inventory };

    static Kind kindOf(const InventoryItemDescription* item);
    static Ref<BasePanelItem> createItem(Kind kind);

    Ref<IItemFilter> _filter = make<TrueFilter>();
    std::map<Kind, Ref<BasePanelItem>> _items;
};

/// Takes avatars, and the items that it was given.
class PortraitPanelFilter : public Object, public IItemFilter {
public:
    void addCompatibleItem(const InventoryItemDescription* item) { _compatible.insert(item); }
    bool isCompatible(const InventoryItemDescription* item) const override;

private:
    std::set<const InventoryItemDescription*> _compatible;
};

/// An item's icon with an amount beside it.
class ResourcePanel : public GuiClipNestedContainer {
public:
    ResourcePanel();

    Child<GuiClipImage> icon{this, "icon"};
    Child<ClipLabel> tf{this, "tf", make<ClipLabel>(true, true)};

    void setItem(const InventoryItem& item);
};

/// Fills a container with a `ResourcePanel` for each item of a reward.
class ResourcePackPanel : public Object {
public:
    explicit ResourcePackPanel(Ref<Sprite> container, Ref<ClipDataProvider> itemTemplate = nullptr)
        : _container(std::move(container)), _template(std::move(itemTemplate)) {}

    ResourcePackPanel& setReward(const RewardData& reward, const IItemFilter* filter = nullptr);
    void setAutoSize(bool autoSize);

private:
    ResourcePanel& panelAt(size_t index);

    Ref<Sprite> _container;
    Ref<ClipDataProvider> _template;
    std::vector<Ref<ResourcePanel>> _panels;
    bool _autoSize = true;
};

/// An icon with an amount that follows an inventory item, and the item's name as its tooltip.
class CostItemPanel : public LayoutGroup {
public:
    CostItemPanel();

    /// Hidden while it has none.
    void setData(Ref<InventoryItem> item);
    /// One of the theme's looks for the amount in place of the default font; null goes back to it.
    void setLabelStyle(const LabelLook* look);
    const LabelLook* labelStyle() const { return _labelStyle; }
    void dispose() override;

protected:
    void draw(Invalid what) override;

private:
    void onAmount() { invalidate(Invalid::Data); }

    Ref<Image> _icon;
    Ref<GameLabel> _amount;
    Ref<InventoryItem> _item;
    const LabelLook* _labelStyle = nullptr;
};

/// Draws a clan's square icon, which the clan's plate shows. The clan feature draws flags, and app/ hands its
/// drawing in; without it the plate shows the activity's picture.
using ClanIconPainter = std::function<Ref<DisplayObject>(const ClanIconValueObject& icon)>;
void setClanIconPainter(ClanIconPainter painter);

} // namespace velmora
