#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/war_map.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class GlobalClanWarJourneys : public GameTest {
protected:
    void SetUp() override {
        server().options().globalClanWar = true;
        login(Profile::Veteran);
    }
};

} // namespace

TEST_F(GlobalClanWarJourneys, TheWarButtonOffersBothWarsAndTheEnemyMapShowsWhyHeMayNotAttack) {
    tap("btn_clan");
    tap("btn_clan_war");
    rest();
    EXPECT_EQ(topWindowName(), "clanWarsSelectPopup");
    EXPECT_TRUE(showsText("War between servers"));
    EXPECT_TRUE(showsText("The war is on!"));
    EXPECT_TRUE(showsText("Frostveil"));

    tap("card$1/button_attack");
    rest();
    ASSERT_NE(topWindow<clan_war::ClanWarScreen>(), nullptr);
    // The veteran is no champion of this war, so the slots of the enemy's first fortification say so.
    tap("page_them/map/building$0/button");
    EXPECT_TRUE(showsText("Only the war's champions attack."));
    tap("button_close");
    tap("top/button_close");
    rest();
    tap("card$1/button_members_them");
    EXPECT_TRUE(showsText("Frostveil"));
    tap("button_close");
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, TheLeaderNamesHimselfAChampionAndPlacesHisHeroTeams) {
    tap("btn_clan");
    tap("btn_clan_war");
    rest();
    tap("card$1/button_details");
    rest();
    tap("button_champions");
    EXPECT_TRUE(showsText("(4/10)"));
    tapText("Make champion");
    rest();
    EXPECT_TRUE(showsText("(5/10)"));
    tap("button_close");
    tap("button_plan");
    rest();
    tap("map/building$0/button");
    tapText("Place my team");
    rest();
    const clan_war::ClanWarNextWarDefence& plan =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).nextWarDefence;
    EXPECT_NE(plan.getTeam(player().getUserInfo()->uid(), UnitType::HERO).slotId(), nullptr);
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWarJourneys, WithTheWarOffTheWarButtonOpensTheClanWarAtOnce) {
    onServer([](sandbox::Call& call) {
        Json clan = call.document("clan", call.player["clanId"].asString());
        clan.objectAt("globalWar").set("enabled", false);
    });
    restart();
    waitForGame();
    tap("btn_clan");
    tap("btn_clan_war");
    rest();
    EXPECT_NE(topWindow<ClanWarStartScreen>(), nullptr);
}

} // namespace velmora::test
