// The expedition list and its requests against the sandbox.

#include "base/scheduler.h"
#include "features/expeditions/model/expedition_commands.h"
#include "features/expeditions/model/expedition_slots.h"
#include "features/expeditions/model/expedition_value_object.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

// Builds the smallest record the tests need. The story id follows from the slot, so slot 3 gets
// story 6, and fields such as power, duration and heroes are left out.
Json record(int id, int slotId, int status = PlayerExpeditionEntry::STATUS_NEW) {
    return Json::object({{"id", id}, {"slotId", slotId}, {"storyId", slotId * 2}, {"status", status}});
}

// Running totals of the two signals. It is a plain value, so a test can copy it and later compare
// differences instead of absolute counts.
struct Counts {
    int listUpdates = 0;
    int redDots = 0;
};

// Fills the actions argument that a value object is built with, so tests can read its state while
// starting and farming do nothing through it.
class NoActions : public IExpeditionValueObjectActions {
public:
    void action_start(ExpeditionValueObject&) override {}
    void action_farm(ExpeditionValueObject&) override {}
};

class ExpeditionModel : public GameTest {
protected:
    PlayerExpeditionData& expeditions() const { return *player().expedition; }

    // The handlers add to the fixture's own counts, so the returned reference keeps moving, and
    // following a second list would add to the same totals.
    Counts& follow(PlayerExpeditionData& data) {
        data.list().signal_update.add(
            &data, [this](const PlayerExpeditionData::EntryList&) { ++counts.listUpdates; });
        data.signal_redDotStateChange.add(&data, [this] { ++counts.redDots; });
        return counts;
    }
    // Searches by slot id, not by position, and throws when nothing matches, so a missing slot
    // fails the test instead of yielding a bad reference. After a farm the slot holds another
    // entry, so call it again rather than keep the old reference.
    PlayerExpeditionEntry& inSlot(int slotId) const {
        for (const Ref<PlayerExpeditionEntry>& entry : expeditions().getExpeditionList())
            if (entry->slotId == slotId)
                return *entry;
        throw std::runtime_error("no expedition in the slot");
    }

    Counts counts;
    NoActions actions;
};

TEST_F(ExpeditionModel, ARebuildOrdersBySlotAndSignalsOnce) {
    login(Profile::Veteran);
    const Ref<PlayerExpeditionData> data = make<PlayerExpeditionData>();
    follow(*data);
    // The records arrive as slots 3, 1, 2, so the ascending order checked below can't come from
    // the input order.
    data->init(Json::array({record(7, 3), record(5, 1), record(6, 2)}));
    std::vector<int> slots;
    for (const Ref<PlayerExpeditionEntry>& entry : data->getExpeditionList())
        slots.push_back(entry->slotId);
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counts.listUpdates, 1);
    EXPECT_EQ(counts.redDots, 1);

    data->init(Json());
    EXPECT_EQ(counts.listUpdates, 1) << "an answer without a body changes nothing";

    data->handleHeroesSent(6, {1, 2, 3, 4, 5}, 4102444800);
    // Hero 3 is in the team just sent with expedition 6. Hero 9 is in no team, and the lookup
    // answers with a null result to be tested by isNull.
    EXPECT_TRUE(data->getExpeditionByHero(3).id == 6);
    EXPECT_TRUE(data->getExpeditionByHero(9).isNull());

    data->handleFarm(6, Json());
    EXPECT_EQ(data->getExpeditionList().size(), 2u);
    EXPECT_EQ(counts.listUpdates, 1) << "a farm without a replacement leaves silently";
    // The total has gone from 1 to 3 over the empty init, the sending and the farm together.
    EXPECT_EQ(counts.redDots, 3);

    // An id that matches nothing leaves both entries in place, yet the red dot signal is still
    // raised, from 3 to 4.
    data->handleFarm(99, Json());
    EXPECT_EQ(data->getExpeditionList().size(), 2u) << "an unknown id touches no expedition";
    EXPECT_EQ(counts.redDots, 4);
    data->dispose();
}

TEST_F(ExpeditionModel, TheStaticDataDescribesSlotsAndStories) {
    login(Profile::Veteran);
    const ExpeditionSlotStorage& storage = DataStorage::expeditionSlot();
    ASSERT_TRUE(storage.getById(4));
    EXPECT_TRUE(storage.getById(4)->isPremium);
    EXPECT_EQ(storage.getById(4)->unlockVipLevel, 3);
    EXPECT_FALSE(storage.getById(1)->unlockRequirementVipLevel());
    EXPECT_TRUE(storage.getById(5)->unlockRequirementSubscription);
    EXPECT_EQ(storage.getStoryById(1)->location(), "Grey Harbour, Far Shores");
    EXPECT_EQ(storage.getById(99), nullptr);

    // A separate storage keeps the shared one untouched. A VIP level of 0 that is written out must
    // count as no requirement, just like one that is absent.
    ExpeditionSlotStorage zeroVip;
    zeroVip.init(
        Json::array({Json::parse(R"({"id": 1, "type": "premium", "unlockRequirement": {"vipLevel": 0}})")}));
    EXPECT_FALSE(zeroVip.getById(1)->unlockRequirementVipLevel());
}

TEST_F(ExpeditionModel, LockReasonsComeInOrderAndOnlyForANewExpedition) {
    login(Profile::New);
    struct Case {
        Json slot;
        std::string reason;
    };
    // The first two slots carry two requirements each, which fixes the order: VIP level is named
    // before team level, and team level before subscription. Only the first unmet one is reported,
    // so VIP 5 with team level 40 reads "vip level needed 5".
    const std::vector<Case> cases = {
        {Json::parse(R"({"id": 1, "unlockRequirement": {"vipLevel": 5, "teamLevel": 40}})"),
         "vip level needed 5"},
        {Json::parse(R"({"id": 1, "unlockRequirement": {"teamLevel": 40, "subscription": true}})"),
         "team level needed 40"},
        {Json::parse(R"({"id": 1, "unlockRequirement": {"subscription": true}})"), "subscription needed"},
        {Json::parse(R"({"id": 1, "unlockRequirement": {}})"), ""},
    };
    for (const Case& c : cases) {
        // Replaces the shared slot data with the single slot of this case. It has to come before
        // the entry and value object are made, as their slot id 1 is looked up there.
        DataStorage::expeditionSlot().init(Json::array({c.slot}));
        const Ref<PlayerExpeditionEntry> entry = make<PlayerExpeditionEntry>(record(1, 1));
        const Ref<ExpeditionValueObject> shown = make<ExpeditionValueObject>(*entry, player(), actions);
        EXPECT_EQ(shown->requirementString(), c.reason) << c.slot.dump();
        EXPECT_EQ(shown->isReadyToStart(), c.reason.empty());
        // The value object already exists when its entry changes, so the checks below also show
        // that it follows the entry's current status. A team under way has no lock reason, but it
        // isn't ready to start either.
        entry->setInProgress(4102444800, {1, 2, 3, 4, 5});
        EXPECT_EQ(shown->requirementString(), "");
        EXPECT_FALSE(shown->isLocked());
        EXPECT_FALSE(shown->isReadyToStart());
        shown->dispose();
        entry->dispose();
    }
    const Ref<PlayerExpeditionEntry> lost = make<PlayerExpeditionEntry>(record(1, 1));
    // No story has this id, so the unit falls back to 0 and the scale to 1, and the window still
    // has values to draw with.
    lost->storyId = 999;
    const Ref<ExpeditionValueObject> shown = make<ExpeditionValueObject>(*lost, player(), actions);
    EXPECT_EQ(shown->storyDesc_unitId(), 0);
    EXPECT_EQ(shown->storyDesc_assetScale(), 1);
    shown->dispose();
    lost->dispose();
}

// The login brings no expeditions below their level; reaching it in play brings them.
TEST_F(ExpeditionModel, TheListIsAskedForOnceTheExpeditionsOpen) {
    login(Profile::New);
    ASSERT_TRUE(player().expedition->getExpeditionList().empty());
    // The login may already have asked, so the test compares against this count rather than
    // expecting exactly one call.
    const size_t asked = network().calls("expeditionGet").size();
    // The server's player is raised first, so that when the client reaches the level through the
    // reward and asks, the server already counts the expeditions as open.
    onServer([](sandbox::Call& call) { call.player.set("level", 25).set("experience", 0); });
    RewardData experience;
    experience.addRawData(Json::parse(R"({"experience": 5000})"));
    player().takeReward(experience);
    // Guards the setup: if 5000 experience stopped being enough for level 25, the test would end
    // here and not at the request count.
    ASSERT_GE(player().teamLevel(), 25);
    settle();
    EXPECT_EQ(network().calls("expeditionGet").size(), asked + 1);
    EXPECT_FALSE(player().expedition->getExpeditionList().empty());
}

// A player who has just reached the airship can send a team on the first expedition: five heroes at the
// team's level, at their first star and colour, reach its power. The slots after it ask for more.
TEST_F(ExpeditionModel, TheFirstExpeditionsAskForThePowerOfATeamThatJustOpenedThem) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.set("level", 25).set("experience", 0);
        // The bound is inclusive, so this makes exactly one full team and no spare hero.
        for (int id = 1; id <= PlayerExpeditionData::minTeamSizeToStartExpedition; ++id)
            call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 25));
    });
    int teamPower = 0;
    // Sums every hero the player has, so the total stands for one team only while the player owns
    // no others.
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        teamPower += hero->getPower();
    EXPECT_GE(teamPower, inSlot(1).power);
    EXPECT_LT(inSlot(1).power, inSlot(2).power);
    EXPECT_LT(inSlot(2).power, inSlot(3).power);
}

TEST_F(ExpeditionModel, ATeamGoesOutComesBackAndIsFarmed) {
    login(Profile::Veteran);
    EXPECT_TRUE(inSlot(1).isReadyToFarm()) << "the veteran's first team is back";
    EXPECT_TRUE(inSlot(2).isInProgress());
    EXPECT_EQ(expeditions().getExpeditionByHero(13).slotId, 2);

    // This reference stays with the entry being sent and farmed. Once it is farmed, inSlot(3)
    // finds its replacement instead.
    PlayerExpeditionEntry& third = inSlot(3);
    complete(expeditions().sendHeroes(third, {1, 2, 3, 4, 5}));
    EXPECT_TRUE(third.isInProgress());
    EXPECT_EQ(third.heroes, (std::vector<int>{1, 2, 3, 4, 5}));
    // The client must hold the same end time as the server, or its alarm would turn the team ready
    // at a different moment from the one the server accepts.
    EXPECT_EQ(third.endTime, serverPlayer()["expedition"]["list"]["3"]["endTime"].asInt64());
    EXPECT_EQ(refusal("expeditionFarm", Json::object({{"expeditionId", third.id}})), "NotAvailable");

    // Followed only now, so the signals of the sending above are not counted.
    follow(expeditions());
    // The hours away pass at once, and the game clock's alarm still turns it ready.
    Scheduler::instance().skip(third.duration * 1000);
    wait(1000);
    EXPECT_TRUE(third.readyToFarm.value()) << "the end time turns it ready without a request";
    EXPECT_GE(counts.redDots, 1);
    // A copy, because the return may have raised more than one red dot signal. The farm is
    // measured from here.
    const Counts before = counts;

    const int gold = player().gold();
    const int farmedId = third.id;
    const Ref<ExpeditionValueObject> shown = make<ExpeditionValueObject>(third, player(), actions);
    const Ref<CommandExpeditionFarm> farm = complete(expeditions().farm(*shown));
    EXPECT_EQ(&farm->expedition(), shown.get());
    EXPECT_GT(player().gold(), gold);
    EXPECT_TRUE(third.isFarmed());
    EXPECT_NE(inSlot(3).id, farmedId);
    EXPECT_TRUE(inSlot(3).isNew());
    // Here the farm brings a replacement for the slot, so the list signals once, unlike a farm
    // without one.
    EXPECT_EQ(counts.listUpdates - before.listUpdates, 1);
    EXPECT_EQ(counts.redDots - before.redDots, 2) << "its ready flag drops, then the farm itself";
    shown->dispose();
    expectModelMatchesFreshLogin();
}

// A start sent for a slot of the subscription whose retry reaches the server only after the subscription's
// end is told so, as one made after the end is, and the slot stays as it was.
TEST_F(ExpeditionModel, AStartThatReachesTheServerAfterTheSubscriptionEndedIsToldPlainly) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("endTime", call.now + 60);
    });
    PlayerExpeditionEntry& premium = inSlot(5);
    ASSERT_TRUE(DataStorage::expeditionSlot().getById(5)->unlockRequirementSubscription);
    std::vector<int> team;
    // Takes the first five heroes that no expedition holds, so the server can't refuse the team
    // for a busy hero.
    for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList())
        if (team.size() < 5 && expeditions().getExpeditionByHero(hero->id()).isNull())
            team.push_back(hero->id());
    // The first request is lost on its way, so the server sees the start only through the retry.
    network().inject("expeditionSendHeroes", Fault::DropRequest);
    expeditions().sendHeroes(premium, team);
    // The short wait lets the first attempt go out while the subscription still runs. The 120
    // seconds after it pass the end set at 60, and settling then lets the retry get its answer.
    wait(500);
    sleepFor(120 * 1000);
    settle();
    EXPECT_TRUE(
        PlayerDriver::showsText("Your subscription ended before the team set off. No heroes were sent."));
    EXPECT_FALSE(premium.isInProgress());
    EXPECT_EQ(serverPlayer()["expedition"]["list"]["5"]["status"].asInt(), PlayerExpeditionEntry::STATUS_NEW);
    expectModelMatchesFreshLogin();
}

TEST_F(ExpeditionModel, TheSandboxChecksTeamsAndSlots) {
    login(Profile::Veteran);
    // Builds the raw request, so teams that the client itself would not offer can reach the
    // server's checks.
    const auto send = [](int id, Json heroes) {
        return Json::object({{"expeditionId", id}, {"heroes", std::move(heroes)}});
    };
    const int third = inSlot(3).id;
    EXPECT_EQ(refusal("expeditionSendHeroes", send(third, Json::array({1, 2, 3, 4}))), "InvalidArgument");
    // Five entries but only four different heroes: a repeated id must not fill up a team.
    EXPECT_EQ(refusal("expeditionSendHeroes", send(third, Json::array({1, 1, 2, 3, 4}))), "InvalidArgument");
    // Hero 13 is away with the expedition of slot 2.
    EXPECT_EQ(refusal("expeditionSendHeroes", send(third, Json::array({1, 2, 3, 4, 13}))), "HeroBusy");
    EXPECT_EQ(refusal("expeditionSendHeroes", send(third, Json::array({1, 2, 3, 4, 6}))), "NotFound");
    EXPECT_EQ(refusal("expeditionSendHeroes", send(inSlot(2).id, Json::array({1, 2, 3, 4, 5}))),
              "InvalidState");
    // An empty string means the request was accepted. It comes after the refusals for this slot,
    // since a sent team would change the reason they are refused.
    EXPECT_EQ(refusal("expeditionSendHeroes", send(third, Json::array({1, 2, 3, 4, 5}))), "");

    arrange([](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("endTime", 0);
    });
    // The team is the one just accepted for slot 3, yet the expected answer names the subscription
    // and not busy heroes.
    EXPECT_EQ(refusal("expeditionSendHeroes", send(inSlot(5).id, Json::array({1, 2, 3, 4, 5}))),
              "NoSubscription");
}

} // namespace
} // namespace velmora::test
