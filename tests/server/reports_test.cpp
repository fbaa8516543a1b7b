/*
 * Sends statistics and errors from a logged-in client over a simulated network and checks what was
 * posted. The fixture logs in, lets the statistics queued by then go out and clears the request
 * log, so that each test counts its own traffic. The statistics tests read the recorded calls or
 * the request's URL. The error tests raise errors, decode the posted forms and compare the number
 * of posts with the number of distinct errors.
 */
#include "base/codecs.h"
#include "base/logger.h"
#include "game/config/game_context.h"
#include "game/core/critical_error.h"
#include "game/core/error_reports.h"
#include "game/server/account/account_manager.h"
#include "game/server/stash.h"
#include "platform/device_services.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// Takes a URL or a bare form body: with no '?' in the text, find gives npos, and npos + 1 wraps to
// 0, so the whole text is kept. It splits before it decodes, so an escaped '&' or '=' inside a
// value stays part of that value.
Json decodeForm(std::string_view form) {
    Json fields;
    for (const std::string& pair : split(form.substr(form.find('?') + 1), "&"))
        fields.set(urlDecode(split(pair, "=").at(0)), urlDecode(split(pair, "=").at(1)));
    return fields;
}

class Reports : public ClientTest {
protected:
    void SetUp() override {
        login();
        // Two periods give the statistics of the login time to leave before the log is cleared;
        // later they would mix with those of the test.
        wait(2 * StashEventAggregator::PERIOD_MS);
        network().log.clear();
    }
};

TEST_F(Reports, QueuedStatisticsGoOutTogetherAndTheirFailureIsIgnored) {
    network().fail("stashClient", "Overloaded");
    Stash::click("buy", PopupStashEventParams("shop"), Json::object({{"playTime", 1}}));
    Stash::sendClientStat("timeLog");
    core().statistic->sendClientStat(StatLogAdjustAttribution({.campaign = "spring"}));
    wait(3 * StashEventAggregator::PERIOD_MS);

    // One call after three periods shows both that the events were gathered and that the refused
    // call was not sent again.
    ASSERT_EQ(network().calls("stashClient").size(), 1u);
    const Json events = network().calls("stashClient")[0]["data"];
    EXPECT_EQ(events[0]["params"].dump(),
              R"({"playTime":1,"windowName":"shop","buttonName":"buy","actionType":".client.button.click"})");
    EXPECT_EQ(events[1]["type"].asString(), ".client.timeLog");

    // The info field is JSON text inside JSON, hence the second parse. A set field is wrapped
    // under its type name, an unset one is null.
    const Json info = Json::parse(network().calls("clickHouseClient").at(0)["data"][0]["info"].asString());
    EXPECT_EQ(info["campaign"].dump(), R"({"string":"spring"})");
    EXPECT_TRUE(info["network"].isNull());
}

TEST_F(Reports, AnUrgentStatisticArrivesIntact) {
    Stash::sendClientStat("forceUpdate", Json::object({{"action", " a&b=c"}}), true, ".user.");
    // No wait stands before this, so the request must be in the log as soon as the call returns.
    const Json query = decodeForm(network().requests("clientStat/").at(0).url);
    EXPECT_EQ(query["type"].asString(), ".user.forceUpdate");
    EXPECT_EQ(query["info[action]"].asString(), " a&b=c");
    EXPECT_FALSE(query.has("info[playTime]"));
}

TEST_F(Reports, EachDistinctErrorIsPostedOnce) {
    // Thrown inside a scheduler turn, the error goes the way of an uncaught one and does not end
    // the test.
    const auto raise = [](auto error) { Scheduler::instance().runTurn([&] { throw error; }); };
    raise(CriticalError("lib loading error"));
    raise(CriticalError("lib loading error"));
    reportError("plain");
    raise(std::runtime_error("Timeout."));
    raise(std::runtime_error(std::string(50, 'x')));
    Logger("engine.core.assets::Loader").error("no clip");
    Logger("game::Other").error("not reported");

    // Seven errors give five reports: the repeated one and that of game::Other are left out.
    // Titles are trimmed: "Timeout." loses its dot, and 50 letters become 37 and three dots, 40 in
    // all.
    EXPECT_THAT(takeErrors(), ElementsAre("lib loading error", "plain", "Timeout",
                                          std::string(37, 'x') + "...", "McFactory:Failed"));
    const auto posts = network().requests("/client/");
    ASSERT_EQ(posts.size(), 5u);
    const Json critical = decodeForm(posts[0].body);
    EXPECT_THAT(critical["request"].asString(), EndsWith("\nmessage: null"));
    EXPECT_EQ(critical["secret"].asString(),
              md5Hex(core().context->reportKey() + core().account->model().authData().accountId));
    EXPECT_THAT(decodeForm(posts[1].body)["request"].asString(), EndsWith("\n3 in session"));
}

TEST_F(Reports, AFloodOfDistinctErrorsIsForgottenOldestFirstAndARepeatedOneStaysSentOnce) {
    const ClientErrorManager& reports = ClientErrorManager::instance();
    const size_t flood = ClientErrorManager::MAX_REMEMBERED_REPORTS + 10;
    for (size_t i = 0; i < flood; ++i) {
        reportError("bad answer", concat(i));
        // Raised in every round, this one must stay remembered while older distinct errors drop
        // out, so the whole loop posts it once: flood + 1 posts.
        reportError("repeated");
    }
    EXPECT_EQ(reports.sentCount(), flood + 1);
    EXPECT_EQ(reports.sent().size(), ClientErrorManager::MAX_KEPT_REPORTS);
    EXPECT_EQ(reports.sent().back().request, concat(flood - 1));
    EXPECT_EQ(network().requests("/client/").size(), flood + 1);

    // The latest are still known; the first ones of the flood are forgotten and go out again.
    reportError("bad answer", concat(flood - 1));
    // Of these two calls just this one posts again, hence flood + 2 and not flood + 3.
    reportError("bad answer", "0");
    EXPECT_EQ(reports.sentCount(), flood + 2);
    EXPECT_EQ(network().requests("/client/").size(), flood + 2);
    takeErrors();
}

} // namespace
} // namespace velmora::test
