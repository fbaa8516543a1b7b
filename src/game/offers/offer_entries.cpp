#include "game/offers/offer_entries.h"

#include "base/strings.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/player_billing_data.h"
#include "game/core/game_core.h"
#include "game/offers/cost_replace.h"
#include "game/offers/cost_replace_offer.h"
#include "game/offers/external_style.h"
#include "game/offers/offer_views.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"

#include "game/offers/offer_library.h"
#include <algorithm>

namespace velmora {

namespace {

template <class Entry>
void registerKind(PlayerSpecialOfferData& data, const char* type) {
    data.registerType(OfferType::valueOf(type),
                      [](const Json& record) -> Ref<PlayerSpecialOfferEntry> { return make<Entry>(record); });
}

} // namespace

void PlayerSpecialOfferCostReplaceTownChestPack::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    data.costReplace->addModifier(id(), offerData());
}

void PlayerSpecialOfferCostReplaceTownChestPack::stop(PlayerSpecialOfferData& data) {
    data.costReplace->removeModifier(id());
    PlayerSpecialOfferWithTimer::stop(data);
}

PlayerSpecialOfferPaymentReplaceBilling::PlayerSpecialOfferPaymentReplaceBilling(const Json& record)
    : PlayerSpecialOfferWithTimer(record) {
    PlayerSpecialOfferPaymentReplaceBilling::update(record);
}

void PlayerSpecialOfferPaymentReplaceBilling::update(const Json& record) {
    PlayerSpecialOfferWithTimer::update(record);
    _billingIds = record["billingIds"].asInts();
    if (const int own = record["billingId"].asInt())
        _billingIds.push_back(own);
}

std::string PlayerSpecialOfferPaymentReplaceBilling::saleValueString() const {
    return concat("x", toText(multiplier()));
}

bool PlayerSpecialOfferPaymentReplaceBilling::marks(int billingId) const {
    const Json replace = offerData()["replace"];
    if (_billingIds.empty())
        return std::ranges::any_of(replace.items(), [&](const Json& by) { return by.asInt() == billingId; });
    return std::ranges::any_of(_billingIds,
                               [&](int id) { return replace[std::to_string(id)].asInt() == billingId; });
}

void PlayerSpecialOfferPaymentReplaceBilling::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    _data = &data;
    data.hooks.billings.add(this, &PlayerSpecialOfferPaymentReplaceBilling::markBillings);
    data.invalidateBillings();
}

void PlayerSpecialOfferPaymentReplaceBilling::stop(PlayerSpecialOfferData& data) {
    data.hooks.billings.removeAll(this);
    PlayerSpecialOfferWithTimer::stop(data);
    data.invalidateBillings();
    core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
}

void PlayerSpecialOfferPaymentReplaceBilling::updateExisting(const Json& record) {
    update(record);
    if (PlayerSpecialOfferData* data = _data.get())
        data->invalidateBillings();
}

void PlayerSpecialOfferPaymentReplaceBilling::markBillings(PlayerSpecialOfferHooks::Billings& entries) {
    for (const Ref<BillingPopupValueObject>& entry : entries) {
        if (!marks(entry->desc().id))
            continue;
        entry->setExternalStyleFactory([offer = WeakRef<PlayerSpecialOfferPaymentReplaceBilling>(this)] {
            return offer ? SpecialOfferPaymentRepeatOnBillingViewWithTimer::createStyle(*offer.get())
                         : Ref<GuiElementExternalStyle>();
        });
        if (const std::string texture = clientData()["billingBackgroundTexture"].asString(); !texture.empty())
            entry->setBackgroundReplace(texture, clientData()["billingBackgroundImageAtlas"].asString());
    }
}

void registerOfferEntryKinds(PlayerSpecialOfferData& data) {
    registerKind<PlayerSpecialOfferPaymentReplaceBilling>(data, "replaceBilling");
    registerKind<PlayerSpecialOfferCostReplaceTownChestPack>(data, "costReplaceTownChestPack");
    registerKind<PlayerSpecialOfferCostReplace>(data, "costReplaceSummoningCirclePack");
    registerKind<PlayerSpecialOfferCostReplace>(data, "costReplaceArtifactChestPack");
}

} // namespace velmora
