#pragma once

#include "base/object.h"

namespace velmora {

class HeroPopupMediator;
class PopupBase;

/// The hero window: the figure among its gear, the bars and buttons that raise it, and the tabs.
Ref<PopupBase> createHeroPopup(HeroPopupMediator& mediator);

} // namespace velmora
