/*
 * Builds the window that lists what a purchase brought and then sends the item icons flying to the
 * resource panels. The items are put in order of weight once the asset has loaded, and their
 * number picks the clip that is drawn. The flight needs both a finished clip and an active window,
 * whichever comes first, so asset loading and activation both lead into the same wait. A flag set
 * at take-off keeps later activations from repeating the flight. The welcome-back variant changes
 * only the asset, the window name and the backdrop.
 */
#include "features/billing/ui/bundle_reward_popup.h"

#include "features/billing/ui/raid_promo_popups.h"
#include "features/heroes/model/hero_description.h"
#include "features/skins/model/skin_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/touch_controllers.h"

namespace velmora {

using Translate::translate;

namespace {

class BundlePopupRewardClip : public GuiClipNestedContainer {
public:
    Child<RewardItemClip> tile{this, "tile"};
    Child<ClipLabel> tf_name{this, "tf_name"};
};

} // namespace

class HeroBundleRewardPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header", make<ClipLabel>(true)};
    // The layout takes `tf_header` in its initializer, so the label has to be declared above it;
    // the same holds for `reward_item` and `layout_items`.
    Child<ClipLayout> layout_vip_header{this, "layout_vip_header",
                                        ClipLayout::horizontalMiddleCentered(4, tf_header)};
    Child<SpecialClipLabel> tf_label_desc{this, "tf_label_desc"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Children<BundlePopupRewardClip> reward_item{this, "reward_item"};
    Child<ClipLayout> layout_items{this, "layout_items", ClipLayout::horizontalCentered(8, reward_item)};
    Child<ClipLabel> raid_promo{this, "raid_promo"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

InventoryItemList HeroBundleRewardPopupDescription::sortedItems() const {
    InventoryItemList items = reward.getOutputDisplay(true);
    // The tests are not exclusive: an item that passes several gets the sum of their weights, and
    // one that passes none weighs 0. With the default weights a plain hero (2000) stands before a
    // plain skin (1000), while the skin coin test adds 0 and moves nothing until an opener raises
    // it.
    const auto weight = [this](const InventoryItem& item) {
        const InventoryItemDescription* desc = item.item();
        int total = 0;
        if (desc->as<HeroDescription>())
            total += heroSortWeight;
        if (desc->as<SkinDescription>())
            total += skinSortWeight;
        if (desc->as<PseudoResourceDescription>())
            total += pseudoResourceSortWeight;
        if (desc == DataStorage::pseudo().STARMONEY)
            total += starmoneySortWeight;
        if (const auto* coin = desc->as<CoinDescription>(); coin && coin->ident.starts_with("skin_coin_"))
            total += skinCoinSortWeight;
        return total;
    };
    // The comparison has to stay strict: with `>=`, two items of equal weight would each claim to
    // precede the other, which the sort does not allow.
    std::stable_sort(items.begin(), items.end(),
                     [&weight](const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) {
                         return weight(*a) > weight(*b);
                     });
    return items;
}

void HeroBundleRewardPopup::onAssetLoaded() {
    // Sorted before the clip exists, because the item count chooses the clip.
    const InventoryItemList items = _content.sortedItems();
    _clip = setupClip<HeroBundleRewardPopupClip>(clipName(items.size()));
    _clip->tf_header->setText(_content.title);
    _clip->layout_vip_header->invalidate();
    _clip->tf_label_desc->setText(_content.description);
    _clip->tf_label_reward->setText(translate("UI_POPUP_PURCHASE_SUCCESS_CAPTION"));
    _clip->button_ok->initialize(_content.buttonLabel, {this, &HeroBundleRewardPopup::onButton});
    _clip->raid_promo->setText(translate("UI_POPUP_PURCHASE_RAID_PROMO"));
    // From VIP 1 on the promotion goes with its line, rather than leave it empty above the button.
    if (GameModel::player().vipLevel()->level != 0)
        foldAway(*_clip, {_clip->raid_promo->graphics()});
    TouchClickController::attachTo(*_clip->raid_promo->graphics()).onClick.add(this, [this] {
        openPopup<GoldRaidTicketPromoPopup>(stashParams());
    });

    _clip->reward_item.showFirst(items.size(), [&](BundlePopupRewardClip& slot, size_t index) {
        slot.tile->setData(items[index]);
        slot.tf_name->setText(items[index]->name());
    });

    // Made before the wait can start, since `awaitFlight` uses it unchecked. If the window became
    // active before its asset arrived, that activation found no clip and did nothing, so the wait
    // has to start here; otherwise `onActivate` starts it.
    _rewardAnimations = make<RewardAnimations>();
    if (active())
        awaitFlight();
}

std::string HeroBundleRewardPopup::clipName(size_t items) const {
    // Four items still take the smaller clip, five take the larger one.
    return items > 4 ? "dialog_bundle_reward_6" : "dialog_bundle_reward_4";
}

// A window on top lands the icons and puts the counters back; the next activation waits the whole second
// again.
void HeroBundleRewardPopup::onActivate() {
    awaitFlight();
}

void HeroBundleRewardPopup::awaitFlight() {
    if (_flown || !_clip)
        return;
    // The panels are shown and locked at once, a second before the first icon leaves.
    _rewardAnimations->showAndLockPanels(_content.reward);
    flyRewardsLater(FLIGHT_DELAY_MS, {this, &HeroBundleRewardPopup::letItemsFly});
}

void HeroBundleRewardPopup::letItemsFly() {
    // Set at take-off and not when the wait begins, so that a wait which was cut short can start
    // again on the next activation.
    _flown = true;
    for (const Ref<BundlePopupRewardClip>& slot : _clip->reward_item)
        if (const InventoryItem* item = slot->tile->item())
            _rewardAnimations->animItem(*slot->tile->item_image->graphics(), *item, _content.reward);
}

// `clipName` is not overridden here, so the asset passed in has to hold clips under the same two
// names as the usual one.
WelcomeBackRewardPopup::WelcomeBackRewardPopup(HeroBundleRewardPopupDescription content,
                                               const std::string& assetIdent)
    : HeroBundleRewardPopup(std::move(content), assetIdent, WINDOW_NAME) {
    // The backdrop's asset comes with the offer; without it the window stands on the usual overlay.
    if (RsxGameAsset* backdrop = AssetStorage::rsx().getByName("offer_welcome_back_dialog_bg.rsx"))
        setBgData({backdrop, "welcome_back_dialog_bg"});
}

} // namespace velmora
