#pragma once

#include "features/heroes/ui/window/hero_tab.h"

namespace velmora {

/// The hero's story and stats and, under them, the gear of every colour.
Ref<HeroPopupTab> createStatsTab(RsxGameAsset& asset);

} // namespace velmora
