/*
 * Turns a store product's description into the values that its tile shows, and supplies the bank's
 * side bar with its block. The product getters read the description at each call, while the basic
 * product's gems are looked up once, on construction. Offers may add a style factory or a
 * replacement background on top. A side bar block is made on demand through a signal, and
 * getMaxPriority() chooses among the candidates.
 */
#include "features/billing/model/bank_entries.h"

#include "features/billing/model/player_billing_data.h"
#include "game/data/level_storage.h"
#include "game/offers/external_style.h"
#include "game/player/player.h"

#include <cmath>

namespace velmora {

BillingPopupValueObject::BillingPopupValueObject(const PlayerBillingDescription& desc, Player& player)
    : _desc(&desc), _player(player) {
    // Without a basic product in the slot, baseStarmoneyReward stays 0.
    if (const PlayerBillingDescription* basic = player.billingData->getBasicBillingBySlot(desc.slot))
        baseStarmoneyReward = basic->reward.starmoney;
}

Ref<GuiElementExternalStyle> BillingPopupValueObject::createExternalStyle() const {
    // Runs the factory at each call and keeps no result; null when no offer has set one.
    return _styleFactory ? _styleFactory() : nullptr;
}

void BillingPopupValueObject::setBackgroundReplace(std::string ident, std::string atlas) {
    _backgroundReplaceIdent = std::move(ident);
    _backgroundReplaceAtlas = std::move(atlas);
}

int BillingPopupValueObject::vipBonusStarmoney() const {
    // A player without a VIP level counts as multiplier 1, which ends in a bonus of 0 below.
    const double multiplier = _player.vipLevel() ? _player.vipLevel()->getGemsMultiplyer() : 1;
    const int gems = reward().starmoney;
    if (multiplier <= 1 || gems <= 0)
        return 0;
    // Rounded to hundredths first, so that 1.15 * 300 - 300 = 44.99999999999997 counts as 45.
    const double bonus = std::floor((multiplier - 1) * gems * 100 + 0.5) / 100;
    // What is left of a fraction is dropped: a multiplier of 1.25 on 50 gems gives 12.5, and so
    // 12.
    return static_cast<int>(std::trunc(bonus));
}

std::optional<std::string> BillingPopupValueObject::orderDuration() const {
    return _desc->localeData.orderDuration;
}

std::optional<std::string> BillingPopupValueObject::rewardComment() const {
    return _desc->localeData.rewardComment;
}

int BillingPopupValueObject::vipPoints() const {
    return _desc->vipPoints;
}

bool BillingPopupValueObject::isSubscription() const {
    return _desc->isSubscription;
}

bool BillingPopupValueObject::isTransfer() const {
    return _desc->isTransfer;
}

int BillingPopupValueObject::subscriptionRewardPerDay() const {
    return _desc->subscriptionRewardPerDay();
}

int BillingPopupValueObject::subscriptionDuration() const {
    return _desc->subscriptionDuration();
}

ImageDataRef BillingPopupValueObject::icon() const {
    return ImageData::rsx(_desc->imageAtlas, _desc->imageTexture);
}

ImageDataRef BillingPopupValueObject::background() const {
    // An empty ident means that no replacement is set; otherwise both the ident and the atlas come
    // from the replacement.
    if (!_backgroundReplaceIdent.empty())
        return ImageData::rsx(_backgroundReplaceAtlas, _backgroundReplaceIdent);
    return ImageData::rsx(_desc->imageAtlas, _desc->backgroundTexture);
}

bool BillingPopupValueObject::hasBackground() const {
    return !_desc->backgroundTexture.empty();
}

double BillingPopupValueObject::cost() const {
    return _desc->cost();
}

std::string BillingPopupValueObject::costString() const {
    return _desc->costString();
}

std::string BillingPopupValueObject::currencyCode() const {
    return _desc->currencyCode();
}

std::string BillingPopupValueObject::name() const {
    return _desc->name;
}

const RewardData& BillingPopupValueObject::reward() const {
    return _desc->reward;
}

InventoryItemList BillingPopupValueObject::rewardList() const {
    // A list given with the product takes precedence over the one derived from its reward.
    return _desc->rewardList ? *_desc->rewardList : _desc->reward.outputDisplay();
}

std::optional<std::string> BillingPopupValueObject::saleStickerText() const {
    return _desc->localeData.saleValue;
}

std::optional<std::string> BillingPopupValueObject::saleStickerDescription() const {
    return _desc->localeData.saleDescription;
}

std::optional<std::string> BillingPopupValueObject::bonusRewardComment() const {
    return _desc->localeData.bonusRewardComment;
}

const std::string& BillingPopupValueObject::productURL() const {
    return _desc->productURL;
}

IPopupSideBarBlock& BillingSideBarBlockValueObject::sideBarBlock() {
    // The listener has to call setSideBarBlock() before the dispatch returns, as the check below
    // throws otherwise. Once a block is set, later calls return it without another dispatch.
    if (!_block)
        signal_initialize.dispatch(*this);
    if (!_block)
        throw std::logic_error("SideBarBlock.signal_initialize should create sideBarBlock");
    return *_block;
}

void BillingSideBarBlockValueObject::dispose() {
    // With the listeners gone, a block that has not been made by now is no longer created on
    // demand.
    signal_initialize.clear();
    Object::dispose();
}

BillingSideBarBlockValueObject*
BillingSideBarBlockValueObject::getMaxPriority(const std::vector<Ref<BillingSideBarBlockValueObject>>& list) {
    if (list.empty())
        return nullptr;
    BillingSideBarBlockValueObject* held = list.front().get();
    // Walks from the back and replaces only on a strictly lower number. Priorities 1, 0, 0 give
    // the last element, and 0, 1, 0 the first. Stopping at index 1 keeps the unsigned index from
    // wrapping below zero.
    for (size_t index = list.size() - 1; index >= 1; --index)
        if (list[index]->priority < held->priority)
            held = list[index].get();
    return held;
}

} // namespace velmora
