/*
 * Runs a whole client through start-up and login against a sandbox server and checks which account
 * it ends up with. A test first sets the prepareDevice hook, which fits the platform with a device
 * id, a signed-in identity or tampered stores, and then logs in. What follows is read from three
 * sides: the client's account model, the recorded network calls and the server's own documents.
 * Reinstalling erases only the client's data folder, so whatever account returns afterwards was
 * found through the server or the prepared platform. The hook stays in place until it is replaced,
 * across restarts and reinstalls alike.
 */
#include "app/startup.h"
#include "base/logger.h"
#include "display/stage.h"
#include "game/config/game_context.h"
#include "game/core/critical_error.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/registration_controller.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

#include <filesystem>

namespace velmora::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Answers within the request itself, so the identity is known as soon as it is asked for.
class SignedIn : public IdentityService {
public:
    SignedIn(std::string id, std::string name) : _id(std::move(id)), _name(std::move(name)) {}
    void requestAccount() override { signal_account.dispatch(_id, _name); }
    // This device never learns its advertising id.
    void requestAdvertisingId() override {}

private:
    std::string _id;
    std::string _name;
};

// Every instance gives the same device id, so a client that has lost its data still appears as the
// same device. Any other function gets a null value.
class KnownDevice : public NativeExtension {
public:
    Json call(const std::string& function, const std::vector<Json>&) override {
        return function == "device_id" ? Json("device-1") : Json();
    }
};

class Account : public ClientTest {
protected:
    static AccountsModel& model() { return core().account->model(); }
    static AccountService& service() { return core().account->service(); }
    static std::string accountId() { return model().authData().accountId; }

    // Only stores the hook, so the new identity counts from the next start. It replaces the whole
    // hook: a KnownDevice set earlier is gone. The strings are captured by value because the hook
    // outlives this call.
    void signInAs(std::string syncId, std::string name = {}) {
        prepareDevice = [=](Platform& platform) { platform.identity = make<SignedIn>(syncId, name); };
    }

    // The client must quit before its folder is removed, or it would go on running with the
    // credentials it holds in memory.
    void reinstall() {
        quit();
        std::filesystem::remove_all(deviceDirectory() + "/data");
    }

    /// Tells whether the choice showed a user.
    bool loginChoosing(bool accept) {
        bool showedUser = false;
        launch();
        // The listener goes in right after the launch and before any waiting, so that it is there
        // when the choice is announced.
        startup().registration().signal_choice.add(this, [&](const AccountChoice& choice) {
            showedUser = choice.syncUser;
            offeredSavedGame = choice.savedGame;
        });
        // Looks the button up anew on each call, since it is not on the stage until the choice is
        // shown. The same lambda serves as the condition to wait for and as the way to get the
        // node to tap.
        const auto button = [&] {
            return StageDriver::stage().findByName(accept ? "btn_apply" : "btn_cancel");
        };
        waitUntil(button);
        wait(500);
        StageDriver::tap(button());
        waitForGame();
        return showedUser;
    }

    // Needs at least one login to have been sent, as it reads the last recorded one.
    std::string lastReason() { return network().calls("mobileLogin").back()["reason"].asString(); }

    /// Of the last choice.
    bool offeredSavedGame = false;
};

TEST_F(Account, AReinstalledClientFindsItsAccountByDevice) {
    prepareDevice = [](Platform& platform) { platform.deviceDataExtension = make<KnownDevice>(); };
    login();
    const std::string first = accountId();
    reinstall();
    login();
    EXPECT_EQ(accountId(), first);
}

TEST_F(Account, AMistypedAccountIdOrAnUnreadableKeyFallsBackToTheDevice) {
    prepareDevice = [](Platform& platform) { platform.deviceDataExtension = make<KnownDevice>(); };
    login();
    const std::string first = accountId();
    // The path lies in the folder that a reinstall erases, and it is computed once because both
    // the damage and the check use the same place.
    const std::string keyFile = deviceDirectory() + "/data/secret.key";
    struct Damage {
        std::function<void(Platform&)> done;
        bool isReported;
    };
    const std::vector<Damage> damages = {
        {[](Platform& platform) {
             // An array stands where a text is expected. This case must fall back without any
             // reported error, unlike the unreadable key below.
             platform.stores.open("com.quorbel.dunmarch").set("accountId", Json::array({1, 2}));
         },
         false},
        // A folder in its place cannot be read, whoever runs the test.
        {[&](Platform&) {
             // The file has to go first, since a folder cannot be created under a name that a file
             // still holds.
             std::filesystem::remove(keyFile);
             std::filesystem::create_directory(keyFile);
         },
         true},
    };
    for (const Damage& damage : damages) {
        quit();
        // The damage is done while the platform is prepared, between two runs, so the client meets
        // it at start-up. The known device is set again because assigning the hook drops the
        // former one.
        prepareDevice = [&](Platform& platform) {
            platform.deviceDataExtension = make<KnownDevice>();
            damage.done(platform);
        };
        login();
        EXPECT_EQ(accountId(), first);
        const std::vector<std::string> errors = takeErrors();
        if (damage.isReported)
            EXPECT_THAT(errors, Contains("credentials not read"));
        else
            EXPECT_THAT(errors, IsEmpty());
    }
}

TEST_F(Account, TheOlderStoreIsMovedOnceAndNeverOverwritesNewerCredentials) {
    login();
    const std::string id = accountId();
    std::string key = model().authData().authKey;
    reinstall();
    // The hook captures the key by reference and writes the older store before each start. The
    // first start finds the real key there and the second finds "stale", yet both must reach the
    // same account: by then the credentials moved at the first start take precedence.
    prepareDevice = [&](Platform& platform) {
        platform.stores.open("CommandMobileLogin").set("accountId", id);
        platform.stores.open("CommandMobileLogin").set("authKey", key);
    };

    for (int start = 0; start < 2; ++start) {
        login();
        EXPECT_EQ(accountId(), id);
        EXPECT_FALSE(core().context->so().has("authKey"));
        key = "stale";
    }
}

TEST_F(Account, APlatformAccountIsLinkedAndFollowsThePlayerToANewDevice) {
    login();
    const std::string first = accountId();
    signInAs("A");
    login();
    // The first login had no platform account to link, so the single call comes from the second
    // one.
    EXPECT_EQ(network().calls("userLink").size(), 1u);

    // No known device is set here, so the platform account "A" is what leads back to the first
    // account.
    reinstall();
    login();
    EXPECT_EQ(accountId(), first);
}

TEST_F(Account, ALinkToAnotherPlatformAccountReplacesTheFormerOne) {
    signInAs("A");
    login();
    sendCommand("userLink", Json::object({{"syncId", "B"}}));
    settle();
    // Both directions are checked: "B" now leads to this account, and the document of "A" no
    // longer names one.
    onServer([&](sandbox::Call& call) {
        EXPECT_FALSE(call.document("sync", "A")["accountId"]);
        EXPECT_EQ(call.document("sync", "B")["accountId"].asString(), accountId());
    });
}

TEST_F(Account, ThePlayerChoosesWhenTheDeviceAndThePlatformDisagree) {
    signInAs("A");
    login();
    const std::string first = accountId();

    signInAs("B");
    // Nobody has linked "B" yet, so there is no user to show. Declining keeps the device's
    // account, while accepting the same offer starts a new one.
    EXPECT_FALSE(loginChoosing(false));
    EXPECT_EQ(accountId(), first);
    EXPECT_FALSE(loginChoosing(true));
    EXPECT_NE(accountId(), first);

    signInAs("A");
    EXPECT_TRUE(loginChoosing(true));
    EXPECT_TRUE(offeredSavedGame);
    EXPECT_EQ(accountId(), first);
    // Counts the whole test: accepting the new game for "B" sent no switch, and only the return to
    // the account of "A" did.
    EXPECT_EQ(network().calls("userSwitch").size(), 1u);
}

// Only the platform account's own game may take a device along, and the client's switch is signed by it.
TEST_F(Account, OnlyThePlatformAccountsOwnGameSwitchesADevice) {
    signInAs("A");
    login();
    signInAs("B");
    loginChoosing(true);
    signInAs("A");
    loginChoosing(true);
    EXPECT_EQ(network().calls("userSwitch").size(), 1u);
    EXPECT_THAT(takeErrors(), IsEmpty());

    // The client is back on the account of "A" here, so naming "B" is refused, while naming "A"
    // ties device-9 to the current account.
    EXPECT_EQ(refusal("userSwitch", Json::object({{"syncId", "B"}, {"deviceId", "device-9"}})), "Forbidden");
    EXPECT_EQ(refusal("userSwitch", Json::object({{"syncId", "A"}, {"deviceId", "device-9"}})), "");
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(call.document("device", "device-9")["accountId"].asString(), accountId());
    });
}

// The start-up tells which device and which account it goes on with, and never the auth key.
TEST_F(Account, TheStartUpTracesTheDeviceAndTheAccountButNoAuthKey) {
    std::vector<std::string> lines;
    Logger::addHandler({this, [&](const std::string& line) { lines.push_back(line); }}, Logger::DEBUG);
    prepareDevice = [](Platform& platform) { platform.deviceDataExtension = make<KnownDevice>(); };
    login();
    const std::string key = model().authData().authKey;
    // Every text contains the empty one, so an empty key would make the last check fail on every
    // line and hide the real cause.
    ASSERT_FALSE(key.empty());
    EXPECT_THAT(lines, Contains(AllOf(HasSubstr("MobileRegistrationController"), HasSubstr("device-1"),
                                      HasSubstr("UTC offset"))));
    EXPECT_THAT(lines, Contains(AllOf(HasSubstr("MobileRegistrationController"), HasSubstr("use account"))));
    EXPECT_THAT(lines, Each(Not(HasSubstr(key))));
}

// A server that tells nothing of the platform account's user still has its game offered as one to load, not
// as a new game, since accepting loads it.
TEST_F(Account, APlatformAccountsGameIsOfferedAsSuchWithoutItsUser) {
    signInAs("A");
    login();
    const std::string first = accountId();
    // Taken before "B" starts a new game, after which the model holds the credentials of another
    // account.
    const std::string key = model().authData().authKey;
    signInAs("B");
    loginChoosing(true);
    ASSERT_NE(accountId(), first);

    // Replaces the server's answer with one that has only the id and the key, enough to load the
    // game but not to show its user.
    server().registry().on(
        "userGetBySync",
        [=](sandbox::Call&) { return Json::object({{"accountId", first}, {"authKey", key}}); },
        sandbox::Access::Anyone);
    signInAs("A");
    EXPECT_FALSE(loginChoosing(true));
    EXPECT_TRUE(offeredSavedGame);
    EXPECT_EQ(accountId(), first);
}

// The platform's nickname is cleaned as a clan title is, and must then be a nickname that the server takes:
// cut to the nickname's length, or the default name when too little of it is left.
class NamelessAccount : public Account,
                        public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NamelessAccount, TakesTheCleanedPlatformNicknameOrTheDefault) {
    const auto [platformName, nickname] = GetParam();
    // Removes the name from the server's profile, so that the login has one to fill in from the
    // platform.
    server().registry().profile([](sandbox::Call& call, Profile) { call.player.remove("name"); });
    signInAs("A", platformName);
    login();
    EXPECT_EQ(serverPlayer()["name"].asString(), nickname);
    EXPECT_EQ(player().nickname(), nickname);
}

// "Ada" with three letters is kept, while "Al" with two gives the default. "Christopher Robinson"
// is cut to 16 characters. "Jean Paul Sartr X" cut to 16 would end in a space, so the ends are
// trimmed after the cut as well, which leaves 15.
INSTANTIATE_TEST_SUITE_P(PlatformNames, NamelessAccount,
                         testing::Values(std::pair{"  Ada<>L", "AdaL"}, std::pair{"Al", "Wanderer"},
                                         std::pair{"<Zoë>", "Wanderer"}, std::pair{"", "Wanderer"},
                                         std::pair{"Christopher Robinson", "Christopher Robi"},
                                         std::pair{"Ada <>", "Ada"},
                                         std::pair{"Jean Paul Sartr X", "Jean Paul Sartr"}));

TEST_F(Account, ARestartLogsInAgainAndMayBeRetriedAfterAFailure) {
    struct Item : SessionDataItem {
        int logins = 0;
        void onUser(const UserId&) override { ++logins; }
    };
    login();
    const auto item = make<Item>();
    // The item is made after the login and still counts it, so a late item is told of the current
    // user at once.
    EXPECT_EQ(item->logins, 1);

    network().fail("mobileLogin", "Busy");
    service().restart("console");
    EXPECT_FALSE(model().loginComplete().isReady());
    // The first restart is still under way, and a second one meanwhile is refused with an
    // exception. Once the failure has settled, restarting is allowed again.
    EXPECT_THROW(service().restart(), CriticalError);
    settle();
    EXPECT_THAT(takeErrors(), ElementsAre("mobileLogin : Busy"));

    const IExpectant done = service().restart("uncaughtError");
    settle();
    EXPECT_TRUE(done.isReady());
    EXPECT_EQ(lastReason(), "restart_uncaughtError");
    // One for the first login and one for the last restart: the failed login told the item
    // nothing.
    EXPECT_EQ(item->logins, 2);
}

// A launch from a notification names it at the next login, and every later login of the run still tells of
// it.
TEST_F(Account, ALoginAfterANotificationTellsTheServerWhichOne) {
    login();
    EXPECT_FALSE(network().calls("mobileLogin").back().has("gcm.ref"));
    for (const auto& [type, ref] : {std::pair{"LIB_NOTIFICATION_DAILY_BONUS", "NOTIFY_DAILY_BONUS"},
                                    std::pair{"arena_attack", "NOTIFY_arena_attack"}}) {
        // The notification arrives while the client runs, so a restart is needed to bring about
        // the login that carries it. The reason stays that of the restart.
        Application::instance().invoke({"notification", concat(R"({"notificationType": ")", type, R"("})")});
        service().restart("console");
        settle();
        EXPECT_EQ(network().calls("mobileLogin").back()["gcm.ref"].asString(), ref);
        EXPECT_EQ(lastReason(), "restart_console");
    }
}

TEST_F(Account, ANewAccountTakesOnlyATimeZoneThatSomePlaceKeeps) {
    login();
    // The bounds are tried from both sides: -13 and 15 are just outside, -12 and 14 just inside.
    for (const int zone : {-13, 15, 99})
        for (const char* name : {"registration", "setTimeZone"})
            EXPECT_EQ(refusal(name, Json::object({{"timeZone", zone}})), "InvalidArgument") << name << zone;
    for (const int zone : {-12, 14})
        EXPECT_EQ(refusal("registration", Json::object({{"timeZone", zone}})), "") << zone;
}

// An id of another type, or an empty one, would lead whoever names it alike to the account that linked it.
TEST_F(Account, ADeviceOrPlatformIdIsANonEmptyText) {
    login();
    const std::pair<const char*, const char*> calls[] = {{"userLink", "syncId"},
                                                         {"userSwitch", "syncId"},
                                                         {"userGetBySync", "syncId"},
                                                         {"userSetDevice", "deviceId"},
                                                         {"userGetByDevice", "deviceId"}};
    for (const auto& [name, key] : calls)
        for (const Json& id : {Json::array(), Json(7)})
            EXPECT_EQ(refusal(name, Json::object({{key, id.clone()}})), "InvalidArgument")
                << name << id.dump();
    EXPECT_EQ(refusal("userLink", Json::object({{"syncId", ""}})), "InvalidArgument");
}

TEST_F(Account, UsersAreCreatedSwitchedAndMigratedAcrossServers) {
    login();
    const std::string first = player().id();
    const auto playOn = [&](int server) {
        service().switchTo(ServerId::valueOf(server));
        settle();
        EXPECT_EQ(model().currentUser()->server(), ServerId::valueOf(server));
    };

    playOn(2);
    EXPECT_NE(player().id(), first);
    EXPECT_EQ(lastReason(), "userSwitch");
    // The second call asks for the server already played on, which must leave the user as it is.
    playOn(1);
    playOn(1);
    EXPECT_EQ(player().id(), first);
    // Server 2 has a user of this account since the first switch above, and a migration there is
    // refused. Server 3 has none yet.
    EXPECT_THROW(service().migrateTo(ServerId::valueOf(2)), std::logic_error);

    int polls = 0;
    // Answers false twice and true at the third poll. The count checked below shows that the
    // client keeps asking until the user is ready and then stops.
    server().registry().on(
        "isUserReady", [&](sandbox::Call&) { return Json(++polls == 3); }, sandbox::Access::Account);
    service().migrateTo(ServerId::valueOf(3));
    waitUntil([&] { return player().id() != first; });
    settle();
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(lastReason(), "userMigrate");
    // A migration moves the user, where a switch leaves it behind: server 1 has none afterwards.
    EXPECT_EQ(model().getServerUser(ServerId::valueOf(1)), nullptr);

    // English is named first wherever it stands in the list, otherwise the first locale is, and
    // the number counts the rest.
    EXPECT_EQ(AccountUtils::getLocalesString({.locales = {"de", "en", "fr"}}), "EN +2");
    EXPECT_EQ(AccountUtils::getLocalesString({.locales = {"de", "fr"}}), "DE +1");
}

} // namespace
} // namespace velmora::test
