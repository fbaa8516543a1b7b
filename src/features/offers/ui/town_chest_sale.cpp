/*
 * Swaps the pack button of an open town chest window for a sale version built from the popup
 * theme. The function gets the window from the offer spot, takes out the old button and
 * description, and adds the new clip where the button stood. It then points the window's own
 * fields at the new children, so code that later works through the window reaches the sale button.
 */
#include "features/offers/ui/town_chest_sale.h"

#include "features/chests/ui/chest_clips.h"
#include "game/assets/popup_theme.h"
#include "game/data/resource_list.h"
#include "game/offers/hooks.h"
#include "game/offers/offer_entries.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

namespace {

class SpecialOfferCostReplaceTownChestPackButtonClip : public GuiClipNestedContainer {
public:
    Child<CostButtonWithSale> cost_button_pack{this, "cost_button_pack"};
    Child<ClipLabel> tf_sale_old{this, "tf_sale_old"};
    Child<SpecialClipLabel> tf_sale{this, "tf_sale"};
};

} // namespace

void replaceTownChestPackButton(PlayerSpecialOfferCostReplaceTownChestPack& sale, const OfferSpot& spot) {
    auto* window = spot.as<TownChestFullscreenPopupClip>();
    // These checks stand before the first change, because the steps below dispose the window's own
    // parts and cannot be undone.
    const std::string clipName = sale.assetClipButtonBuy();
    if (!window || clipName.empty() || !popupTheme().getClip(clipName))
        return;
    Sprite* container = window->container();
    DisplayObject* old = window->cost_button_pack->graphics();
    // Maps the button's origin (0, 0) into the container's coordinates, which must happen while
    // the button still has its parents.
    const Point place = old->matrixTo(container).transform({});
    for (DisplayObject* replaced : {old, static_cast<DisplayObject*>(window->tf_chest_desc.get())}) {
        replaced->removeFromParent();
        replaced->dispose();
    }

    auto button = popupTheme().create<SpecialOfferCostReplaceTownChestPackButtonClip>(clipName);
    button->graphics()->setName(clipName);
    button->graphics()->setPosition(place.x, place.y);
    container->addChild(button->graphics());
    // Until these two assignments, the window's fields still refer to the disposed objects.
    window->cost_button_pack = button->cost_button_pack;
    window->tf_chest_desc = button->tf_sale_old;
    const Ref<InventoryItem> oldCost = sale.oldCost().outputDisplayFirst();
    button->cost_button_pack->setOldCost(oldCost.get());
    button->tf_sale->setText(sale.localeSale());
    // The window stays open past the sale and shows the pack's own discount in the same place again.
    SpecialClipLabel* label = button->tf_sale.get();
    sale.signal_removed.add(label, [label] { label->setVisible(false); });
}

} // namespace velmora
