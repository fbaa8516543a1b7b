#pragma once

namespace velmora {

class KeyNavigator;

/// The welcome back, the loot-box shop, the offers shown side by side, the summer sale and the triple skin
/// bundle, by key.
void registerOfferWindows(KeyNavigator& keys);

} // namespace velmora
