#pragma once

namespace velmora {

class KeyNavigator;

/// Enters the keys by which content and buttons name windows. Runs once, after the first login.
void registerWindowKeys(KeyNavigator& navigator);

} // namespace velmora
