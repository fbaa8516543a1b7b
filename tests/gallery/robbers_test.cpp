#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "support/client/gallery.h"

namespace velmora::test {

GALLERY(robbers, list) {
    tap("button_robbers");
}

GALLERY(robbers, reward) {
    showTimeMs = 1500;
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    tap("button_robbers");
    tap("robber_3/button_fight");
    waitUntil(isBattleShown);
    rest();
    tap("button_auto");
    waitUntil([] { return topWindowName() == "robberReward"; }, 900000);
}

} // namespace velmora::test
