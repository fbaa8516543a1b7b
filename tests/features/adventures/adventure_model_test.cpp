// The adventure's model, clock and requests against the sandbox.

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/coin_popup.h"
#include "features/ratings/model/ratings.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/ui/game_view.h"
#include "sandbox/adventure.h"
#include "sandbox/call.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {

namespace {

// The tests look at the adventure from three sides: models built by hand from a small section, the
// models that the manager made at login, and the player's record in the sandbox. A change made on
// the server reaches the client by a push or an answer, so tests call settle() before they look at
// the client's side.
class AdventureModelTest : public GameTest {
protected:
    AdventuresManager& adventures() const { return *core().events->adventure; }
    // The model is looked up on each call, because a new run or a change of user puts another
    // object in its place. Code that needs the former one must hold it in a Ref first. Between the
    // two signals of a user change byId() gives null, and this must not be called then.
    AdventureModel& harvest() const { return *adventures().model->byId(1); }
    int64_t now() const { return serverNow(); }

    /// An adventure of two phases, from `first` to `first + 100` and from `first + 50` to `first + 200`
    /// seconds from now.
    Ref<AdventureModel> overlapping(std::optional<int64_t> first = {}) {
        // By default phase 71 runs from 100 to 200 seconds from now and phase 72 from 150 to 300.
        // The rows below name 72 first, so the order by start has to come from the reader.
        const int64_t start = now() + first.value_or(100);
        const auto phase = [&](int id, int64_t from, int64_t to) {
            return Json::object(
                {{"id", id}, {"adventureId", 7}, {"type", "quest"}, {"startDate", from}, {"endDate", to}});
        };
        Json section = Json::object(
            {{"list",
              Json::array({Json::object({{"id", 7}, {"label", "test"}, {"clientData", Json::object()}})})},
             {"phase", Json::array({phase(72, start + 50, start + 200), phase(71, start, start + 100)})}});
        // The model is built on a description that belongs to this library, so the fixture holds
        // the library for as long as the test runs. A second call would replace it.
        _lib = make<AdventuresLib>();
        _lib->init(section, *adventures().service);
        return make<AdventureModel>(*_lib->byId(7), *adventures().service);
    }

private:
    Ref<AdventuresLib> _lib;
};

TEST_F(AdventureModelTest, AModelFollowsItsPhasesBoundaryByBoundary) {
    login(Profile::Veteran);
    const Ref<AdventureModel> model = overlapping();
    std::vector<int> started;
    // The listener is added before the first updateState(), so that no phase can be announced
    // unheard.
    model->phaseStart.add(this, [&](const AdventurePhaseDesc& phase) { started.push_back(phase.id); });
    EXPECT_EQ(model->desc->phases().front()->id, 71) << "by their start";

    // This model is not among the manager's, so the test moves its state on by hand after each
    // change of the clock.
    model->updateState(false);
    EXPECT_EQ(model->state(), AdventureState::WAITING);
    EXPECT_EQ(model->nearestUpdateTime(), 100);
    EXPECT_EQ(model->timeToStart(), 100);
    EXPECT_EQ(model->timeLeft(), 300) << "to the end, even while waiting";

    // The boundaries lie at 100, 150, 200 and 300. At 160 both phases run and the nearest boundary
    // is the end of 71, 40 seconds off; at 200 only 72 runs, with 100 left. At 300 the adventure
    // is already completed, so an end is the first second outside the phase, and with no boundary
    // ahead the nearest time is 0.
    const struct {
        int at;
        AdventureState state;
        int nearest;
        std::vector<int> started;
    } steps[] = {
        {100, AdventureState::ACTIVE, 50, {71}},
        {160, AdventureState::ACTIVE, 40, {71, 72}},
        {200, AdventureState::ACTIVE, 100, {71, 72}},
        {300, AdventureState::COMPLETED, 0, {71, 72}},
    };
    const int64_t origin = now();
    for (const auto& step : steps) {
        // The steps are offsets from one fixed origin, while wait() takes a span in milliseconds.
        // From 100 to 160 it is therefore given 60000, and any seconds that have already passed
        // are not counted twice.
        wait((origin + step.at - now()) * 1000);
        model->updateState(false);
        EXPECT_EQ(model->state(), step.state) << step.at;
        EXPECT_EQ(model->nearestUpdateTime(), step.nearest) << step.at;
        EXPECT_EQ(started, step.started) << step.at;
    }
    model->updateState(true);
    EXPECT_EQ(started.size(), 2u) << "each phase is announced once";
}

// A boundary past 2038 is still ahead: the clock counts down to it rather than losing it.
TEST_F(AdventureModelTest, ABoundaryPast2038IsWaitedFor) {
    login(Profile::Veteran);
    // 2^31 is one more than the largest signed 32-bit number. The 64-bit type is needed before the
    // shift, since an int has no room for the result.
    const int64_t past2038 = int64_t{1} << 31;
    // overlapping() takes an offset from now, so the subtraction puts the first start exactly on
    // `past2038`.
    const Ref<AdventureModel> model = overlapping(past2038 - now());
    model->updateState(false);
    EXPECT_EQ(model->state(), AdventureState::WAITING);
    EXPECT_EQ(model->nearestUpdateTime(), past2038 - now());
    EXPECT_EQ(model->timeToStart(), past2038 - now());
}

TEST_F(AdventureModelTest, ThePhaseTimeEndsWhereALaterPhaseTakesOver) {
    login(Profile::Veteran);
    const AdventureUtils& utils = *adventures().utils;
    EXPECT_EQ(utils.getCurrentPhase(1)->id, 11);
    // What is left of a phase is measured to the next start and not to the phase's own end, so
    // phases 11 and 13 give the same figure here: the seconds until phase 12 starts.
    EXPECT_EQ(utils.getPhaseTimeLeft(11, 1), harvest().desc->getPhase(12)->startTime - now())
        << "the boss phase starts as the first ends";
    EXPECT_EQ(utils.getPhaseTimeLeft(13, 1), harvest().desc->getPhase(12)->startTime - now())
        << "a phase still to come counts to the next start";
}

TEST_F(AdventureModelTest, FiltersKeepTheActionsAndPhasesTheyWereGiven) {
    login(Profile::Veteran);
    // The lambda is generic because the placement, window and state filters are separate classes
    // that share only the call to isCompatible().
    const auto count = [&](const auto& filter) {
        return std::ranges::count_if(harvest().actions(),
                                     [&](const auto& a) { return filter.isCompatible(*a); });
    };
    const int all = static_cast<int>(harvest().actions().size());
    const int inWindow =
        count(AdventureActionPlacementFilter().addPlacement(AdventureActionPlacement::WINDOW));
    EXPECT_EQ(inWindow, 3) << "the three finds hidden on the map";
    EXPECT_EQ(count(AdventureActionPlacementFilter()
                        .addPlacement(AdventureActionPlacement::WINDOW)
                        .addPlacement(AdventureActionPlacement::SECTOR)),
              all)
        << "each added placement widens the filter";
    EXPECT_EQ(count(AdventureActionPlacementFilter()), 0) << "nothing added, nothing kept";
    // Equal to the count by placement, so the harvest's window actions all belong to
    // "adventure_map"; the next line shows that another window's name keeps none of them.
    EXPECT_EQ(count(AdventureActionPlacementWindowFilter().addWindowName("adventure_map")), inWindow);
    EXPECT_EQ(count(AdventureActionPlacementWindowFilter().addWindowName("adventure_rating")), 0);
    // These four states together have to cover the harvest's actions. An action in a state that is
    // not added here would make the count fall short of `all`.
    EXPECT_EQ(count(AdventureActionStateFilter()
                        .addState(AdventureActionState::INACTIVE)
                        .addState(AdventureActionState::ACTIVE)
                        .addState(AdventureActionState::READY_TO_FARM)
                        .addState(AdventureActionState::COMPLETED)),
              all);
    // The number depends on the player's progress, so it is compared with a direct count instead
    // of a fixed figure.
    EXPECT_EQ(count(AdventureActionStateFilter().addState(AdventureActionState::COMPLETED)),
              std::ranges::count_if(harvest().actions(), [](const auto& a) {
                  return a->state() == AdventureActionState::COMPLETED;
              }));

    // Each phase is checked against its own type, so the test fails both when a boss or shop is
    // refused and when another type is let through.
    const AdventurePhaseFilter bossOrShop({AdventurePhaseType::BOSS, AdventurePhaseType::SHOP});
    for (const AdventurePhaseDesc* phase : harvest().desc->phases())
        EXPECT_EQ(bossOrShop.isCompatible(*phase),
                  phase->type == AdventurePhaseType::BOSS || phase->type == AdventurePhaseType::SHOP)
            << phase->id;
}

TEST_F(AdventureModelTest, AStoryOfAPhaseIsKeptApartFromEveryOtherAdventuresPhases) {
    login(Profile::Veteran);
    // The adventure's id comes first and the phase's last, and a story of the adventure as a whole
    // has no phase part.
    EXPECT_EQ(AdventureViewManager::key(std::nullopt, 3), "AdventurePhaseShown_3");
    EXPECT_EQ(AdventureViewManager::key(12, 3), "AdventurePhaseShown_3_12");
    AdventureViewManager& shown = *view().events->adventure;
    shown.setPhaseShown(12, 3);
    EXPECT_EQ(shown.getPhaseShownTime(12, 3), now());
    // The separator is what keeps these apart: phase 12 of adventure 3 gives "3_12" and phase 2 of
    // adventure 31 gives "31_2", where plain joining would give "312" for both.
    EXPECT_EQ(shown.getPhaseShownTime(2, 31), 0) << "adventure 31's phase 2 is another story";
    // Marking a phase leaves the key of the whole adventure unset, and an unset key reads as 0.
    EXPECT_EQ(shown.getPhaseShownTime(std::nullopt, 3), 0);
    const int64_t past2038 = 4102444800;
    // The value is written straight into the settings, over the time that setPhaseShown() stored,
    // because that call can only store the present.
    core().settings->local().setValue(AdventureViewManager::key(12, 3), past2038);
    EXPECT_EQ(shown.getPhaseShownTime(12, 3), past2038) << "a time past 2038 is read whole";
}

TEST_F(AdventureModelTest, TheClockWaitsAtMostAnHourAndThePushBringsTheBestPlace) {
    login(Profile::Veteran);
    // The next boundary is further off than MAX_DELAY, so the timer is armed for the limit and not
    // for the whole distance.
    EXPECT_EQ(adventures().controller().armedDelay(), AdventuresController::MAX_DELAY)
        << "the boss phase is a day away";

    int places = 0;
    // Counting the signals, and not just reading the place, shows that one push tells the
    // listeners once.
    harvest().bestPlaceChange.add(this, [&] { ++places; });
    onServer([](sandbox::Call& call) { call.push("adventureRank", Json::object({{"bestPlace", 17}})); });
    settle();
    EXPECT_EQ(harvest().bestPlace(), 17);
    EXPECT_EQ(places, 1);
}

// A client left running across the end of the New Year's run: the tree goes at its end, and the harvest that
// follows at once, which the login dated ahead, shows without a restart, as the server opens it.
TEST_F(AdventureModelTest, TheNextAdventuresRunShowsAtItsStartInARunningClient) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    AdventureModel& newYear = *adventures().model->byId(2);
    ASSERT_EQ(newYear.state(), AdventureState::ACTIVE);
    ASSERT_EQ(harvest().state(), AdventureState::WAITING);
    const int64_t start = harvest().desc->startTime;
    EXPECT_EQ(start, newYear.desc->endTime) << "as the tree's run ends";

    constexpr int64_t HOUR_MS = 3600 * 1000;
    skipToServerTime(start + 5);
    // The jump may find the controller's timer armed for as long as MAX_DELAY, so the client is
    // given a full hour to notice that the boundary has passed.
    waitUntil([&] { return harvest().state() == AdventureState::ACTIVE; }, HOUR_MS);
    settle();
    EXPECT_EQ(newYear.state(), AdventureState::COMPLETED);
    EXPECT_EQ(adventures().model->getActive(), &harvest());
    EXPECT_EQ(text("adventure_town_button/btn_adventure/tf_label"), "Harvest");
    // The sandbox is asked too, because the client could reach ACTIVE by its own clock and dates
    // while the server still held the old run.
    bool serverRuns = false;
    onServer([&](sandbox::Call& call) { serverRuns = sandbox::adventureRuns(call, 1); });
    EXPECT_TRUE(serverRuns);
}

// The harvest's next run follows its last at its end, which the static data dated once: a client left
// running asks for the new dates at the day's turn, and shows the new run as a fresh login does.
TEST_F(AdventureModelTest, TheSameAdventuresNextRunShowsInARunningClient) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { sandbox::startAdventureRun(call, "harvest"); });
    ASSERT_EQ(harvest().state(), AdventureState::ACTIVE);
    // The Ref keeps the finished run's model in reach: after the turn of the day harvest() returns
    // the new run's model, and both states are checked.
    const Ref<AdventureModel> ended = &harvest();
    const int64_t end = harvest().desc->endTime;
    // The clock stops a minute short of the end, so that the run ends within the turn of the day,
    // when the client asks for new dates.
    skipToServerTime(end - 60);
    turnTheDay(*this);
    EXPECT_EQ(ended->state(), AdventureState::COMPLETED);
    EXPECT_EQ(harvest().state(), AdventureState::ACTIVE);
    // Dates here are in seconds, as ONE_DAY is. The new run's start lies a day before the old
    // run's end, so by the time it is opened its first phase has already been running for a day.
    EXPECT_EQ(harvest().desc->startTime, end - GameTimer::ONE_DAY)
        << "the new run's first phase began a day before its first day";
    EXPECT_EQ(adventures().model->getActive(), &harvest());
    EXPECT_TRUE(isShown("adventure_town_button/btn_adventure"));
    expectModelMatchesFreshLogin();
}

// A run that gives way to the other adventure's: the client foresaw the next run from the day on which it
// would begin, whose first phase starts a day earlier once begun; a clock that jumps past the end by more
// than a day begins it later, or another adventure's, and a second New Year's run may come between. The
// running client shows the run that the server opened as a fresh login does.
struct RunIntoTheOther {
    // The name becomes the last part of the test's name, so it must be unique in the list and hold
    // only letters, digits or underscores.
    const char* name;
    /// The midnight of the player's first login, which begins his first run.
    int64_t firstDay;
    /// The runs that the client stays running through.
    int runs;
    /// How far past the last run's end the clock jumps.
    int64_t pastTheEnd;

    // GoogleTest finds this function by the argument's type and prints the name in its messages
    // instead of the struct's bytes.
    friend void PrintTo(const RunIntoTheOther& run, std::ostream* out) { *out << run.name; }
};

class AdventureRunIntoTheOther : public AdventureModelTest,
                                 public testing::WithParamInterface<RunIntoTheOther> {};

TEST_P(AdventureRunIntoTheOther, TheRunningClientShowsTheNextRunAsAFreshLoginDoes) {
    const RunIntoTheOther& run = GetParam();
    // The clock is set before the login, because that first login begins the player's first run.
    // It takes milliseconds, and the twelve hours put the login at noon of `firstDay`, well away
    // from either midnight.
    Scheduler::instance().useVirtualClock((run.firstDay + 12 * 3600) * 1000);
    login(Profile::Veteran);
    // The id is read from the player's record on the server, so the client's answer is compared
    // with a source of its own.
    const auto serverRun = [this] {
        int id = 0;
        onServer([&id](sandbox::Call& call) { id = call.player["adventure"]["id"].asInt(); });
        return id;
    };
    const int first = serverRun();
    // The active model is looked up again in each round, since the one from the round before
    // belongs to a finished run. Rounds before the last stop exactly at the end of the run, and
    // only the last adds `pastTheEnd`.
    for (int n = 1; n <= run.runs; ++n) {
        const AdventureModel* active = adventures().model->getActive();
        ASSERT_NE(active, nullptr) << "run " << n;
        skipToServerTime(active->desc->endTime + (n == run.runs ? run.pastTheEnd : 0));
        // Three seconds of game time let the timers due at the end go off, and settle() then lets
        // their requests be answered.
        wait(3000);
        settle();
    }
    const int next = serverRun();
    // If the same adventure came again the case would not test a handover at all, so the test
    // stops here.
    ASSERT_NE(next, first) << "the server opened the other adventure";
    const AdventureModel* active = adventures().model->getActive();
    ASSERT_NE(active, nullptr) << "the client shows no run";
    EXPECT_EQ(active->id(), next);
    EXPECT_TRUE(isShown("adventure_town_button/btn_adventure"));
    expectModelMatchesFreshLogin();
}

constexpr int64_t DAY = GameTimer::ONE_DAY;
// Both figures are whole multiples of 86400 and so fall on midnight UTC, as `firstDay` requires:
// 1,798,934,400 / 86400 is 20821. A changed value has to keep to that.
constexpr int64_t NOVEMBER_27 = 1'795'737'600;
constexpr int64_t JANUARY_3 = 1'798'934'400;

// The half days are multiplied before they are divided, as these are whole numbers: 5 * DAY / 2 is
// 216000 seconds, two and a half days, while 5 / 2 * DAY would be only two.
INSTANTIATE_TEST_SUITE_P(
    Runs, AdventureRunIntoTheOther,
    testing::Values(RunIntoTheOther{"NewYearIntoHarvestAtTheTurnOfTheDay", JANUARY_3 + 2 * DAY, 1, 0},
                    RunIntoTheOther{"NewYearPastItsSeasonByTwoDaysAndAHalf", JANUARY_3, 1, 5 * DAY / 2},
                    RunIntoTheOther{"NewYearIntoHarvestByTwoDaysAndAHalf", JANUARY_3 + DAY, 1, 5 * DAY / 2},
                    RunIntoTheOther{"SecondNewYearIntoHarvest", JANUARY_3, 2, 0},
                    RunIntoTheOther{"HarvestIntoNewYearByADayAndAHalf", NOVEMBER_27, 1, 3 * DAY / 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The rating's top is the active adventure's; a new best place makes it stale, and with no adventure on
// there is no top to ask for.
TEST_F(AdventureModelTest, TheRatingAsksForTheActiveAdventuresTopAndThePushMakesItStale) {
    login(Profile::Veteran);
    RatingsManager& ratings = *core().ratings;
    // Returns how many "topGet" requests have been sent so far. An unchanged number after a
    // further call means that the rating was served from what the client already held.
    const auto fetchTop = [&] {
        ratings.getRating(RatingType::ADVENTURE);
        settle();
        return network().calls("topGet").size();
    };
    const size_t fetched = fetchTop();
    ASSERT_GT(fetched, 0u);
    // The request carries the adventure's id as "extraId", here 1 for the harvest.
    EXPECT_EQ(network().calls("topGet").back()["extraId"].asInt(), 1);
    EXPECT_EQ(fetchTop(), fetched) << "fresh";
    onServer([](sandbox::Call& call) { call.push("adventureRank", Json::object({{"bestPlace", 17}})); });
    settle();
    EXPECT_EQ(fetchTop(), fetched + 1);

    adventures().model->reset();
    ASSERT_EQ(adventures().model->getActive(), nullptr);
    // The top fetched a moment ago would still be fresh and would explain the missing request by
    // itself. Marking it stale leaves the lack of an active adventure as the only reason.
    ratings.setRatingInvalid(RatingType::ADVENTURE);
    EXPECT_EQ(fetchTop(), fetched + 1) << "no adventure, no top";
}

TEST_F(AdventureModelTest, APrizeOfAnEarnedPlaceIsCreditedByTheTimeItsCompletionIsHeard) {
    // A place earns the prizes of its own number and of those above it, so the best place 40
    // reaches both 50 and 100.
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("adventure").set("bestPlace", 40); });
    EXPECT_EQ(adventures().utils->isModelHaveRattingReward(harvest()).size(), 2u) << "the places 50 and 100";

    EXPECT_EQ(refusal("adventureRatingRewardFarm", Json::object({{"adventureId", 2}, {"place", 50}})),
              "NotAvailable")
        << "the harvest's prize is not the New Year's";
    const int gems = player().starmoney();
    // The checks inside the handler would pass unnoticed if the signal never came, so the flag
    // proves that they ran.
    bool heard = false;
    const Ref<RPCCommandBase> farm = adventures().service->farmReward(1, 50);
    // The listener is added before the command is completed, and it looks at the model and the
    // purse from within the signal. Both must be up to date before listeners are called, since a
    // window redraws itself at that point.
    farm->signal_complete.add(this, [&] {
        heard = true;
        EXPECT_TRUE(harvest().farmedReward().contains(50));
        EXPECT_EQ(player().starmoney(), gems + 80);
    });
    complete(farm);
    EXPECT_TRUE(heard);
    EXPECT_EQ(adventures().utils->isModelHaveRattingReward(harvest()).size(), 1u);
    expectModelMatchesFreshLogin();
}

// A run gives way to the next with the prizes of the places that the player earned and did not take: they
// come by letter, since the rating window shows the next run's alone.
TEST_F(AdventureModelTest, ThePrizesLeftUntakenComeByLetterAsTheNextRunBegins) {
    login(Profile::Veteran);
    // Declared outside the lambdas because the first call to the server fills it in and the second
    // looks for it in the mail.
    Json prize;
    onServer([&](sandbox::Call& call) {
        // `run` stands for the player's own record, so the set() calls below change what the
        // server keeps. The prize is cloned and stays as it was when the library or the record
        // changes.
        Json run = call.player.objectAt("adventure");
        prize = sandbox::findRecord(call.lib()["adventure"]["list"], "id", run["id"])["ratingRewards"]["50"]
                    .clone();
        // Place 40 earns the prizes of 50 and 100, and 100 is marked as taken, which leaves
        // exactly one to be sent.
        run.set("bestPlace", 40).set("farmedRewards", Json::array({100}));
        // The start is moved ten days back so that the run is over when the day turns.
        run.set("cycleStart", call.gameDayStart(call.now) - 10 * sandbox::DAY);
    });
    // An absent prize could equal the absent reward of some other letter, and the count below
    // would then mean nothing.
    ASSERT_TRUE(prize.hasValue());
    turnTheDay(*this);
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(call.player["adventure"]["bestPlace"].asInt(), 0) << "a new run";
        int letters = 0;
        for (const Json& letter : call.player["mail"]["letters"].items())
            if (letter["reward"] == prize) {
                ++letters;
                EXPECT_EQ(Translate::translate(letter["params"]["titleIdent"].asString()), "Festival rating")
                    << "titled as the rating window, not as the Council's news";
            }
        EXPECT_EQ(letters, 1) << "the prize of place 50; that of 100 was taken";
    });
}

TEST_F(AdventureModelTest, TheServerTakesNothingOnTrust) {
    login(Profile::Veteran);
    // Adds the harvest's id to the arguments, so that a refusal is due to the request itself and
    // not to a missing adventure.
    const auto ofTheHarvest = [](std::initializer_list<JsonMember> args) {
        return Json::object(args).set("adventureId", 1);
    };
    // The error tells the cases apart: place 100 has a prize that this player has not earned,
    // hence "NotAvailable", while place 7 has no prize at all, hence "NotFound".
    const struct {
        const char* name;
        Json args;
        const char* error;
    } cases[] = {
        {"adventureBossStart", ofTheHarvest({{"bossId", 501}, {"heroes", Json::array({1})}}), "NotAvailable"},
        {"adventureBossSkip", ofTheHarvest({{"bossId", 501}}), "NotAvailable"},
        {"adventureRatingRewardFarm", ofTheHarvest({{"place", 100}}), "NotAvailable"},
        {"adventureRatingRewardFarm", ofTheHarvest({{"place", 7}}), "NotFound"},
        {"adventureGiftSend", ofTheHarvest({{"key", "normal"}}), "NotAvailable"},
        {"questFarm", Json::object({{"questId", 3009}}), "NotFound"},
    };
    // Some requests appear twice in the table, so the message prints the arguments along with the
    // name.
    for (const auto& refused : cases)
        EXPECT_EQ(refusal(refused.name, refused.args), refused.error)
            << refused.name << " " << refused.args.dump();
}

// The boss's window gathers heroes: a titan among them would fight what no window lets him.
TEST_F(AdventureModelTest, TheServerLetsOnlyHeroesFightABoss) {
    // The cycle is made to have started a day less ten seconds ago, so its first day is nearly
    // over and the boss phase is close at hand.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now + 10 - sandbox::DAY);
    });
    skipToServerTime(harvest().desc->getPhase(12)->startTime + 1);
    settle();
    Json heroes;
    Json titan;
    onServer([&](sandbox::Call& call) {
        heroes = Json::array();
        // The record is keyed by hero id, and keys are text, so each is turned into a number for
        // the request. At most four are taken, which leaves room to add the titan.
        for (const std::string& id : call.player["heroes"].keys())
            if (heroes.size() < 4)
                heroes.push(Json(id).asInt());
        // front() needs at least one key, so the profile used here must own a titan.
        titan = Json(call.player["titans"].keys().front()).asInt();
    });
    const auto start = [](Json team) {
        return Json::object({{"adventureId", 1}, {"bossId", 502}, {"heroes", std::move(team)}});
    };
    // The accepted start shows that the phase is open and the heroes will do, so the refusal below
    // can only be put down to the added titan. The team is cloned because push() changes the array
    // it is called on.
    EXPECT_EQ(refusal("adventureBossStart", start(heroes.clone())), "");
    EXPECT_EQ(refusal("adventureBossStart", start(heroes.clone().push(titan))), "InvalidArgument");
}

// Another account's models are its own: the former ones are let go, and the new ones asked for at once.
TEST_F(AdventureModelTest, AChangeOfUserBuildsTheModelsAnewAndAsksForThem) {
    login(Profile::Veteran);
    // Holding the former model lets the test look at it after it is disposed of. It also keeps its
    // address in use, so that the comparison of pointers below cannot be fooled by a new model
    // built in the same place.
    const Ref<AdventureModel> before = &harvest();
    const size_t asked = network().calls("adventureGetInfo").size();
    AccountsModel& accounts = core().account->model();
    // The signals are sent by hand in the order of a real change: the start drops the models, and
    // only the completion builds new ones and asks for their state. The checks between the two see
    // the gap.
    accounts.userChangeStart.dispatch();
    EXPECT_EQ(adventures().model->byId(1), nullptr);
    EXPECT_TRUE(before->actions().empty()) << "disposed";
    accounts.userChangeComplete.dispatch();
    settle();
    ASSERT_NE(&harvest(), before.get());
    // Exactly one more request: the new models are asked for once, not once for each adventure.
    EXPECT_EQ(network().calls("adventureGetInfo").size(), asked + 1);
    EXPECT_EQ(adventures().model->getActive(), &harvest());
    EXPECT_EQ(harvest().getAction("quest_3001")->state(), AdventureActionState::ACTIVE)
        << "the answer applied";
}

TEST_F(AdventureModelTest, AGetButtonWhoseTargetNobodyServesLeadsToTheMap) {
    login(Profile::Veteran);
    // Windows left from the login would confuse the check of the topmost one at the end.
    GamePopupManager::closeAll();
    // The target is a name that no window or place answers to, which brings the button to its
    // fallback. The popup gets the coin by pointer, so the coin has to outlive the tap.
    const CoinDescription coin(
        Json::parse(R"({"id": 40, "ident": "harvest_coin", "obtainNavigatorData": {"target": "nowhere"}})"));
    openPopup<AdventureCoinPopup>({}, &coin, 1);
    rest();
    tap("button_map");
    EXPECT_EQ(topWindowName(), "adventure_map");
    takeErrors();
}

} // namespace

} // namespace velmora::test
