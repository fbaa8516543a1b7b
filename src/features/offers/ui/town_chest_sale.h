#pragma once

namespace velmora {

class PlayerSpecialOfferCostReplaceTownChestPack;
struct OfferSpot;

/// Puts the sale's pack button, with the regular price crossed out, in place of the town chest window's own
/// pack button; the window then sets its price as before. A clip that the theme lacks changes nothing.
void replaceTownChestPackButton(PlayerSpecialOfferCostReplaceTownChestPack& sale, const OfferSpot& spot);

} // namespace velmora
