/*
 * Shows a VIP level as one or two digit textures taken from the popup theme.
 */
#include "features/billing/ui/vip_badge.h"

#include "base/strings.h"
#include "clip/gui/gui_clip.h"
#include "controls/control.h"
#include "display/image.h"
#include "game/assets/popup_theme.h"

namespace velmora {

namespace {

void showDigit(GuiClipImage& image, int digit) {
    image.image()->setTexture(popupTheme().getTexture(concat("vip_digit_", digit)));
    image.graphics()->setVisible(true);
}

} // namespace

BillingVipLevelBlock::BillingVipLevelBlock() = default;

void BillingVipLevelBlock::setVip(int level, Zero zero) {
    // Both are hidden first, so going from 12 to 5 leaves no old second digit, and a level that
    // matches no case shows nothing.
    vip_first_digit->graphics()->setVisible(false);
    vip_second_digit->graphics()->setVisible(false);
    if (level >= 10) {
        // Level 12 gives 1 and 2; only the last two digits are shown.
        showDigit(*vip_first_digit, level / 10 % 10);
        showDigit(*vip_second_digit, level % 10);
    } else if (level >= 1 || (level == 0 && zero == Zero::Digit)) {
        showDigit(*vip_first_digit, level);
    }
    announceResize(*graphics());
}

} // namespace velmora
