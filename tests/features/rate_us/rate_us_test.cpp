// The rate-us prompt: its service against the sandbox, its triggers and requirement types, and its windows
// played by taps.

#include "base/game_timer.h"
#include "features/mail/model/player_mail.h"
#include "features/mail/ui/mail_popup.h"
#include "features/rate_us/model/rate_us.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "platform/application.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"
#include "support/client/sandbox_network.h"

#include <algorithm>

namespace velmora::test {
namespace {

class RateUsService : public GameTest {
protected:
    RateUsModel& model() const { return *core().rateUs->model; }
    velmora::RateUsService& service() const { return *core().rateUs->service; }
    void setCooldown(int64_t cooldown) {
        onServer(
            [cooldown](sandbox::Call& call) { call.player.objectAt("rateUs").set("cooldown", cooldown); });
        service().getCooldown();
        settle();
    }
};

/// The statistics "rateUs" sent so far whose fields hold this text.
size_t rateUsStatistics(const SandboxNetwork& network, std::string_view field) {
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

TEST_F(RateUsService, AChainStartsOnlyOnceTheCooldownHasPassed) {
    login();
    std::vector<std::string> chains;
    model().signal_start_rateus_chain.add(this, [&](const std::string& text) { chains.push_back(text); });
    const int64_t now = GameTimer::instance().currentServerTime();
    setCooldown(now);
    service().startChain("staminaSpent");
    EXPECT_TRUE(chains.empty()) << "a cooldown equal to the server's second still rests";
    setCooldown(now - 1);
    service().startChain("staminaSpent");
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0], "Are you enjoying Velmora?");
    EXPECT_EQ(rateUsStatistics(network(), "staminaSpent"), 1u);
}

TEST_F(RateUsService, PostponingLowersTheCountAtOnceAndTheServerSetsIt) {
    login();
    onServer([](sandbox::Call& call) { call.player.objectAt("rateUs").set("shortAttemptsLeft", 0); });
    service().getCooldown();
    settle();
    service().rateUsUpdateCooldown();
    EXPECT_EQ(model().shortAttemptsLeft(), 4294967295u) << "unsigned, until the answer";
    settle();
    EXPECT_EQ(model().shortAttemptsLeft(), 0u);
    EXPECT_GT(model().cooldown(), GameTimer::instance().currentServerTime() + 29 * 86400);
}

TEST_F(RateUsService, AnOpinionNeedsMoreThanFiveCharacters) {
    login();
    service().sendMessage("short", 2);
    service().sendMessage("longer", 2);
    settle();
    const auto sent = network().calls("rateUsFeedback");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["text"].asString(), "longer");
    EXPECT_EQ(sent[0]["rating"].asInt(), 2);
    EXPECT_EQ(serverPlayer()["rateUs"]["feedback"].size(), 1u);
}

TEST_F(RateUsService, AHeldRewardWaitsForBothTheAnswerAndTheReturn) {
    login();
    int rewards = 0;
    model().signal_new_reward.add(this, [&](const RewardData& reward) { rewards += reward.stamina; });
    for (const bool returnFirst : {false, true}) {
        SCOPED_TRACE(returnFirst ? "back before the answer" : "the answer first");
        onServer([](sandbox::Call& call) { call.player.set("rateUs", Json::object()); });
        rewards = 0;
        const int stamina = player().stamina();
        service().successComplete(true);
        if (returnFirst)
            Application::instance().signal_focusGained.dispatch();
        settle();
        EXPECT_EQ(rewards, returnFirst ? 30 : 0);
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
            for (Json letter : call.player["mail"]["letters"].items())
                if (letter["type"].asString() == "rateUsTutorial")
                    letter.set("ctime", call.now);
        });
        tap("btn_mail");
        const auto& mailbox = dynamic_cast<PlayerMailPopupMediator&>(*topWindow()->popupMediator());
        for (const auto& row : mailbox.data()->items())
            if (row->mail()->type() == MailType::RATE_US_TUTORIAL)
                return tap(concat("mail_", row->mail()->id(), "/button_read"));
        FAIL() << "no rate-us letter";
    }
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
    EXPECT_FALSE(model().chainInProgress());

    Application::instance().signal_focusGained.dispatch();
    rest();
    ASSERT_EQ(topWindowName(), "rateUsGift");
    EXPECT_EQ(text("tf_gift_value"), "30");
    tap("button_confirm");
    EXPECT_EQ(player().stamina(), stamina + 30);
    expectModelMatchesFreshLogin();
}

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
    tap("button_confirm");
    settle();
    const std::vector<std::string> names = network().callNames();
    const auto feedback = std::ranges::find(names, "rateUsFeedback");
    ASSERT_NE(feedback, names.end());
    EXPECT_NE(std::find(feedback, names.end(), "rateUsComplete"), names.end());
    EXPECT_EQ(network().calls("rateUsFeedback")[0]["rating"].asInt(), 2);
    rest();
    EXPECT_EQ(topWindowName(), "rateUsGift");
    expectModelMatchesFreshLogin();
}

TEST_F(RateUsJourney, AChainLeftOpenCountsAsAPostponementAtTheNextStart) {
    login();
    collectAndStart();
    pressBack();
    rest();
    EXPECT_TRUE(network().calls("rateUsUpdateCooldown").empty());
    EXPECT_TRUE(model().chainInProgress());
    restart();
    settle();
    const std::vector<std::string> names = network().callNames();
    const auto cooldown = std::ranges::find(names, "rateUsGetCooldown");
    const auto postponed = std::ranges::find(names, "rateUsUpdateCooldown");
    ASSERT_NE(postponed, names.end());
    EXPECT_LT(cooldown, postponed);
    EXPECT_EQ(network().calls("rateUsUpdateCooldown")[0]["action"].asString(), "short");
    EXPECT_EQ(network().calls("rateUsUpdateCooldown").size(), 1u);
    EXPECT_FALSE(model().chainInProgress());
    EXPECT_EQ(model().shortAttemptsLeft(), 2u);
}

} // namespace
} // namespace velmora::test
