#pragma once

namespace velmora {

class KeyNavigator;

/// The bank, the subscription's reward, the gold raid ticket's offer and the bundles, by key.
void registerBillingWindows(KeyNavigator& keys);

} // namespace velmora
