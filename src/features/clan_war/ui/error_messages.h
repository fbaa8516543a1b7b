#pragma once

#include "features/clan_war/model/war/clan_war_manager.h"

namespace velmora {

/// Shows a kind of war's refusals: a slot that could not be filled, a battle that could not start. Made once
/// when the view starts; the parts it follows outlive every reset.
class ClanWarErrorMessageController : public Object {
public:
    explicit ClanWarErrorMessageController(const clan_war::ClanWarType& type);

private:
    void onFillSlotError();
    void onStartBattleError(const clan_war::ClanWarBattleStartError& error);
};

} // namespace velmora
