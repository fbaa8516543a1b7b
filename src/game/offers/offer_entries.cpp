/*
 * Ties running offers to the parts of the game that they change. An offer on the town chest's pack
 * registers its prices, then puts badges on the chests and replaces the pack's button, but only
 * while its own price is the one in force. When such an offer starts or stops, the others are
 * decorated afresh, so that each asks again whether it sets the price. An offer that replaces
 * billings marks bank entries and hangs a view under the star money panel. registerOfferEntryKinds
 * connects the type names with the classes.
 */
#include "game/offers/offer_entries.h"

#include "base/strings.h"
#include "base/translate.h"
#include "clip/display/z_sorted_sprite.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/player_billing_data.h"
#include "features/chests/model/town_chest.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/cost_replace.h"
#include "game/offers/external_style.h"
#include "game/offers/next_payment.h"
#include "game/offers/offer_views.h"
#include "game/offers/offer_windows.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/markup.h"

#include "game/offers/offer_library.h"
#include <algorithm>

namespace velmora {

std::string PlayerSpecialOfferCostReplaceTownChestPack::localeSale() const {
    // The discount is wrapped in colour marks: yellow before it, and a near white after it for the
    // rest of the line.
    return Translate::translateArgs(localeSaleKey(),
                                    concat(ColorUtils::hexToRGBFormat(0xFFFF00), saleDiscountString(),
                                           ColorUtils::hexToRGBFormat(0xFAFFFD)));
}

ResourceListData PlayerSpecialOfferCostReplaceTownChestPack::oldCost() const {
    return DataStorage::chest().CHEST_TOWN->packCost;
}

void PlayerSpecialOfferCostReplaceTownChestPack::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    // The price must be registered before decorate, because subscribing replays the chests already
    // shown and pricesTownPack then asks which offer sets the price.
    data.costReplace->addModifier(id(), offerData());
    if (!decoratesTownChest())
        return;
    decorate(data);
    // This offer may have taken the price over from another one, whose badges must then go.
    redecorateOthers(data);
}

void PlayerSpecialOfferCostReplaceTownChestPack::stop(PlayerSpecialOfferData& data) {
    undecorate(data);
    // Removed before the others are decorated again, so that pricesTownPack can answer true for
    // the offer that now sets the price.
    data.costReplace->removeModifier(id());
    if (decoratesTownChest())
        redecorateOthers(data);
    PlayerSpecialOfferWithTimer::stop(data);
}

// Several such offers may run at once, but the pack has one price: only the offer whose id that
// price carries is shown on the chest.
bool PlayerSpecialOfferCostReplaceTownChestPack::pricesTownPack() const {
    const ChestDescription* town = DataStorage::chest().CHEST_TOWN;
    return town && GameModel::player().specialOffer->costReplace->chestPack(*town).offerId() == id();
}

void PlayerSpecialOfferCostReplaceTownChestPack::decorate(PlayerSpecialOfferData& data) {
    // The offer's clips are the popup theme's, which is loaded before any offer arrives; subscribing replays
    // the chests that are shown already.
    data.hooks.homeScreenChest.add(
        {this, &PlayerSpecialOfferCostReplaceTownChestPack::decorateHomeScreenChest});
    data.hooks.chestPopupChestIcon.add(
        {this, &PlayerSpecialOfferCostReplaceTownChestPack::decorateChestIcon});
    data.hooks.townChestFullscreenPopupClip.add(
        this, &PlayerSpecialOfferCostReplaceTownChestPack::replacePackButton);
}

void PlayerSpecialOfferCostReplaceTownChestPack::undecorate(PlayerSpecialOfferData& data) {
    data.hooks.homeScreenChest.remove(
        {this, &PlayerSpecialOfferCostReplaceTownChestPack::decorateHomeScreenChest});
    data.hooks.chestPopupChestIcon.remove(
        {this, &PlayerSpecialOfferCostReplaceTownChestPack::decorateChestIcon});
    data.hooks.townChestFullscreenPopupClip.removeAll(this);
    // The list is emptied before the badges are disposed, and a badge that has already ended by
    // itself is skipped.
    for (const Ref<SpecialOfferCostReplaceTownChestPackChestIconView>& badge : std::exchange(_badges, {}))
        if (!badge->disposed())
            badge->dispose();
}

void PlayerSpecialOfferCostReplaceTownChestPack::redecorateOthers(PlayerSpecialOfferData& data) {
    for (const Ref<PlayerSpecialOfferEntry>& entry : data.unsafeList())
        if (auto* other = as<PlayerSpecialOfferCostReplaceTownChestPack>(entry.get());
            other && other != this && other->decoratesTownChest()) {
            // Unsubscribing and subscribing again makes the hooks replay the shown chests, so the
            // other offer's handlers test the price anew.
            other->undecorate(data);
            other->decorate(data);
        }
}

void PlayerSpecialOfferCostReplaceTownChestPack::keep(
    const Ref<SpecialOfferCostReplaceTownChestPackChestIconView>& badge) {
    // Badges can end before the offer does, so the dead ones are cleared whenever a new one comes.
    // One that is already disposed on arrival is not kept.
    std::erase_if(_badges, [](const auto& held) { return held->disposed(); });
    if (!badge->disposed())
        _badges.push_back(badge);
}

void PlayerSpecialOfferCostReplaceTownChestPack::decorateHomeScreenChest(const OfferSpot& spot) {
    if (!pricesTownPack())
        return;
    auto* button = spot.as<GuiClipContainer>();
    Sprite* container = button ? button->container() : nullptr;
    if (!container || !container->parent())
        return;
    auto badge =
        make<SpecialOfferCostReplaceTownChestPackChestIconView>(*this, assetClipHomeScreenChestOverlay());
    badge->init();
    badge->start();
    // A badge without graphics has nothing to place and is dropped here, before keep.
    if (!badge->graphics())
        return;
    // Not the badge's own style: the badge ends with the offer, and this style with it.
    auto style = make<GuiElementExternalStyle>();
    // Above the chest's name plate and the red dot that stands up from its corner.
    RelativeAlignment overChestFoot{.alignHorizontal = "center", .alignVertical = "bottom"};
    overChestFoot.paddingBottom = 76;
    style->setNextAbove(badge->graphics(), overChestFoot);
    // In front of the town's buildings, which are sorted by depth.
    if (auto* sorted = as<ZSortedSprite>(badge->graphics()))
        sorted->z = ZSortedSprite::FRONT_Z;
    style->apply(container, container->parent(), container->parent());
    // The depth set above takes effect only when the scene sorts its children, which has to follow
    // apply.
    if (auto* scene = as<ZSortedSprite>(container->parent()))
        scene->resortChildren();
    badge->holdStyle(style);
    keep(badge);
}

void PlayerSpecialOfferCostReplaceTownChestPack::decorateChestIcon(const OfferSpot& spot) {
    if (!pricesTownPack())
        return;
    DisplayObject* chest = spot.graphics.get();
    // The badge goes two levels above the chest's graphics, so a chest without a grandparent gets
    // none.
    Sprite* grandparent = chest && chest->parent() ? chest->parent()->parent() : nullptr;
    if (!grandparent)
        return;
    auto badge = make<SpecialOfferCostReplaceTownChestPackChestIconView>(*this, assetClipChestOverlay());
    badge->init();
    badge->start();
    if (!badge->graphics())
        return;
    // The chest's rays turn and its sparks come and go, so its bounds change from frame to frame: the badge
    // stands on the top of the chest's place, which stays where it is.
    RelativeAlignment overChest{.alignHorizontal = "center", .internalAlignment = false};
    // The negative padding lifts the badge by its own height: one 40 high gets -40, so that its
    // foot meets the top edge.
    overChest.paddingTop = -badge->graphics()->height();
    badge->displayStyle()->setNextAbove(badge->graphics(), overChest);
    badge->displayStyle()->apply(chest, grandparent, grandparent);
    keep(badge);
}

void PlayerSpecialOfferCostReplaceTownChestPack::replacePackButton(const OfferSpot& spot) {
    if (!pricesTownPack())
        return;
    if (const auto& replace = specialOfferWindows().replaceTownChestPackButton)
        replace(*this, spot);
}

PlayerSpecialOfferPaymentReplaceBilling::PlayerSpecialOfferPaymentReplaceBilling(const Json& record)
    : PlayerSpecialOfferWithTimer(record) {
    PlayerSpecialOfferPaymentReplaceBilling::update(record);
}

void PlayerSpecialOfferPaymentReplaceBilling::update(const Json& record) {
    PlayerSpecialOfferWithTimer::update(record);
    _billingId = record["billingId"].asInt();
    _billingIds = record["billingIds"].asInts();
    // The single id joins the list, so marks has one list to search: billingId 12 with billingIds
    // 15 gives 15, 12. The list is read anew from each record, so repeated updates do not make it
    // grow.
    if (_billingId)
        _billingIds.push_back(_billingId);
}

const PlayerBillingDescription* PlayerSpecialOfferPaymentReplaceBilling::playerBilling() const {
    return GameModel::player().billingData->getById(_billingId);
}

std::string PlayerSpecialOfferPaymentReplaceBilling::title() const {
    return Translate::translate(localeTitleKey());
}

std::string PlayerSpecialOfferPaymentReplaceBilling::saleValueString() const {
    return concat("x", toText(multiplier()));
}

// "replace" maps the id of a replaced billing to the id that takes its place, and the second is
// what is looked for. With 12 to 40 and 15 to 41 and the offer's list holding 12, only 40 is
// marked; with an empty list both 40 and 41 are.
bool PlayerSpecialOfferPaymentReplaceBilling::marks(int billingId) const {
    const Json replace = offerData()["replace"];
    if (_billingIds.empty())
        return std::ranges::any_of(replace.items(), [&](const Json& by) { return by.asInt() == billingId; });
    return std::ranges::any_of(_billingIds,
                               [&](int id) { return replace[std::to_string(id)].asInt() == billingId; });
}

void PlayerSpecialOfferPaymentReplaceBilling::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    // Kept for updateExisting, which is not given the data but has to invalidate the billings.
    _data = &data;
    data.hooks.billings.add(this, &PlayerSpecialOfferPaymentReplaceBilling::markBillings);
    data.hooks.resourcePanel.add({this, &PlayerSpecialOfferPaymentReplaceBilling::decoratePanel});
    data.invalidateBillings();
}

void PlayerSpecialOfferPaymentReplaceBilling::stop(PlayerSpecialOfferData& data) {
    data.hooks.billings.removeAll(this);
    data.hooks.resourcePanel.remove({this, &PlayerSpecialOfferPaymentReplaceBilling::decoratePanel});
    PlayerSpecialOfferWithTimer::stop(data);
    // markBillings is unhooked by now, so entries rebuilt because of this call are not marked by
    // the offer that stops.
    data.invalidateBillings();
    core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
}

void PlayerSpecialOfferPaymentReplaceBilling::updateExisting(const Json& record) {
    update(record);
    // A new record may change which billings are marked, so the entries have to be made again.
    if (PlayerSpecialOfferData* data = _data.get())
        data->invalidateBillings();
}

void PlayerSpecialOfferPaymentReplaceBilling::markBillings(PlayerSpecialOfferHooks::Billings& entries) {
    for (const Ref<BillingPopupValueObject>& entry : entries) {
        if (!marks(entry->desc().id))
            continue;
        // The entry may outlive the offer, so the factory holds it weakly and returns an empty
        // style once it has gone.
        entry->setExternalStyleFactory([offer = WeakRef<PlayerSpecialOfferPaymentReplaceBilling>(this)] {
            return offer ? SpecialOfferPaymentRepeatOnBillingViewWithTimer::createStyle(*offer.get())
                         : Ref<GuiElementExternalStyle>();
        });
        if (const std::string texture = clientData()["billingBackgroundTexture"].asString(); !texture.empty())
            entry->setBackgroundReplace(texture, clientData()["billingBackgroundImageAtlas"].asString());
    }
}

void PlayerSpecialOfferPaymentReplaceBilling::decoratePanel(const OfferSpot& spot) {
    auto* panel = spot.as<PopupResourcePanelBase>();
    // The hook brings other resource panels too; only the one for star money is decorated.
    if (!panel || !panel->data() || panel->data()->item() != DataStorage::pseudo().STARMONEY)
        return;
    auto view = make<SpecialOfferPaymentRepeatResourcePanelView>(*this);
    GuiElementExternalStyle* style = view->displayStyle();
    if (!style)
        return;
    // Hangs centred under the plate, whose edge it would otherwise cover.
    style->apply(panel->scalePlate->image(), panel->container(), panel->container());
    // The offer holds the views it has placed; those already disposed are dropped as a new one
    // comes.
    std::erase_if(_panelViews, [](const auto& held) { return held->disposed(); });
    _panelViews.push_back(view);
}

void registerOfferEntryKinds(PlayerSpecialOfferData& data) {
    data.registerType<PlayerSpecialOfferPaymentReplaceBilling>("replaceBilling");
    data.registerType<PlayerSpecialOfferCostReplaceTownChestPack>("costReplaceTownChestPack");
    data.registerType<PlayerSpecialOfferCostReplaceBossChestPack>("costReplaceBossChestPack");
    // Two type names share one class here, so it has to serve both the artifact chest and the
    // summoning circle.
    data.registerType<PlayerSpecialOfferCostReplaceOpenings>("costReplaceArtifactChestPack");
    data.registerType<PlayerSpecialOfferCostReplaceOpenings>("costReplaceSummoningCirclePack");
    data.registerType<PlayerNextPaymentRewardSpecialOffer>("nextPaymentReward");
}

} // namespace velmora
