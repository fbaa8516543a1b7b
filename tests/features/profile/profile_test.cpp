#include "base/scheduler.h"
#include "base/translate.h"
#include "features/profile/model/users_manager.h"
#include "features/profile/ui/nickname_popup.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/avatar_data.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/user_info.h"
#include "game/server/account/player_controller.h"
#include "game/server/command_manager.h"
#include "game/ui/images/game_image.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_button.h"
#include "support/client/client_fixture.h"
#include "support/client/device_zone.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

class PlayerProfile : public ClientTest {
protected:
    UserService& service() { return core().users->service(); }
};

TEST_F(PlayerProfile, RenamingIsFreeAtFirstAndThenWaitsAndCosts) {
    login(Profile::Veteran);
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

// Past the last free rename, the next waits out the cooldown: the window says how long, and offers no button
// that the game would only answer with an error.
class RenameWindow : public GameTest {
protected:
    void SetUp() override { login(Profile::Veteran); }
    void openIt() {
        tap("btn_profile");
        tap("button_rename");
        type("input_name", "Fifth");
    }
};

TEST_F(RenameWindow, SaysWhenTheCooldownLetsTheNextRenameThrough) {
    UserService& service = core().users->service();
    complete(service.setName("Second"));
    complete(service.setName("Third"));
    openIt();
    EXPECT_FALSE(bound<ClipButton>("button_paid").isEnabled());
    EXPECT_EQ(text("tf_free"), Translate::translateArgs("UI_DIALOG_NAME_CHANGE_COOLDOWN", "24:00:00"));

    Scheduler::instance().skip(3600 * 1000);
    settle();
    EXPECT_EQ(text("tf_free"), Translate::translateArgs("UI_DIALOG_NAME_CHANGE_COOLDOWN", "23:00:00"));
    Scheduler::instance().skip(23 * 3600 * 1000);
    settle();
    EXPECT_TRUE(bound<ClipButton>("button_paid").isEnabled());
    EXPECT_EQ(text("tf_free"), "");
    tap("button_paid");
    settle();
    EXPECT_EQ(player().nickname(), "Fifth");
}

TEST_F(PlayerProfile, ASoftErrorLetsThePlayerTryAnotherName) {
    login(Profile::Veteran);
    server().registry().on("setName",
                           [](sandbox::Call&) { return sandbox::softError("Taken", "That name is taken."); });

    service().setName("Taken");
    settle();

    EXPECT_EQ(player().nickname(), "Stormwarden");
    EXPECT_NE(service().setName("Another"), nullptr);
}

TEST_F(PlayerProfile, TheSandboxRefusesANameTheRenameWindowWouldNotSend) {
    login(Profile::Veteran);
    for (const char* name : {"ab", "Seventeen letters", "Storm!warden", "Storm<b>", "Ström", "   "})
        EXPECT_EQ(refusal("setName", Json::object({{"name", name}})), "InvalidArgument") << name;
    EXPECT_EQ(refusal("setName", Json::object({{"name", "Storm_warden-2"}})), "");
}

TEST_F(PlayerProfile, BlanksAloneOrAroundANameAreRefusedWithTheirOwnReasons) {
    login(Profile::Veteran);
    const auto window = make<PlayerNicknameChangePopupMediator>();
    window->action_checkInput("     ");
    EXPECT_FALSE(window->isValidInput());
    EXPECT_EQ(window->validateResultMessage(), Translate::translate("UI_DIALOG_NAME_CHANGE_BLANK"));
    window->action_checkInput("  ");
    EXPECT_EQ(window->validateResultMessage(), Translate::translate("UI_DIALOG_NAME_CHANGE_TOO_SHORT"));
    // Nor may a blank stand before or after a name, where it would hide.
    for (const char* name : {" Stormwarden", "Stormwarden "}) {
        window->action_checkInput(name);
        EXPECT_FALSE(window->isValidInput()) << name;
        EXPECT_EQ(window->validateResultMessage(), Translate::translate("UI_DIALOG_NAME_CHANGE_EDGE_BLANK"))
            << name;
    }
}

// Everyone sees a player named by a text's key as that text, as they see the game's own senders: the name of
// the game's council, or a page of the terms in colours, on a chat line.
TEST_F(PlayerProfile, ANameThatIsATextsKeyBelongsToTheGame) {
    login(Profile::Veteran);
    const auto window = make<PlayerNicknameChangePopupMediator>();
    for (const auto& [name, reserved] : std::vector<std::pair<std::string, bool>>{{"UI_COMMON_OK", true},
                                                                                  {"UI_GDPR_TEXT2", true},
                                                                                  {"UI_GDPR_TEXT9", false},
                                                                                  {"ui_common_ok", false}}) {
        window->action_checkInput(name);
        EXPECT_EQ(window->isValidInput(), !reserved) << name;
        EXPECT_EQ(window->validateResultMessage(),
                  reserved ? Translate::translate("UI_DIALOG_NAME_CHANGE_RESERVED") : "")
            << name;
        EXPECT_EQ(refusal("setName", Json::object({{"name", name}})), reserved ? "InvalidArgument" : "")
            << name;
    }
}

TEST_F(PlayerProfile, ARenameToTheNameThePlayerHasIsRefusedAndCostsNothing) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("renames", 5); });
    const int gems = player().starmoney();
    const auto window = make<PlayerNicknameChangePopupMediator>();
    window->action_checkInput(player().nickname());
    EXPECT_FALSE(window->isValidInput());
    EXPECT_EQ(window->validateResultMessage(), "");

    // Sent past the window, it is refused before its price is taken.
    service().setName(player().nickname());
    settle();
    EXPECT_FALSE(takeErrors().empty());
    EXPECT_EQ(player().starmoney(), gems);
    expectModelMatchesFreshLogin();
    EXPECT_EQ(serverPlayer()["renames"].asInt(), 5);
}

// Under a rule that lets every script in, the rename window and the sandbox count a name alike, in 16-bit
// units: a character beyond U+FFFF counts twice.
class NamesInAnyScript : public ClientTest {
protected:
    void SetUp() override {
        server().content().addSplit(Json::parse(R"({"rule": {"nicknameUpdate": {"regexp": "/[<>]/g"}}})"));
        login(Profile::Veteran);
    }
};

TEST_F(NamesInAnyScript, TheRenameWindowAndTheSandboxAgreeOnEveryName) {
    // Gothic letters, each beyond U+FFFF: eight fill the sixteen units allowed.
    const std::string gothic =
        "\U00010330\U00010331\U00010332\U00010333\U00010334\U00010335\U00010336\U00010337";
    const auto window = make<PlayerNicknameChangePopupMediator>();
    for (const auto& [name, allowed] : std::vector<std::pair<std::string, bool>>{{"ab", false},
                                                                                 {"a\U00010330", true},
                                                                                 {"Str\u00F6m", true},
                                                                                 {gothic, true},
                                                                                 {gothic + "x", false},
                                                                                 {"0123456789abcdef", true},
                                                                                 {"0123456789abcdefg", false},
                                                                                 {"<b>", false},
                                                                                 {"     ", false},
                                                                                 {"a b", true},
                                                                                 {" ab", false},
                                                                                 {"ab ", false},
                                                                                 {"ab\t", false},
                                                                                 {"\r\nab", false},
                                                                                 {"\t\t\t", false},
                                                                                 {"a\tb", true}}) {
        window->action_checkInput(name);
        EXPECT_EQ(window->isValidInput(), allowed) << name;
        EXPECT_EQ(refusal("setName", Json::object({{"name", name}})).empty(), allowed) << name;
    }
}

// A platform name whose blanks at its ends this rule keeps loses them, tabs and line breaks too, as the
// server refuses them: the first login takes the name and does not end on the error screen. One that is a
// text's key, which the server refuses too, gives none.
TEST_F(NamesInAnyScript, APlatformNameLosesEveryBlankAtItsEnds) {
    for (const auto& [platformName, nickname] :
         std::vector<std::pair<std::string, std::string>>{{"Adam\t\r\n", "Adam"},
                                                          {"\tStr\u00F6m ", "Str\u00F6m"},
                                                          {"\t\n\r ", ""},
                                                          {"UI_COMMON_OK", ""}}) {
        EXPECT_EQ(PlayerController::nicknameFrom(platformName), nickname) << platformName;
        if (!nickname.empty())
            EXPECT_EQ(refusal("setName", Json::object({{"name", nickname}})), "") << platformName;
    }
}

TEST_F(PlayerProfile, AvatarAndBorderAreChosenAmongTheOwnedOnes) {
    login(Profile::Veteran);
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

// The choice of looks shows each border with its own level plate, whichever border the player wears.
TEST_F(PlayerProfile, ABorderTriedOnShowsItsOwnLevelPlate) {
    login(Profile::Veteran);
    complete(service().setBorder(1));
    for (const BorderDescription* border : DataStorage::border().getItems()) {
        const Ref<PlayerPortraitClip> portrait = PlayerPortraitClip::create();
        portrait->tryOn(*border);
        ASSERT_TRUE(portrait->level_plate) << border->id;
        EXPECT_EQ(GameImage::from(portrait->level_plate.get()).image(), border->levelIcon) << border->id;
        EXPECT_EQ(GameImage::from(portrait->border.get()).image(), border->icon) << border->id;
    }
}

// The veteran has come past every team level that brings an avatar, so every such avatar is his.
TEST_F(PlayerProfile, TheVeteranOwnsTheAvatarsOfTheLevelsBelowHis) {
    login(Profile::Veteran);
    int levelled = 0;
    for (const PlayerAvatarDescription* avatar : DataStorage::playerAvatar().getVisibleList()) {
        const int level = avatar->unlockCondition["amount"].asInt();
        if (!avatar->unlockCondition || level > player().teamLevel())
            continue;
        ++levelled;
        EXPECT_TRUE(player().avatarData->isAvailable(*avatar)) << avatar->id;
        EXPECT_EQ(avatar->descText(), Translate::translate("UI_POPUP_PLAYER_AVATAR_UNLOCKED")) << avatar->id;
    }
    EXPECT_EQ(levelled, 3);
}

TEST_F(PlayerProfile, ANewTimeZoneLogsInAgain) {
    login(Profile::Veteran);
    complete(service().setTimeZone(-5));

    EXPECT_EQ(player().timeZone(), -5);
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_timeZoneChange"));
}

/// Midnight UTC that begins 2027.
constexpr int64_t NEW_YEAR_UTC = 1'798'761'600;
constexpr int64_t HOUR = GameTimer::HOUR;

/// A player east of UTC, or at UTC, two hours before midnight UTC of the last day of 2026, who may move.
struct ZoneMove {
    const char* name;
    int from;
    int to;
    /// The day's resets that the move brings at once, and when the next one follows.
    int resetsAtOnce;
    int64_t nextDay;
};

/// The player's device and account keep a zone given in whole hours east of UTC until he moves; the sandbox's
/// turns of his day are counted.
class ZoneMoves : public ClientTest {
protected:
    explicit ZoneMoves(int hoursEast) : _zone{hoursEast * 60} {
        Scheduler::instance().useVirtualClock((NEW_YEAR_UTC - 2 * HOUR) * 1000);
        server().registry().onNewDay([this](sandbox::Call&) { ++_resets; });
    }
    int resets() const { return _resets; }
    void moveTo(int hoursEast) {
        complete(core().users->service().setTimeZone(hoursEast));
        settle();
    }

private:
    DeviceZone _zone;
    int _resets = 0;
};

class TimeZoneMove : public ZoneMoves, public testing::WithParamInterface<ZoneMove> {
protected:
    TimeZoneMove() : ZoneMoves(GetParam().from) {}
    Json dailyBonus() { return serverPlayer()["dailyBonus"]; }
};

// Moving east into a date that has begun takes its reset at once; moving west back before the date last taken
// waits for the next date there, and has a longer day. Either way each of the player's days turns once, the
// first of January's among them.
TEST_P(TimeZoneMove, EachOfThePlayersDaysTurnsOnceAcrossAMoveAndTheNewYear) {
    const ZoneMove& move = GetParam();
    login(Profile::Veteran);
    const int atLogin = resets();
    if (move.to != move.from)
        moveTo(move.to);
    settle();

    EXPECT_EQ(player().timeZone(), move.to);
    EXPECT_EQ(resets() - atLogin, move.resetsAtOnce);
    EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), move.nextDay);
    turnTheDay(*this);
    EXPECT_EQ(resets() - atLogin, move.resetsAtOnce + 1) << "the next midnight turns the day once";
    EXPECT_EQ(dailyBonus()["year"].asInt(), 2027);
    EXPECT_EQ(dailyBonus()["month"].asInt(), 1);
    expectModelMatchesFreshLogin();
}

INSTANTIATE_TEST_SUITE_P(
    TonightsNewYear, TimeZoneMove,
    testing::Values(ZoneMove{"StayAtUtc", 0, 0, 0, NEW_YEAR_UTC},
                    ZoneMove{"StayThreeHoursEast", 3, 3, 0, NEW_YEAR_UTC + 21 * HOUR},
                    ZoneMove{"EastIntoTheNewYear", 0, 3, 1, NEW_YEAR_UTC + 21 * HOUR},
                    ZoneMove{"WestBackIntoTheOldYear", 3, 0, 0, NEW_YEAR_UTC + 24 * HOUR},
                    ZoneMove{"FarWestWithinTheDay", 3, -11, 0, NEW_YEAR_UTC + 35 * HOUR}),
    [](const testing::TestParamInfo<ZoneMove>& move) { return std::string(move.param.name); });

class ZoneRoundTrip : public ZoneMoves {
protected:
    ZoneRoundTrip() : ZoneMoves(0) {}
};

// A player at UTC who goes three hours east across midnight and back each evening takes each date's reset
// once, as he reaches it; his own midnight, whose date he has had, turns nothing.
TEST_F(ZoneRoundTrip, EastAcrossMidnightAndBackEachEveningTurnsEachDateOnce) {
    login(Profile::Veteran);
    const int atLogin = resets();
    for (int evening = 1; evening <= 2; ++evening) {
        moveTo(3);
        EXPECT_EQ(resets() - atLogin, evening) << "evening " << evening << ": the new date, at once";
        moveTo(0);
        const int64_t dateEnd = NEW_YEAR_UTC + evening * GameTimer::ONE_DAY;
        EXPECT_EQ(GameTimer::instance().nextDayTimestamp(), dateEnd) << "evening " << evening;
        skipToServerTime(dateEnd - 2 * HOUR);
        settle();
        EXPECT_EQ(resets() - atLogin, evening) << "evening " << evening << ": no date again at midnight";
    }
    turnTheDay(*this);
    EXPECT_EQ(resets() - atLogin, 3) << "the third date at its midnight";
    expectModelMatchesFreshLogin();
}

/// A phone in a zone of half hours, in minutes east of UTC, and the whole hours its account takes.
class HalfHourZone : public ClientTest, public testing::WithParamInterface<std::pair<int, int>> {
    DeviceZone _zone{GetParam().first};
};

// The account keeps the zone's whole hours cut towards zero, and its day begins at their midnight.
TEST_P(HalfHourZone, RegistersItsWholeHoursCutTowardsZero) {
    login(Profile::Veteran);
    EXPECT_EQ(player().timeZone(), GetParam().second);
    EXPECT_EQ((GameTimer::instance().nextDayTimestamp() + GetParam().second * HOUR) % GameTimer::ONE_DAY, 0);
}

INSTANTIATE_TEST_SUITE_P(EastAndWest, HalfHourZone,
                         testing::Values(std::pair{5 * 60 + 30, 5}, std::pair{-3 * 60 - 30, -3}));

// Another user is told as anybody may see him, and an id that the server does not know is left out.
TEST_F(PlayerProfile, OtherUsersAreToldByIdWithoutTheirOwnAffairs) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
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
    EXPECT_EQ(fox()->descText(), "Not unlocked yet. Reach team level 10 to wear it.");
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
