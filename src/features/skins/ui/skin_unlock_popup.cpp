/*
 * Offers a hero's skin in two ways side by side: by paying the cost of its first level, or at its
 * skin-shop price. The shop side is either a store purchase at the product's price, when the
 * player lacks the coins, or a payment with coins already owned; isDiscounted() tells the two
 * apart. Both shop buttons start the same purchase in the skin-shop service, and its completion
 * opens the reward window and closes this one. The popup for coins from an earlier purchase leads
 * back here, and an executor at the end handles navigation to the store's coin products.
 */
#include "features/skins/ui/skin_unlock_popup.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_utils.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/ui/purchase_result_popups.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/ui/skin_texts.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/server/command_manager.h"
#include "game/ui/images/game_image.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

// Parts ending in _1 belong to the first-level offer and the rest of the numbered ones to the shop
// offer. There btn_unclock_2 sells through the store and btn_unclock_3 takes coins, and they are
// never visible together.
class SkinUnlockPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<GuiAnimation> hero_position_rays{this, "hero_position_rays"};
    Child<GuiClipContainer> hero_position_after{this, "hero_position_after"};
    Child<SpecialClipLabel> stat_tf{this, "stat_tf"};

    Child<ClipLabel> tf_unlock_1{this, "tf_unlock_1"};
    Child<ClipLabel> tf_skin_1{this, "tf_skin_1"};
    Child<ClipLabel> tf_skin_name_1{this, "tf_skin_name_1"};
    Child<GuiClipImage> skin_image_1{this, "skin_image_1"};
    Child<CostButton> btn_unclock_1{this, "btn_unclock_1"};

    Child<ClipLabel> tf_unlock_2{this, "tf_unlock_2"};
    Child<ClipLabel> tf_skin_2{this, "tf_skin_2"};
    Child<ClipLabel> tf_skin_name_2{this, "tf_skin_name_2"};
    Child<GuiClipImage> skin_image_2{this, "skin_image_2"};
    Child<InventoryItemRenderer> reward_item_coin{this, "reward_item_coin"};
    Child<ClipLabel> tf_reward_coin{this, "tf_reward_coin"};
    Child<ClipLabel> tf_reward_coin_amount{this, "tf_reward_coin_amount"};
    Child<ClipButtonLabeled> btn_unclock_2{this, "btn_unclock_2"};
    Child<CostButton> btn_unclock_3{this, "btn_unclock_3"};
    Child<ClipLabel> tf_discount{this, "tf_discount"};
    Child<ClipLabel> tf_old_price{this, "tf_old_price"};
    Child<ClipSprite> xprice{this, "xprice"};
    Child<ClipSprite> discontbg{this, "discontbg"};
    Child<ClipLabel> tf_purchase_extras{this, "tf_purchase_extras"};
};

SkinUnlockPopup::SkinUnlockPopup(PlayerHeroEntry& hero, const SkinDescription* skin)
    : SkinUnlockPopup(hero, skin, SkinShopUtils::productOffer(*skin)) {}

// The product may be absent. The window then cannot enter the discount state, and a skin with a
// shop price is offered for coins even if the player has too few.
SkinUnlockPopup::SkinUnlockPopup(PlayerHeroEntry& hero, const SkinDescription* skin,
                                 std::optional<SkinShopProduct> product)
    : AssetPopup(nullptr, "dialog_skin_unlock.rsx", "dialog_skin_unlock", "skin_unlock"),
      _hero(&hero),
      _skin(skin),
      _product(std::move(product)) {}

Ref<ResourcePanelValueObjectGroup> SkinUnlockPopup::resourcePanelList() {
    const auto panels = make<ResourcePanelValueObjectGroup>(GameModel::player());
    // An ident that the coin storage does not know is skipped, so the panel shows just the coins
    // that exist.
    for (const char* ident : {"skin_coin_int", "skin_coin_str", "skin_coin_agi"})
        if (const CoinDescription* coin = DataStorage::coin().getByIdent(ident))
            panels->require_item(coin);
    // The shop price's currency gets a panel only when the button asks for coins; in the discount
    // state the player pays through the store instead.
    if (const Ref<InventoryItem> price = shopPrice(); price && !isDiscounted())
        panels->require_item(price->item());
    return panels;
}

void SkinUnlockPopup::action_skinUpgrade() {
    stashClick(concat("skin_upgrade:", _skin->id));
    // Asked before the command is sent, so that what the command spends cannot change the answer.
    // A player who cannot pay keeps the window open.
    const bool canPay = GameModel::player().canSpend(_skin->levels.front().cost);
    core().commandManager->hero->heroSkinUpgrade(*_hero, _skin, false);
    if (canPay)
        close();
}

void SkinUnlockPopup::action_billing_buy() {
    // Two taps can land before the buy leaves and locks the screen; the second would find the skin sold.
    if (_purchase && _purchase->isSending())
        return;
    stashClick(concat("skin_billing_buy:", _skin->id));
    // Serves both shop buttons, as the service itself buys missing coins first. A tap while an
    // earlier purchase still waits for the store passes the check above and replaces that
    // purchase.
    _purchase = core().skinShop->service->buySkin(_skin);
    // A purchase that fails never completes, so onBought() does not run and the window stays open
    // for another try.
    _purchase->completed().isReady(this, &SkinUnlockPopup::onBought);
}

void SkinUnlockPopup::onBought() {
    // The purchase may complete after the player has closed the window; then there is nothing left
    // to close and no reward window to open from it.
    if (disposed())
        return;
    openPopup<HeroBundleRewardPopup>(
        stashParams(),
        HeroBundleRewardPopupDescription{.title = translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"),
                                         .description = {},
                                         .buttonLabel = translate("UI_DIALOG_REWARD_HERO_OK"),
                                         .reward = _purchase->reward});
    close();
}

void SkinUnlockPopup::build() {
    clip->tf_header->setText(_skin->name());
    clip->stat_tf->setText(skinBonusRangeText(*_skin));
    for (ClipLabel* label : {clip->tf_skin_1, clip->tf_skin_2})
        label->setText(translate("UI_DIALOG_SKIN_UNLOCK_SKIN"));
    for (ClipLabel* label : {clip->tf_skin_name_1, clip->tf_skin_name_2})
        label->setText(_skin->fragmentName());
    for (GuiClipImage* image : {clip->skin_image_1, clip->skin_image_2})
        GameImage::from(image).setImage(_skin->icon);
    showFigure();
    showUpgradeOffer();
    showShopOffer();
}

void SkinUnlockPopup::showFigure() {
    const auto figure = make<HeroPreviewWithSpinner>();
    figure->setScale(1.35);
    // The figure is only for show here, so it lets touches pass it by.
    figure->setTouchable(false);
    figure->loadHero(*_hero->hero(), _skin->id);
    clip->hero_position_after->container()->addChild(figure);
}

// A skin without levels has no price, and its button is hidden and left unconnected. That is also
// what allows action_skinUpgrade() to take the first level without a check.
void SkinUnlockPopup::showUpgradeOffer() {
    const Ref<InventoryItem> price = upgradePrice();
    clip->btn_unclock_1->graphics()->setVisible(price);
    if (!price)
        return;
    clip->tf_unlock_1->setText(
        translateArgs("UI_DIALOG_SKIN_UNLOCK_DESC_1", NumberUtils::numberToString(price->amount())));
    clip->btn_unclock_1->setCost(*price);
    // The button shows the first displayed item of the cost, but whether it is payable is asked of
    // the whole cost.
    clip->btn_unclock_1->showAffordable(GameModel::player().canSpend(_skin->levels.front().cost));
    clip->btn_unclock_1->signal_click.add(this, &SkinUnlockPopup::action_skinUpgrade);
}

// Has three outcomes: the store button with its discount decorations, the coin button, or neither
// when the skin has no shop price. The state is read once while building, so a balance that
// changes later does not swap the buttons.
void SkinUnlockPopup::showShopOffer() {
    const bool discounted = isDiscounted();
    const Ref<InventoryItem> price = shopPrice();
    // The element type is written out because the parts are of different clip classes and share
    // only the IGuiClip interface.
    for (IGuiClip* part : std::initializer_list<IGuiClip*>{clip->btn_unclock_2, clip->tf_discount,
                                                           clip->tf_old_price, clip->xprice, clip->discontbg})
        part->graphics()->setVisible(discounted);
    clip->btn_unclock_3->graphics()->setVisible(price && !discounted);

    if (discounted) {
        clip->tf_unlock_2->setText(translateArgs("UI_DIALOG_SKIN_UNLOCK_DESC_2", _product->vipPoints));
        clip->tf_discount->setText(translateArgs("UI_POPUP_BUNDLE_DISCOUNT", DISCOUNT_PERCENT));
        // The store's price is what the player pays; the old price is worked out from it and the
        // discount percentage, so the two cannot drift apart.
        clip->tf_old_price->setText(BillingUtils::calcBasePrice(_product->price, DISCOUNT_PERCENT));
        clip->btn_unclock_2->initialize(_product->price, {this, &SkinUnlockPopup::action_billing_buy});
    } else if (price) {
        clip->tf_unlock_2->setText(translate("UI_DIALOG_SKIN_UNLOCK_DESC_3"));
        clip->btn_unclock_3->setCost(*price);
        clip->btn_unclock_3->showAffordable(GameModel::player().canSpend(*_skin->skinShopCost));
        clip->btn_unclock_3->signal_click.add(this, &SkinUnlockPopup::action_billing_buy);
    }

    showPurchaseExtras(discounted);

    // These are the coins that come with the skin as a reward, not the coins of its price, and
    // they are shown in the discount and the coin state alike.
    const Ref<InventoryItem> coins = SkinShopUtils::getBillingRewardCoinItem(*_skin);
    clip->reward_item_coin->graphics()->setVisible(coins);
    if (coins) {
        clip->reward_item_coin->setData(coins);
        clip->tf_reward_coin->setText(coins->name());
        clip->tf_reward_coin_amount->setText(NumberUtils::numberToString(coins->amount()));
    }
}

/// Only in the discount state does the window sell through the store, and what else a store purchase brings
/// (a running purchase gift; coins have no gems for the VIP level to add to) comes with the coins.
void SkinUnlockPopup::showPurchaseExtras(bool discounted) {
    // The product offer can be handed to the constructor, so the discount state alone does not
    // prove that the catalogue has a product; without one the line is hidden.
    const PlayerBillingDescription* product = discounted ? SkinShopUtils::billingGet(*_skin) : nullptr;
    if (product)
        _extras = make<PurchaseExtrasLine>(*clip->tf_purchase_extras,
                                           make<BillingPopupValueObject>(*product, GameModel::player()));
    else
        clip->tf_purchase_extras->graphics()->setVisible(false);
}

void SkinUnlockPopup::dispose() {
    // The extras line works on a label of this window's clip, so it is disposed of before the base
    // class takes down the window. It exists only if the discount state was built.
    if (_extras)
        _extras->dispose();
    AssetPopup::dispose();
}

// Worked out on each call from the player's present balance. With a price of 100 coins and a
// product on offer, 99 coins give true and 100 give false.
bool SkinUnlockPopup::isDiscounted() const {
    return _product && _skin->skinShopCost && !GameModel::player().canSpend(*_skin->skinShopCost);
}

// Null for a skin without levels; otherwise the first displayed item of the first level's cost,
// which is what unlocking by upgrade takes.
Ref<InventoryItem> SkinUnlockPopup::upgradePrice() const {
    return _skin->levels.empty() ? nullptr : _skin->levels.front().cost.outputDisplayFirst();
}

Ref<InventoryItem> SkinUnlockPopup::shopPrice() const {
    return _skin->skinShopCost ? _skin->skinShopCost->outputDisplayFirst() : nullptr;
}

SkinCoinPresentationPopup::SkinCoinPresentationPopup(RewardData reward)
    : HeroBundleRewardPopup({.title = translate("UI_POPUP_PURCHASE_SUCCESS_HEADER"),
                             .description = translate("UI_DIALOG_SKIN_UNLOCK_ERROR"),
                             .buttonLabel = translate("UI_DIALOG_SKIN_UNLOCK_GO"),
                             .reward = std::move(reward),
                             // In the reward's own order: the coins come first.
                             .heroSortWeight = 0,
                             .skinSortWeight = 0,
                             .starmoneySortWeight = 0,
                             .pseudoResourceSortWeight = 0},
                            "dialog_skin_coin_get.rsx", WINDOW_NAME) {}

void SkinCoinPresentationPopup::onButton() {
    close();
    const SkinDescription* skin = DataStorage::skin().getSkinById(core().skinShop->model->getLastSkinId());
    // Going on needs both a skin behind the saved id and its hero among the player's own; if
    // either is missing, the button only closes the popup.
    if (PlayerHeroEntry* hero = skin ? GameModel::player().heroes->getById(skin->heroId) : nullptr)
        openPopup<SkinUnlockPopup>(stashParams(), *hero, skin);
}

// Expects JSON data whose members each hold a list of billing ids, and buys the first id that the
// catalogue knows. With lists [11, 12] and [13] and only 12 and 13 in the catalogue, it buys 12.
// The member names play no part in the choice.
NavigateExecutor skinCoinsBillingExecutor() {
    return [](const Navigation& request) {
        const PlayerBillingData& catalogue = *GameModel::player().billingData;
        if (const Json* offers = request.dataAs<Json>())
            for (const auto& [amount, ids] : offers->members())
                for (int id : ids.asInts())
                    if (const PlayerBillingDescription* product = catalogue.getById(id)) {
                        // Returning right after this keeps one request to one purchase, even when
                        // further ids would match.
                        BillingPurchaseSuccessPopupMediator::buy(
                            make<BillingPopupValueObject>(*product, GameModel::player()), request.source);
                        return;
                    }
        // Reached when the request carries no JSON or none of its ids is in the catalogue: the
        // player still gets to the bank.
        PopupList::instance().dialog_bank(request.source);
    };
}

} // namespace velmora
