#pragma once

#include "clip/gui/gui_animation.h"
#include "game/tutorial/actions.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

#include <functional>

namespace velmora {

class ClipButtonLabeled;
class ClipDataProvider;
class PopupBase;
class RewardAnimations;
class ResourcePanelValueObjectGroup;
class ClipLabel;
class CostPanel;
class InventoryItemRenderer;
class ShopModel;
class ShopSlotValueObject;
class ToggleGroup;

/// Which slots of a shop a window shows; none shows all.
using ShopSlotFilter = std::function<bool(const ShopSlotValueObject&)>;

/// What a shop window's tab hands to its grid.
class ShopTabData : public ITabData {
public:
    explicit ShopTabData(std::string shopType) : type(std::move(shopType)) {}

    const std::string type;
    /// Shown once, the next time the tab is.
    Ref<ShopSlotValueObject> slot;
    ShopSlotFilter filter;

    /// The shop's name, translated when asked.
    std::string label() const override;
    std::any data() const override { return type; }
};

/// One tile: the item, its name, its price and the buy button, or the mark of a sold slot.
class ShopTileClip : public GuiClipNestedContainer {
public:
    Child<InventoryItemRenderer> item_renderer{this, "item_renderer"};
    Child<ClipLabel> tf_item_name{this, "tf_item_name"};
    Child<ClipLabel> tf_bought{this, "tf_bought"};
    Child<CostPanel> cost_panel{this, "cost_panel"};
    Child<ClipButtonLabeled> button_buy{this, "button_buy"};
    OptionalChild<GuiAnimation> highlight_item{this, "highlight_item"};
    Child<GuiClipScale9Image> bg{this, "bg"};

    void setNode(const Node& node) override;

    void showHighlight();
    void hideHighlight();
};

/// The usual tile of a shop's grid.
Ref<ShopTileClip> create_renderer_shop();

/// A slot of the grid, drawn on a `ShopTileClip`.
class ShopPopupItemRenderer : public ListItemRenderer<Ref<ShopSlotValueObject>> {
public:
    /// The usual tile.
    ShopPopupItemRenderer() = default;
    /// A clip of the popup theme with the tile's children.
    explicit ShopPopupItemRenderer(std::string clipName) : _clipName(std::move(clipName)) {}
    /// The tile that a grid's clip holds as its template.
    explicit ShopPopupItemRenderer(Ref<ClipDataProvider> provider) : _provider(std::move(provider)) {}

    ShopTileClip& clip() const { return *_clip; }
    void dispose() override;

protected:
    void initialize() override;
    void commitData() override;
    void releaseData() override;
    /// Draws the tile from the slot again.
    virtual void update();

    Ref<ShopTileClip> _clip;

private:
    std::string _clipName;
    Ref<ClipDataProvider> _provider;
};

/// The slots of one shop as a grid of tiles, split by slot type into small tabs where the clip has a place
/// for them. One grid serves several shops in turn.
class CommonShopTabContent : public TabContentClip, public ITutorialActionProvider {
public:
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    OptionalChild<GuiClipLayoutContainer> tab_horizontal_layout{this, "tab_horizontal_layout"};
    OptionalChild<GuiClipLayoutContainer> tab_vertical_layout{this, "tab_vertical_layout"};
    /// The tile of a grid that draws its own, such as a shorter one under a row of tabs.
    OptionalChild<ClipDataProvider> itemProvider{this, "itemProvider"};

    CommonShopTabContent();
    void setNode(const Node& node) override;

    void show(ITabData& data) override;
    void hide() override;
    void destroy() override;
    /// For windows without tabs. The slot is scrolled to and highlighted.
    void setShop(const std::string& shopType, Ref<ShopSlotValueObject> slot = nullptr,
                 ShopSlotFilter filter = {});
    const std::string& shop() const { return _shop; }
    /// Null for a slot that the grid does not show now.
    ShopTileClip* tileOf(const ShopSlotValueObject& slot) const;

    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;

protected:
    /// The slot-type tabs in use, if any.
    GuiClipLayoutContainer* _tabLayout = nullptr;

private:
    ShopModel* model() const;
    void updateGrid();
    void updateTypeTabs(const std::vector<Ref<ShopSlotValueObject>>& slots);
    void showType();
    void highlight(Ref<ShopSlotValueObject> slot);

    std::string _shop;
    ShopSlotFilter _filter;
    Ref<ShopModel> _followed;
    Ref<ToggleGroup> _typeToggle;
    std::vector<Ref<PopupSideTab>> _typeButtons;
    std::vector<std::pair<std::string, std::vector<Ref<ShopSlotValueObject>>>> _byType;
    std::string _currentType;
};

/// The shop's currencies for the resource panel, each with its way to more where the data allows it.
Ref<ResourcePanelValueObjectGroup> shopCurrencies(std::string_view shopType);
/// Makes a shop window's reward animations, and flies the first item of each slot bought from then on, while
/// the window is active, from its tile in the grid that `grid` gives to the panels. Nothing flies for a slot
/// that the grid does not show, nor while `grid` gives none.
Ref<RewardAnimations> flyPurchases(PopupBase& popup, std::function<const CommonShopTabContent*()> grid);

} // namespace velmora
