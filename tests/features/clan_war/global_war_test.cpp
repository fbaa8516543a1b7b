#include "base/collections.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/newcomer.h"
#include "features/clan_war/recruits.h"
#include "features/heroes/model/hero_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/account/account_manager.h"
#include "game/server/command_manager.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/server.h"
#include "support/client/battle_fixture.h"
#include "support/client/client_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/sandbox_caller.h"
#include "support/client/time_skips.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::test {

using clan_war::ClanWarCurrentBattle;
using clan_war::ClanWarCurrentWar;
using clan_war::ClanWarFortificationDescription;
using clan_war::ClanWarFortificationId;
using clan_war::ClanWarHistory;
using clan_war::ClanWarLibs;
using clan_war::ClanWarLogInfo;
using clan_war::ClanWarMap;
using clan_war::ClanWarModel;
using clan_war::ClanWarNextWarDefence;
using clan_war::ClanWarSlot;
using clan_war::ClanWarSlotDescription;
using clan_war::ClanWarSlotId;
using clan_war::ClanWarSlotState;
using clan_war::ClanWarTeams;
using clan_war::ClanWarTier;
using clan_war::ClanWarTourneyDay;
using clan_war::ClanWarTourneyDayId;
using clan_war::ClanWarTourneyDayInfo;
using clan_war::ClanWarTourneyId;
using clan_war::ClanWarTourneyInfo;
using clan_war::ClanWarType;
using clan_war::ClanWarUnitTeam;
using clan_war::IClanWarService;

namespace {

class GlobalClanWar : public ClientTest {
protected:
    void SetUp() override {
        server().options().globalClanWar = true;
        login(Profile::Veteran);
    }

    ClanWarModel& model() const { return core().clanWar->getModel(ClanWarType::GLOBAL); }
    IClanWarService& service() const { return core().clanWar->getService(ClanWarType::GLOBAL); }
    UserId self() const { return player().getUserInfo()->uid(); }

    /// Champions named during a war fight from the next one on.
    void waitForTheNextWar() {
        const double left = model().briefInfo->nextWarTime() - static_cast<double>(serverNow());
        // Most of a day: the client sleeps through it, as a suspended program does.
        Scheduler::instance().skip(static_cast<int64_t>(left * 1000) + 2000);
        settle();
        ASSERT_TRUE(model().briefInfo->hasCurrentWar());
    }

    void becomeAChampionForTheNextWar() {
        waitForAnOpenPlan();
        service().enableMember(self(), true);
        settle();
        waitForTheNextWar();
    }

    /// The next war's plan may change until its lock, which comes two hours before the war.
    void waitForAnOpenPlan() {
        if (!model().briefInfo->nextWarDefenceEnable())
            waitForTheNextWar();
        ASSERT_TRUE(model().briefInfo->nextWarDefenceEnable());
    }

    ClanWarNextWarDefence& loadedDefence() {
        ClanWarNextWarDefence& defence = model().getNextWarDefence();
        settle();
        EXPECT_TRUE(defence.ready().isReady());
        return defence;
    }

    ClanWarSlot& emptyDefenceSlot(ClanWarNextWarDefence& defence, const UnitType& type) {
        for (const ClanWarFortificationDescription* fortification : model().lib->getFortifications())
            for (const ClanWarSlotDescription* desc : fortification->getSlots())
                if (ClanWarSlot& slot = defence.getSlot(desc->id);
                    desc->unitType == type && slot.state() == ClanWarSlotState::EMPTY)
                    return slot;
        throw std::logic_error("the plan is full");
    }

    /// A hero slot of the enemy's map that stands ready in a tier open to attack, once the player's own teams
    /// to attack with are loaded; null where there is none.
    ClanWarSlot* heroSlotToAttack(const ClanWarCurrentWar& war) {
        ClanWarSlot* target = nullptr;
        for (const Ref<ClanWarSlot>& slot : war.attack->getSlots())
            if (slot->state() == ClanWarSlotState::READY && slot->desc.unitType == UnitType::HERO &&
                war.attack->getIsTierAvailable(
                    model().lib->getFortificationById(slot->desc.fortificationId)->tier))
                target = slot.get();
        model().getNextWarDefence();
        settle();
        return target;
    }

    /// The player's hero teams of the next war's defence, with which he attacks.
    std::vector<UnitList> ownHeroTeams() const {
        return unitsOf(model().nextWarDefence->getTeam(self(), UnitType::HERO).getTeams());
    }

    /// As a champion of the war under way, the player attacks a hero slot of the enemy's with his own teams
    /// and fights the attack's first battle to its end. Returns the slot attacked.
    ClanWarSlot& attackAHeroSlotAndFightItsFirstBattle() {
        becomeAChampionForTheNextWar();
        ClanWarCurrentWar& war = model().getCurrentWar();
        settle();
        ClanWarSlot* target = heroSlotToAttack(war);
        if (!target)
            throw std::logic_error("no hero slot of the enemy's stands ready");
        service().attack(target->desc.id, ownHeroTeams());
        fightToTheEnd(*this);
        settle();
        return *target;
    }

    /// A companion founds a clan of his own that takes part, which meets the enemy the same day; the player's
    /// clan pays the day, and then another of its members joins the founder's clan, which pays the day too.
    /// Each of the two is paid once. `viaTheBand`: the mover was in the founder's clan as its war began.
    void changeClansAfterTheDay(bool viaTheBand) {
        waitForTheNextWar();
        std::string mover;
        std::string founder;
        int64_t end = 0;
        onServer([&](sandbox::Call& call) {
            const Json self = call.player;
            Json clan = sandbox::ownClan(call);
            end = sandbox::globalClanWarOf(call)["end"].asInt64();
            const std::vector<std::string> members = clan["members"].asStrings();
            founder = members[members.size() - 1];
            mover = members[members.size() - 2];
            sandbox::dismissFromClan(call, clan, founder, founder);
            const int clanId = call.nextId("clan");
            Json band = call.document("clan", toText(clanId));
            band.set("id", clanId).set("title", "Band " + founder).set("serverId", self["serverId"]);
            call.player = call.user(founder);
            sandbox::enrol(band, call.player, sandbox::LEADER);
            if (viaTheBand) {
                Json moving = call.user(mover);
                sandbox::dismissFromClan(call, clan, mover, mover);
                sandbox::enrol(band, moving, sandbox::MEMBER);
            }
            sandbox::globalClanWarJoin(call);
            ASSERT_TRUE(sandbox::globalClanWarOf(call).hasValue());
            if (viaTheBand) {
                Json moving = call.user(mover);
                sandbox::dismissFromClan(call, band, mover, mover);
                sandbox::enrol(clan, moving, sandbox::MEMBER);
            }
            call.player = self;
        });
        // The day ends, and the player's clan pays its members; then one of them joins the founder's clan.
        Scheduler::instance().skip(static_cast<int64_t>(end - serverNow()) * 1000 + 60000);
        settle();
        onServer([&](sandbox::Call& call) {
            sandbox::globalClanWarOf(call);
            Json moving = call.user(mover);
            sandbox::dismissFromClan(call, sandbox::ownClan(call), mover, mover);
            call.player = call.user(founder);
            sandbox::enrol(sandbox::ownClan(call), moving, sandbox::MEMBER);
            sandbox::globalClanWarOf(call);
            for (const std::string& id : {mover, founder}) {
                int letters = 0;
                for (const Json& letter : call.user(id)["mail"]["letters"].items())
                    letters += letter["type"] == "clanWarDaily" && letter["ctime"].asInt64() >= end;
                EXPECT_EQ(letters, 1) << id;
            }
        });
    }

    static std::vector<UnitList> unitsOf(const ClanWarTeams& teams) {
        std::vector<UnitList> lists;
        for (const ClanWarUnitTeam& team : teams) {
            UnitList& units = lists.emplace_back();
            for (const UnitSourceData& unit : team)
                units.push_back(DataStorage::hero().getUnitById(unit.id));
        }
        return lists;
    }
};

/// A newcomer of the war's team level in a clan of the sandbox's, whose characters are all below it.
class GlobalClanWarSampleClan : public GlobalClanWar {
protected:
    void SetUp() override {
        server().options().globalClanWar = true;
        login();
    }

    /// Joins the sandbox's clan of that title at the war's team level, as the client's clan search does.
    void joinAtTheWarsLevel(std::string_view title) {
        int clanId = 0;
        onServer([&](sandbox::Call& call) {
            call.player.set("level", sandbox::mechanicLevel(call, "global_clan_pvp"));
            clanId = sandbox::clanTitled(call, title)["id"].asInt();
        });
        core().commandManager->clan->clanJoin(clanId);
        settle();
    }
};

} // namespace

TEST_F(GlobalClanWar, TheLeaderNamesAChampionAndPlacesHisTeamsAndAFreshLoginSeesThePlan) {
    ASSERT_TRUE(model().briefInfo->clanWarEnable());
    waitForAnOpenPlan();
    ClanWarNextWarDefence& defence = loadedDefence();
    // He leads his companions as the first of the champions, and may stand down while the plan is open.
    EXPECT_EQ(defence.getMembersNumber(), 5);
    ASSERT_TRUE(defence.isUserMember(self()));
    service().enableMember(self(), false);
    settle();
    EXPECT_FALSE(defence.isUserMember(self()));
    EXPECT_EQ(defence.getMembersNumber(), 4);

    service().enableMember(self(), true);
    settle();
    EXPECT_TRUE(defence.isUserMember(self()));
    EXPECT_EQ(defence.getMembersNumber(), 5);

    // His two hero teams, in the other order.
    ClanWarTeams heroes = defence.getTeam(self(), UnitType::HERO).getTeams();
    ASSERT_EQ(heroes.size(), 2u);
    std::swap(heroes[0], heroes[1]);
    service().setDefenceTeam(unitsOf(heroes), UnitType::HERO);
    settle();
    EXPECT_EQ(defence.getTeam(self(), UnitType::HERO).getTeams()[0][0].id, heroes[0][0].id);
    EXPECT_TRUE(model().briefInfo->defendersSetted());

    ClanWarSlot& heroSlot = emptyDefenceSlot(defence, UnitType::HERO);
    const std::optional<IExpectant> first = service().fillSlot(heroSlot.desc.id, self());
    ASSERT_TRUE(first);
    // A second fill while the first is on its way sends nothing and waits for the same answer.
    EXPECT_TRUE(*service().fillSlot(emptyDefenceSlot(defence, UnitType::TITAN).desc.id, self()) == *first);
    settle();
    EXPECT_EQ(heroSlot.defenderId(), self());
    EXPECT_EQ(heroSlot.state(), ClanWarSlotState::READY);
    EXPECT_EQ(defence.getTeam(self(), UnitType::HERO).slotId(), heroSlot.desc.id);

    // Moving his hero team empties the slot where it stood.
    ClanWarSlot& other = emptyDefenceSlot(defence, UnitType::HERO);
    service().fillSlot(other.desc.id, self());
    settle();
    EXPECT_EQ(heroSlot.state(), ClanWarSlotState::EMPTY);
    EXPECT_FALSE(heroSlot.defenderId());
    EXPECT_EQ(other.defenderId(), self());

    // Ids are made anew with the next client.
    const int placed = other.desc.id->alias();
    expectModelMatchesFreshLogin();
    ClanWarNextWarDefence& again = loadedDefence();
    EXPECT_EQ(again.getSlot(ClanWarSlotId::valueOf(placed)).defenderId(), self());
    EXPECT_EQ(again.getMembersNumber(), 5);
}

// A client that stays up through several war days follows each: every start brings that day's end, and every
// end the next day's start, so no day counts down to an end that has passed or runs on after it.
TEST_F(GlobalClanWar, AClientLeftRunningFollowsEachWarDaysStartAndEnd) {
    clan_war::ClanWarBriefInfo& brief = *model().briefInfo;
    for (int day = 0; day < 2; ++day) {
        if (!brief.hasCurrentWar())
            waitForTheNextWar();
        EXPECT_GT(brief.nearestWarEndTime(), static_cast<double>(serverNow())) << day;
        Scheduler::instance().skip(
            static_cast<int64_t>((brief.nearestWarEndTime() - static_cast<double>(serverNow())) * 1000) +
            2000);
        settle();
        EXPECT_FALSE(brief.hasCurrentWar()) << day;
        ASSERT_GT(brief.nextWarTime(), static_cast<double>(serverNow())) << day;
    }
    EXPECT_TRUE(brief.clanWarEnable());
}

// The plan is locked by the second that the sandbox locks it, whatever part of a second the game's clock
// stood at when the brief came: a change made in that second would be refused.
TEST_F(GlobalClanWar, ThePlanIsLockedByTheSecondThatTheSandboxLocksIt) {
    waitForAnOpenPlan();
    clan_war::ClanWarBriefInfo& brief = *model().briefInfo;
    const auto lock = static_cast<int64_t>(brief.nextWarTime() - model().lib->lockNextWarDefenceDuration);
    skipTo((lock - 60) * 1000 + 700);
    dynamic_cast<clan_war::ClanWarServiceGlobal&>(service()).refreshBriefInfo();
    settle();
    ASSERT_TRUE(brief.nextWarDefenceEnable());
    skipTo(lock * 1000);
    EXPECT_FALSE(brief.nextWarDefenceEnable());
}

// A slot filled from a plan window left open past the lock is refused before it leaves: the player is told
// that the plan is locked, and the plan is as it was.
TEST_F(GlobalClanWar, ASlotFilledPastTheLockIsToldThatThePlanIsLockedAndNotSent) {
    waitForAnOpenPlan();
    ClanWarNextWarDefence& defence = loadedDefence();
    const ClanWarSlotId* slot = emptyDefenceSlot(defence, UnitType::HERO).desc.id;
    const auto lock =
        static_cast<int64_t>(model().briefInfo->nextWarTime() - model().lib->lockNextWarDefenceDuration);
    skipTo(lock * 1000 + 500);
    EXPECT_FALSE(service().fillSlot(slot, self()));
    settle();
    EXPECT_TRUE(PlayerDriver::showsText("The plan is locked until the day's war begins."));
    EXPECT_FALSE(defence.getSlot(slot).defenderId());
    EXPECT_EQ(network().calls("globalClanWarFillFortification").size(), 0u);
}

// Changes of the plan made a moment before its lock, whose request is lost on the way, reach the server only
// after it and are refused: the player is told that the plan is locked, as its windows say, and nothing
// changes.
TEST_F(GlobalClanWar, ChangesOfThePlanThatReachTheServerAfterItsLockAreToldThatThePlanIsLocked) {
    waitForAnOpenPlan();
    ClanWarNextWarDefence& defence = loadedDefence();
    const ClanWarSlotId* slot = emptyDefenceSlot(defence, UnitType::HERO).desc.id;
    const std::vector<UnitList> heroes = unitsOf(defence.getTeam(self(), UnitType::HERO).getTeams());
    const auto lock =
        static_cast<int64_t>(model().briefInfo->nextWarTime() - model().lib->lockNextWarDefenceDuration);
    skipTo((lock - 3) * 1000);
    network().inject("globalClanWarEnableWarrior", Fault::DropRequest);
    service().enableMember(self(), false);
    service().setDefenceTeam(heroes, UnitType::HERO);
    service().fillSlot(slot, self());
    wait(6000);
    settle();
    EXPECT_TRUE(PlayerDriver::showsText("The plan is locked until the day's war begins."));
    EXPECT_TRUE(defence.isUserMember(self()));
    EXPECT_FALSE(defence.getSlot(slot).defenderId());
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWar, AWarAgesAheadIsOnlyFarOff) {
    clan_war::ClanWarBriefInfo& brief = *model().briefInfo;
    settle();
    clan_war::ClanWarBriefInfoData record;
    record.nextWarTime = record.nearestWarEndTime = 1e300;
    const size_t asked = network().calls("globalClanWarGetBriefInfo").size();
    Scheduler::instance().runTurn([&] { brief.setInfo(record); });
    wait(10000);
    // Its milliseconds would not fit: the war would start at once and ask for the brief info again.
    EXPECT_FALSE(brief.hasCurrentWar());
    EXPECT_EQ(network().calls("globalClanWarGetBriefInfo").size(), asked);
}

// A warlord names the clan's last champion a moment before the leader names another: the leader is told why,
// no one else becomes a champion, and his model is a fresh login's.
TEST_F(GlobalClanWar, TheSecondOfTwoClanmatesNamingTheLastChampionIsToldWhy) {
    waitForAnOpenPlan();
    // Two more members, so that more stand outside the plan than it has room for.
    std::vector<std::string> others;
    int room = 0;
    arrange([&](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        for (const char* id : {"930001", "930002"}) {
            Json mate = call.document("user", id);
            mate.merge(call.player.clone()).set("id", id).set("accountId", concat("account-", id));
            sandbox::enrol(clan, mate, sandbox::MEMBER);
        }
        for (const std::string& id : clan["members"].asStrings())
            if (!contains(clan["guardsmen"].asStrings(), id))
                others.push_back(id);
        room =
            call.rule("globalClanWar")["maxGuardsmen"].asInt() - static_cast<int>(clan["guardsmen"].size());
    });
    ASSERT_GT(static_cast<int>(others.size()), room);
    ASSERT_GT(room, 0);
    const std::string warlord = others.front();
    arrange([&](sandbox::Call& call) { call.user(warlord).set("clanRole", sandbox::WARLORD); });
    for (int n = 0; n < room; ++n)
        server().act(warlord, [&](sandbox::Call& call) {
            sandbox::Call name(call.batch(), "globalClanWarEnableWarrior",
                               Json::object({{"userId", others[n]}, {"enable", true}}));
            call.batch().server.registry().dispatch(name);
        });
    std::string shown;
    core().commandManager->signal_softError.add(
        this, [&](const std::string& text, const std::string&) { shown = text; });

    const std::string late = others[room];
    service().enableMember(UserId::valueOf(Json(late)), true);
    settle();
    EXPECT_EQ(shown, "The clan has all the champions it may have: a clanmate has just named the last one.");
    EXPECT_FALSE(loadedDefence().isUserMember(UserId::valueOf(Json(late))));
    onServer([&](sandbox::Call& call) {
        EXPECT_FALSE(contains(sandbox::ownClan(call)["guardsmen"].asStrings(), late));
    });
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWar, TheSandboxRefusesChangesOutsideTheRules) {
    waitForAnOpenPlan();
    const Json slots = serverPlayer()["heroes"];
    // A champion is placed only with a team of the slot's kind, and teams are of owned units, no unit twice.
    const int owned = std::stoi(slots.members().front().key);
    EXPECT_EQ(refusal("globalClanWarSetDefenceTeam",
                      Json::object({{"type", "globalClanDefence_heroes"},
                                    {"teams", Json::array({Json::array({owned}), Json::array({owned})})}})),
              "InvalidArgument");
    EXPECT_EQ(refusal("globalClanWarSetDefenceTeam",
                      Json::object({{"type", "globalClanDefence_heroes"},
                                    {"teams", Json::array({Json::array({owned})})}})),
              "InvalidArgument");
    // A slot takes a member's id, or null to empty it.
    for (const Json& member : {Json("424242"), Json(5)})
        EXPECT_EQ(refusal("globalClanWarFillFortification",
                          Json::object({{"slots", Json::object({{"1", member}})}})),
                  "InvalidArgument")
            << member.dump();
    // An attack needs a war, and the finish of an attack that is not there changes nothing.
    if (!model().briefInfo->hasCurrentWar())
        EXPECT_EQ(refusal("globalClanWarAttack", Json::object({{"slotId", 1}, {"teams", Json::array()}})),
                  "NotAvailable");
    EXPECT_EQ(refusal("globalClanWarEndBattle", Json::object()), "NotAvailable");
}

// The war is a clan's, but each member comes into it at its team level: below it his brief info says the war
// is not his, and the sandbox takes none of his changes, even those it would take from him at the level.
TEST_F(GlobalClanWar, BelowTheWarsTeamLevelAMemberOfAClanThatTakesPartHasNoPartInIt) {
    waitForAnOpenPlan();
    const Json heroes = serverPlayer()["globalClanWar"]["teams"]["hero"].clone();
    const std::pair<const char*, Json> changes[] = {
        {"globalClanWarEnableWarrior", Json::object({{"userId", self().toString()}, {"enable", true}})},
        {"globalClanWarSetDefenceTeam",
         Json::object({{"type", "globalClanDefence_heroes"}, {"teams", heroes}})}};
    for (const auto& [below, error] : {std::pair{0, ""}, std::pair{1, "NotAvailable"}}) {
        onServer([below](sandbox::Call& call) {
            call.player.set("level", sandbox::mechanicLevel(call, "global_clan_pvp") - below);
        });
        for (const auto& [name, args] : changes)
            EXPECT_EQ(refusal(name, args.clone()), error) << name << ", " << below << " below the level";
        core().clanWar->reset();
        settle();
        EXPECT_EQ(model().briefInfo->clanWarEnable(), below == 0) << below << " below the level";
    }
}

// The clan's characters come into the war as its members do, at its team level: a sample clan that a newcomer
// brings into it names none of those below it as champions, nor gives them teams of heroes above their own
// level.
TEST_F(GlobalClanWarSampleClan, ItsCharactersBelowTheWarsTeamLevelAreNoChampions) {
    onServer([](sandbox::Call& call) {
        const int level = sandbox::mechanicLevel(call, "global_clan_pvp");
        call.player.set("level", level);
        Json clan = sandbox::clanTitled(call, "Open Hearth");
        sandbox::enrol(clan, call.player, sandbox::MEMBER);
        sandbox::Call brief(call.batch(), "globalClanWarGetBriefInfo", Json::object());
        brief.player = call.player;
        call.batch().server.registry().dispatch(brief);
        ASSERT_TRUE(clan["globalWar"]["enabled"].asBool()) << "the clan takes part";
        for (const std::string& id : clan["members"].asStrings()) {
            const Json member = call.user(id);
            if (member["level"].asInt() >= level)
                continue;
            EXPECT_FALSE(contains(clan["guardsmen"].asStrings(), id)) << member["name"].asString();
            EXPECT_FALSE(member["globalClanWar"]["teams"].hasValue()) << member["name"].asString();
            for (const Json& hero : member["heroes"].items())
                EXPECT_LE(hero["level"].asInt(), member["level"].asInt()) << member["name"].asString();
        }
        for (const JsonMember& holder : clan["globalWar"]["plan"].members())
            EXPECT_FALSE(holder.value.hasValue()) << "slot " << holder.key;
    });
}

// No player of a clan that the sandbox's characters lead may name champions, so its leader names the newcomer
// of the war's level: in a clan whose characters are all below it, he alone fights its war, with his tries.
TEST_F(GlobalClanWarSampleClan, ItsLeaderNamesTheNewcomerOfTheWarsLevelWhoFightsTheNextWar) {
    joinAtTheWarsLevel("Open Hearth");
    ASSERT_TRUE(model().briefInfo->clanWarEnable());
    EXPECT_TRUE(loadedDefence().isUserMember(self()));
    onServer([this](sandbox::Call& call) {
        EXPECT_EQ(sandbox::ownClan(call)["guardsmen"].asStrings(), std::vector{self().toString()});
    });
    waitForTheNextWar();
    EXPECT_EQ(model().briefInfo->myTries(), 2);
}

TEST_F(GlobalClanWar, AnAttackIsRefusedToAChampionWithoutTriesAndToOneWhoIsNone) {
    waitForTheNextWar();
    for (const auto& [left, error] : {std::pair{0, "NotEnough"}, std::pair{-1, "NotPermitted"}}) {
        onServer([left](sandbox::Call& call) {
            Json tries =
                sandbox::globalClanWarOf(call)["sides"][sandbox::ownClan(call)["id"].asString()]["tries"];
            if (left < 0)
                tries.remove(call.userId());
            else
                tries.set(call.userId(), left);
        });
        EXPECT_EQ(refusal("globalClanWarAttack", Json::object({{"slotId", 1}, {"teams", Json::array()}})),
                  error);
    }
}

// An attack's later teams fight only after its first battle: one that its battle would refuse, such as a team
// of six, was taken with the try, and the slot stood in battle for no one until the attack's time ran out.
TEST_F(GlobalClanWar, AnAttackWithATeamOfSixAmongItsTeamsIsRefusedAtOnce) {
    becomeAChampionForTheNextWar();
    Json args;
    onServer([&](sandbox::Call& call) {
        const Json war = sandbox::globalClanWarOf(call);
        const std::string enemy = war["clans"][0] == sandbox::ownClan(call)["id"]
                                      ? war["clans"][1].asString()
                                      : war["clans"][0].asString();
        std::vector<int> heroes;
        for (const std::string& id : call.player["heroes"].keys())
            heroes.push_back(std::stoi(id));
        ASSERT_GE(heroes.size(), 11u);
        for (const Json& slot : call.lib()["clanWar"]["fortificationSlot"].items())
            if (slot["fortificationId"].asInt() == 1 &&
                war["sides"][enemy]["slots"][slot["id"].asString()]["teams"].size() == 2)
                args = Json::object(
                    {{"slotId", slot["id"]},
                     {"teams", Json::array({std::vector(heroes.begin(), heroes.begin() + 5),
                                            std::vector(heroes.begin() + 5, heroes.begin() + 11)})}});
    });
    ASSERT_TRUE(args.hasValue()) << "no slot of two teams stands in the enemy's first fortification";
    EXPECT_EQ(refusal("globalClanWarAttack", args), "InvalidArgument");
}

// A champion's tries are a war's: those he spent come back with the next day's war, to a client left running
// as to the server.
TEST_F(GlobalClanWar, TheTriesSpentComeBackWithTheNextDaysWar) {
    becomeAChampionForTheNextWar();
    onServer([](sandbox::Call& call) {
        sandbox::globalClanWarOf(call)["sides"][sandbox::ownClan(call)["id"].asString()]["tries"].set(
            call.userId(), 0);
    });
    core().clanWar->reset();
    settle();
    ASSERT_EQ(model().briefInfo->myTries(), 0);

    waitForTheNextWar();
    EXPECT_EQ(model().briefInfo->myTries(), 2);
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    EXPECT_EQ(war.getTries(self()), 2);
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWar, AnAttackOnATwoTeamSlotIsFoughtBattleByBattle) {
    becomeAChampionForTheNextWar();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ASSERT_TRUE(war.ready().isReady());
    ASSERT_TRUE(war.attack->clan());
    EXPECT_EQ(war.getTries(self()), 2);
    EXPECT_EQ(model().briefInfo->myTries(), 2);

    const ClanWarFortificationDescription& first =
        *model().lib->getFortificationById(ClanWarFortificationId::valueOf(1));
    ClanWarSlot* target = nullptr;
    for (const ClanWarSlotDescription* desc : first.getSlots())
        if (ClanWarSlot& slot = war.attack->getSlot(desc->id); slot.state() == ClanWarSlotState::READY)
            target = &slot;
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->teams()->size(), 2u);
    // A fortification of the second tier waits for the first to fall.
    EXPECT_FALSE(war.attack->getIsTierAvailable(ClanWarTier::valueOf(2)));

    model().getNextWarDefence();
    settle();
    service().attack(target->desc.id, ownHeroTeams());
    fightToTheEnd(*this);
    settle();
    ClanWarCurrentBattle& battle = model().briefInfo->currentBattle();
    ASSERT_EQ(battle.prevBattles().size(), 1u);
    EXPECT_TRUE(battle.haveBattle());
    EXPECT_TRUE(battle.prevBattles()[0]->ready().isReady());
    EXPECT_EQ(model().briefInfo->myTries(), 1);
    EXPECT_EQ(target->state(), ClanWarSlotState::IN_BATTLE);

    // The result window closes the first battle's screen as it offers the next battle.
    Scheduler::instance().runTurn([] { closeBattleScreen(); });
    service().advanceToNextBattle();
    fightToTheEnd(*this);
    settle();
    EXPECT_FALSE(battle.haveBattle());
    EXPECT_EQ(battle.prevBattles().size(), 2u);
    EXPECT_EQ(battle.slotId(), target->desc.id);
    EXPECT_NE(target->state(), ClanWarSlotState::IN_BATTLE);
    EXPECT_EQ(battle.attackerPoints(), war.attack->points());
    expectModelMatchesFreshLogin();
}

// A slot that stands after an attack keeps the share of the team that the attack beat, as its window shows.
TEST_F(GlobalClanWar, ASlotStillStandingKeepsThePointsOfTheTeamBeaten) {
    becomeAChampionForTheNextWar();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ClanWarSlot* target = heroSlotToAttack(war);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->teams()->size(), 2u);
    // The first team are recruits, the second stays the champion's own.
    onServer([slot = target->desc.id->toString(), clan = player().clan->clan()->id()](sandbox::Call& call) {
        Json sides = sandbox::globalClanWarOf(call)["sides"];
        for (const JsonMember& side : sides.members())
            if (side.key != toText(clan))
                makeRecruits(side.value["slots"][slot]["teams"][0]);
    });

    service().attack(target->desc.id, ownHeroTeams());
    fightToTheEnd(*this);
    settle();
    Scheduler::instance().runTurn([] { closeBattleScreen(); });
    service().advanceToNextBattle();
    fightToTheEnd(*this);
    settle();
    const ClanWarCurrentBattle& battle = model().briefInfo->currentBattle();
    ASSERT_EQ(battle.slotPoints(), target->totalPoints() / 2)
        << "the attack beats the recruits and loses to the champion's own team";
    EXPECT_EQ(target->state(), ClanWarSlotState::READY);
    EXPECT_EQ(target->pointsFarmed(), battle.slotPoints());
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWar, AnAttackSendsNoTeamAgainstADefendingTeamAlreadyBeaten) {
    becomeAChampionForTheNextWar();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ClanWarSlot* target = heroSlotToAttack(war);
    ASSERT_NE(target, nullptr);
    ClanWarTeams teams = *target->teams();
    ASSERT_EQ(teams.size(), 2u);
    for (UnitSourceData& unit : teams[0])
        unit.state.emplace().isDead = true;
    target->updateTeams(teams);
    Json sent;
    server().registry().on("globalClanWarAttack", [&](sandbox::Call& call) {
        sent = call.args["teams"].clone();
        return Json::object({{"error", "battle refused"}, {"errorCode", "slotInBattle"}});
    });

    const std::vector<UnitList> mine = ownHeroTeams();
    service().attack(target->desc.id, {mine[0], mine[0]});
    settle();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].empty());
    EXPECT_EQ(sent[1].size(), mine[0].size());
}

// A fortification opens the tier it names once its last slot has fallen, and opens it once; only a reset
// locks it again.
TEST_F(GlobalClanWar, AFortificationOpensItsTierOnceItsLastSlotFalls) {
    const ClanWarFortificationDescription* fortification = nullptr;
    for (const ClanWarFortificationDescription* candidate : model().lib->getFortifications())
        if (candidate->tierUnlock && candidate->getSlots().size() > 1 && !fortification)
            fortification = candidate;
    ASSERT_NE(fortification, nullptr);
    const auto map = make<clan_war::ClanWarMap>(ClanWarType::GLOBAL);
    int unlocks = 0;
    map->tierUnlock.add(this, [&unlocks] { ++unlocks; });
    const std::vector<const ClanWarSlotDescription*>& slots = fortification->getSlots();
    for (const ClanWarSlotDescription* slot : slots)
        map->getSlot(slot->id).setState(slot == slots.back() ? ClanWarSlotState::IN_BATTLE
                                                             : ClanWarSlotState::DEFEATED);

    map->updateUnlockedTiers(fortification->id);
    EXPECT_FALSE(map->getIsTierAvailable(fortification->tierUnlock));
    map->getSlot(slots.back()->id).setState(ClanWarSlotState::DEFEATED);
    map->updateUnlockedTiers(fortification->id);
    map->updateUnlockedTiers(fortification->id);
    map->updateUnlockedTiers();

    EXPECT_TRUE(map->getIsTierAvailable(fortification->tierUnlock));
    EXPECT_EQ(unlocks, 1);
    map->reset();
    EXPECT_FALSE(map->getIsTierAvailable(fortification->tierUnlock));
    EXPECT_TRUE(map->getIsTierAvailable(ClanWarTier::valueOf(1)));
    EXPECT_EQ(map->getSlot(slots.back()->id).state(), ClanWarSlotState::EMPTY);
}

// An attack that the client never hears the start of, as when it is killed, goes with the client that sent
// it.
TEST_F(GlobalClanWar, AnAttackCutOffByAKillIsFreedWithItsClient) {
    becomeAChampionForTheNextWar();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ClanWarSlot* target = heroSlotToAttack(war);
    ASSERT_NE(target, nullptr);
    Scheduler::instance().runTurn([&] { service().attack(target->desc.id, ownHeroTeams()); });
    kill();
    EXPECT_EQ(Object::liveObjects()["BattleExpectant"], 0);
    launch();
    waitForGame();
}

TEST_F(GlobalClanWar, AnAttackLeftAfterItsFirstBattleIsSettledAtItsDeadline) {
    attackAHeroSlotAndFightItsFirstBattle();

    // He leaves, and the next login finds the attack still open.
    restart();
    waitForGame();
    ClanWarCurrentBattle& battle = model().briefInfo->currentBattle();
    ASSERT_TRUE(battle.haveBattle());
    EXPECT_EQ(battle.prevBattles().size(), 1u);
    wait(static_cast<int64_t>(battle.endTime() - serverPlayer()["lastLoginTime"].asNumber()) * 1000 + 60000);
    settle();
    EXPECT_FALSE(battle.haveBattle());
    EXPECT_FALSE(serverPlayer()["globalClanWar"]["attack"].hasValue());
    expectModelMatchesFreshLogin();
}

// The war ends at the day's end, and an attack begun in its last minutes ends with it: no battle of it is
// offered once the war is over, so none brings points to a day that is being paid.
TEST_F(GlobalClanWar, AnAttackBegunInTheWarsLastMinutesEndsWithTheWar) {
    becomeAChampionForTheNextWar();
    const double end = model().briefInfo->nearestWarEndTime();
    skipToServerTime(end - 200);
    settle();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ClanWarSlot* target = heroSlotToAttack(war);
    ASSERT_NE(target, nullptr);
    service().attack(target->desc.id, ownHeroTeams());
    fightToTheEnd(*this);
    settle();
    ClanWarCurrentBattle& battle = model().briefInfo->currentBattle();
    ASSERT_TRUE(battle.haveBattle());
    ASSERT_LT(static_cast<double>(serverNow()), end);
    EXPECT_LE(battle.endTime(), end - ClanWarLibs::BATTLE_END_TIME_GAP);

    wait(static_cast<int64_t>(end - static_cast<double>(serverNow())) * 1000 + 10000);
    settle();
    EXPECT_FALSE(battle.haveBattle());
    EXPECT_FALSE(serverPlayer()["globalClanWar"]["attack"].hasValue());
}

// An attack whose time is up is settled whoever asks next: a member who went away in the middle of one leaves
// its slot open to the others at its deadline, not at his own return.
TEST_F(GlobalClanWar, AnAttackLeftByAnotherMemberFreesItsSlotAtItsDeadline) {
    waitForTheNextWar();
    std::string companion;
    int slotId = 0;
    onServer([&](sandbox::Call& call) {
        Json war = sandbox::globalClanWarOf(call);
        const Json clan = sandbox::ownClan(call);
        Json slots = war["sides"][toText(war["clans"][1].asInt())]["slots"];
        for (const ClanWarSlotDescription* desc :
             model().lib->getFortificationById(ClanWarFortificationId::valueOf(1))->getSlots())
            if (!slotId && slots[desc->id->toString()]["state"] == "ready")
                slotId = desc->id->alias();
        ASSERT_NE(slotId, 0);
        for (const std::string& id : clan["guardsmen"].asStrings())
            if (id != call.userId())
                companion = id;
        // He began an attack on the slot, and was gone before its deadline came.
        Json entry = slots[toText(slotId)];
        entry.set("state", "inBattle");
        call.user(companion)
            .objectAt("globalClanWar")
            .set("attack", Json::object({{"warId", war["id"]},
                                         {"attackingClanId", clan["id"]},
                                         {"slotId", slotId},
                                         {"kind", "hero"},
                                         {"defenderId", entry["userId"]},
                                         {"teams", Json::array()},
                                         {"index", 0},
                                         {"endTime", call.now - 1},
                                         {"battles", Json::array()},
                                         {"slotPoints", 0},
                                         {"fortificationPoints", 0},
                                         {"attackerPoints", 0},
                                         {"defenderPoints", 0}}));
    });
    core().clanWar->reset();
    settle();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    EXPECT_EQ(war.attack->getSlot(ClanWarSlotId::valueOf(slotId)).state(), ClanWarSlotState::READY);
    onServer([&](sandbox::Call& call) {
        EXPECT_FALSE(call.user(companion)["globalClanWar"]["attack"].hasValue());
    });
}

// A server whose finish still holds the attack past its deadline must not be asked in a loop: the client
// asks once and waits for the war's next reset, whose brief info the sandbox answers with the attack settled.
TEST_F(GlobalClanWar, AFinishWhoseAnswerStillHoldsTheAttackPastItsDeadlineIsNotAskedAgainAtOnce) {
    attackAHeroSlotAndFightItsFirstBattle();
    ClanWarCurrentBattle& battle = model().briefInfo->currentBattle();
    ASSERT_TRUE(battle.haveBattle());
    int finishes = 0;
    server().registry().on(
        "globalClanWarFinishBattles", [&, held = battle.battleConfig().clone()](auto& call) {
            ++finishes;
            const Json attack = Json::object({{"battle", held.clone()}, {"endTime", call.now - 60}});
            return Json::object({{"briefInfo", Json::object({{"hasActiveWar", true}, {"attack", attack}})}});
        });

    wait(static_cast<int64_t>(battle.endTime() - static_cast<double>(serverNow())) * 1000 + 60000);
    settle();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(battle.haveBattle());

    core().clanWar->reset();
    settle();
    EXPECT_FALSE(battle.haveBattle());
    EXPECT_EQ(finishes, 1);
}

TEST_F(GlobalClanWar, AnAttackUnderWayWhenTheClanDisbandsIsSettledAndTheWarGoesWithTheClan) {
    const std::string slotId = attackAHeroSlotAndFightItsFirstBattle().desc.id->toString();
    std::string warId;
    std::string enemyId;
    onServer([&](sandbox::Call& call) {
        const Json running = sandbox::globalClanWarOf(call);
        warId = running["id"].asString();
        enemyId = running["clans"][1].asString();
        ASSERT_EQ(running["sides"][enemyId]["slots"][slotId]["state"], "inBattle");
    });

    complete(core().commandManager->clan->clanDisband());
    onServer([&](sandbox::Call& call) {
        EXPECT_TRUE(call.document("globalClanWar", warId).empty()) << "the clan's wars go with it";
        EXPECT_FALSE(call.player["globalClanWar"]["attack"].hasValue());
        EXPECT_FALSE(call.player["openBattles"]["globalClanWar"].hasValue());
        EXPECT_EQ(call.player["globalClanWar"]["lastAttack"]["battles"].size(), 1u);
    });
    expectModelMatchesFreshLogin();
}

TEST_F(GlobalClanWar, ADismissedChampionHoldsNoSlotAndHasNoTriesInTheNextWar) {
    std::string companion;
    onServer([&](sandbox::Call& call) {
        for (const std::string& id : sandbox::ownClan(call)["guardsmen"].asStrings())
            if (id != call.userId() && companion.empty())
                companion = id;
    });
    ASSERT_FALSE(companion.empty());
    complete(core().commandManager->clan->clanDismissMember(companion));
    waitForTheNextWar();
    onServer([&](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        EXPECT_FALSE(contains(clan["guardsmen"].asStrings(), companion));
        for (const JsonMember& entry : clan["globalWar"]["plan"].members())
            EXPECT_NE(entry.value, companion) << entry.key;
        const Json side = sandbox::globalClanWarOf(call)["sides"][clan["id"].asString()];
        EXPECT_FALSE(side["tries"].has(companion));
        for (const JsonMember& slot : side["slots"].members())
            EXPECT_NE(slot.value["userId"], companion) << slot.key;
    });
}

// The members' plan follows a champion's going as the server's does, whoever sends him: his slots stand empty
// and he is no champion there, before any new reading of the plan.
TEST_F(GlobalClanWar, AChampionWhoGoesLeavesThePlanThatTheClanSees) {
    ClanWarNextWarDefence& defence = loadedDefence();
    std::string companion;
    onServer([&](sandbox::Call& call) {
        for (const std::string& id : sandbox::ownClan(call)["guardsmen"].asStrings())
            if (id != call.userId() && companion.empty())
                companion = id;
    });
    const UserId gone = UserId::valueOf(Json(companion));
    ASSERT_NE(defence.getUserSlot(gone, UnitType::HERO), nullptr);
    complete(core().commandManager->clan->clanDismissMember(companion));
    settle();
    EXPECT_FALSE(defence.isUserMember(gone));
    for (const UnitType& type : {UnitType::HERO, UnitType::TITAN})
        EXPECT_EQ(defence.getUserSlot(gone, type), nullptr) << type.group;
}

TEST_F(GlobalClanWar, AClanFoundedAfterADisbandedOneMeetsTheSameEnemyAtTheNextPairing) {
    waitForTheNextWar();
    complete(core().commandManager->clan->clanDisband());
    complete(core().commandManager->clan->clanCreate("Lone Wolf", "", 15, ClanIconValueObject::random()));
    settle();
    ASSERT_TRUE(model().briefInfo->clanWarEnable());
    waitForTheNextWar();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    EXPECT_TRUE(war.ready().isReady());
    onServer([](sandbox::Call& call) {
        std::vector<std::string> enemies;
        for (const Json& clan : call.documents("clan"))
            if (clan["title"] == "Frostveil")
                enemies.push_back(clan["id"].asString());
        ASSERT_EQ(enemies.size(), 1u);
        const Json running = sandbox::globalClanWarOf(call);
        EXPECT_EQ(running["clans"][1].asString(), enemies[0]);
    });
}

TEST_F(GlobalClanWar, AClanUnderTheEnemysTitleIsPairedWithTheEnemyNotItself) {
    // The titles are unique only within a server, so the player's clan may carry the enemy's.
    std::string enemyId;
    onServer([&](sandbox::Call& call) {
        enemyId = sandbox::globalClanWarOf(call)["clans"][1].asString();
        sandbox::ownClan(call).set("title", "Frostveil");
    });
    waitForTheNextWar();
    onServer([&](sandbox::Call& call) {
        const Json running = sandbox::globalClanWarOf(call);
        EXPECT_EQ(running["clans"][0], sandbox::ownClan(call)["id"]);
        EXPECT_EQ(running["clans"][1].asString(), enemyId);
    });
}

// After each call of a member the enemy's due attacks are fought; finding the enemy reads no other clan of a
// crowded server, whose members call all the time.
TEST_F(GlobalClanWar, AMembersCallsLookForTheEnemyWithoutReadingEveryClan) {
    waitForTheNextWar();
    onServer([](sandbox::Call& call) {
        for (int n = 0; n < 100; ++n)
            sandbox::newClan(call, Json::object({{"title", concat("Crowd ", n)}}));
    });
    onServer([](sandbox::Call& call) {
        sandbox::Call request(call.batch(), "getTime", Json::object());
        call.batch().server.registry().dispatch(request);
        EXPECT_LT(call.batch().documents.loaded("clan").size(), 5u);
    });
}

TEST_F(GlobalClanWar, TheEnemysClanOnAnotherServerTakesInNoOneOfThisOne) {
    std::string enemyId;
    onServer([&](sandbox::Call& call) { enemyId = sandbox::globalClanWarOf(call)["clans"][1].asString(); });
    complete(core().commandManager->clan->clanDisband());
    EXPECT_EQ(refusal("clanJoin", Json::object({{"clanId", enemyId}})), "NotFound");
}

TEST_F(GlobalClanWar, OtherClansPairedWithTheSameEnemyLeaveTheClansWarUnderWay) {
    waitForTheNextWar();
    onServer([](sandbox::Call& call) {
        const Json before = sandbox::globalClanWarOf(call);
        const Json self = call.player;
        Json clan = sandbox::ownClan(call);
        // Two companions each found a clan of their own that takes part, and meet the enemy the same day.
        int bands = 0;
        for (const std::string& id : clan["members"].asStrings()) {
            if (id == call.userId() || bands++ == 2)
                continue;
            sandbox::dismissFromClan(call, clan, id, id);
            const int clanId = call.nextId("clan");
            Json founded = call.document("clan", toText(clanId));
            founded.set("id", clanId).set("title", "Band " + id).set("serverId", self["serverId"]);
            call.player = call.document("user", id);
            sandbox::enrol(founded, call.player, sandbox::LEADER);
            sandbox::globalClanWarJoin(call);
            EXPECT_TRUE(sandbox::globalClanWarOf(call).hasValue());
            call.player = self;
        }
        const Json after = sandbox::globalClanWarOf(call);
        EXPECT_EQ(after["id"], before["id"]);
        EXPECT_EQ(after["rivalAttacks"], before["rivalAttacks"]);
    });
}

// The enemy's champions take a fortification as the player does: the points of each team they beat, and the
// fortification's bonus with its last slot. Its defenders are recruits, whom any champion beats; the last
// slot's second team was beaten before, its share taken then.
TEST_F(GlobalClanWar, TheEnemyTakesEachTeamsPointsAndAFortificationsBonusWithItsLastSlot) {
    waitForTheNextWar();
    onServer([](sandbox::Call& call) {
        Json war = sandbox::globalClanWarOf(call);
        const Json ours = war["sides"][sandbox::ownClan(call)["id"].asString()];
        const Json enemy = war["sides"][toText(war["clans"][1].asInt())];
        for (const char* slotId : {"1", "2", "3"}) {
            Json entry = ours["slots"][slotId];
            ASSERT_EQ(entry["state"].asString(), "ready") << "slot " << slotId;
            ASSERT_EQ(entry["teams"].size(), 2u);
            for (const Json& team : entry["teams"].items())
                makeRecruits(team);
        }
        Json last = ours["slots"]["3"];
        last["beaten"].set(1, true);
        last.set("pointsFarmed", last["totalPoints"].asInt() / 2);
        const int before = enemy["points"].asInt();
        for (int attack = 0; attack < 3; ++attack)
            sandbox::globalClanWarRivalAttacks(call);
        const int bonus = call.lib()["clanWar"]["fortification"][1]["globalPointReward"].asInt();
        const int slotPoints = ours["slots"]["1"]["totalPoints"].asInt();
        EXPECT_EQ(enemy["points"].asInt() - before, slotPoints * 5 / 2 + bonus);
        EXPECT_EQ(war["log"].items().back()["points"].asInt(), slotPoints / 2 + bonus);
        EXPECT_EQ(last["state"].asString(), "defeated");
        EXPECT_EQ(last["pointsFarmed"].asInt(), last["totalPoints"].asInt());
    });
}

// The enemy's champions have the tries of the war as the player has, and attack no more once they are spent.
TEST_F(GlobalClanWar, TheEnemysChampionsAttackOnlyWhileTheyHaveTries) {
    waitForTheNextWar();
    onServer([](sandbox::Call& call) {
        Json war = sandbox::globalClanWarOf(call);
        Json tries = war["sides"][toText(war["clans"][1].asInt())]["tries"];
        ASSERT_FALSE(tries.empty());
        for (const std::string& id : tries.keys())
            tries.set(id, 0);
        const size_t before = war["log"].size();
        for (size_t attack = 0; attack < tries.size(); ++attack)
            sandbox::globalClanWarRivalAttacks(call);
        EXPECT_EQ(war["log"].size(), before) << "attacks fought";
    });
}

// The enemy fights on the sandbox's clock; an attack that fell due reaches the war's windows by its push at
// the player's next request of any kind, not only when a window asks for the war again.
TEST_F(GlobalClanWar, AnEnemyAttackDueIsPushedAtTheNextRequestOfAnyKind) {
    waitForTheNextWar();
    onServer(ownDefendersAreRecruits);
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ASSERT_TRUE(war.ready().isReady());
    const int before = war.defense->points();
    Scheduler::instance().skip(71 * 60 * 1000);
    complete(core().commandManager->clan->clanGetInfo());
    settle();
    EXPECT_GT(war.defense->points(), before);
}

// The clan's own characters fight for it on the sandbox's clock, their tries spread through the war's day:
// from four hours in, so that a player of the morning has the clan's tries to spend, and then every two
// hours.
TEST_F(GlobalClanWar, TheClansCharactersAttackTheEnemyThroughTheWarsDay) {
    waitForTheNextWar();
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ASSERT_TRUE(war.ready().isReady());
    const auto ourPointsAfter = [&](int minutes) {
        Scheduler::instance().skip(int64_t{minutes} * 60 * 1000);
        complete(core().commandManager->clan->clanGetInfo());
        settle();
        return war.attack->points();
    };
    EXPECT_EQ(ourPointsAfter(3 * 60 + 55), 0);
    EXPECT_GT(ourPointsAfter(10), 0) << "a character's attack four hours into the war";
    ourPointsAfter(8 * 60);
    onServer([](sandbox::Call& call) {
        const Json war = sandbox::globalClanWarOf(call);
        int spent = 0;
        for (const JsonMember& tries :
             war["sides"][sandbox::ownClan(call)["id"].asString()]["tries"].members())
            spent += 2 - tries.value.asInt();
        EXPECT_EQ(spent, 5) << "one attack at four hours into the war, and one each two hours since";
    });
}

// Both sides' characters spread their tries over the war's day and fight about as well as each other, so a
// player who comes at any hour finds the war open: the enemy has slots standing in a tier open to attack, the
// clan still holds slots of its own, and neither side leads by more than one fortification gives with its
// slots, so that the war may still turn.
TEST_F(GlobalClanWar, AtAnyHourOfTheWarsDayThereAreSlotsToWinAndTheScoreIsStillInPlay) {
    constexpr int64_t DAY = 86400;
    waitForTheNextWar();
    const int64_t day = serverNow() / DAY * DAY;
    ClanWarCurrentWar& war = model().getCurrentWar();
    settle();
    ASSERT_TRUE(war.ready().isReady());
    int fortificationWorth = 0;
    for (const ClanWarFortificationDescription* fortification : model().lib->getFortifications()) {
        int worth = fortification->pointReward;
        for (const Ref<ClanWarSlot>& slot : war.attack->getSlots())
            worth += slot->desc.fortificationId == fortification->id ? slot->totalPoints() : 0;
        fortificationWorth = std::max(fortificationWorth, worth);
    }
    const auto standing = [&](const ClanWarMap& map, bool open) {
        return std::ranges::count_if(map.getSlots(), [&](const Ref<ClanWarSlot>& slot) {
            return slot->state() == ClanWarSlotState::READY &&
                   (!open || map.getIsTierAvailable(
                                 model().lib->getFortificationById(slot->desc.fortificationId)->tier));
        });
    };
    for (const int hour : {8, 12, 16, 20}) {
        skipToServerTime(static_cast<double>(day + hour * 3600));
        complete(core().commandManager->clan->clanGetInfo());
        settle();
        EXPECT_GT(standing(*war.attack, true), 0) << "slots to win at " << hour << ":00";
        EXPECT_GT(standing(*war.defense, false), 0) << "the clan's own slots at " << hour << ":00";
        EXPECT_LE(std::abs(war.attack->points() - war.defense->points()), fortificationWorth)
            << war.attack->points() << " : " << war.defense->points() << " at " << hour << ":00";
    }
}

// Empty slots fall to the champion who takes them, in the tiers open as he takes them, as the client reckons
// them: a fortification left empty gives its bonus, and opens its tier for the next taking.
TEST_F(GlobalClanWar, TakingEmptySlotsTakesThoseOfTheTiersOpenAsItStartsAndAnEmptyFortificationsBonus) {
    waitForTheNextWar();
    onServer([this](sandbox::Call& call) {
        Json war = sandbox::globalClanWarOf(call);
        const Json ours = war["sides"][sandbox::ownClan(call)["id"].asString()];
        const Json theirs = war["sides"][toText(war["clans"][1].asInt())];
        // The first fortification is left empty, and a slot of the tier that it opens.
        int slotPoints = 0;
        for (const Json& slot : call.lib()["clanWar"]["fortificationSlot"].items()) {
            Json entry = theirs["slots"][slot["id"].asString()];
            const int fortification = slot["fortificationId"].asInt();
            if (fortification == 1 || slot["id"].asInt() == 7) {
                entry.set("state", "empty");
                for (const char* key : {"userId", "teams", "beaten"})
                    entry.remove(key);
            }
            if (fortification <= 2 && entry["state"] == "empty")
                slotPoints += entry["totalPoints"].asInt();
        }
        const int before = ours["points"].asInt();
        sandbox::Call take(call.batch(), "globalClanWarTakeEmptySlots", Json::object());
        take.player = call.player;
        server().registry().dispatch(take);
        const int bonus = call.lib()["clanWar"]["fortification"][1]["globalPointReward"].asInt();
        EXPECT_EQ(ours["points"].asInt() - before, slotPoints + bonus);
        EXPECT_EQ(theirs["slots"]["3"]["attackerId"].asString(), call.userId());
        EXPECT_EQ(theirs["slots"]["7"]["state"].asString(), "empty");
    });
}

// A take that finds no empty slot left takes nothing, and tells neither clan.
TEST_F(GlobalClanWar, TakingEmptySlotsWhenNoneIsLeftPushesNothing) {
    waitForTheNextWar();
    onServer([this](sandbox::Call& call) {
        const Json ours = sandbox::globalClanWarOf(call)["sides"][sandbox::ownClan(call)["id"].asString()];
        const auto take = [&] {
            sandbox::Call request(call.batch(), "globalClanWarTakeEmptySlots", Json::object());
            request.player = call.player;
            server().registry().dispatch(request);
        };
        // Each take may open a tier for the next.
        for (int before = -1; before != ours["points"].asInt();) {
            before = ours["points"].asInt();
            take();
        }
        const size_t pushes = call.batch().pushes.size();
        take();
        EXPECT_EQ(call.batch().pushes.size(), pushes);
    });
}

TEST_F(GlobalClanWar, DaysOfWarLeaveOnlyTodaysWarAndTheOneBefore) {
    for (int day = 0; day < 4; ++day)
        waitForTheNextWar();
    onServer([](sandbox::Call& call) {
        EXPECT_EQ(call.documents("globalClanWar").size(), 2u);
        EXPECT_TRUE(sandbox::globalClanWarOf(call).hasValue());
    });
}

// A war day is told as it was fought, against the enemy that the clan met and with both sides' points, by the
// history and the tourney's table on every day after it, its war's document kept or gone; and a final lost
// crowns the enemy.
TEST_F(GlobalClanWar, AWarDayIsToldAsItWasFoughtOnTheDaysAfterIt) {
    constexpr int64_t DAY = 86400;
    int enemyId = 0;
    // The day's war under way ends with these points: the champions of both sides attack no more.
    const auto endTodayAt = [&](int ours, int theirs) {
        int64_t day = 0;
        onServer([&](sandbox::Call& call) {
            Json war = sandbox::globalClanWarOf(call);
            enemyId = war["clans"][1].asInt();
            war["sides"][sandbox::ownClan(call)["id"].asString()].set("points", ours);
            war["sides"][toText(enemyId)].set("points", theirs);
            for (const JsonMember& side : war["sides"].members())
                for (const std::string& champion : side.value["tries"].keys())
                    side.value["tries"].set(champion, 0);
            day = war["start"].asInt64() / DAY * DAY;
        });
        return day;
    };
    waitForTheNextWar();
    while (serverNow() / DAY % 5 != 4)
        waitForTheNextWar();
    const std::map<int64_t, std::pair<int, int>> fought = {
        {endTodayAt(30, 70), {30, 70}}, {(waitForTheNextWar(), endTodayAt(50, 20)), {50, 20}}};
    for (int later = 1; later <= 3; ++later) {
        waitForTheNextWar();
        EXPECT_FALSE(player().clan->clan()->icon().borderId) << "the final was lost";
        model().getHistory().setValid(false);
        model().getTourneyInfo().setValid(false);
        ClanWarHistory& history = model().getHistory();
        ClanWarTourneyInfo& table = model().getTourneyInfo();
        settle();
        for (const auto& [day, points] : fought) {
            const ClanWarTourneyDay* told = nullptr;
            for (const ClanWarTourneyId* tourney : history.getTourneys())
                for (const Ref<ClanWarTourneyDay>& one : history.getTourneyDays(tourney))
                    if (one->timestamp == static_cast<double>(day))
                        told = one.get();
            ASSERT_TRUE(told) << later;
            EXPECT_EQ(told->enemy->id(), enemyId) << later;
            EXPECT_EQ(std::pair(told->ourPoints, told->enemyPoints), points) << later;
            EXPECT_EQ(told->isWinner, points.first > points.second) << later;
            if (day / DAY / 5 != serverNow() / DAY / 5)
                continue;
            const auto* tourneyDay = ClanWarTourneyDayId::valueOf(static_cast<int>(day / DAY % 5) + 1);
            int rows = 0;
            for (const Ref<ClanWarLogInfo>& row : table.getLog())
                if (row->tournayDay() == tourneyDay && row->index() == 0) {
                    ++rows;
                    EXPECT_EQ(row->defenderClan()->id(), enemyId) << later;
                    EXPECT_EQ(std::pair(row->attackPoints(), row->defenderPoints()), points) << later;
                }
            EXPECT_EQ(rows, 1) << later;
        }
        // Each day every clan of the tourney meets one other, and the other clans' pairs change from day to
        // day.
        std::map<const ClanWarTourneyDayId*, std::set<int>> clansOfDay;
        std::set<std::pair<int, int>> pairs;
        for (const Ref<ClanWarLogInfo>& row : table.getLog()) {
            std::set<int>& met = clansOfDay[row->tournayDay()];
            met.insert({row->attackClan()->id(), row->defenderClan()->id()});
            if (row->index() > 0)
                pairs.insert({row->attackClan()->id(), row->defenderClan()->id()});
        }
        for (const auto& [tourneyDay, met] : clansOfDay)
            EXPECT_EQ(met.size(), table.getTop().size()) << later;
        EXPECT_EQ(pairs.size(), 3 * clansOfDay.size()) << later;
    }
}

// The war of a day is the server's, not its members': the first call of a player of no clan after its hour
// starts it, and the first after the day's end pays it; days that nobody calls at all are held at the next
// call of anyone, each fought against the enemy to its end. The members find every one of them in the history
// as it was fought, and have one letter for each, dated by its day.
TEST_F(GlobalClanWar, EachDaysWarIsHeldWhoeverCallsAndThoughNobodyCalls) {
    constexpr int64_t DAY = 86400;
    waitForTheNextWar();
    const std::string veteran = self().toString();
    int64_t firstDay = 0;
    int64_t startHour = 0;
    std::string enemyId;
    onServer([&](sandbox::Call& call) {
        const Json war = sandbox::globalClanWarOf(call);
        firstDay = war["start"].asInt64() / DAY * DAY;
        enemyId = war["clans"][1].asString();
        startHour = call.rule("globalClanWar")["startHour"].asInt64() * 3600;
    });
    quit();
    Caller stranger(server(), 1000);
    stranger.registerAccount();
    const auto callOn = [&](int64_t day) {
        skipTo((day + startHour + 3600) * 1000);
        stranger.send("userGetInfo");
    };
    const auto clanOfVeteran = [&](const std::function<void(sandbox::Call&, const Json&)>& look) {
        server().act(veteran, [&](sandbox::Call& call) { look(call, sandbox::ownClan(call)); });
    };
    callOn(firstDay + DAY);
    clanOfVeteran([&](sandbox::Call& call, const Json& clan) {
        EXPECT_TRUE(clan["globalWar"]["days"].has(toText(firstDay))) << "the day before is paid";
        const Json war = call.document("globalClanWar", clan["globalWar"]["war"].asString());
        EXPECT_EQ(war["start"].asInt64(), firstDay + DAY + startHour) << "the day's war runs";
    });
    // Three days go by without a call of anyone's.
    callOn(firstDay + 4 * DAY);
    std::map<int64_t, std::pair<int, int>> kept;
    clanOfVeteran([&](sandbox::Call& call, const Json& clan) {
        for (int64_t day = firstDay; day < firstDay + 4 * DAY; day += DAY) {
            const Json fought = clan["globalWar"]["days"][toText(day)];
            ASSERT_TRUE(fought.hasValue()) << day;
            EXPECT_EQ(fought["enemy"].asString(), enemyId);
            EXPECT_FALSE(fought["battles"].empty()) << "the enemy attacked on " << day;
            kept[day] = {fought["ours"].asInt(), fought["theirs"].asInt()};
        }
        // Each letter bears the end of its day, as it would have come then, not the hour of the catch-up.
        std::vector<int64_t> dates;
        for (const Json& letter : call.player["mail"]["letters"].items())
            if (letter["type"] == "clanWarDaily" && letter["ctime"].asInt64() >= firstDay + DAY)
                dates.push_back(letter["ctime"].asInt64());
        std::ranges::sort(dates);
        EXPECT_THAT(dates, testing::ElementsAre(firstDay + DAY, firstDay + 2 * DAY, firstDay + 3 * DAY,
                                                firstDay + 4 * DAY));
    });

    login(Profile::Veteran);
    ClanWarHistory& history = model().getHistory();
    settle();
    for (const ClanWarTourneyId* tourney : history.getTourneys())
        for (const Ref<ClanWarTourneyDay>& day : history.getTourneyDays(tourney))
            if (const auto fought = kept.find(static_cast<int64_t>(day->timestamp)); fought != kept.end()) {
                EXPECT_EQ(day->enemy->id(), Json(enemyId).asInt());
                EXPECT_EQ(std::pair(day->ourPoints, day->enemyPoints), fought->second);
                kept.erase(fought);
            }
    EXPECT_TRUE(kept.empty()) << "every day held is in the history";
}

// A day held late is fought with the members that the clan had at its hour: a newcomer whose first call after
// days that nobody called is to join the clan is paid none of them, nor the day whose war began before he
// came, while the members of those days have one letter each, dated by its day; from the next day on he is
// paid as they are.
TEST_F(GlobalClanWar, ADayHeldLatePaysOnlyThoseWhoWereInTheClanThatDay) {
    constexpr int64_t DAY = 86400;
    waitForTheNextWar();
    const std::string veteran = self().toString();
    int64_t firstDay = 0;
    int64_t startHour = 0;
    std::string clanId;
    onServer([&](sandbox::Call& call) {
        firstDay = sandbox::globalClanWarOf(call)["start"].asInt64() / DAY * DAY;
        startHour = call.rule("globalClanWar")["startHour"].asInt64() * 3600;
        // A companion makes room for the newcomer.
        clanId = makeRoomInOwnClan(call);
    });
    quit();
    Caller newcomer(server(), 1000);
    newcomer.registerAccount();
    const std::string newcomerId = newcomer.send("userGetInfo")["id"].asString();
    // He starts in no clan, free to join one at once.
    server().act(newcomerId, readyToJoinAtOnce);
    const int64_t joining = firstDay + 3 * DAY + startHour + 3600;
    // The letters of the first day's war and of those after it.
    const auto dailyLetters = [&](const std::string& userId) {
        int letters = 0;
        server().act(userId, [&](sandbox::Call& call) {
            for (const Json& letter : call.player["mail"]["letters"].items())
                letters += letter["type"] == "clanWarDaily" && letter["ctime"].asInt64() >= firstDay + DAY;
        });
        return letters;
    };
    // Two whole days go by without a call of anyone's; on the third, after its hour, the newcomer joins.
    skipTo(joining * 1000);
    ASSERT_FALSE(newcomer.send("clanJoin", Json::object({{"clanId", clanId}})).empty());
    EXPECT_EQ(dailyLetters(veteran), 3) << "the first day and the two held late";
    EXPECT_EQ(dailyLetters(newcomerId), 0);
    // The day after he joined is his, held late as the others were.
    skipTo((firstDay + 5 * DAY + startHour + 3600) * 1000);
    newcomer.send("userGetInfo");
    EXPECT_EQ(dailyLetters(veteran), 5);
    EXPECT_EQ(dailyLetters(newcomerId), 1);
}

// Once its war has ended, a day that the clan fought tells its own battles, without their replays; the next
// day is under way from its first hour, before its war: the clan is in the tourney still.
TEST_F(GlobalClanWar, AnEndedDayTellsItsOwnBattlesAndTheNextIsUnderWayBeforeItsWar) {
    constexpr int64_t DAY = 86400;
    waitForTheNextWar();
    std::string warId;
    int64_t day = 0;
    onServer([&](sandbox::Call& call) {
        const Json war = sandbox::globalClanWarOf(call);
        warId = war["id"].asString();
        day = war["start"].asInt64() / DAY * DAY;
    });
    // The day is paid at the first call about the war after its end, with the enemy's attacks due till then.
    skipToServerTime(model().briefInfo->nearestWarEndTime() + 60);
    std::vector<std::tuple<std::string, int, bool>> fought;
    onServer([&](sandbox::Call& call) {
        sandbox::globalClanWarOf(call);
        for (const Json& row : call.document("globalClanWar", warId)["log"].items())
            fought.emplace_back(call.user(row["attackerId"].asString())["name"].asString(),
                                row["points"].asInt(), row["win"].asBool());
    });
    ASSERT_FALSE(fought.empty());
    model().getHistory().setValid(false);
    ClanWarHistory& history = model().getHistory();
    settle();
    std::map<double, ClanWarTourneyDay*> days;
    for (const ClanWarTourneyId* tourney : history.getTourneys())
        for (const Ref<ClanWarTourneyDay>& one : history.getTourneyDays(tourney))
            days[one->timestamp] = one.get();
    ASSERT_FALSE(model().briefInfo->hasCurrentWar());
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.rbegin()->first, static_cast<double>(serverNow() / DAY * DAY));
    EXPECT_TRUE(days.rbegin()->second->isCurrent);
    ASSERT_TRUE(days.contains(static_cast<double>(day)));
    ClanWarTourneyDay& ended = *days[static_cast<double>(day)];
    ended.getRecords();
    settle();
    std::vector<std::tuple<std::string, int, bool>> told;
    for (const clan_war::ClanWarDayBattleRecord& record : ended.getRecords()) {
        told.emplace_back(record.attacker->nickname(), record.points, record.win);
        EXPECT_FALSE(record.battle.hasValue());
    }
    EXPECT_EQ(told, fought);
    EXPECT_TRUE(ended.recordsKept);
    // A day kept before its battles were has none to tell, and says so rather than make them up.
    onServer([day](sandbox::Call& call) {
        sandbox::ownClan(call)["globalWar"]["days"][toText(day)].remove("battles");
    });
    ended.setRecordsValid(false);
    ended.getRecords();
    settle();
    EXPECT_TRUE(ended.getRecords().empty());
    EXPECT_FALSE(ended.recordsKept);
}

TEST_F(GlobalClanWar, TheTourneyAndItsHistoryAreAskedForOnceWhileFresh) {
    ClanWarTourneyDayInfo& day = model().getTourneyDayInfo();
    ClanWarTourneyInfo& table = model().getTourneyInfo();
    ClanWarHistory& history = model().getHistory();
    settle();
    ASSERT_TRUE(day.ready().isReady());
    EXPECT_EQ(day.totalDays(), 5);
    EXPECT_TRUE(day.noTournament());
    ASSERT_TRUE(table.ready().isReady());
    EXPECT_EQ(table.getTop().size(), 8u);
    EXPECT_EQ(table.getTop().front().place, 1);
    for (const Ref<ClanWarLogInfo>& war : table.getLog())
        if (!war->isToday())
            EXPECT_GE(war->attackPoints(), 0);
    ASSERT_TRUE(history.ready().isReady());
    EXPECT_GE(history.getTourneys().size(), 2u);

    int updates = 0;
    history.update.add(this, [&] { ++updates; });
    model().getHistory();
    model().getHistory();
    settle();
    EXPECT_EQ(updates, 0);
    history.setValid(false);
    model().getHistory();
    settle();
    EXPECT_EQ(updates, 1);
}

} // namespace velmora::test

namespace velmora::test {

TEST_F(GlobalClanWar, ATourneyRequestThatFailsIsAskedAgainAtTheNextReading) {
    const auto takePart = [this](bool part) {
        onServer([part](sandbox::Call& call) {
            call.document("clan", call.player["clanId"].asString())
                .objectAt("globalWar")
                .set("enabled", part);
        });
    };
    takePart(false);
    // One at a time: a batch ends at its first error.
    model().getTourneyInfo();
    settle();
    model().getTourneyDayInfo();
    settle();
    takeErrors();
    EXPECT_FALSE(model().tourneyInfo->getValid());
    EXPECT_FALSE(model().tourneyDayInfo->getValid());

    takePart(true);
    model().getTourneyInfo();
    model().getTourneyDayInfo();
    settle();
    EXPECT_TRUE(model().tourneyInfo->ready().isReady());
    EXPECT_TRUE(model().tourneyDayInfo->ready().isReady());
}

TEST_F(GlobalClanWar, ASlotUnderAKeyThatIsNoNumberIsPassedOverInTheAnswerAndInThePush) {
    const ClanWarSlotId* first = model().lib->getFortifications().front()->getSlots().front()->id;
    const std::string self = this->self().toString();
    Json slots = Json::object({{"north", self}, {"99999999999", self}, {first->toString(), self}});
    const Json defence = Json::object({{"slots", slots}});
    const Json results = Json::array(
        {Json::object({{"ident", "group_0_body"}, {"result", Json::object({{"response", defence}})}})});
    network().answer("globalClanWarGetDefence",
                     {.status = 200, .body = Json::object({{"results", results}}).dump()});
    ClanWarNextWarDefence& plan = loadedDefence();
    EXPECT_EQ(plan.getSlot(first).defenderId(), this->self());
    EXPECT_EQ(takeErrors(), std::vector<std::string>{});

    slots.set(first->toString(), nullptr);
    network().socket()->inject(
        Json::object({{"result", Json::object({{"type", "globalClanWarFillFortification"},
                                               {"body", Json::object({{"slots", slots}})}})}})
            .dump());
    settle();
    EXPECT_EQ(plan.getSlot(first).defenderId(), UserId());
    EXPECT_EQ(takeErrors(), std::vector<std::string>{});
}

// An attack whose answer a broken connection lost is left with that login: after the error screen's Reload
// the next attack goes out and starts its battle.
TEST_F(GlobalClanWar, AnAttackLostWithTheConnectionLeavesTheNextLoginFreeToAttack) {
    becomeAChampionForTheNextWar();
    model().getCurrentWar();
    settle();
    ClanWarSlot* target = heroSlotToAttack(model().getCurrentWar());
    ASSERT_NE(target, nullptr);
    network().inject("globalClanWarAttack", Fault::Untrusted);
    service().attack(target->desc.id, ownHeroTeams());
    settle();
    EXPECT_THAT(takeErrors(), testing::Not(testing::IsEmpty()));

    core().account->service().restart("test");
    settle();
    model().getCurrentWar();
    settle();
    target = heroSlotToAttack(model().getCurrentWar());
    ASSERT_NE(target, nullptr);
    service().attack(target->desc.id, ownHeroTeams());
    settle();
    EXPECT_TRUE(model().briefInfo->currentBattle().haveBattle());
}

// The daily reward window tells what a war day pays; at the day's end each member gets it by letter, once.
TEST_F(GlobalClanWar, AnEndedWarDayPaysItsMembersTheDaysRewardOnce) {
    waitForTheNextWar();
    int day = 0;
    int fortifications = 0;
    int64_t end = 0;
    onServer([&](sandbox::Call& call) {
        Json war = sandbox::globalClanWarOf(call);
        const std::string us = sandbox::ownClan(call)["id"].asString();
        war["sides"][us].set("points", 100000);
        Json enemy = war["sides"][toText(war["clans"][1].asInt())];
        for (const std::string& slotId : enemy["slots"].keys())
            enemy["slots"][slotId].set("state", "defeated");
        day = static_cast<int>(war["start"].asInt64() / 86400 % 5) + 1;
        end = war["end"].asInt64();
        fortifications = static_cast<int>(call.lib()["clanWar"]["fortification"].size());
    });
    // The next war's start asks again and again: the ended one is paid at the first asking only.
    waitForTheNextWar();
    onServer([&](sandbox::Call& call) {
        std::vector<Json> daily;
        for (const Json& letter : call.player["mail"]["letters"].items())
            if (letter["type"] == "clanWarDaily" && letter["ctime"].asInt64() >= end)
                daily.push_back(letter);
        ASSERT_EQ(daily.size(), 1u);
        EXPECT_EQ(daily[0]["params"]["result"].asString(), "win");
        const int rate = day == 5 ? 2 : 1;
        EXPECT_EQ(daily[0]["reward"]["gold"].asInt(), 10000 * (2 + day + fortifications * 2) * rate);
    });
}

// A day's reward is for the members who were in the clan as its war began: one who changes to another clan
// that takes part, once his first clan has paid him, is not paid the same day again by the second.
TEST_F(GlobalClanWar, AMemberWhoChangesClansAfterTheDayIsPaidOnce) {
    changeClansAfterTheDay(false);
}

// Each clan's war begins at its own first call of the day: one who was in the second clan as its war began,
// and back in the first by the day's end, was in both as their wars began, and is still paid once.
TEST_F(GlobalClanWar, AMemberInBothClansAsTheirWarsBeganIsPaidOnce) {
    changeClansAfterTheDay(true);
}

// The daily reward window promises a clan without a cup the victors' border for a tourney won: the winner of
// the final wears it, with a cup, from its first call about the war after the tourney; a final left to the
// enemy leaves the flag as it was.
TEST_F(GlobalClanWar, TheTourneysWinnerWearsTheVictorsBorderOnItsFlag) {
    constexpr int64_t DAY = 86400;
    const auto icon = [this] { return player().clan->clan()->icon(); };
    ASSERT_FALSE(icon().borderId);
    for (const bool won : {false, true}) {
        waitForTheNextWar();
        while (serverNow() / DAY % 5 != 4)
            waitForTheNextWar();
        // The final's winner is set by its points: the war of the sample's characters may go either way.
        onServer([won](sandbox::Call& call) {
            Json war = sandbox::globalClanWarOf(call);
            const Json winner = won ? sandbox::ownClan(call)["id"] : war["clans"][1];
            war["sides"][winner.asString()].set("points", 100000);
        });
        skipToServerTime(static_cast<double>((serverNow() / DAY + 1) * DAY + 60));
        settle();
        core().clanWar->reset();
        settle();
        EXPECT_EQ(icon().borderId, won ? std::optional(0) : std::nullopt) << won;
        EXPECT_EQ(icon().cup > 0, won) << won;
    }
    expectModelMatchesFreshLogin();
}

} // namespace velmora::test
