/*
 * Shows one currency of an adventure, the amount the player holds and buttons that lead to where
 * it is earned or to a shop. The executors bind the adventure's id and the mode, and take the item
 * from the request's target. Once the asset has loaded, texts are chosen by two key prefixes, one
 * of the adventure and one of the currency, and the buttons are shown or hidden by phase, shops
 * and mode. A resource group made at that point keeps the amount current until the window is
 * disposed.
 */
#include "features/adventures/ui/coin_popup.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/strings.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/obtain_type.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/ui/game_view.h"
#include "game/ui/images/game_image.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_icon.h"

namespace velmora {

class AdventureCoinClip : public PopupClipBase {
public:
    Child<InventoryItemIcon> resourse_icon_clip{this, "resourse_icon_clip"};
    Child<GuiClipImage> resource_icon_marker{this, "resource_icon_marker"};
    Child<ClipLabel> desc_tf{this, "desc_tf"};
    Child<ClipLabel> hint_tf{this, "hint_tf"};
    Child<ClipLabel> resource_tf{this, "resource_tf", make<ClipLabel>(true)};
    Child<ClipLabel> resource_count{this, "resource_count", make<ClipLabel>(true)};
    // Members are built in the order of their declaration, and a layout takes its children as
    // arguments, so it has to stand after them.
    Child<ClipLayout> resource_layout{
        this, "resource_layout",
        ClipLayout::horizontalMiddleCentered(10, resource_tf, resource_icon_marker, resource_count)};
    Child<ClipButtonLabeled> button_map{this, "button_map"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    // A button that is not offered leaves the other in the middle.
    Child<ClipLayout> buttons_layout{this, "buttons_layout",
                                     ClipLayout::horizontalMiddleCentered(20, button_map, button_shop)};
};

AdventureCoinPopup::AdventureCoinPopup(const InventoryItemDescription* item, AdventureId id, bool notEnough)
    : AsyncClipBasedPopup(nullptr, adventureAsset(adventures().lib->get(id))),
      _item(item),
      _desc(adventures().lib->get(id)),
      _notEnough(notEnough) {
    setBgData({asset(), "adventure_back"});
}

// The id is bound when the key is registered, because the target of the request gives only the
// item.
NavigateExecutor AdventureCoinPopup::getExecutor(AdventureId id) {
    return [id](const Navigation& request) {
        openPopup<AdventureCoinPopup>(
            request.source, dynamic_cast<const InventoryItemDescription*>(request.target.description()), id);
    };
}

NavigateExecutor AdventureCoinPopup::getNotEnoughExecutor(AdventureId id) {
    return [id](const Navigation& request) {
        openPopup<AdventureCoinPopup>(
            request.source, dynamic_cast<const InventoryItemDescription*>(request.target.description()), id,
            true);
    };
}

std::string AdventureCoinPopup::currencyPrefix() const {
    if (const auto* coin = dynamic_cast<const CoinDescription*>(_item))
        return toUpper(coin->ident) + "_";
    if (const auto* pseudo = dynamic_cast<const PseudoResourceDescription*>(_item))
        return toUpper(pseudo->constName) + "_";
    return {};
}

// True if a shop of the adventure has a slot that offers this item. A shop without a model for the
// player is passed over.
bool AdventureCoinPopup::sold() const {
    for (const std::string& shop : _desc.shop)
        if (const ShopModel* model = core().shop->model->getShopByType(shop);
            model && !model->getSlotsByDescription(_item).empty())
            return true;
    return false;
}

// The other direction: true if some shop of the adventure takes this item as payment.
bool AdventureCoinPopup::spent() const {
    for (const std::string& shop : _desc.shop)
        if (velmora::contains(core().shop->utils->getAllShopCostCurrencies(shop), _item))
            return true;
    return false;
}

void AdventureCoinPopup::onAssetLoaded() {
    _clip = setupClip<AdventureCoinClip>("dialog_adventure_coin");
    _clip->setTitle(_item->name());
    _clip->resourse_icon_clip->setItemDescription(*_item);
    const std::string label = _desc.keyPrefix();
    const std::string prefix = currencyPrefix();
    const bool running = adventures().utils->getCurrentPhase(_desc.id);
    // The plain mode has one text; the not-enough mode has two, by whether a phase is running. For
    // a coin with the ident "gem" the keys are "GEM_UI_COIN_DESC", "GEM_NOT_ENOUGH" and
    // "GEM_NOT_ENOUGH_NO_ACTIONS".
    const char* desc = !_notEnough ? "UI_COIN_DESC" : running ? "NOT_ENOUGH" : "NOT_ENOUGH_NO_ACTIONS";
    _clip->desc_tf->setText(Translate::translate(prefix + desc));
    // Without a current phase the button that leads to earning the currency is hidden.
    _clip->button_map->graphics()->setVisible(running);
    _clip->resource_tf->setText(Translate::translate(label + "_UI_COIN_AMOUNT"));
    _clip->hint_tf->setText(Translate::translate(prefix + "HINT_DESC"));
    _clip->button_map->setLabel(Translate::translate(label + "_UI_COIN_BUTTON_GET"));
    _clip->button_shop->setLabel(Translate::translate(label + "_UI_COIN_BUTTON_SHOP"));
    // A shop that offers the currency helps in both modes. One that merely takes it is of no use
    // to a player who is short of it: with sold false and spent true the button shows in the plain
    // mode and is hidden in the not-enough mode.
    _clip->button_shop->graphics()->setVisible(sold() || (spent() && !_notEnough));
    _clip->button_map->signal_click.add(this, &AdventureCoinPopup::onGet);
    _clip->button_shop->signal_click.add(this, &AdventureCoinPopup::onShop);
    GameImage::from(_clip->resource_icon_marker.get()).setImage(_item->icon);
    _amount = make<ResourcePanelValueObjectGroup>(GameModel::player());
    // The handler runs on changes of the amount, so the first value is written separately below.
    _amount->require_item(_item)->signal_amountUpdate.add(this, [this](ResourcePanelValueObject& entry) {
        _clip->resource_count->setText(NumberUtils::numberToString(entry.amount()));
    });
    _clip->resource_count->setText(
        NumberUtils::numberToString(_amount->getResourceByDescription(_item)->amount()));
}

void AdventureCoinPopup::onGet() {
    const KeyNavigator& navigator = *view().navigator;
    // A target of the data that no window serves leads to the map like a coin without one.
    if (const auto& obtain = _item->obtainNavigatorData; obtain && navigator.hasExecutor(obtain->target))
        return navigator.navigateTo(obtain->target, stashClick("get"), obtain->data);
    if (const auto* coin = dynamic_cast<const CoinDescription*>(_item)) {
        // A coin then leads to the window of its mechanic. If its ident matches none, the map of
        // this adventure opens, with the id as its data.
        if (const MechanicDescription* mechanic = DataStorage::mechanic().getByType(coin->mechanicIdent))
            gameNavigator().navigateToMechanic(mechanic, stashClick("get"));
        else
            navigator.navigateTo(AdventureWindowKeys::MAP, stashClick("get"), _desc.id);
    }
    close();
}

void AdventureCoinPopup::onShop() {
    for (const std::string& shop : _desc.shop) {
        if (!velmora::contains(core().shop->utils->getAllShopCostCurrencies(shop), _item))
            continue;
        // The shop key is shared by all adventures, so the data names both the adventure and the
        // shop.
        view().navigator->navigateTo(AdventureWindowKeys::SHOP, stashClick("shop"),
                                     std::pair<AdventureId, std::string>{_desc.id, shop});
        return close();
    }
}

void AdventureCoinPopup::dispose() {
    // The group exists only after the asset has loaded, and a window can be disposed before that.
    // Its update handler writes into this window's clip, so it must end with the window.
    if (_amount)
        _amount->dispose();
    AsyncClipBasedPopup::dispose();
}

} // namespace velmora
