#include "game/offers/offer_entries.h"

#include "game/offers/cost_replace.h"
#include "game/offers/offer_library.h"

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

void registerOfferEntryKinds(PlayerSpecialOfferData& data) {
    registerKind<PlayerSpecialOfferCostReplaceTownChestPack>(data, "costReplaceTownChestPack");
}

} // namespace velmora
