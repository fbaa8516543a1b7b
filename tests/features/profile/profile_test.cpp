#include "base/scheduler.h"
#include "features/profile/model/users_manager.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/avatar_data.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

class PlayerProfile : public ClientTest {
protected:
    void SetUp() override { login(Profile::Veteran); }
    UserService& service() { return core().users->service(); }
};

TEST_F(PlayerProfile, RenamingIsFreeAtFirstAndThenWaitsAndCosts) {
    const int gems = player().starmoney();
    const auto second = service().setName("Second");
    EXPECT_EQ(service().setName("Too soon"), nullptr);
    complete(second);
    complete(service().setName("Third"));
    EXPECT_EQ(player().starmoney(), gems);

    EXPECT_TRUE(service().setName("On cooldown")->errorExpectant().isReady());
    Scheduler::instance().skip(25 * 3600 * 1000);
    complete(service().setName("Fourth"));

    EXPECT_EQ(player().nickname(), "Fourth");
    EXPECT_EQ(player().starmoney(), gems - 100);
    expectModelMatchesFreshLogin();
    EXPECT_EQ(core().users->model().nicknameChangedCounter, 4);
}

TEST_F(PlayerProfile, ASoftErrorLetsThePlayerTryAnotherName) {
    server().registry().on("setName",
                           [](sandbox::Call&) { return sandbox::softError("Taken", "That name is taken."); });

    service().setName("Taken");
    settle();

    EXPECT_EQ(player().nickname(), "Stormwarden");
    EXPECT_NE(service().setName("Another"), nullptr);
}

TEST_F(PlayerProfile, AvatarAndBorderAreChosenAmongTheOwnedOnes) {
    const auto hasBorder = [&](int id) {
        return player().borderData->isAvailable(*DataStorage::border().getById(id));
    };
    EXPECT_TRUE(hasBorder(0) && hasBorder(1) && !hasBorder(2));
    EXPECT_NE(DataStorage::playerAvatar().getById(5)->descText(),
              DataStorage::playerAvatar().getById(8)->descText());

    complete(service().setAvatar(5));
    complete(service().setBorder(1));

    EXPECT_EQ(player().avatarData->avatarDesc()->id, 5);
    EXPECT_EQ(player().borderData->borderId(), 1);
    expectModelMatchesFreshLogin();
}

TEST_F(PlayerProfile, ANewTimeZoneLogsInAgain) {
    complete(service().setTimeZone(-5));

    EXPECT_EQ(player().timeZone(), -5);
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_timeZoneChange"));
}

// Another user is told as anybody may see him, and an id that the server does not know is left out.
TEST_F(PlayerProfile, OtherUsersAreToldByIdWithoutTheirOwnAffairs) {
    arrange([](sandbox::Call& call) {
        call.document("user", "931001")
            .set("id", "931001")
            .set("name", "Wrenfield")
            .set("level", 41)
            .set("gold", 777)
            .set("serverId", call.player["serverId"]);
    });
    const auto command = complete(core().commandManager->playerCommands->userGetInfoByIds({"404", "931001"}));
    ASSERT_EQ(command->body().size(), 1u);
    const Json user = command->body()[0];
    EXPECT_FALSE(user.has("gold"));
    const auto info = make<UserInfo>(user);
    EXPECT_EQ(info->nickname(), "Wrenfield");
    EXPECT_EQ(info->level(), 41);
}

using NewPlayerProfile = ClientTest;

// A locked avatar names the team level that brings it, and reaching that level gives it on both sides.
TEST_F(NewPlayerProfile, AnAvatarComesWithTheTeamLevelItNames) {
    login(Profile::New);
    const auto fox = [] { return DataStorage::playerAvatar().getById(5); };
    EXPECT_EQ(fox()->descText(), "Not unlocked yet. Reach team level 10");
    EXPECT_FALSE(player().avatarData->isAvailable(*fox()));

    // Ten points short of level 10, with the daily bonus's quest (ten points) ready to collect.
    const int short10 = DataStorage::level().getTeamLevelByLevel(9)->delta() - 10;
    arrange([short10](sandbox::Call& call) {
        call.player.set("level", 9).set("experience", short10);
        call.player.objectAt("quests").set(10006,
                                           Json::object({{"id", 10006}, {"progress", 1}, {"state", 2}}));
    });
    complete(core().commandManager->quest->questFarm(*player().questData->getQuest(10006)));

    EXPECT_EQ(player().teamLevel(), 10);
    EXPECT_TRUE(player().avatarData->isAvailable(*fox()));
    complete(core().users->service().setAvatar(5));
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
