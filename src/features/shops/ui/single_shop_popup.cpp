/*
 * Builds a popup for one shop from a data object that supplies the layout, shop type, slot and
 * goods filter. Once the layout has loaded, the clip is filled from that data and reward
 * animations are attached to its goods. Clan updates are watched from construction on, and the
 * popup closes when its shop stops being available. Disposal undoes both halves.
 */
#include "features/shops/ui/single_shop_popup.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/player_clan.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/single_shop_data.h"
#include "features/shops/ui/shop_grid.h"
#include "features/souls/model/soul_manager.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/resources/reward_animations.h"

namespace velmora {

namespace {

/// "clanWar" gives "UI_DIALOG_CLAN_WAR_CAPTION".
std::string captionKey(std::string_view shopType) {
    // Underscores go in first because they are placed by the capitals, which upper-casing would
    // hide.
    return concat("UI_DIALOG_", toUpper(StringUtils::toUnderscore(shopType)), "_CAPTION");
}

} // namespace

class SingleShopClip : public PopupClipBase {
public:
    Child<CommonShopTabContent> shop_tab{this, "shop_tab"};
    // Layouts may lack this label, so it is checked before the caption is set.
    OptionalChild<ClipLabel> tf_promt{this, "tf_promt"};
};

// The base reads the data before the member takes it over by move, since bases are built ahead of
// members.
SingleShopPopup::SingleShopPopup(Ref<SingleShopPopupData> data)
    : AsyncClipBasedPopup(nullptr, AssetStorage::rsx().getByName(data->asset()),
                          concat("store:", data->shop)),
      _data(std::move(data)) {
    if (_data->bgData())
        setBgData(*_data->bgData());
    GameModel::player().clan->signal_clanUpdate.add(this, &SingleShopPopup::closeIfClosed);
}

NavigateExecutor SingleShopPopup::getExecutor() {
    return [](const Navigation& navigation) {
        if (const auto* data = navigation.required<Ref<SingleShopPopupData>>("its shop"))
            openPopup<SingleShopPopup>(navigation.source, *data);
    };
}

void SingleShopPopup::onAssetLoaded() {
    _clip = setupClip<SingleShopClip>(_data->getOrDefaultClipName());
    _clip->shop_tab->setShop(_data->shop, _data->slot(), _data->filter());
    if (const ShopDescription* shop = core().shop->lib.getShopByType(_data->shop))
        _clip->setTitle(shop->name());
    if (_clip->tf_promt)
        _clip->tf_promt->setText(Translate::translate(captionKey(_data->shop)));
    _rewardAnimations = flyPurchases(*this, [this] { return _clip->shop_tab.get(); });
    // As the soul shop offers the heroes' spare stones, the titans' soul shop offers the titans'.
    if (_data->shop == ShopType::TITAN_SOUL_SHOP && core().soul->utils->hasTitansFragmentsToSell())
        PopupList::instance().dialog_titan_soulshop_sell_fragments(stashParams());
}

Ref<ResourcePanelValueObjectGroup> SingleShopPopup::resourcePanelList() {
    return shopCurrencies(_data->shop);
}

TutorialNode SingleShopPopup::tutorialNode() const {
    return _data->getOrDefaultTutorialNode();
}

// Runs on any clan update, possibly before the layout has loaded, so it relies on the data and not
// on the clip.
void SingleShopPopup::closeIfClosed() {
    if (!core().shop->utils->isShopAvailable(_data->shop))
        close();
}

void SingleShopPopup::dispose() {
    GameModel::player().clan->signal_clanUpdate.removeAll(this);
    // A popup disposed before its layout loaded has neither clip nor animations, since both are
    // set in onAssetLoaded.
    if (_clip) {
        _rewardAnimations->dispose();
        _clip->shop_tab->destroy();
    }
    AsyncClipBasedPopup::dispose();
}

} // namespace velmora
