#pragma once

namespace velmora {

class KeyNavigator;

/// The New Year's welcome, its gifts and the clan tree, by key.
void registerNewYearWindows(KeyNavigator& keys);

} // namespace velmora
