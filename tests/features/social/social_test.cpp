// Friends from the social platform joined with their game accounts, and the social quest's steps.

#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "features/social/model/player_friends.h"
#include "features/social/model/social_quest.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/device/platform_facade.h"
#include "game/device/posting.h"
#include "game/device/social_quest_helper.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_request.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// A social network that has told its friend lists.
class FriendlyFacade : public PlatformFacade {
public:
    using PlatformFacade::setFriends;
};

// The id doubles as the last name, so user("A") has the real name "First A", which the join test
// looks for.
PlatformUser user(const std::string& id) {
    return {.id = id, .firstName = "First", .lastName = id, .photoURL = "https://photos/" + id};
}

// A list given as nullopt has not been told by the network. That differs from an empty list, which
// is an answer and can still be sent.
Ref<FriendlyFacade> facadeWith(std::optional<PlatformFacade::Users> app,
                               std::optional<PlatformFacade::Users> notApp) {
    auto facade = make<FriendlyFacade>();
    facade->setFriends(std::move(app), std::move(notApp));
    return facade;
}

// An absent Json means that no call was added to the batch, which tells a request that was never
// made from one with an empty list, "[]".
Json sentIds(const PlatformFacade& facade, std::string_view network) {
    RpcRequest batch;
    CommandFriendsGet::addFriendsGetToRequest(batch, facade, network);
    return batch.calls().empty() ? Json() : batch.calls().front().args["ids"];
}

TEST(FriendsRequest, SendsTheFriendsWhoDoNotPlayOnlyWhereTheNetworkWantsThem) {
    const auto facade =
        facadeWith(PlatformFacade::Users{user("A"), user("B")}, PlatformFacade::Users{user("C")});
    EXPECT_EQ(sentIds(*facade, PlatformNetwork::ANDROID).dump(), R"(["A","B"])");
    EXPECT_EQ(sentIds(*facade, PlatformNetwork::FACEBOOK).dump(), R"(["A","B"])");
    EXPECT_EQ(sentIds(*facade, PlatformNetwork::VKONTAKTE).dump(), R"(["A","B","C"])");
    EXPECT_EQ(sentIds(*facadeWith(PlatformFacade::Users{}, PlatformFacade::Users{}), "ios").dump(), "[]")
        << "empty lists are still lists";

    // One missing list is enough to make the command unavailable, even with A known to play. The
    // batch helper then quietly adds nothing, while the constructor throws, so code that builds
    // the command itself has to ask isCommandAvailable first.
    const auto silent = facadeWith(PlatformFacade::Users{user("A")}, std::nullopt);
    EXPECT_FALSE(CommandFriendsGet::isCommandAvailable(*silent));
    EXPECT_TRUE(sentIds(*silent, PlatformNetwork::VKONTAKTE).isAbsent());
    EXPECT_THROW(CommandFriendsGet(*silent, PlatformNetwork::VKONTAKTE), std::logic_error);
}

class Friends : public GameTest {
protected:
    void SetUp() override { login(); }
    PlayerFriendData& friends() const { return *player().friends; }
    // The platform's id goes under facebookId, and the join is made by it. The user id is the
    // account's with a "u" before it, so account 1 belongs to user u1.
    static Json account(const std::string& id, const std::string& socialId, bool maySendGift = true) {
        return Json::object({{"id", id},
                             {"currentUserId", "u" + id},
                             {"maySendGift", maySendGift},
                             {"giftsReceived", 2},
                             {"facebookId", socialId}});
    }
    // Accounts 1 and 2 match the platform's A and B, and 2 may not be sent a gift. Account 4 has a
    // social id that no platform user here has, and user u9 belongs to none of the accounts, so
    // both kinds of record without a partner are covered.
    static Json answer() {
        return Json::object(
            {{"accounts",
              Json::array({account("1", "A"), account("2", "B", false), account("4", "unknown")})},
             {"users",
              Json::array(
                  {Json::object({{"id", "u1"}, {"name", "Brannoc"}, {"level", 41}, {"accountId", "1"}}),
                   Json::object({{"id", "u9"}, {"name", "Stray"}, {"accountId", "9"}})})}});
    }
};

TEST_F(Friends, AccountsAreJoinedWithThePlatformsUsersAndTheirGameUsers) {
    const auto facade =
        facadeWith(PlatformFacade::Users{user("A"), user("B")}, PlatformFacade::Users{user("C")});
    int updates = 0;
    friends().signal_update.add(this, [&] { ++updates; });
    friends().init(answer(), *facade);
    EXPECT_EQ(updates, 1);

    const PlayerFriendEntry* first = friends().getBySocialId("A");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->accountId(), "1");
    EXPECT_EQ(first->userId(), "u1");
    EXPECT_EQ(first->nickname(), "Brannoc");
    EXPECT_EQ(first->level(), 41);
    EXPECT_EQ(first->realName(), "First A");
    EXPECT_EQ(first->giftsReceived(), 2);

    const PlayerFriendEntry* stranger = friends().getByAccountId("4");
    ASSERT_TRUE(stranger) << "an account that the platform does not know is found by its id";
    EXPECT_EQ(stranger->socialId(), "");
    EXPECT_EQ(friends().getBySocialId("unknown"), nullptr);
    EXPECT_EQ(friends().getByAccountId("2")->nickname(), "")
        << "a user record for another account is not its";
    EXPECT_EQ(friends().getByAccountId("C")->socialId(), "C") << "a friend who does not play, by social id";
    // Accounts 1, 2 and 4 make the three, the unmatched one included. C, whom the platform lists
    // as not playing, is kept apart from them.
    EXPECT_EQ(friends().getAppFriends().size(), 3u);
    EXPECT_EQ(friends().getNotAppFriends().size(), 1u);

    friends().init(Json(), *facade);
    EXPECT_EQ(updates, 1) << "a login that did not ask changes nothing";
    EXPECT_EQ(friends().getAppFriends().size(), 3u);
}

TEST_F(Friends, ADailyGiftLeavesItsFriendsOutOfTheNextOnes) {
    const auto facade = facadeWith(PlatformFacade::Users{user("A"), user("B")}, PlatformFacade::Users{});
    Json accounts = answer();
    // Of the four accounts, 2 is barred by its maySendGift flag, which leaves three. D is not
    // among the platform's users and, like account 4, can still be sent a gift.
    accounts["accounts"].push(account("3", "D"));
    friends().init(accounts, *facade);
    EXPECT_EQ(friends().getFriendsToSendGift().size(), 3u);

    int updates = 0;
    friends().signal_update.add(this, [&] { ++updates; });
    // This is a copy, so gifted[2] still names the third friend after the sending has shortened
    // the list. Two friends go in one call, which signals one update.
    const auto gifted = friends().getFriendsToSendGift();
    friends().onDailyGiftSent({gifted[0], gifted[1]});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(friends().getFriendsToSendGift(), PlayerFriendData::Friends{gifted[2]});
}

TEST_F(Friends, TheSandboxKnowsNoneOfAPlatformsFriends) {
    const auto command = make<CommandFriendsGet>(
        *facadeWith(PlatformFacade::Users{user("A")}, PlatformFacade::Users{}), PlatformNetwork::ANDROID);
    core().commandManager->executeRPCCommand(command);
    complete(command);
    EXPECT_TRUE(command->body()["accounts"].empty());
    EXPECT_TRUE(player().friends->getAppFriends().empty())
        << "the desktop's login has no friend lists to send";
}

/// A platform that can tell the group step, or the post step, itself.
class ScriptedQuestHelper : public SocialQuestHelper {
public:
    // With both checks off, the helper leaves the group and post steps to the saved flags. The
    // values of group and post matter only once their check is on.
    bool checksGroup = false, checksPost = false, group = false, post = false;

    bool canCheck_groupStatus() const override { return checksGroup; }
    bool canCheck_bookmarkStatus() const override { return checksPost; }
    bool actionComplete_groupJoin() const override { return group; }
    bool actionComplete_bookmark() const override { return post; }
};

class SocialQuest : public GameTest {
protected:
    // The login comes first, because the quest's id is taken from the player's own list, which
    // must not be empty for front(). The rule needs that id and so is written last; a later init()
    // fills the quest under this rule and helper.
    void SetUp() override {
        login();
        helper = make<ScriptedQuestHelper>();
        SocialQuestHelper::install(helper);
        questId = player().questData->getList().front()->id();
        DataStorage::rule().socialQuest = Json::object({{"id", questId}, {"invite", 3}, {"post", true}});
    }
    PlayerSocialQuestData& quest() const { return *player().socialQuestData; }
    // Does the part of a login that fills the quest. It can be called again within a test: the new
    // flags replace the earlier ones, as when invited goes from 2 to 3.
    void init(bool group, bool post, int invited, bool farmed) {
        quest().init(
            Json::object({{"group", group}, {"post", post}, {"invited", invited}, {"farmed", farmed}}),
            player());
    }

    Ref<ScriptedQuestHelper> helper;
    int questId = 0;
};

TEST_F(SocialQuest, TheRewardWaitsForEveryStepAndIsTakenOnce) {
    init(true, true, 2, false);
    EXPECT_TRUE(quest().questAvailable());
    EXPECT_FALSE(quest().stepCompleted_friendCount()) << "2 of 3 invited";
    EXPECT_FALSE(quest().canFarm());
    init(true, true, 3, false);
    EXPECT_TRUE(quest().stepCompleted_friendCount());
    EXPECT_FALSE(quest().canFarm()) << "no referrer yet";

    int referrerSignals = 0;
    quest().signal_stepUpdated_referrerSet.add(this, [&] { ++referrerSignals; });
    // Both calls signal, and the null referrer of the second does not undo the step that the first
    // completed.
    quest().completeStep_setReferrer(&player());
    quest().completeStep_setReferrer(nullptr);
    EXPECT_EQ(referrerSignals, 2) << "even when it was done already";
    EXPECT_TRUE(quest().hasReferrer());
    EXPECT_TRUE(quest().canFarm());

    init(true, true, 3, true);
    EXPECT_TRUE(quest().stepCompleted_referrerSet()) << "the player's flag says so at the next login";
    EXPECT_FALSE(quest().canFarm()) << "farmed";
}

TEST_F(SocialQuest, ThePlatformsOwnAnswerWinsAndIsFollowed) {
    // The saved flags say true for both steps. The platform checks the group, so its own false
    // wins there; it does not check the post, where the saved true stands.
    helper->checksGroup = true;
    init(true, true, 0, false);
    EXPECT_FALSE(quest().stepCompleted_groupJoin()) << "the platform says the player is not in the group";
    EXPECT_TRUE(quest().stepCompleted_post());

    int groupSignals = 0;
    quest().signal_stepUpdated_groupJoin.add(this, [&] { ++groupSignals; });
    // The signal carries no answer, so the quest has to ask the helper again. It passes an update
    // on only when the answer has changed: false to false gives none, false to true gives one.
    helper->signal_action_groupJoin.dispatch();
    EXPECT_EQ(groupSignals, 0) << "the same answer again";
    helper->group = true;
    helper->signal_action_groupJoin.dispatch();
    EXPECT_EQ(groupSignals, 1);
    EXPECT_TRUE(quest().stepCompleted_groupJoin());

    int questSignals = 0;
    quest().signal_questUpdate.add(this, [&] { ++questSignals; });
    // The signals are dispatched by hand while the test leaves the list as it is, so availability
    // has to follow the entry that each signal names.
    PlayerQuestEntry& entry = *player().questData->getQuest(questId);
    player().questData->removed.dispatch(entry);
    EXPECT_FALSE(quest().questAvailable());
    player().questData->added.dispatch(entry);
    EXPECT_TRUE(quest().questAvailable());
    EXPECT_EQ(questSignals, 2);
}

TEST_F(SocialQuest, WithoutThePlatformsHelperTheQuestStaysInert) {
    // The helper is removed before the restart, so that the new login sets the quest up without
    // one. The invitation step then counts as done, with 0 of 0, but the reward still cannot be
    // taken.
    SocialQuestHelper::install(nullptr);
    restart();
    EXPECT_FALSE(quest().questAvailable());
    EXPECT_FALSE(quest().canFarm());
    EXPECT_TRUE(quest().stepCompleted_friendCount()) << "nothing needed, nothing done";
    EXPECT_EQ(quest().stepRequired_friendCount(), 0);
}

TEST(SocialGraph, TemplatesFillTheirFirstPlaceholdersAndLaterRecordsWin) {
    // Two records share the ident hero, and the later one replaces the earlier. Objects come as an
    // array and the action under an unrelated key "a": both are found by their ident.
    SocialGraphStorage storage;
    storage.init(Json::parse(R"({
        "object": [{"ident": "hero", "name": "old", "desc": "old", "image": "old"},
                   {"ident": "hero", "name": "LIB_HERO_NAME_%id%_%id%", "desc": "LIB_POST_%id%",
                    "image": "posts/%locale%/hero_%id%_%action%.png"}],
        "action": {"a": {"ident": "promote", "desc": "LIB_POST_ACTION_PROMOTE"}},
        "vkMap": [{"objectType": "hero", "objectId": 5, "actionType": "obtain", "mediaId": "photo-1_5"}]})"));
    const SocialGraphObject* hero = storage.getObjectByType(ObjectType::HERO);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->ident, "hero");
    EXPECT_EQ(hero->getName(12), "LIB_HERO_NAME_12_%id%") << "only the first";
    EXPECT_EQ(hero->getDesc(12), "LIB_POST_12");
    EXPECT_EQ(hero->getImage(12, ActionType::EVOLVE, "de"), "posts/de/hero_12_evolve.png");
    EXPECT_EQ(storage.getObjectByType(ObjectType::ARENA_RANK), nullptr);
    EXPECT_EQ(storage.getActionByType(ActionType::PROMOTE)->desc, "LIB_POST_ACTION_PROMOTE");
    // A photo is looked up by object type, id and action together. Changing the action alone finds
    // nothing, and the answer is then an empty string.
    EXPECT_EQ(storage.getVkPhoto(ObjectType::HERO, 5, ActionType::OBTAIN), "photo-1_5");
    EXPECT_EQ(storage.getVkPhoto(ObjectType::HERO, 5, ActionType::EVOLVE), "") << "not in the map";
}

} // namespace
} // namespace velmora::test
