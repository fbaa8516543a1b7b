#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// The window of a paused battle: go on, leave, and the sound switches. The HUD shows it inside itself.
class BattlePausePopupMediator : public PopupMediator {
public:
    /// What leaving this battle means.
    enum class Leaving { Retreat, Replay, FinishOnAuto };

    Signal<> signal_continue;
    Signal<> signal_retreat;
    const Leaving leaving;

    explicit BattlePausePopupMediator(Leaving leaving) : leaving(leaving) {}

    Ref<PopupBase> createPopup() override;
};

} // namespace velmora
