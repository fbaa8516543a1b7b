/*
 * Asks whether to leave the game, and turns each of the two buttons into a signal followed by its
 * effect.
 */
#include "game/ui/shell/exit_popup.h"

#include "game/assets/popup_theme.h"
#include "game/ui/popups/popup.h"
#include "platform/application.h"

namespace velmora {

class ExitPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipButtonLabeled> button_reject{this, "button_reject"};
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
};

// Apart from `load` so that the bare clip can also be had without the popup; its texts and buttons
// are still unset.
Ref<ExitPopupClip> create_dialog_exit() {
    return popupTheme().create<ExitPopupClip>("exit_popup");
}

void ExitPopup::load() {
    using Translate::translate;
    const auto clip = create_dialog_exit();
    showClip(*clip);
    clip->setTitle(translate("UI_EXIT_WINDOW_TITLE"));
    clip->tf_message->setText(translate("UI_EXIT_WINDOW_MESSAGE"));
    clip->button_reject->initialize(translate("UI_EXIT_WINDOW_REJECT_BUTTON"),
                                    {this, &ExitPopup::action_reject});
    clip->button_confirm->initialize(translate("UI_EXIT_WINDOW_CONFIRM_BUTTON"),
                                     {this, &ExitPopup::action_confirm});
}

// Listeners are told first, while the application still runs; after `exit` it would be too late
// for them.
void ExitPopup::action_confirm() {
    signal_complete.dispatch();
    Application::instance().exit();
}

// Unlike the confirmation, this has to close the window itself, as the game goes on.
void ExitPopup::action_reject() {
    signal_reject.dispatch();
    close();
}

} // namespace velmora
