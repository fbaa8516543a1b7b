// The rate-us prompt: its service against the sandbox, its triggers and requirement types, and its windows
// played by taps.

#include "base/game_timer.h"
#include "features/arena/model/player_arena_data.h"
#include "features/billing/model/player_billing_data.h"
#include "features/mail/model/player_mail.h"
#include "features/mail/ui/mail_popup.h"
#include "features/quests/model/daily_bonus.h"
#include "features/rate_us/model/rate_us.h"
#include "features/rate_us/model/rate_us_triggers.h"
#include "features/refills/model/commands.h"
#include "features/tower/model/player_tower.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/requirements/requirements.h"
#include "game/server/account/account_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_input.h"
#include "platform/application.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"
#include "support/client/sandbox_network.h"

#include <algorithm>

namespace velmora::test {
namespace {

// The fixture has the same name as the service it tests and hides it here, so the service is
// written out as velmora::RateUsService. The suites below derive from this class and inherit its
// sandbox option and helpers.
class RateUsService : public GameTest {
protected:
    // Set in the constructor, so the option is in place before a test body logs in.
    RateUsService() { server().options().prompts = true; }

    RateUsModel& model() const { return *core().rateUs->model; }
    velmora::RateUsService& service() const { return *core().rateUs->service; }
    // Writes the cooldown into the sandbox's player and then lets the client ask for it, so the
    // model takes the value from an answer as it does in play. The settle at the end matters: no
    // chain starts while that request is still open.
    void setCooldown(int64_t cooldown) {
        onServer(
            [cooldown](sandbox::Call& call) { call.player.objectAt("rateUs").set("cooldown", cooldown); });
        service().getCooldown();
        settle();
    }
};

/// The statistics "rateUs" sent so far whose fields hold this text.
size_t rateUsStatistics(const SandboxNetwork& network, std::string_view field) {
    // Both texts are looked for anywhere in the URL, so a field text that is also part of a longer
    // one would count both.
    return std::ranges::count_if(network.requests("clientStat/"), [&](const HttpRequest& request) {
        return request.url.find(".client.rateUs") != std::string::npos &&
               request.url.find(field) != std::string::npos;
    });
}

TEST_F(RateUsService, ANewPlayerHasNoCooldownAndThreeShortPostponements) {
    login();
    EXPECT_TRUE(model().ready().isReady());
    EXPECT_EQ(model().cooldown(), 0u);
    EXPECT_EQ(model().shortAttemptsLeft(), 3u);
    EXPECT_EQ(model().type(), "stars");
}

// The comparison is strict. With the server's second at 1000, a cooldown of 1000 refuses the chain
// and 999 lets it start. The refused attempt sends no statistic either, which is why two calls of
// startChain leave a count of one.
TEST_F(RateUsService, AChainStartsOnlyOnceTheCooldownHasPassed) {
    login();
    std::vector<std::string> chains;
    model().signal_start_rateus_chain.add(this, [&](const std::string& text) { chains.push_back(text); });
    const int64_t now = serverNow();
    setCooldown(now);
    service().startChain("staminaSpent");
    EXPECT_TRUE(chains.empty()) << "a cooldown equal to the server's second still rests";
    setCooldown(now - 1);
    service().startChain("staminaSpent");
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0], "Are you enjoying Velmora?");
    EXPECT_EQ(rateUsStatistics(network(), "staminaSpent"), 1u);
}

// At a login the triggers are in place before the cooldown's answer comes; until it has come, the server's
// rest is not known.
TEST_F(RateUsService, NoChainStartsWhileTheCooldownIsAskedFor) {
    login();
    std::vector<std::string> chains;
    model().signal_start_rateus_chain.add(this, [&](const std::string& text) { chains.push_back(text); });
    const int64_t resting = serverNow() + 3 * sandbox::DAY;
    onServer([resting](sandbox::Call& call) { call.player.objectAt("rateUs").set("cooldown", resting); });

    // Deliberately not settled. The model still holds the new player's cooldown of 0, which would
    // let a chain start, so the refusal on the next step can only come from the open request.
    // After the settle the refusal has another cause, the cooldown three days ahead.
    service().getCooldown();
    service().startChain("staminaSpent");
    EXPECT_TRUE(chains.empty());
    settle();
    EXPECT_EQ(model().cooldown(), resting);
    service().startChain("staminaSpent");
    EXPECT_TRUE(chains.empty());
    EXPECT_EQ(rateUsStatistics(network(), "staminaSpent"), 0u);
}

// The answer that set it may have been lost to the error that the reload follows.
TEST_F(RateUsService, AReloadAsksForTheCooldownAgain) {
    login();
    const int64_t resting = serverNow() + 3 * sandbox::DAY;
    // Only the sandbox learns of this value. The client can reach it after the restart only by
    // asking again, hence the two calls counted below: one from the login and one from the reload.
    onServer([resting](sandbox::Call& call) { call.player.objectAt("rateUs").set("cooldown", resting); });

    core().account->service().restart("uncaughtError");
    settle();

    EXPECT_EQ(network().calls("rateUsGetCooldown").size(), 2u);
    EXPECT_EQ(model().cooldown(), resting);
}

// The client lowers its own count before the server answers, and the answer then overwrites it.
// From 0 the unsigned count wraps to 4294967295 for that moment, while the server stays at 0. With
// no short postponements left the server sets a long rest, here more than 29 days.
TEST_F(RateUsService, PostponingLowersTheCountAtOnceAndTheServerSetsIt) {
    login();
    onServer([](sandbox::Call& call) { call.player.objectAt("rateUs").set("shortAttemptsLeft", 0); });
    service().getCooldown();
    settle();
    service().rateUsUpdateCooldown();
    EXPECT_EQ(model().shortAttemptsLeft(), 4294967295u) << "unsigned, until the answer";
    settle();
    EXPECT_EQ(model().shortAttemptsLeft(), 0u);
    EXPECT_GT(model().cooldown(), serverNow() + 29 * 86400);
}

TEST_F(RateUsService, AnOpinionNeedsMoreThanFiveCharacters) {
    login();
    service().sendMessage("short", 2);
    // The umlaut takes two bytes in UTF-8, so a limit that counted bytes would see six and let
    // this through. Counted in characters it has five and is dropped on the client, without a
    // call.
    service().sendMessage("kürze", 2); // five letters, six bytes
    service().sendMessage("longer", 2);
    settle();
    const auto sent = network().calls("rateUsFeedback");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["text"].asString(), "longer");
    EXPECT_EQ(sent[0]["rating"].asInt(), 2);
    EXPECT_EQ(serverPlayer()["rateUs"]["feedback"].size(), 1u);
}

// An opinion is stored in the player's document, so what it brings along is bounded, and so is their number.
TEST_F(RateUsService, TheSandboxKeepsTheLatestOpinionsOfAScreensSize) {
    login();
    const auto opinion = [](std::string resolution, int ram) {
        return Json::object(
            {{"text", "a fine game"}, {"rating", 2}, {"ram", ram}, {"resolution", resolution}});
    };
    // An empty refusal means the call was accepted, so this opinion is the valid sample from which
    // each refused one below differs in a single field.
    EXPECT_EQ(refusal("rateUsFeedback", opinion("1280x800", 0)), "");
    for (const char* resolution : {"", "1280", "1280x", "x800", "12a0x800", "1280x800x2", "1234567x800"})
        EXPECT_EQ(refusal("rateUsFeedback", opinion(resolution, 0)), "InvalidArgument") << resolution;
    // The form is right, digits on both sides of one x, so this is refused for its length alone.
    EXPECT_EQ(refusal("rateUsFeedback", opinion(std::string(5000, '1') + "x800", 0)), "InvalidArgument");
    EXPECT_EQ(refusal("rateUsFeedback", opinion("1280x800", -1)), "InvalidArgument");

    // These 25 follow the one accepted above. Twenty are kept and the oldest go first, so that one
    // and numbers 1 to 5 are dropped and the list runs from number 6 to number 25.
    for (int sent = 1; sent <= 25; ++sent)
        service().sendMessage(concat("opinion number ", sent), 3);
    settle();
    const Json kept = serverPlayer()["rateUs"]["feedback"];
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept[0]["text"].asString(), "opinion number 6");
    EXPECT_EQ(kept[19]["text"].asString(), "opinion number 25");
}

// Passing true to successComplete holds the reward back until the server has answered and the
// application has regained focus, in either order. The two passes play both orders, and each must
// pay 30 stamina exactly once.
TEST_F(RateUsService, AHeldRewardWaitsForBothTheAnswerAndTheReturn) {
    login();
    int rewards = 0;
    // Connected once, outside the loop, so that a reward in the second pass is not counted twice.
    // Only the sum is reset for each pass.
    model().signal_new_reward.add(this, [&](const RewardData& reward) { rewards += reward.stamina; });
    for (const bool returnFirst : {false, true}) {
        SCOPED_TRACE(returnFirst ? "back before the answer" : "the answer first");
        // Empties the server's record, so the second pass does not start from the completion and
        // cooldown that the first one left.
        onServer([](sandbox::Call& call) { call.player.set("rateUs", Json::object()); });
        rewards = 0;
        const int stamina = player().stamina();
        service().successComplete(true);
        if (returnFirst)
            Application::instance().signal_focusGained.dispatch();
        settle();
        EXPECT_EQ(rewards, returnFirst ? 30 : 0);
        EXPECT_GT(model().cooldown(), serverNow()) << "it rests from the answer on";
        // In the first pass this is the return that releases the reward. In the second the reward
        // has already been paid, and another gain of focus must not pay it again.
        Application::instance().signal_focusGained.dispatch();
        EXPECT_EQ(rewards, 30);
        EXPECT_EQ(player().stamina(), stamina + 30);
    }
    expectModelMatchesFreshLogin();
}

class RateUsJourney : public RateUsService {
protected:
    /// Collects the new player's "rateUsTutorial" letter in the mail window.
    void collectTutorialLetter() {
        // The newest letter heads the list.
        arrange([](sandbox::Call& call) {
            // Giving the letter the server's current time moves it to the top of the list, where
            // its row can be tapped.
            for (Json letter : call.player["mail"]["letters"].items())
                if (letter["type"].asString() == "rateUsTutorial")
                    letter.set("ctime", call.now);
        });
        tap("btn_mail");
        // The cast is to a reference, so it throws if the window on top is not the mail window,
        // instead of going on with a wrong one.
        const auto& mailbox = dynamic_cast<PlayerMailPopupMeditator&>(*topWindow()->popupMediator());
        // The row is found by the letter's type, and its button is then named by the letter's id:
        // a letter with id 7 is read through "mail_7/button_read".
        for (const auto& row : mailbox.data()->items())
            if (row->mail()->type() == MailType::RATE_US_TUTORIAL)
                return tap(concat("mail_", row->mail()->id(), "/button_read"));
        FAIL() << "no rate-us letter";
    }
    // Needs a finished login. Farming the tutorial letter is what starts the chain, so this ends
    // with the chain's first window on top.
    void collectAndStart() {
        collectTutorialLetter();
        tap("button_farm_all");
        settle();
        rest();
        ASSERT_EQ(topWindowName(), "rateUsStart");
    }
};

TEST_F(RateUsJourney, FiveStarsOpenTheStorePageAndTheReturnBringsTheGift) {
    login();
    collectAndStart();
    std::vector<std::string> opened;
    Application::instance().signal_urlOpened.add(this,
                                                 [&](const std::string& url) { opened.push_back(url); });
    EXPECT_EQ(text("tf_message"), "Are you enjoying Velmora?");
    EXPECT_EQ(rateUsStatistics(network(), "tutorialMail"), 1u);
    // Read after the letter was collected, so anything that changed stamina up to here stays out
    // of the comparison at the end.
    const int stamina = player().stamina();

    tap("button_confirm");
    rest();
    ASSERT_EQ(topWindowName(), "rateUsStars");
    tap("star_button_5");
    tap("button_confirm");
    settle();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://velmora.example.org/rate"}));
    EXPECT_EQ(rateUsStatistics(network(), "starsSelected"), 1u);
    EXPECT_NE(topWindowName(), "rateUsGift") << "the reward waits for the player's return";
    // The chain is already over once the store page has opened; only the reward is still held for
    // the return.
    EXPECT_FALSE(model().chainInProgress());

    Application::instance().signal_focusGained.dispatch();
    rest();
    ASSERT_EQ(topWindowName(), "rateUsGift");
    EXPECT_EQ(text("tf_gift_value"), "30");
    tap("button_confirm");
    EXPECT_EQ(player().stamina(), stamina + 30);
    expectModelMatchesFreshLogin();
}

// With two stars no store page is involved, so the gift comes without a gain of focus. The opinion
// must reach the server before the completion does.
TEST_F(RateUsJourney, TwoStarsAskForAnOpinionThatGoesBeforeTheCompletion) {
    login();
    collectAndStart();
    tap("button_confirm");
    rest();
    tap("star_button_2");
    tap("button_confirm");
    rest();
    ASSERT_EQ(topWindowName(), "rateUsStart") << "the feedback window shares the start window's name";
    type("tf_message_input", "More heroes, please");
    EXPECT_EQ(text("tf_count"), "Characters: 19/320");
    ClipInput& input = bound<ClipInput>("tf_message_input");
    input.setText("More heroes,\nplease");
    EXPECT_EQ(input.text(), "More heroes,please") << "a line break ends the editing";
    EXPECT_FALSE(input.hasFocus());
    input.setText(std::string(320, 'a'));
    // The line break above took the focus away, so it has to be given back before Enter can show
    // that it ends the editing. The text is at the limit of 320, where no further character fits.
    input.setFocus();
    pressKey(Key::Enter);
    EXPECT_FALSE(input.hasFocus()) << "Enter ends the editing of an opinion at its limit too";
    // Puts back a proper opinion, since the tests of the input left 320 letters in the field.
    input.setText("More heroes, please");
    tap("button_confirm");
    settle();
    const std::vector<std::string> names = network().callNames();
    const auto feedback = std::ranges::find(names, "rateUsFeedback");
    ASSERT_NE(feedback, names.end());
    // The search starts at the feedback call, so a completion sent only before it would not be
    // found.
    EXPECT_NE(std::find(feedback, names.end(), "rateUsComplete"), names.end());
    EXPECT_EQ(network().calls("rateUsFeedback")[0]["rating"].asInt(), 2);
    rest();
    EXPECT_EQ(topWindowName(), "rateUsGift");
    expectModelMatchesFreshLogin();
}

// Going back closes the window without an answer: nothing is sent and the chain stays in progress.
// The next start finds it open and reports one short postponement, which takes the attempts from 3
// to 2.
TEST_F(RateUsJourney, AChainLeftOpenCountsAsAPostponementAtTheNextStart) {
    login();
    collectAndStart();
    pressBack();
    rest();
    EXPECT_TRUE(network().calls("rateUsUpdateCooldown").empty());
    EXPECT_TRUE(model().chainInProgress());
    // The start's postponement changes the cooldown, which the open chain's model leaves out.
    expectModelMatchesFreshLogin();
    settle();
    const std::vector<std::string> names = network().callNames();
    const auto cooldown = std::ranges::find(names, "rateUsGetCooldown");
    const auto postponed = std::ranges::find(names, "rateUsUpdateCooldown");
    ASSERT_NE(postponed, names.end());
    // Both iterators point into the same list of names, so the smaller one is the earlier call.
    // The cooldown is asked for before the postponement is sent.
    EXPECT_LT(cooldown, postponed);
    EXPECT_EQ(network().calls("rateUsUpdateCooldown")[0]["action"].asString(), "short");
    EXPECT_EQ(network().calls("rateUsUpdateCooldown").size(), 1u);
    EXPECT_FALSE(model().chainInProgress());
    EXPECT_EQ(model().shortAttemptsLeft(), 2u);
}

class RateUsRequirements : public RateUsService {
protected:
    // Parses a set and subscribes to it. The set is stored first because the subscription is made
    // on a reference to it.
    IExpectant await(const Json& set) {
        _sets.push_back(core().requirements->parse(set));
        return core().requirements->subscrube(*_sets.back());
    }

private:
    // Holds every awaited set until the test ends, so none goes away while a test still looks at
    // its result.
    std::vector<Ref<Requirements>> _sets;
};

TEST_F(RateUsRequirements, AnArenaTopIsMetOnlyByAPlaceBetterThanTheTarget) {
    struct Case {
        int best;
        std::vector<int> places;
        bool met;
    };
    const Case cases[] = {
        {10, {9, 1}, false}, // a best place at the target awaits nothing
        {11, {10}, false},   // the target itself is not better
        {11, {10, 9}, true}, // one place better is
        {0, {0}, false},     // no place is no place
        {0, {0, 9}, true},
    };
    login();
    PlayerArenaData& arena = *player().arena;
    for (const Case& test : cases) {
        SCOPED_TRACE(concat("best ", test.best));
        // Clears what the previous case subscribed, since sets with the same target share a watch
        // and an earlier result would otherwise carry over.
        core().requirements->dropCache();
        // Has to come before the subscription: the best place at that moment decides whether
        // anything is awaited. With a best of 10 and a target of 10 even a later first place
        // changes nothing.
        arena.update(Json::object({{"arenaPlace", 500}, {"arenaBest", test.best}}));
        const IExpectant met = await(Json::object({{"arenaTopEvent", 10}}));
        // Team level 1 is already met, so this set differs from the first one but depends on the
        // same arena event.
        const IExpectant shared = await(Json::object({{"arenaTopEvent", 10}, {"teamLevel", 1}}));
        for (int place : test.places)
            arena.setPlace(place);
        EXPECT_EQ(met.isReady(), test.met);
        EXPECT_EQ(shared.isReady(), test.met) << "sets with the same target wait on one watch";
    }
}

// The value 3 is the number of days before the month's end. In a month of 30, day 27 leaves three
// and arms the event, while day 26 leaves four and does not. The farm on day 30 then meets only
// the armed one.
TEST_F(RateUsRequirements, TheDailyBonusCountsOnlyWhenAwaitedNearTheMonthsEnd) {
    login();
    PlayerDailyBonusData& bonus = *player().dailyBonus;
    for (const auto& [day, met] : {std::pair{26, false}, std::pair{27, true}}) {
        SCOPED_TRACE(concat("day ", day));
        core().requirements->dropCache();
        bonus.daysInMonth = 30;
        bonus.day = day;
        const IExpectant awaited = await(Json::object({{"dailyBonusEvent", 3}}));
        bonus.day = 30;
        bonus.signal_farmed.dispatch();
        EXPECT_EQ(awaited.isReady(), met) << "a later day does not arm what was not armed";
    }
}

TEST_F(RateUsRequirements, TheCooldownIsTestedOnlyWhenANewOneArrives) {
    login();
    const int64_t now = serverNow();
    setCooldown(now);
    const IExpectant passed = await(Json::object({{"rateUsCooldown", true}}));
    EXPECT_FALSE(passed.isReady()) << "a cooldown equal to the server's second still rests";
    wait(2000);
    EXPECT_FALSE(passed.isReady()) << "no timer runs";
    // The server sends the same cooldown again, but its clock has moved past that second during
    // the wait, so the test made on arrival now succeeds.
    service().getCooldown();
    settle();
    EXPECT_TRUE(passed.isReady());
}

TEST_F(RateUsRequirements, AnEventOfASetCountsOnlyOnceTheEarlierOnesAreMet) {
    login();
    PlayerArenaData& arena = *player().arena;
    arena.update(Json::object({{"arenaPlace", 500}, {"arenaBest", 0}}));
    const IExpectant met = await(Json::object({{"teamLevel", 2}, {"arenaTopEvent", 10}}));
    // Place 5 beats the target and no best place stands in the way, so the event alone would be
    // met. Only the team level of 2, which comes first and is not reached, keeps it from counting.
    arena.setPlace(5);
    EXPECT_FALSE(met.isReady());
}

/// The side-bar flow: the cooldown and a team level, then a great alchemy crit or a purchase. The client
/// would merge its list of events into the sample's object of triggers, so it replaces the rule in place.
const char* const SIDEBAR_RULE = R"({"type": "sidebar", "clientData": {
    "requirement": {"rateUsCooldown": true, "teamLevel": 5},
    "events": [{"alchemyCritEvent": 1}, {"billingEvent": true}]}})";

class RateUsSideBar : public RateUsJourney {
public:
    /// Logs in with the rule "rateUs" changed where the client reads it.
    void loginWithRule(const Json& change, Profile profile) {
        server().options().profile = profile;
        launch();
        // The rule is changed as soon as the core is ready, while the game is still starting. Each
        // key given replaces the rule's value whole, so a new "clientData" drops the old triggers,
        // and keys not given keep their value.
        core().ready().isReady(this, [change] {
            Json rule = core().config->lib().getRule("rateUs");
            for (const auto& [key, value] : change.members())
                rule.set(key, value);
        });
        waitForGame();
    }
};

TEST_F(RateUsSideBar, InTheAndroidSideBarFlowATriggerShowsTheEntryInPlaceOfTheWindows) {
    loginWithRule(Json::object({{"type", "sidebarAndroid"}}), Profile::New);
    GamePopupManager::closeAll();
    rest();
    EXPECT_FALSE(isShown("btn_rate_us"));
    PlayerRefillableData& refillables = *player().refillable;
    refillables.spend(refillables.stamina(), 1);
    // The first spend only sets the mark. This one leaves exactly 19, because the value is read
    // again after that spend.
    refillables.spend(refillables.stamina(), refillables.stamina()->value() - 19);
    rest();
    EXPECT_EQ(topWindowName(), "");
    // In this flow the trigger only shows the entry. No chain starts and no statistic goes out
    // until the entry is tapped, and then it is sent as "sidebar", not under the trigger's name.
    EXPECT_EQ(rateUsStatistics(network(), "staminaSpent"), 0u);
    ASSERT_TRUE(isShown("btn_rate_us"));
    tap("btn_rate_us");
    rest();
    EXPECT_EQ(topWindowName(), "rateUsStart");
    EXPECT_EQ(rateUsStatistics(network(), "sidebar"), 1u);
}

TEST_F(RateUsSideBar, InTheSideBarFlowAnAlchemyCritShowsTheEntryThatRunsTheChain) {
    loginWithRule(Json::parse(SIDEBAR_RULE), Profile::Veteran);
    EXPECT_EQ(model().type(), "sidebar");
    GamePopupManager::closeAll();
    rest();
    EXPECT_FALSE(isShown("btn_rate_us"));
    // Stops at the first use that brings the entry up. If five uses do not, the assertion below
    // fails.
    for (int use = 0; use < 5 && !isShown("btn_rate_us"); ++use)
        complete(refillableGoldBuy(true));
    ASSERT_TRUE(isShown("btn_rate_us"));
    tap("btn_rate_us");
    rest();
    ASSERT_EQ(topWindowName(), "rateUsStart");
    EXPECT_EQ(rateUsStatistics(network(), "sidebar"), 1u);
    tap("button_reject");
    settle();
    EXPECT_FALSE(isShown("btn_rate_us")) << "a postponement takes the entry away";
    EXPECT_EQ(model().shortAttemptsLeft(), 2u);
}

class RateUsTriggers : public RateUsService {};

// Bought and spent gems are summed over the run, and an ask does not reset them. With 200 bought
// the limit is 160: 159 and 160 spent stay quiet, 161 asks. In the last rows 4000000200 are
// bought, so the limit is 3200000160; 2000000161 spent is below it and 3300000161 above. Neither
// sum fits a 32-bit int.
TEST_F(RateUsTriggers, GemsAskOnceMoreThanFourFifthsOfThoseBoughtInThisRunAreSpent) {
    struct Step {
        int bought;
        int spent;
        size_t asked;
    };
    // Each row follows the one before it.
    const Step steps[] = {
        {0, 100, 0},  // nothing bought yet
        {100, 0, 1},  // the 100 spent before count, and a cost without gems asks
        {100, 59, 1}, // 159 of 200
        {0, 1, 1},    // 160 is not more than four fifths
        {0, 1, 2},
        // Sums past the largest int.
        {2'000'000'000, 0, 2},
        {2'000'000'000, 0, 2},
        {0, 2'000'000'000, 2},
        {0, 1'300'000'000, 3},
    };
    login();
    size_t asked = 0;
    model().signal_start_rateus_chain.add(this, [&] { ++asked; });
    for (const Step& step : steps) {
        // An ask waits for the home screen, which the chain's window covers.
        GamePopupManager::closeAll();
        rest();
        // The purchase is announced before the cost, so the check made on the cost already
        // includes it. A row that buys nothing sends no purchase at all.
        if (step.bought)
            player().billingData->signal_billingSucsess.dispatch(
                RewardData(Json::object({{"starmoney", step.bought}})));
        ResourceListData cost;
        cost.starmoney = step.spent;
        player().signal_spendCost.dispatch(cost);
        EXPECT_EQ(asked, step.asked) << step.bought << " bought, " << step.spent << " spent";
    }
}

TEST_F(RateUsTriggers, StaminaThatFallsBelowTheLimitAsksOnTheHomeScreen) {
    login();
    GamePopupManager::closeAll();
    rest();
    PlayerRefillableData& refillables = *player().refillable;
    PlayerRefillableEntry& stamina = *refillables.stamina();
    refillables.spend(&stamina, 1);
    EXPECT_EQ(rateUsStatistics(network(), "staminaSpent"), 0u) << "the first update only sets the mark";
    // Leaves exactly 19, whatever the player started with. The fall from the mark to below the
    // limit is what asks, so the first spend of 1 is needed.
    refillables.spend(&stamina, stamina.value() - 19);
    rest();
    EXPECT_EQ(rateUsStatistics(network(), "staminaSpent"), 1u);
    EXPECT_EQ(topWindowName(), "rateUsStart");
}

/// How often the tower trigger asks while the floor climbs past 50, with the rule's trigger objects.
size_t towerAsks(RateUsSideBar& test, const char* clientData) {
    test.loginWithRule(Json::object({{"clientData", Json::parse(clientData)}}), Profile::Veteran);
    // The floor's owner moves it from the tower's state; here it is moved by hand.
    auto& floor = const_cast<IntProperty&>(test.player().tower->floor());
    // One floor below the limit, the limit itself and two above it. With the limit at 50 only the
    // step to 50 may ask, so a trigger that asked on every floor from 50 up would return 3.
    for (int reached : {49, 50, 51, 60}) {
        // A window left by an earlier ask would cover the home screen and hold back the next one,
        // hiding a repeated ask from the count.
        GamePopupManager::closeAll();
        test.rest();
        floor.setValue(reached);
        test.rest();
    }
    return rateUsStatistics(test.network(), "tower");
}

TEST_F(RateUsSideBar, TheTowerAsksOnceOnReachingItsFloor) {
    EXPECT_EQ(towerAsks(*this, R"({"events": {"towerFixed": {"enable": true, "floor": 50}}})"), 1u);
}

TEST_F(RateUsSideBar, TheTowerSwitchedOnWithoutAFloorNeverAsks) {
    EXPECT_EQ(towerAsks(*this, R"({"events": {"towerFixed": {"enable": true}}})"), 0u);
}

TEST_F(RateUsSideBar, OneFarmAsksOnceForTheFirstLetterThatCounts) {
    // Replaces the client data with an empty object, so the letters are judged with no trigger
    // settings in the rule.
    loginWithRule(Json::object({{"clientData", Json::object()}}), Profile::Veteran);
    GamePopupManager::closeAll();
    rest();
    const auto letter = [](const char* record) {
        return make<PlayerMailEntry>(Json::parse(record), nullptr);
    };
    // All three letters arrive in one signal, as when they are farmed together. The first does not
    // count, as it lacks needRateUs. The second does and is reported as "mailUpdate". The third
    // would be "tutorialMail" but comes after the one that has already asked.
    player().mail->signal_mailDeleted.dispatch(MailLetters{
        letter(R"({"id": 1, "type": "admin"})"),
        letter(R"({"id": 2, "type": "admin", "params": {"needRateUs": true}})"),
        letter(R"({"id": 3, "type": "rateUsTutorial"})"),
    });
    rest();
    EXPECT_EQ(rateUsStatistics(network(), "mailUpdate"), 1u);
    EXPECT_EQ(rateUsStatistics(network(), "tutorialMail"), 0u);
}

} // namespace
} // namespace velmora::test
