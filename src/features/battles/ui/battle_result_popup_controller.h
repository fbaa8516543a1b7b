#pragma once

#include "game/ui/view_services.h"

namespace velmora {

class BattleModel;

/// Opens the window that is filed under a registered battle's type and verdict.
class BattleResultPopupController : public ViewController {
private:
    void init() override;
    void onBattleComplete(const BattleModel& battle);
};

} // namespace velmora
