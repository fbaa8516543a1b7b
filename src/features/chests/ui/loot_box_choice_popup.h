#pragma once

#include "game/server/stash_params.h"

namespace velmora {

class ConsumableDescription;

/// Opens one box whose player picks its reward: every drop of its loot box is offered, and the one taken
/// opens the box.
void openLootBoxChoice(const ConsumableDescription& box, const PopupStashEventParams& source);

} // namespace velmora
