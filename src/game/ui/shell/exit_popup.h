#pragma once

#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

/// Asks whether to leave the game. The back key closes it and answers neither.
class ExitPopup : public ClipBasedPopup {
public:
    Signal<> signal_complete;
    Signal<> signal_reject;

    ExitPopup() : ClipBasedPopup(nullptr, "exitWindow") {}

private:
    void load() override;
    void action_confirm();
    void action_reject();
};

class ExitPopupClip;

/// The question whether to leave the game.
Ref<ExitPopupClip> create_dialog_exit();

} // namespace velmora
