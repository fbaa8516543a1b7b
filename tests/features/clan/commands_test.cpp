#include <algorithm>
#include <climits>

#include "clan_fixture.h"
#include "features/clan/join_at_once.h"
#include "features/clan/model/clan_activity_rewards.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_value_object.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/mail/model/player_mail.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "sandbox/call.h"
#include "sandbox/clans.h"
#include "sandbox/server.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

class ClanCommands : public ClanFixture<ClientTest> {
protected:
    ClanCommandList& clans() const { return *core().commandManager->clan; }
};

/// What the sandbox tells a member whose role lacks the right, since it may have been lowered as he clicked.
constexpr const char* ROLE_LOST = "Your role in the clan no longer allows this.";

TEST_F(ClanCommands, TheRecommendedClansAdmitThePlayerAndTheSearchTakesTheTitleAsText) {
    loginPastTheClanLevel();
    auto recommended = complete(clans().clanGetRecommended());
    std::vector<std::string> titles;
    for (const auto& clan : recommended->result_recommended())
        titles.push_back(clan->title());
    EXPECT_TRUE(contains(titles, "Open Hearth"));
    EXPECT_TRUE(contains(titles, "Silver Pines"));
    EXPECT_FALSE(contains(titles, "Stormcallers"));
    EXPECT_FALSE(contains(titles, "Full Moon Lodge"));
    EXPECT_FALSE(recommended->result_friendClans());

    EXPECT_EQ(complete(clans().clanFindByTitle("moon"))->searchResult().size(), 1u);
    EXPECT_EQ(complete(clans().clanFindByTitle(" MOON \t"))->searchResult().size(), 1u);
    EXPECT_TRUE(complete(clans().clanFindByTitle("   "))->searchResult().empty());
    EXPECT_TRUE(complete(clans().clanFindByTitle(".*"))->searchResult().empty());
    EXPECT_TRUE(complete(clans().clanFindByTitle(std::string(200, 'o')))->searchResult().empty());
}

// On a crowded server a short text matches hundreds of clans: the search answers with the rule's count (20),
// the clan of that very title first, then those whose titles begin with the text.
TEST_F(ClanCommands, ATitleSearchAnswersTheRulesCountWithTheClosestTitlesFirst) {
    loginPastTheClanLevel();
    onServer([](sandbox::Call& call) {
        for (int n = 1; n <= 30; ++n)
            sandbox::newClan(call, Json::object({{"title", concat("Grove of Oaks ", n)}}));
        sandbox::newClan(call, Json::object({{"title", "Oaken Hall"}}));
        sandbox::newClan(call, Json::object({{"title", "Oak"}}));
    });
    std::vector<std::string> titles;
    for (const auto& clan : complete(clans().clanFindByTitle("oak"))->searchResult())
        titles.push_back(clan->title());
    ASSERT_EQ(titles.size(), 20u);
    EXPECT_EQ(titles[0], "Oak");
    EXPECT_EQ(titles[1], "Oaken Hall");
    for (size_t n = 2; n < titles.size(); ++n)
        EXPECT_TRUE(titles[n].starts_with("Grove of Oaks ")) << titles[n];
}

TEST_F(ClanCommands, ListsAndRatingsOfACrowdedServerReadWholeOnlyTheClansThatTheyShow) {
    loginPastTheClanLevel();
    onServer([](sandbox::Call& call) {
        for (int n = 1; n <= 40; ++n)
            sandbox::newClan(call, Json::object({{"title", concat("Grove of Oaks ", n)}}));
    });
    const struct {
        const char* name;
        Json args;
        size_t mostRead;
    } requests[] = {
        {"clanFind", Json::object(), 20},
        {"clanFind", Json::object({{"active", true}}), 20},
        {"clanFindByTitle", Json::object({{"title", "grove"}}), 20},
        {"topGet", Json::object({{"type", "clan"}}), 0},
        {"topGet", Json::object({{"type", "nyTreeExp"}}), 0},
    };
    for (const auto& [name, args, mostRead] : requests)
        onServer([&](sandbox::Call& call) {
            sandbox::Call request(call.batch(), name, args);
            call.batch().server.registry().dispatch(request);
            EXPECT_FALSE(request.response.empty()) << name << args.dump();
            EXPECT_LE(call.batch().documents.loaded("clan").size(), mostRead) << name << args.dump();
        });
}

TEST_F(ClanCommands, AJoinIsRefusedByTheBlackListAndAFullClanAnswersWithNothing) {
    loginPastTheClanLevel();
    int callbacks = 0;
    clans().clanJoin(clanId("Iron Oath"))->onClientExecute(this, [&] { ++callbacks; });
    settle();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(membership().clan(), nullptr);

    auto full = complete(clans().clanJoin(clanId("Full Moon Lodge")));
    EXPECT_FALSE(full->isSucceeded());
    EXPECT_EQ(membership().clan(), nullptr);

    auto joined = complete(clans().clanJoin(clanId("Open Hearth")));
    EXPECT_TRUE(joined->isSucceeded());
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_MEMBER);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanCommands, LeavingStartsTheWaitAndASkipEndsIt) {
    loginPastTheClanLevel();
    complete(clans().clanJoin(clanId("Open Hearth")));
    complete(clans().clanDismissMember());
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_EQ(cooldown().value(), 0);

    const int starmoney = player().starmoney();
    complete(clans().clanSkipEnterCooldown());
    EXPECT_EQ(cooldown().value(), 1);
    EXPECT_LT(player().starmoney(), starmoney);
    EXPECT_TRUE(complete(clans().clanJoin(clanId("Silver Pines")))->isSucceeded());
    expectModelMatchesFreshLogin();

    // Waited out, the wait costs nothing.
    complete(clans().clanDismissMember());
    const int paid = player().starmoney();
    skipToServerTime(serverNow() + cooldown().refillTimeLeft() - 1);
    EXPECT_EQ(cooldown().value(), 0);
    wait(2000);
    EXPECT_EQ(cooldown().value(), 1);
    EXPECT_TRUE(complete(clans().clanJoin(clanId("Open Hearth")))->isSucceeded());
    EXPECT_EQ(player().starmoney(), paid);
    expectModelMatchesFreshLogin();
}

// The day's hand-ins and its counted rune enchant are the player's: another clan joined the same day counts
// neither again, and a day that turns while he is in no clan frees both.
TEST_F(ClanCommands, TheDaysCapsOutlastLeavingTheClan) {
    loginPastTheClanLevel();
    const Json stone = Json::object({{"consumable", Json::object({{"6", 1}})}});
    int cap = 0;
    arrange([&](sandbox::Call& call) { cap = call.rule("clan")["itemsActivityDailyCap"].asInt(); });
    complete(clans().clanJoin(clanId("Open Hearth")));
    arrange([&](sandbox::Call& call) {
        call.player["inventory"].objectAt("consumable").set("6", 5);
        call.player.objectAt("clanStat").set("todayItemsActivity", cap).set("runeCounted", true);
    });

    complete(clans().clanDismissMember());
    complete(clans().clanSkipEnterCooldown());
    ASSERT_TRUE(complete(clans().clanJoin(clanId("Silver Pines")))->isSucceeded());
    const ClanStatValueObject& stat = membership().clan()->stat;
    EXPECT_EQ(stat.todayItemsActivity.value(), cap);
    EXPECT_FALSE(stat.activityForRuneAvailable.value());
    EXPECT_EQ(refusal("clanItemsForActivity", Json::object({{"items", stone}})), "LimitReached");
    expectModelMatchesFreshLogin();

    complete(clans().clanDismissMember());
    turnTheDay(*this);
    if (cooldown().value() < 1) // the turn of the day may come after the wait's end
        complete(clans().clanSkipEnterCooldown());
    ASSERT_TRUE(complete(clans().clanJoin(clanId("Open Hearth")))->isSucceeded());
    EXPECT_EQ(membership().clan()->stat.todayItemsActivity.value(), 0);
    EXPECT_TRUE(membership().clan()->stat.activityForRuneAvailable.value());
    EXPECT_EQ(refusal("clanItemsForActivity", Json::object({{"items", stone}})), "");
}

// A member who leaves takes his points of the day out of both the clan's figures: the members take only their
// own out as their days turn, so what he left there would count in every prize after.
TEST_F(ClanCommands, ALeaverTakesHisPointsOfTheDayOutOfBothTheClansFigures) {
    loginPastTheClanLevel();
    complete(clans().clanJoin(clanId("Open Hearth")));
    onServer([](sandbox::Call& call) {
        sandbox::addClanActivity(call, 40, 25);
        const Json clan = sandbox::ownClan(call);
        const int activity = clan["activityPoints"].asInt();
        const int dungeon = clan["dungeonPoints"].asInt();
        sandbox::Call leave(call.batch(), "clanDismissMember", Json::object());
        call.batch().server.registry().dispatch(leave);
        EXPECT_EQ(clan["activityPoints"].asInt(), activity - 40);
        EXPECT_EQ(clan["dungeonPoints"].asInt(), dungeon - 25);
    });
}

// A clan at the largest figures, and a member at his, keep them as points come: none wraps below zero.
TEST_F(ClanCommands, TheClansFiguresStopAtTheLargestNumber) {
    loginPastTheClanLevel();
    complete(clans().clanJoin(clanId("Open Hearth")));
    onServer([](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        clan.set("activityPoints", INT_MAX - 10).set("dungeonPoints", INT_MAX);
        sandbox::addClanActivity(call, INT_MAX, 25);
        sandbox::addClanActivity(call, 40, 25);
        EXPECT_EQ(clan["activityPoints"].asInt(), INT_MAX);
        EXPECT_EQ(clan["dungeonPoints"].asInt(), INT_MAX);
        EXPECT_EQ(call.player["clanStat"]["todayActivity"].asInt(), INT_MAX);
        EXPECT_EQ(sandbox::periodActivity(call, call.player, false), INT_MAX);
    });
}

// A founder may leave a clan that he founded while his wait from the last one ran: the wait goes on as it
// was, on both sides, and neither starts it again.
TEST_F(ClanCommands, LeavingAgainWhileTheWaitRunsLetsItRunOn) {
    loginPastTheClanLevel();
    complete(clans().clanJoin(clanId("Open Hearth")));
    complete(clans().clanDismissMember());
    const int wait = cooldown().refillTimeLeft();
    skipToServerTime(serverNow() + 3600);
    complete(clans().clanCreate("Night Owls", "Ours", 15, ClanIconValueObject()));

    complete(clans().clanDisband());

    const int left = cooldown().refillTimeLeft();
    EXPECT_NEAR(left, wait - 3600, 1);
    restart();
    EXPECT_NEAR(cooldown().refillTimeLeft(), left, 1);
}

TEST_F(ClanCommands, ATakenTitleSpendsNothingAndAFreeOneMakesTheFounderLead) {
    loginPastTheClanLevel();
    const int starmoney = player().starmoney();
    int updates = 0;
    membership().signal_clanUpdate.add(this, [&] { ++updates; });
    auto taken = complete(clans().clanCreate("open hearth", "Ours", 15, ClanIconValueObject()));
    EXPECT_TRUE(taken->error_titleNotUnique());
    EXPECT_EQ(player().starmoney(), starmoney);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(takeErrors().empty());
    // No player reaches such a level, so such a clan would admit nobody.
    clans().clanCreate("Night Owls", "Ours", 500, ClanIconValueObject());
    settle();
    EXPECT_EQ(takeErrors().size(), 1u);
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_EQ(player().starmoney(), starmoney);

    complete(clans().clanCreate("Night Owls", "Ours", 15, ClanIconValueObject()));
    EXPECT_EQ(membership().playerRole()->code, ClanRole::CODE_LEADER);
    EXPECT_EQ(membership().clan()->news(), "Ours");
    EXPECT_EQ(player().starmoney(), starmoney - DataStorage::level().getClanLevel(1)->levelUpCost.starmoney);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanCommands, ALeaderRunsTheClanAndTheServerChecksTheRoleOfWhoeverAsks) {
    login(Profile::Veteran);
    ClanPrivateInfoValueObject& clan = *membership().clan();
    const std::string officer = clan.members().back()->id();
    complete(clans().clanChangeRole(officer, *DataStorage::clanRole().getByCode(ClanRole::CODE_OFFICER)));
    complete(clans().clanUpdate("New words", std::nullopt, 0, 20));
    std::vector<std::string> strangers;
    onServer([&](sandbox::Call& call) {
        strangers = sandbox::clanTitled(call, "Open Hearth")["members"].asStrings();
    });
    strangers.resize(2);
    complete(clans().clanAddToBlackList(strangers));
    complete(clans().clanUpdate_icon(ClanIconValueObject{.flagShape = 9, .iconShape = 30}));
    const int gifts = clan.property_giftsCount.value();
    complete(clans().clanSendGifts({officer}));
    settle();
    EXPECT_EQ(clan.property_giftsCount.value(), gifts - 1);
    EXPECT_EQ(clan.getMemberById(officer)->clanRoleDesc()->code, ClanRole::CODE_OFFICER);
    EXPECT_EQ(clan.description(), "New words");
    expectModelMatchesFreshLogin();

    arrange([](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    // The title is the lead's alone, which no one but the leader takes from him: no window offered it.
    clans().clanUpdateTitle("Mutiny");
    settle();
    EXPECT_EQ(takeErrors().size(), 1u);
    EXPECT_NE(membership().clan()->title(), "Mutiny");
}

// A member leaves at the moment that the leader acts on him: the leader's promotion, dismissal and gift are
// each told plainly that he has gone, no gift is spent, and the leader's model is a fresh login's. So too for
// one who joins another clan at once, the wait after his former clan skipped.
TEST_F(ClanCommands, WhatTheLeaderDoesToAMemberWhoHasJustLeftIsToldThatHeHasGone) {
    login(Profile::Veteran);
    const auto& members = membership().clan()->members();
    const struct {
        std::string id, name;
        bool joinsAnother;
    } leavers[] = {{members.back()->id(), members.back()->nickname(), false},
                   {members[members.size() - 2]->id(), members[members.size() - 2]->nickname(), true}};
    int gifts = 0;
    onServer([&](sandbox::Call& call) { gifts = sandbox::ownClan(call)["giftsCount"].asInt(); });
    for (const auto& leaver : leavers)
        server().act(leaver.id, [&](sandbox::Call& call) {
            sandbox::Call leave(call.batch(), "clanDismissMember", Json::object());
            call.batch().server.registry().dispatch(leave);
            if (leaver.joinsAnother) {
                joinAtOnce(call, "Open Hearth");
                EXPECT_TRUE(call.document("user", leaver.id)["clanId"].hasValue()) << "joined at once";
            }
        });
    std::vector<std::string> shown;
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown.push_back(text); });

    for (const auto& leaver : leavers) {
        shown.clear();
        const Ref<RPCCommandBase> commands[] = {
            clans().clanChangeRole(leaver.id, *DataStorage::clanRole().getByCode(ClanRole::CODE_OFFICER)),
            clans().clanDismissMember(leaver.id), clans().clanSendGifts({leaver.id})};
        settle();
        for (const Ref<RPCCommandBase>& command : commands)
            EXPECT_TRUE(command->softErrorExpectant().isReady()) << command->type() << " " << leaver.name;
        const std::string gone = leaver.name + " is no longer a member of the clan.";
        EXPECT_THAT(shown, testing::ElementsAre(gone, gone, gone));
        EXPECT_EQ(membership().clan()->getMemberById(leaver.id), nullptr);
    }
    onServer([&](sandbox::Call& call) { EXPECT_EQ(sandbox::ownClan(call)["giftsCount"].asInt(), gifts); });
    expectModelMatchesFreshLogin();
}

// Whatever the window offers, the sandbox lets a role do to another member only what its rights allow, and
// only to a member of a lower role of its own clan; the leader alone hands over the lead. A role short of the
// right is told so softly, since it may have been lowered as the player clicked; a right of the lead alone is
// refused outright, as no one lowers the leader.
TEST_F(ClanCommands, TheSandboxRefusesWhatTheCallersRoleDoesNotAllow) {
    login(Profile::Veteran);
    auto idOf = [this](std::string_view name) {
        for (const auto& member : membership().clan()->members())
            if (member->nickname() == name)
                return member->id();
        return std::string();
    };
    const std::string self = player().id(), warlord = idOf("Ironward"), officer = idOf("Thornmane"),
                      member = idOf("Galecrest");
    ASSERT_FALSE(warlord.empty() || officer.empty() || member.empty());
    // A member of another clan is no one that the leader's own clan may act on.
    std::string stranger;
    onServer([&](sandbox::Call& call) {
        stranger = sandbox::clanTitled(call, "Open Hearth")["members"].asStrings().front();
    });
    const Json none;
    const struct {
        int role;
        const char* name;
        std::string id;
        Json newRole;
        const char* answer;
    } cases[] = {
        {ClanRole::CODE_MEMBER, "clanDismissMember", member, none, ROLE_LOST},
        {ClanRole::CODE_MEMBER, "clanAddToBlackList", member, none, ROLE_LOST},
        {ClanRole::CODE_MEMBER, "clanRemoveFromBlackList", member, none, ROLE_LOST},
        {ClanRole::CODE_MEMBER, "clanChangeRole", member, ClanRole::CODE_OFFICER, "NotPermitted"},
        {ClanRole::CODE_OFFICER, "clanDismissMember", officer, none, ROLE_LOST},
        {ClanRole::CODE_OFFICER, "clanDismissMember", warlord, none, ROLE_LOST},
        {ClanRole::CODE_OFFICER, "clanAddToBlackList", officer, none, ROLE_LOST},
        {ClanRole::CODE_OFFICER, "clanAddToBlackList", warlord, none, ROLE_LOST},
        {ClanRole::CODE_OFFICER, "clanChangeRole", member, ClanRole::CODE_OFFICER, "NotPermitted"},
        {ClanRole::CODE_OFFICER, "clanDisband", "", none, "NotPermitted"},
        {ClanRole::CODE_WARLORD, "clanChangeRole", member, ClanRole::CODE_LEADER, "NotPermitted"},
        {ClanRole::CODE_WARLORD, "clanSendGifts", member, none, "NotPermitted"},
        {ClanRole::CODE_LEADER, "clanAddToBlackList", self, none, "NotPermitted"},
        {ClanRole::CODE_LEADER, "clanAddToBlackList", "-7", none, "NotFound"},
        {ClanRole::CODE_LEADER, "clanDismissMember", self, none, "InvalidArgument"},
        {ClanRole::CODE_LEADER, "clanDismissMember", "", none, "NotPermitted"},
        {ClanRole::CODE_LEADER, "clanChangeRole", member, 5, "InvalidArgument"},
        {ClanRole::CODE_LEADER, "clanChangeRole", "-7", ClanRole::CODE_OFFICER, "NotFound"},
        {ClanRole::CODE_LEADER, "clanChangeRole", stranger, ClanRole::CODE_LEADER, "NotFound"},
        {ClanRole::CODE_LEADER, "clanDismissMember", stranger, none, "NotFound"},
        {ClanRole::CODE_LEADER, "clanSendGifts", stranger, none, "NotFound"},
    };
    for (const auto& [role, name, id, newRole, expected] : cases) {
        onServer([role](sandbox::Call& call) { call.player.set("clanRole", role); });
        Json args = Json::object();
        const bool listed = std::string_view(name).find("BlackList") != std::string_view::npos ||
                            std::string_view(name) == "clanSendGifts";
        if (listed)
            args.set("ids", Json::array({id}));
        else if (!id.empty())
            args.set("id", id);
        if (newRole)
            args.set("newRole", newRole);
        EXPECT_EQ(refusal(name, args), expected) << role << " " << name << " " << id;
    }
    onServer([](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_LEADER); });
    expectModelMatchesFreshLogin();
}

// A plain member who sends what his window hides is refused each time, and the clan stays as it was: its
// settings, news, flag and role names, its gifts, its very being, and the war's champions. What the lead
// alone may do is refused outright; the champions, which a warlord names, he is told that his role no longer
// allows.
TEST_F(ClanCommands, ThePlainMemberIsRefusedEveryChangeOfTheClan) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    std::string other;
    for (const auto& member : membership().clan()->members())
        if (member->id() != player().id())
            other = member->id();
    const Json icon =
        Json::parse(R"({"flagColor1": 1, "flagColor2": 2, "flagShape": 1, "iconColor": 1, "iconShape": 1})");
    const struct {
        const char* name;
        Json args;
        const char* answer;
    } cases[] = {
        {"clanUpdate", Json::object({{"news", "Mutiny at dawn"}}), "NotPermitted"},
        {"clanUpdate", Json::object({{"description", "Ours now"}, {"minLevel", 60}}), "NotPermitted"},
        {"clanUpdateTitle", Json::object({{"title", "Mutiny"}}), "NotPermitted"},
        {"clanUpdateIcon", Json::object({{"icon", icon}}), "NotPermitted"},
        {"clanUpdateRoleNames", Json::object({{"roleNames", Json::object({{"owner", "Usurper"}})}}),
         "NotPermitted"},
        {"clanDisband", Json::object(), "NotPermitted"},
        {"clanSendGifts", Json::object({{"ids", Json::array({other})}}), "NotPermitted"},
        {"clanWarEnableWarrior", Json::object({{"users", Json::object({{other, false}})}}), ROLE_LOST},
        // His clan takes no part in the war between servers here, which his role is told of first.
        {"globalClanWarEnableWarrior", Json::object({{"userId", player().id()}, {"enable", true}}),
         ROLE_LOST},
    };
    for (const auto& [name, args, answer] : cases)
        EXPECT_EQ(refusal(name, args), answer) << name << " " << args.dump();
    EXPECT_EQ(membership().clan()->title(), "Lantern Watch");
    expectModelMatchesFreshLogin();
}

// While a war's plan is locked a plain member still hears first that his role may not name champions nor
// place another's team; placing his own is what the lock refuses him.
TEST_F(ClanCommands, ThePlainMemberIsToldOfHisRoleBeforeThePlansLock) {
    server().options().globalClanWar = true;
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    std::string other;
    for (const auto& member : membership().clan()->members())
        if (member->id() != player().id())
            other = member->id();
    const std::string self = player().id();
    struct War {
        int64_t locked;
        const char* enable;
        Json enableArgs;
        const char* fill;
    };
    std::vector<War> wars;
    std::string slot;
    onServer([&](sandbox::Call& call) {
        slot = call.lib()["clanWar"]["fortificationSlot"][0]["id"].asString();
        // The local war's plan locks a quarter of an hour before it, the other war's from its lock hour.
        const Json rule = call.rule("globalClanWar");
        const int64_t lockLength = (rule["startHour"].asInt() - rule["lockHour"].asInt()) * 3600;
        wars = {{sandbox::nextWarStart(call, "clanWar") - 10 * 60, "clanWarEnableWarrior",
                 Json::object({{"users", Json::object({{other, true}})}}), "clanWarFillFortification"},
                {sandbox::nextWarStart(call, "globalClanWar") - lockLength + 60, "globalClanWarEnableWarrior",
                 Json::object({{"userId", other}, {"enable", true}}), "globalClanWarFillFortification"}};
    });
    std::ranges::sort(wars, {}, &War::locked);
    for (const War& war : wars) {
        SCOPED_TRACE(war.enable);
        skipTo(war.locked * 1000);
        settle();
        EXPECT_EQ(refusal(war.enable, war.enableArgs), ROLE_LOST);
        EXPECT_EQ(refusal(war.fill, Json::object({{"slots", Json::object({{slot, other}})}})), ROLE_LOST);
        EXPECT_EQ(refusal(war.fill, Json::object({{"slots", Json::object({{slot, self}})}})), "NotAvailable");
    }
    expectModelMatchesFreshLogin();
}

// The members see a newcomer as a fresh login shows him: a member of their clan.
TEST_F(ClanCommands, TheMembersLearnOfANewcomerWithHisRole) {
    loginPastTheClanLevel();
    complete(clans().clanJoin(clanId("Open Hearth")));
    onServer([](sandbox::Call& call) {
        Json newcomer = call.document("user", "5555");
        newcomer.merge(Json::object(
            {{"id", "5555"}, {"name", "Wren"}, {"level", 20}, {"serverId", call.player["serverId"]}}));
        sandbox::Call join(call.batch(), "clanJoin",
                           Json::object({{"clanId", sandbox::ownClan(call)["id"]}}));
        join.player = newcomer;
        call.batch().server.registry().dispatch(join);
    });
    settle();
    const ClanMemberValueObject* wren = membership().clan()->getMemberById("5555");
    ASSERT_NE(wren, nullptr);
    ASSERT_NE(wren->clanRoleDesc(), nullptr);
    EXPECT_EQ(wren->clanRoleDesc()->code, ClanRole::CODE_MEMBER);
    expectModelMatchesFreshLogin();
}

// Every clan, the player's own and the war's rival among them, shows a week that its members' activity adds
// up to, as the clans' rating counts it.
TEST_F(ClanCommands, EachClansMembersShareItsWeeksActivity) {
    login(Profile::Veteran);
    for (const char* title :
         {"Lantern Watch", "Red Talon", "Open Hearth", "Silver Pines", "Full Moon Lodge"}) {
        SCOPED_TRACE(title);
        int id = 0;
        onServer([&](sandbox::Call& call) { id = sandbox::clanTitled(call, title)["id"].asInt(); });
        const ClanValueObject& clan = *complete(clans().clanGetInfo(id))->clanValueObject();
        int week = 0;
        for (const auto& member : clan.members()) {
            EXPECT_GT(member->activitySum(), 0) << member->nickname();
            week += member->activitySum();
        }
        EXPECT_EQ(week, clan.topActivity());
    }
}

// A member's sums count the days of the clan's period of top activity, seven, up to the server's today: the
// days that it has left behind drop out.
TEST_F(ClanCommands, AMembersSumsDropTheDaysThatThePeriodHasLeftBehind) {
    login(Profile::Veteran);
    int id = 0;
    onServer([&](sandbox::Call& call) { id = sandbox::ownClan(call)["id"].asInt(); });
    const auto ownSum = [&] {
        const ClanValueObject& clan = *complete(clans().clanGetInfo(id))->clanValueObject();
        for (const auto& member : clan.members())
            if (member->id() == player().id())
                return member->activitySum();
        return -1;
    };
    const int sum = ownSum();
    ASSERT_GT(sum, 0);
    skipToServerTime(serverNow() + 6 * sandbox::DAY);
    EXPECT_EQ(ownSum(), sum) << "the last of the seven days";
    skipToServerTime(serverNow() + sandbox::DAY);
    EXPECT_EQ(ownSum(), 0);
}

// Of the static data's tables: 1600 points reach the thresholds of 500 and 1500, 350 titanite those of 100
// and 300. The prizes come once, as the day turns, in one letter a table.
TEST_F(ClanCommands, TheTurnOfTheDayPaysEachMemberThePrizesThatTheClansDayReached) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        sandbox::playCompanionsDay(call, clan, call.nextDayTs() - 1);
        clan.set("activityPoints", 1600).set("dungeonPoints", 350);
    });
    const auto prizes = [&](const char* type, int points) {
        std::vector<Ref<PlayerMailEntry>> found;
        for (const auto& letter :
             player().mail->getFilteredList(IncludeMailTypeFilter({MailType::valueOf(type)})))
            if (letter->params()["points"].asInt() == points)
                found.push_back(letter);
        return found;
    };
    turnTheDay(*this);

    const auto activity = prizes("clanActivity", 1600);
    ASSERT_EQ(activity.size(), 1u);
    EXPECT_EQ(activity.front()->reward()->gold, 60000);
    const auto dungeon = prizes("clanDungeonActivity", 350);
    ASSERT_EQ(dungeon.size(), 1u);
    EXPECT_EQ(dungeon.front()->reward()->gold, 30000);
}

// Each member's day turns with his first call of the day, and takes his share of the clan's points away with
// it: a member whose day turns after another's is still paid on all that the clan's day reached, 3100 points
// and the threshold of 3000, not on what the other left.
TEST_F(ClanCommands, AMemberWhoseDayTurnsAfterAnothersIsPaidOnTheWholeDay) {
    login(Profile::Veteran);
    std::string other;
    int share = 0;
    int gifts = 0;
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        sandbox::playCompanionsDay(call, clan, call.nextDayTs() - 1);
        clan.set("activityPoints", 3100);
        for (const std::string& id : clan["members"].asStrings())
            if (id != call.userId() && other.empty())
                other = id;
        Json user = call.document("user", other).set("dayEnd", call.nextDayTs());
        share = user["clanStat"]["todayActivity"].asInt();
        gifts = clan["giftsCount"].asInt();
    });
    ASSERT_GT(share, 0);
    skipToServerTime(GameTimer::instance().nextDayTimestamp());
    onServer([&](sandbox::Call& call) {
        sandbox::Call theirs(call.batch(), "clanGetInfo", Json::object());
        theirs.player = call.document("user", other);
        call.batch().server.registry().dispatch(theirs);
    });
    wait(3000);
    settle();

    std::vector<int> paid;
    for (const auto& letter :
         player().mail->getFilteredList(IncludeMailTypeFilter({MailType::valueOf("clanActivity")})))
        paid.push_back(letter->params()["points"].asInt());
    EXPECT_EQ(std::ranges::count(paid, 3100), 1);
    EXPECT_EQ(std::ranges::count(paid, 3100 - share), 0) << "the points that the other left";
    EXPECT_EQ(membership().clan()->property_giftsCount.value(), gifts)
        << "the companions' new day, that the other's turn began, stays";
}

// A clanmate an hour east begins his day first, and the companions begin it with him; the day that then ends
// for the player is paid on the companions' whole of it all the same.
TEST_F(ClanCommands, AMemberWhoseMidnightComesAnHourAfterAnothersIsPaidOnTheCompanionsWholeDay) {
    login(Profile::Veteran);
    turnTheDay(*this);
    const int64_t midnight = GameTimer::instance().nextDayTimestamp();
    skipToServerTime(midnight - 2 * sandbox::HOUR);
    int whole = 0;
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        Json wren = call.document("user", "5555");
        wren.merge(Json::object({{"id", "5555"},
                                 {"name", "Wren"},
                                 {"level", 40},
                                 {"serverId", call.player["serverId"]},
                                 {"timeZone", call.player["timeZone"].asInt() + 1},
                                 {"dayEnd", midnight - sandbox::HOUR}}));
        sandbox::enrol(clan, wren, sandbox::MEMBER);
        sandbox::playCompanionsDay(call, clan, midnight - 1);
        whole = clan["activityPoints"].asInt();
    });
    skipToServerTime(midnight - sandbox::HOUR / 2);
    onServer([&](sandbox::Call& call) {
        sandbox::Call theirs(call.batch(), "getTime", Json::object());
        theirs.player = call.document("user", "5555");
        call.batch().server.registry().dispatch(theirs);
    });
    const auto paid = [&] {
        std::vector<int> points;
        for (const JsonMember& letter : serverPlayer()["mail"]["letters"].members())
            if (letter.value["type"] == "clanActivity")
                points.push_back(letter.value["params"]["points"].asInt());
        return points;
    };
    const std::vector<int> before = paid();
    turnTheDay(*this);

    const std::vector<int> after = paid();
    ASSERT_EQ(after.size(), before.size() + 1) << "a letter of the day that ended";
    EXPECT_EQ(std::ranges::count(after, whole), std::ranges::count(before, whole) + 1)
        << "of " << testing::PrintToString(after);
}

// A clanmate an hour east earns on the day that ends and again once his day has turned: the player's prize
// counts his share of the ended day, not what he has earned since.
TEST_F(ClanCommands, AClanmateWhoseDayTurnedFirstCountsInThePlayersPrizeWithHisShareOfTheEndedDay) {
    login(Profile::Veteran);
    turnTheDay(*this);
    const int64_t midnight = GameTimer::instance().nextDayTimestamp();
    skipToServerTime(midnight - 2 * sandbox::HOUR);
    const auto asWren = [](sandbox::Call& call, const char* name) {
        sandbox::Call theirs(call.batch(), name, Json::object());
        theirs.player = call.document("user", "5555");
        return theirs;
    };
    Json whole;
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        Json wren = call.document("user", "5555");
        wren.merge(Json::object({{"id", "5555"},
                                 {"name", "Wren"},
                                 {"level", 40},
                                 {"serverId", call.player["serverId"]},
                                 {"timeZone", call.player["timeZone"].asInt() + 1},
                                 {"dayEnd", midnight - sandbox::HOUR}}));
        sandbox::enrol(clan, wren, sandbox::MEMBER);
        sandbox::playCompanionsDay(call, clan, midnight - 1);
        sandbox::addClanActivity(call, 150, 15);
        sandbox::Call theirs = asWren(call, "getTime");
        sandbox::addClanActivity(theirs, 400, 40);
        whole = Json::object({{"clanActivity", clan["activityPoints"].asInt()},
                              {"clanDungeonActivity", clan["dungeonPoints"].asInt()}});
    });
    skipToServerTime(midnight - sandbox::HOUR / 2);
    onServer([&](sandbox::Call& call) {
        sandbox::Call theirs = asWren(call, "getTime");
        call.batch().server.registry().dispatch(theirs);
        sandbox::addClanActivity(theirs, 700, 70);
    });
    turnTheDay(*this);

    for (const char* type : {"clanActivity", "clanDungeonActivity"}) {
        std::vector<int> points;
        for (const JsonMember& letter : serverPlayer()["mail"]["letters"].members())
            if (letter.value["type"] == type && letter.value["ctime"].asInt64() >= midnight)
                points.push_back(letter.value["params"]["points"].asInt());
        EXPECT_EQ(points, std::vector<int>{whole[type].asInt()}) << type;
    }
}

// A member who leaves takes his share of the day's points with him. What the rest then win back passes no
// threshold that the day has paid already; the next day pays it afresh.
TEST_F(ClanCommands, AThresholdGivesItsGiftsOnceADay) {
    login(Profile::Veteran);
    // The gifts that the threshold of 3000 points gives, passed from just below it.
    const auto giftsPast3000 = [](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        clan.set("activityPoints", 2990);
        const int gifts = clan["giftsCount"].asInt();
        sandbox::addClanActivity(call, 20, 0);
        return clan["giftsCount"].asInt() - gifts;
    };
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(giftsPast3000(call), 3);
        Json clan = sandbox::ownClan(call);
        for (const std::string& id : clan["members"].asStrings())
            if (const Json user = call.user(id);
                sandbox::isCompanion(user) && user["clanStat"]["todayActivity"].asInt() > 20) {
                sandbox::dismissFromClan(call, clan, id, call.userId());
                break;
            }
        const int left = clan["activityPoints"].asInt();
        ASSERT_LT(left, 3000);
        const int gifts = clan["giftsCount"].asInt();
        sandbox::addClanActivity(call, 3010 - left, 0);
        EXPECT_EQ(clan["giftsCount"].asInt(), gifts) << "the day has paid for 3000 points";
    });
    turnTheDay(*this);
    onServer([&](sandbox::Call& call) { EXPECT_EQ(giftsPast3000(call), 3) << "on the next day"; });
}

// The veteran's companions begin each day with nothing and earn through it, so the thresholds that their day
// passes give the clan their gifts again every day.
TEST_F(ClanCommands, TheCompanionsEarnTheirDayAndItsThresholdsGiveGiftsEveryDay) {
    login(Profile::Veteran);
    ClanPrivateInfoValueObject& clan = *membership().clan();
    const auto freshPoints = [&] {
        complete(clans().clanGetActivityStat());
        settle();
        return clan.activityPoints.value();
    };
    for (int day = 1; day <= 2; ++day) {
        turnTheDay(*this);
        const int gifts = clan.property_giftsCount.value();
        EXPECT_LT(freshPoints(), 500) << "day " << day;
        skipToServerTime(GameTimer::instance().nextDayTimestamp() - 2 * sandbox::HOUR);
        EXPECT_GE(freshPoints(), 1500) << "day " << day;
        EXPECT_EQ(clan.property_giftsCount.value(), gifts + 3)
            << "day " << day << ": the gifts of 500 and 1500";
        EXPECT_EQ(freshPoints(), clan.activityPoints.value());
        EXPECT_EQ(clan.property_giftsCount.value(), gifts + 3) << "day " << day << ": once";
    }
    expectModelMatchesFreshLogin();
}

// The companions' day goes on whoever asks, and whatever he asks: the gifts that its thresholds give reach an
// open game that has asked nothing of the clan, as a fresh login would show them.
TEST_F(ClanCommands, TheGiftsOfTheCompanionsDayReachEveryMembersOpenGame) {
    login(Profile::Veteran);
    turnTheDay(*this);
    const auto callOf = [&](const std::string& userId) {
        onServer([&](sandbox::Call& call) {
            sandbox::Call time(call.batch(), "getTime", Json::object());
            time.player = call.user(userId);
            call.batch().server.registry().dispatch(time);
        });
        settle();
    };
    arrange([](sandbox::Call& call) {
        Json wren = call.document("user", "5555");
        wren.merge(Json::object({{"id", "5555"},
                                 {"name", "Wren"},
                                 {"level", 40},
                                 {"serverId", call.player["serverId"]},
                                 {"timeZone", call.player["timeZone"]},
                                 {"dayEnd", call.nextDayTs()}}));
        sandbox::enrol(sandbox::ownClan(call), wren, sandbox::MEMBER);
    });
    const int gifts = membership().clan()->property_giftsCount.value();
    const int64_t dayStart = GameTimer::instance().nextDayTimestamp() - sandbox::DAY;
    skipToServerTime(dayStart + 8 * sandbox::HOUR);
    callOf("5555");
    EXPECT_EQ(membership().clan()->property_giftsCount.value(), gifts + 1)
        << "500 points, told by another's call";
    skipToServerTime(dayStart + 22 * sandbox::HOUR);
    callOf(serverPlayer()["id"].asString());
    EXPECT_EQ(membership().clan()->property_giftsCount.value(), gifts + 3) << "and 1500 by a call of his own";
    expectModelMatchesFreshLogin();
}

// A player who moves his zone west an hour at a time begins a later day with each move, and the companions
// begin it with him; but its date is his day's, so his day does not turn again, and the thresholds that the
// clan passed today give no gifts again until a whole day is out.
TEST_F(ClanCommands, ZonesMovedWestAnHourAtATimeTurnNoDayAndGiveTheDaysGiftsOnce) {
    login(Profile::Veteran);
    turnTheDay(*this);
    skipToServerTime(GameTimer::instance().nextDayTimestamp() - 3 * sandbox::HOUR);
    onServer([&](sandbox::Call& call) {
        const auto dispatch = [&](const std::string& name, Json args) {
            sandbox::Call request(call.batch(), name, std::move(args));
            call.batch().server.registry().dispatch(request);
        };
        dispatch("getTime", Json::object());
        const Json clan = sandbox::ownClan(call);
        const int gifts = clan["giftsCount"].asInt();
        const Json letters = call.player["mail"]["letters"].clone();
        ASSERT_GT(gifts, 0) << "the day's thresholds have paid";
        const int zone = call.player["timeZone"].asInt();
        for (int west = zone - 1; west >= std::max(zone - 6, -12); --west) {
            dispatch("setTimeZone", Json::object({{"timeZone", west}}));
            dispatch("getTime", Json::object());
            EXPECT_EQ(clan["giftsCount"].asInt(), gifts) << "at " << west << " hours east of UTC";
            EXPECT_EQ(call.player["mail"]["letters"], letters) << "no day's prizes at " << west;
        }
    });
}

// His points count in the clan's prize of the day that he earned them on: one back the next day finds them in
// the prize of the day that ended, one back after a week finds the prize of yesterday without them.
class ClanPrizeOnReturn : public ClanCommands, public testing::WithParamInterface<int> {};

TEST_P(ClanPrizeOnReturn, HisPointsCountInThePrizeOfTheirOwnDayAlone) {
    const int days = GetParam();
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) { sandbox::addClanActivity(call, 1200, 0); });
    const Json before = serverPlayer()["mail"]["letters"].clone();
    quit();
    skipTo(Scheduler::instance().unixTimeMs() + int64_t{days} * sandbox::DAY * 1000);
    login(Profile::Veteran);
    std::vector<int> prizes;
    for (const Json& letter : serverPlayer()["mail"]["letters"].items())
        if (letter["type"] == "clanActivity" && !before[letter["id"].asString()])
            prizes.push_back(letter["params"]["points"].asInt());
    ASSERT_EQ(prizes.size(), 1u);
    // The companions' whole day comes to some 1,900 points, and his own to 1,440.
    if (days == 1)
        EXPECT_GE(prizes[0], 3000);
    else
        EXPECT_LT(prizes[0], 2000);
}

INSTANTIATE_TEST_SUITE_P(DaysAway, ClanPrizeOnReturn, testing::Values(1, 2, 7));

// A hop from twelve hours west of UTC to fourteen east, late on his date, ends two dates at once, though he
// was never away: the day that ended by the new zone ran through nearly the same hours as the one he earned
// his points in, and its prize counts them.
TEST_F(ClanCommands, AHopAcrossTheDateLineCountsHisPointsInThePrizeOfTheDayThatEnded) {
    login(Profile::Veteran);
    const auto dispatch = [&](const std::string& name, Json args) {
        onServer([&](sandbox::Call& call) {
            sandbox::Call request(call.batch(), name, std::move(args));
            call.batch().server.registry().dispatch(request);
        });
    };
    dispatch("setTimeZone", Json::object({{"timeZone", -12}}));
    skipToServerTime(static_cast<double>(serverPlayer()["dayEnd"].asInt64() - sandbox::HOUR));
    dispatch("getTime", Json::object());
    onServer([](sandbox::Call& call) { sandbox::addClanActivity(call, 1200, 0); });
    const Json before = serverPlayer()["mail"]["letters"].clone();
    dispatch("setTimeZone", Json::object({{"timeZone", 14}}));
    dispatch("getTime", Json::object());
    std::vector<int> prizes;
    for (const Json& letter : serverPlayer()["mail"]["letters"].items())
        if (letter["type"] == "clanActivity" && !before[letter["id"].asString()])
            prizes.push_back(letter["params"]["points"].asInt());
    ASSERT_EQ(prizes.size(), 1u);
    // The companions' whole day comes to some 1,900 points, and his own to more than 1,200.
    EXPECT_GE(prizes[0], 3000);
}

// A clan saved while the companions kept a fixed day's figure, with no day beside it, loads on the points
// that they have earned of today, and pays no threshold that today has paid already.
TEST_F(ClanCommands, ASavedClanOfTheCompanionsFixedFiguresLoadsOnTheirDaySoFar) {
    login(Profile::Veteran);
    int points = 0;
    int gifts = 0;
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        points = clan["activityPoints"].asInt();
        gifts = clan["giftsCount"].asInt();
        for (const std::string& id : clan["members"].asStrings())
            if (Json user = call.user(id); sandbox::isCompanion(user)) {
                Json stat = user.objectAt("clanStat");
                const int fixed = user["hoursAway"].asInt() < 24 ? user["level"].asInt() * 6 : 0;
                clan.set("activityPoints",
                         clan["activityPoints"].asInt() + fixed - stat["todayActivity"].asInt());
                stat.remove("day");
                stat.set("todayActivity", fixed).set("todayDungeonActivity", fixed / 12);
            }
        ASSERT_GE(clan["activityPoints"].asInt(), 1500);
        clan.objectAt("giftsPaid").set("points", clan["activityPoints"]);
    });
    ClanPrivateInfoValueObject& clan = *membership().clan();
    const auto freshPoints = [&] {
        complete(clans().clanGetActivityStat());
        settle();
        return clan.activityPoints.value();
    };
    EXPECT_EQ(freshPoints(), points);
    skipToServerTime(GameTimer::instance().nextDayTimestamp() - 2 * sandbox::HOUR);
    EXPECT_GE(freshPoints(), 1500);
    EXPECT_EQ(clan.property_giftsCount.value(), gifts) << "the day had paid for 1500 points";
}

TEST_F(ClanCommands, ItemsForActivityChargeTheGoldThatTheRequestLeavesOut) {
    login(Profile::Veteran);
    const ConsumableDescription* stone = DataStorage::consumable().getById(6);
    const int stones = player().inventory->getItemCount(stone);
    ASSERT_GT(stones, 0);
    ResourceListData handedIn;
    handedIn.addInventoryItem(stone, 1);
    handedIn.gold = 400;
    const int gold = player().gold();
    const int activity = membership().clan()->activityPoints.value();

    complete(clans().clanItemsForActivity(handedIn));
    EXPECT_FALSE(network().calls("clanItemsForActivity").front()["items"].has("gold"));
    EXPECT_EQ(player().gold(), gold - 400);
    EXPECT_EQ(player().inventory->getItemCount(stone), stones - 1);
    EXPECT_EQ(membership().clan()->activityPoints.value(), activity + 4);
    expectModelMatchesFreshLogin();
}

// The member is dismissed at the moment that he hands in rune stones: he keeps the stones and the gold, and
// is told that he is no longer in a clan.
TEST_F(ClanCommands, StonesHandedInAsTheMemberIsDismissedStayHisAndHeIsToldWhy) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("clanRole", ClanRole::CODE_MEMBER); });
    const ConsumableDescription* stone = DataStorage::consumable().getById(6);
    const int stones = player().inventory->getItemCount(stone);
    ResourceListData handedIn;
    handedIn.addInventoryItem(stone, 1);
    handedIn.gold = 400;
    const int gold = player().gold();
    onServer([](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        sandbox::dismissFromClan(call, clan, call.userId(), clan["members"].asStrings().back());
    });
    std::string shown;
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown = text; });

    const auto handing = clans().clanItemsForActivity(handedIn);
    settle();
    EXPECT_TRUE(handing->softErrorExpectant().isReady());
    EXPECT_EQ(shown, "You are no longer in a clan, so nothing was handed in.");
    EXPECT_EQ(membership().clan(), nullptr);
    EXPECT_EQ(player().gold(), gold);
    EXPECT_EQ(player().inventory->getItemCount(stone), stones);
    expectModelMatchesFreshLogin();
}

TEST_F(ClanCommands, TheNextDungeonThresholdMustBeAbove) {
    login(Profile::Veteran);
    const ClanDungeonActivityRewardStorage& dungeon = DataStorage::clanDungeonActivityReward();
    for (const auto& [points, next] : {std::pair{0, 100}, {99, 100}, {100, 300}, {599, 600}, {1000, 1000}})
        EXPECT_EQ(dungeon.getPointsForNextKey(points), next) << points;
    EXPECT_EQ(dungeon.getNextRewardItem(1000), nullptr);
    const auto thresholds = DataStorage::clanActivityReward().getList();
    EXPECT_EQ(thresholds.front()->rewardDisplay.front()->item(), DataStorage::pseudo().CLAN_GIFT);
}

TEST_F(ClanCommands, ATitleNeedsTheRuleLengthAndMoreThanBlanks) {
    login(Profile::New);
    ClanTitleValidator check;
    for (const auto& [title, problem] :
         {std::pair{"Owls", ""},
          {"    ", "Give your clan a title."},
          {"Ow", "A title needs at least 3 characters."},
          {"Éclair des étoiles filantes", "A title has at most 20 characters."},
          {"Éclair des étoiles", ""},
          {" Owls", "A title may not begin or end with a blank."},
          {"Owls\t", "A title may not begin or end with a blank."}}) {
        check.validate(title);
        EXPECT_EQ(check.message(), problem) << title;
        EXPECT_EQ(check.isValid(), std::string_view(problem).empty()) << title;
    }
}

// The check of taken titles compares them as they are: with a blank at an end, another clan's title was taken
// and paid for, and every list showed two clans of one title.
TEST_F(ClanCommands, ATitleWithABlankAtAnEndIsRefusedByTheSandboxToo) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 20); });
    const int starmoney = player().starmoney();
    EXPECT_EQ(
        refusal("clanCreate", Json::object({{"title", "Iron Oath "}, {"description", ""}, {"minLevel", 10}})),
        "InvalidArgument");
    arrange([](sandbox::Call& call) {
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_LEADER);
    });
    for (const char* title : {" Iron Oath", "Iron Oath ", "\tIron Oath"})
        EXPECT_EQ(refusal("clanUpdateTitle", Json::object({{"title", title}})), "InvalidArgument") << title;
    EXPECT_EQ(player().starmoney(), starmoney);
    expectModelMatchesFreshLogin();
}

// The clan's fields turn a pasted tab into a space, and only the description and the news keep line breaks:
// sent anyway, a title, a role's name or a text broke or blotted every clanmate's list and window.
TEST_F(ClanCommands, AControlCharacterThatNoFieldLetsThroughIsRefusedByTheSandbox) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_LEADER);
    });
    const int starmoney = player().starmoney();
    const std::pair<const char*, Json> refused[] = {
        {"clanUpdateTitle", Json::object({{"title", "Iron\nOath"}})},
        {"clanUpdateTitle", Json::object({{"title", "Iron\x1b[31mOath"}})},
        {"clanUpdateRoleNames", Json::object({{"roleNames", Json::object({{"officer", "Mar\nshal"}})}})},
        {"clanUpdate", Json::object({{"description", "Ring the bell\a"}})},
        {"clanUpdate", Json::object({{"news", "Muster\tat dawn"}})},
        {"clanUpdate", Json::object({{"news", "Muster\u0085at dawn"}})},
    };
    for (const auto& [name, args] : refused)
        EXPECT_EQ(refusal(name, args), "InvalidArgument") << name << " " << args.dump();
    EXPECT_EQ(player().starmoney(), starmoney);
    expectModelMatchesFreshLogin();
    EXPECT_EQ(refusal("clanUpdate", Json::object({{"description", "Two\nlines \u2014 \u00c9clair \u00a9"}})),
              "");
}

TEST_F(ClanCommands, NoNewsIsNothingToRead) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) { sandbox::ownClan(call).set("news", ""); });
    restart();
    ClanPrivateInfoValueObject& clan = *membership().clan();
    EXPECT_FALSE(clan.hasUnreadNews());
    clan.setNews("Bring titans");
    EXPECT_TRUE(clan.hasUnreadNews());
    clan.setNews("");
    EXPECT_FALSE(clan.hasUnreadNews());
}

} // namespace

} // namespace velmora::test
