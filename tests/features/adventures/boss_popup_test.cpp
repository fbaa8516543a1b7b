// The adventure boss's window over static data that lacks its boss.

#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/widgets/clip_button.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class AdventureBossWindow : public GameTest {};

// The window read the name of the boss's hero without asking whether the data held it, and crashed.
TEST_F(AdventureBossWindow, ABossMissingFromTheDataShowsNoNameAndNoFight) {
    login(Profile::Veteran);
    AdventureModel& harvest = *core().events->adventure->model->byId(1);
    const auto& known = static_cast<const AdventureActionDescBoss&>(*harvest.getAction("boss_501")->desc);
    const AdventureActionDescBoss desc(known.battleId, known.reward, known.cost, nullptr, Json::object());
    auto action = make<AdventureAction>(desc, harvest.id());
    auto payload = make<AdventureActionPayloadBoss>(desc);
    payload->level = 3;
    action->setPayload(payload);
    view().navigator->navigateTo(AdventureWindowKeys::BOSS, {}, action);
    waitUntil([] { return topWindowName() == "AdventureBossPopup"; });
    rest();
    EXPECT_EQ(text("title"), "");
    EXPECT_EQ(text("tf_boss_level"), "Level 3");
    EXPECT_FALSE(bound<ClipButton>("button_fight").isEnabled());
    GamePopupManager::closeAll();
    rest();
}

} // namespace
} // namespace velmora::test
