#include "game/offers/offer_entries.h"

#include "game/offers/player_offers.h"

namespace velmora {

void registerOfferEntryKinds(PlayerSpecialOfferData& data) {}

} // namespace velmora
