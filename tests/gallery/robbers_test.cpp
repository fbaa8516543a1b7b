#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/campaign/ui/defeat.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/robbers/model/robbers.h"
#include "features/teams/model/team_resolver.h"
#include "game/player/player.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {

GALLERY(robbers, list) {
    tap("button_robbers");
}

// Only the first band is found: the others are locked and say why.
ARRANGED_GALLERY(robbers, list_of_a_newcomer) {
    arrange([](sandbox::Call& call) { call.player.remove("robbers"); });
    tap("button_robbers");
}

// A page on: the arrows page through whole cards, the first band out of view.
GALLERY(robbers, list_paged) {
    tap("button_robbers");
    tap("rightArrow");
    rest();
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

// As a lost fight opens it, with the band's mechanic: the cards name heroes who fought.
GALLERY(robbers, defeat) {
    auto result = make<MultiBattleResult>();
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->teamGathering->strongest(5))
        result->attackers.push_back(UnitUtils::createEntryValueObject(*hero));
    result->setDefeat(true);
    MissionDefeatPopupMediator::show(result, RobbersLib::mechanic());
}

} // namespace velmora::test
