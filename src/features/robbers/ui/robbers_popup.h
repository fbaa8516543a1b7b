#pragma once

#include "game/ui/navigation/key_navigator.h"

namespace velmora {

class PopupBase;

/// The robbers' list, page by page, with the fights left, the cooldown and the way to their shop.
Ref<PopupBase> openRobbers(const PopupStashEventParams& source = {});

} // namespace velmora
