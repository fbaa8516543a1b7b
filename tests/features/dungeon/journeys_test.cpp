// The way into the clan dungeon from the clan's town, by taps.

#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "game/player/player.h"
#include "sandbox/registry.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class DungeonJourneys : public GameTest {};

TEST_F(DungeonJourneys, TheVeteranFindsHisFloorAndItsEnemiesPastTheClanTown) {
    login(Profile::Veteran);
    tap("btn_clan");
    tap("button_dungeon");
    ASSERT_NE(topWindow<PopupBase>(), nullptr);
    EXPECT_EQ(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
    EXPECT_EQ(text("tf_floor"), "Floor 13");
    EXPECT_EQ(text("tf_save"), "The next lever is on floor 20.");
    EXPECT_TRUE(isShown("enemy$0/button_fight"));
    EXPECT_NE(text("tf_party").find("35%"), std::string::npos)
        << "the first hero carries 3200 of 9000 health";
    EXPECT_EQ(player().dungeon->floor().value(), 13);
    tap("enemy$0/button_fight");
    EXPECT_TRUE(showsText("not open yet")) << "the battles say plainly that they are not built";
    expectModelMatchesFreshLogin();
}

TEST_F(DungeonJourneys, ADungeonNotOpenToThePlayerClosesWithAMessage) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player.set("level", 19); });
    make<DungeonScreenMediator>(player())->open();
    rest();
    EXPECT_FALSE(player().dungeon->initialized());
    EXPECT_NE(topWindowName(), DungeonScreenMediator::WINDOW_NAME) << "no loader waits for ever";
    EXPECT_TRUE(showsText("not open to you yet"));
}

TEST_F(DungeonJourneys, AFewTitansKeepThePlayerOut) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) {
        Json titans = call.player.objectAt("titans");
        const std::vector<std::string> ids = titans.keys();
        for (size_t n = 1; n < ids.size(); ++n)
            titans.remove(ids[n]);
    });
    tap("btn_clan");
    tap("button_dungeon");
    EXPECT_TRUE(showsText("titans to fight here"));
    EXPECT_NE(topWindowName(), DungeonScreenMediator::WINDOW_NAME);
}

} // namespace
} // namespace velmora::test
