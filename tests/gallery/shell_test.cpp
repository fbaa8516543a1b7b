#include "display/stage.h"
#include "game/ui/game_view.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/error_screens.h"
#include "game/ui/shell/exit_popup.h"
#include "game/ui/shell/lock_screen.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(shell, exit) {
    openPopup<ExitPopup>({});
}

GALLERY(shell, consent) {
    view().navigator->navigateTo(GDPRPopup::WINDOW_NAME);
}

GALLERY(shell, consent_full_text) {
    view().navigator->navigateTo(GDPRFullTextPopup::WINDOW_NAME);
}

// Over the window that leads to it, which its backdrop darkens.
GALLERY(shell, consent_confirmation) {
    view().navigator->navigateTo(GDPRPopup::WINDOW_NAME);
    tap("button_accept");
}

// The notices that cover the whole game when it cannot go on.
GALLERY(shell, critical_error) {
    view().stage->addChild(make<ErrorView>(ErrorView::Content{"UI_DIALOG_CRITICAL_ERROR_HEADER",
                                                              "UI_DIALOG_CRITICAL_ERROR_MESSAGE",
                                                              {nullptr, [] {}},
                                                              {nullptr, [] {}}}));
}

GALLERY(shell, connection_error) {
    view().stage->addChild(make<ErrorView>(ErrorView::Content{
        "UI_DIALOG_CONNECT_ERROR_HEADER", "UI_DIALOG_CONNECT_ERROR_MESSAGE", {}, {nullptr, [] {}}}));
}

GALLERY(shell, update_game) {
    view().stage->addChild(make<UpdateGamePopup>());
}

GALLERY(shell, technical_works) {
    view().stage->addChild(make<TechnicalWorksPopup>());
}

// What a lost connection raises over the game until the calls go through again.
GALLERY(shell, lock_message) {
    view().lockScreen->lockMessage->lock(this);
}

} // namespace
} // namespace velmora::test
