#include "game/ui/game_view.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/exit_popup.h"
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

GALLERY(shell, consent_confirmation) {
    view().navigator->navigateTo(GDPRAcceptPopup::WINDOW_NAME);
}

} // namespace
} // namespace velmora::test
