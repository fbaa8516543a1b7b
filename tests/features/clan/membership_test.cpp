/*
 * Checks that the client's clan model follows what happens on the sandbox server. The Membership
 * tests log a veteran in, push an event or change server state, let the client settle and then
 * read the model back. Clan and role hang off the player's membership, and both become null once
 * another player dismisses him. For online state, a socket opened in the sandbox's push hub stands
 * for another player's running game. The role test needs neither login nor server: it feeds a role
 * table straight to the storage.
 */
#include "base/game_timer.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "sandbox/clans.h"
#include "sandbox/push_hub.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"

namespace velmora::test {

namespace {

// The two accessors dereference what the player holds, so clan() must not be called once the
// membership has ended; a test that gets that far goes through membership().clan() and compares
// the pointer.
class Membership : public ClientTest {
protected:
    void SetUp() override { login(Profile::Veteran); }
    PlayerClanData& membership() const { return *player().clan; }
    ClanPrivateInfoValueObject& clan() const { return *membership().clan(); }
    // Sends from inside a server call and settles before returning, so the expectations after it
    // see the model with the push applied.
    void push(const char* type, const Json& body) {
        onServer([&](sandbox::Call& call) { call.push(type, body); });
        settle();
    }
};

TEST_F(Membership, PushesChangeMembersRolesAndTheGiftMark) {
    const int count = clan().membersCount();
    // Copied as a string before the newcomer arrives: back() could name someone else later, and
    // this member is gone after the dismissal.
    const std::string other = clan().members().back()->id();
    EXPECT_TRUE(membership().property_redMark_clanGiftCount().value());

    // The same newcomer is pushed twice but must count once. With the dismissal after it, the
    // count goes up by one and down by one, ending where it began.
    const Json newcomer = Json::parse(R"({"user": {"id": 77, "name": "Wren", "clanRole": 2}})");
    push("clanNewMember", newcomer);
    push("clanNewMember", newcomer);
    push("clanDismissMember", Json::object({{"userId", other}, {"activityPoints", 5}}));
    EXPECT_EQ(clan().membersCount(), count);
    EXPECT_EQ(clan().getMemberById(other), nullptr);
    EXPECT_EQ(clan().activityPoints.value(), 5);

    // A partial update: the member's title becomes "Squire", while the leader's, which the push
    // leaves out, still reads "Leader".
    push("clanInfoUpdated", Json::parse(R"({"title": "Dawn", "roleNames": {"member": "Squire"}})"));
    EXPECT_EQ(clan().getMemberById("77")->clanRoleString(), "Squire");
    EXPECT_EQ(clan().getMemberById("77")->clanInfo()->title(), "Dawn");
    EXPECT_EQ(clan().roleNames().displayedTitle_leader(), "Leader");

    std::vector<std::string> barred = clan().blackList.userIds();
    // Adding and removing the same id must leave it barred at the end of the list, so the removal
    // has to be applied before the addition.
    push("blacklistChange", Json::object({{"add", 8}, {"remove", 8}}));
    barred.push_back("8");
    EXPECT_EQ(clan().blackList.userIds(), barred);

    push("clanRoleChanged", Json::object({{"userId", player().id()}, {"newRole", ClanRole::CODE_OFFICER}}));
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_OFFICER);
    EXPECT_FALSE(membership().property_redMark_clanGiftCount().value());
}

TEST_F(Membership, OnlyADismissalByAnotherEndsIt) {
    // A dismissal that names the player as his own dismisser must leave the clan in place.
    push("clanDismissMember", Json::object({{"userId", player().id()}, {"byUserId", player().id()}}));
    ASSERT_NE(membership().clan(), nullptr);

    push("clanDismissMember", Json::object({{"userId", player().id()}, {"byUserId", 1234}}));
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_EQ(membership().playerRole(), nullptr);
    EXPECT_GT(player().refillable->getByIdent("clanReenter_cooldown")->refillTimeLeft(), 0);
    // Gifts announced after the membership has ended must not raise the mark, and the push has to
    // be handled with no clan there.
    push("clanActivityReward", Json::object({{"gifts", 3}}));
    EXPECT_FALSE(membership().property_redMark_clanGiftCount().value());
}

TEST_F(Membership, ARewardWithActivityRefreshesTheFigures) {
    const int before = clan().getMemberById(player().id())->todayActivity();
    // The server gets its 50 points before the client takes the matching reward, so a refresh set
    // off by the reward finds them there. The figure must rise by exactly 50; counting both the
    // reward and the server's answer would give 100.
    onServer([](sandbox::Call& call) { sandbox::addClanActivity(call, 50, 0); });
    player().takeReward(RewardData(Json::object({{"clanActivity", 50}})));
    clan().onlineUpdateManager.watch(this);
    settle();

    EXPECT_EQ(clan().getMemberById(player().id())->todayActivity(), before + 50);
    EXPECT_TRUE(clan().getMemberById(player().id())->online());
    expectModelMatchesFreshLogin();
}

// A clanmate who plays on an account of his own is online while his game holds its push socket open, and
// seen at his last login once it has closed.
TEST_F(Membership, AnotherPlayerIsOnlineWhileHisGameIsConnected) {
    // Frames sent to this socket are dropped, as the test needs just an open connection. It lives
    // outside the server call because the hub uses it again at the disconnect.
    struct Socket : sandbox::PushConnection {
        void sendFrame(std::string) override {}
    } socket;
    std::string other;
    onServer([&](sandbox::Call& call) {
        // Without a break, the loop settles on the last member who is not the player.
        for (const std::string& member : sandbox::ownClan(call)["members"].asStrings())
            if (member != call.userId())
                other = member;
        Json user = call.user(other);
        user.remove("hoursAway");
        user.set("accountId", "other").set("lastLoginTime", call.now - 2 * sandbox::HOUR);
        sandbox::PushHub& hub = call.batch().server.pushes();
        // The literal "other" is the account id set just above, while the variable of that name
        // holds the member's user id; the token and the login go by the account.
        const Json auth = Json::object({{"userId", "other"}, {"authToken", hub.tokenFor("other")}});
        hub.receive(socket, Json::object({{"method", "auth"}, {"params", auth}}).dump());
    });
    // Polls before each reading, since the model would otherwise still show the state from before
    // the socket opened or closed.
    const auto online = [&] {
        clan().onlineUpdateManager.poll();
        settle();
        return clan().getMemberById(other)->online();
    };
    EXPECT_TRUE(online());
    onServer([&](sandbox::Call& call) { call.batch().server.pushes().disconnect(socket); });
    EXPECT_FALSE(online());
}

// His record says nothing of whether he plays, so an open members page would show him neither online nor
// seen until its next poll, a minute later.
TEST_F(Membership, ANewcomerShowsOnlineAtOnceOnAWatchedMembersPage) {
    struct Socket : sandbox::PushConnection {
        void sendFrame(std::string) override {}
    } socket;
    std::string newcomer;
    // Built in the server call but pushed only after the dismissal, so it has to outlive that
    // call.
    Json record;
    onServer([&](sandbox::Call& call) {
        for (const std::string& member : sandbox::ownClan(call)["members"].asStrings())
            if (member != call.userId())
                newcomer = member;
        Json user = call.user(newcomer);
        user.remove("hoursAway");
        user.set("accountId", "newcomer");
        record = Json::object({{"id", newcomer}, {"name", user["name"]}, {"clanRole", sandbox::MEMBER}});
        sandbox::PushHub& hub = call.batch().server.pushes();
        const Json auth = Json::object({{"userId", "newcomer"}, {"authToken", hub.tokenFor("newcomer")}});
        hub.receive(socket, Json::object({{"method", "auth"}, {"params", auth}}).dump());
    });
    // He is taken off the client's list first, so that the later push is a real arrival and not a
    // repeat of a member already shown.
    push("clanDismissMember", Json::object({{"userId", newcomer}}));
    clan().onlineUpdateManager.watch(this);
    settle();

    push("clanNewMember", Json::object({{"user", record}}));
    ASSERT_NE(clan().getMemberById(newcomer), nullptr);
    // No poll is asked for after the arrival, so the online state has to come with the handling of
    // the push itself.
    EXPECT_TRUE(clan().getMemberById(newcomer)->online());
    onServer([&](sandbox::Call& call) { call.batch().server.pushes().disconnect(socket); });
}

TEST_F(Membership, NewsStayReadAndTheResetTimeStaysAhead) {
    EXPECT_TRUE(clan().hasUnreadNews());
    clan().saveLastReadClanNewsHash();
    wait(100);
    restart();
    EXPECT_FALSE(clan().hasUnreadNews());

    // A reset time worked out once and kept could lie in the past after three days; it must have
    // moved on to stay ahead of the server's clock.
    Scheduler::instance().skip(GameTimer::THREE_DAYS * 1000);
    wait(1100);
    EXPECT_GT(clan().resetTime(), serverNow());
}

// The table lists code 3 twice. The later entry replaces the earlier whole, without merging, so
// the officer loses permission_disband, which only the first one grants.
TEST(ClanRoles, SettingsFollowTheTitleAndALaterRoleOfACodeWins) {
    ClanRoleStorage roles;
    roles.init(Json::parse(R"([
        {"code": 3, "localeCode": "OLD", "permission_disband": true},
        {"code": 3, "localeCode": "LIB_CLAN_ROLE_OFFICER", "permission_edit_title": true,
         "permission_dismiss_member": true},
        {"code": 2, "localeCode": "LIB_CLAN_ROLE_MEMBER", "permission_edit_settings": true},
        {"code": 255, "localeCode": "LIB_CLAN_ROLE_OWNER", "permission_disband": true,
         "permission_edit_title": true, "permission_announcement": true}])"));

    const ClanRole* officer = roles.getByCode(ClanRole::CODE_OFFICER);
    ASSERT_TRUE(officer);
    EXPECT_FALSE(officer->permission_disband) << "the later entry of a code replaces the earlier";
    // The officer's entry has permission_edit_title but no permission_edit_settings, and still
    // gets the latter. The member's entry has it the other way round and gets nothing.
    EXPECT_TRUE(officer->permission_edit_settings);
    EXPECT_TRUE(officer->permission_dismiss_member);
    EXPECT_FALSE(roles.getByCode(ClanRole::CODE_MEMBER)->permission_edit_settings)
        << "a key of its own has no say";
    EXPECT_TRUE(roles.getByCode(ClanRole::CODE_LEADER)->permission_announcement);
    // Code 1 lies below the listed codes and 5 between 3 and 255: neither may fall back to a
    // neighbouring role.
    for (const int unknown : {1, 5})
        EXPECT_EQ(roles.getByCode(unknown), nullptr) << unknown;
}

} // namespace

} // namespace velmora::test
