#pragma once

namespace velmora {

class KeyNavigator;

/// The store with its tabs, a shop's own window and the merchant's offer, by key.
void registerShopWindows(KeyNavigator& keys);

} // namespace velmora
