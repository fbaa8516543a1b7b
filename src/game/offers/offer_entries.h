#pragma once

namespace velmora {

class PlayerSpecialOfferData;

/// Puts the entries of the kinds that change other windows into the offer data's table.
void registerOfferEntryKinds(PlayerSpecialOfferData& data);

} // namespace velmora
