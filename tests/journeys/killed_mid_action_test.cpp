// Kills the client in the middle of what gives or takes: a purchase, a chest, the mail and battles. Started
// again, the player has what an uninterrupted run gives, or what they had before it, and never anything else.

#include "base/strings.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

#include <random>

namespace velmora::test {
namespace {

/// A moment of a flow: the player taps a part, and the call that it sends may be answered or not.
struct Step {
    std::string path;
    /// The call that gives or takes, whose answer the network may lose; the client is killed only in such
    /// steps.
    std::string grant = {};
    /// A battle follows the tap, and lasts about this long on auto.
    int battleMs = 0;
    /// What the window shows first, before the part may be tapped.
    int waitMs = 0;
};

struct Flow {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Flow& flow, std::ostream* out) {
    *out << flow.name;
}

/// What the player owns and how far they have come, in the server's document; not the times that each login
/// and request note down, which differ from run to run.
Json holdings(const Json& player) {
    static constexpr std::array OWNED{"starMoney", "gold",       "vipPoints",    "experience",
                                      "level",     "inventory",  "heroes",       "titans",
                                      "missions",  "questsDone", "artifactChest"};
    Json kept = Json::object();
    for (const char* key : OWNED)
        kept.set(key, player[key].clone());
    std::vector<std::string> letters;
    for (const auto& [id, letter] : player["mail"]["letters"].members())
        letters.push_back(id);
    kept.set("letters", Json(letters));
    kept.set("towerPoints", player["tower"]["points"].clone());
    return kept;
}

/// The keys in which two documents differ, for the message.
std::string differences(const Json& a, const Json& b) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : a.members())
        if (value.dump() != b[key].dump())
            keys.push_back(key);
    for (const auto& [key, value] : b.members())
        if (!a[key].hasValue())
            keys.push_back(key);
    return join(keys, ", ");
}

/// The veteran on the home screen of a sandbox of their own, which draws the same chances in every run.
class Veteran : public PlayerDriver {
public:
    Veteran() {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
        rest();
    }

    /// Waits for the part, taps it and lets the client go on at once.
    void press(const Step& step) {
        waitUntil([&] { return isShown(step.path); });
        rest();
        wait(step.waitMs);
        StageDriver::tap(&element(step.path));
        if (step.battleMs > 0) {
            waitUntil(isBattleShown);
            if (isShown("button_auto"))
                StageDriver::tap(&element("button_auto"));
        }
    }

    /// Plays a step to its end, a battle to its result.
    void play(const Step& step) {
        press(step);
        if (step.battleMs > 0)
            waitForTheResult();
        rest();
    }
    void waitForTheResult() {
        waitUntil([] { return !isBattleShown() || isShown("button_continue"); }, 900000);
    }
};

class KilledMidAction : public testing::TestWithParam<Flow> {
protected:
    /// Plays the flow as far as the step, kills the client after a while, and starts it again.
    Json killedAt(size_t last, int afterMs, bool loseTheAnswer) {
        Veteran player;
        const std::vector<Step>& steps = GetParam().steps;
        for (size_t step = 0; step < last; ++step)
            player.play(steps[step]);
        if (loseTheAnswer)
            player.network().inject(steps[last].grant, Fault::DropAnswer);
        player.press(steps[last]);
        // A battle's result goes out at its end.
        if (loseTheAnswer)
            player.waitUntil([&] { return !player.network().calls(steps[last].grant).empty(); }, 900000);
        player.wait(afterMs);
        player.kill();
        player.launch();
        player.waitForGame();
        // A completion whose answer the kill lost is sent again, and the server refuses to grant it twice.
        for (const std::string& error : player.takeErrors())
            EXPECT_TRUE(loseTheAnswer && error == "Duplicate billing") << error;
        player.expectModelMatchesFreshLogin();
        return holdings(player.serverPlayer());
    }
};

TEST_P(KilledMidAction, LosesNothingAndGivesNothingTwice) {
    const std::vector<Step>& steps = GetParam().steps;
    // Where an uninterrupted run rests: before each step, and once a battle has begun.
    std::vector<Json> resting;
    std::vector<Json> afterStep;
    {
        Veteran player;
        resting.push_back(holdings(player.serverPlayer()));
        for (const Step& step : steps) {
            if (step.battleMs > 0) {
                player.press(step);
                player.settle();
                resting.push_back(holdings(player.serverPlayer()));
                player.waitForTheResult();
                player.rest();
            } else {
                player.play(step);
            }
            player.settle();
            afterStep.push_back(holdings(player.serverPlayer()));
            resting.push_back(afterStep.back());
        }
    }
    ASSERT_NE(resting.front().dump(), resting.back().dump()) << "the flow changes nothing";
    const auto isResting = [&](const Json& state) {
        return std::ranges::any_of(resting, [&](const Json& rest) { return rest.dump() == state.dump(); });
    };

    std::mt19937 random(20261229);
    for (size_t step = 0; step < steps.size(); ++step) {
        if (steps[step].grant.empty())
            continue;
        // At once, while its request is on its way, later, and with its answer lost.
        std::vector<std::pair<int, bool>> moments{{0, false}, {static_cast<int>(random() % 40), false}};
        moments.emplace_back(static_cast<int>(random() % (steps[step].battleMs + 3000)), false);
        moments.emplace_back(SandboxNetwork::LATENCY_MS * 3, true);
        for (const auto& [afterMs, loseTheAnswer] : moments) {
            SCOPED_TRACE(concat("killed ", afterMs, " ms after ", steps[step].path,
                                loseTheAnswer ? ", whose answer was lost" : ""));
            const Json now = killedAt(step, afterMs, loseTheAnswer);
            if (loseTheAnswer)
                EXPECT_EQ(differences(afterStep[step], now), "") << "the server's grant is kept, once";
            else
                EXPECT_TRUE(isResting(now)) << "against the start: " << differences(resting.front(), now)
                                            << "; against the end: " << differences(resting.back(), now);
            if (HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, KilledMidAction,
    testing::Values(Flow{"TownChest", {{"button_chest"}, {"cost_button_pack", "chestBuy"}, {"button_ok"}}},
                    Flow{"Mail", {{"btn_mail"}, {"button_farm_all", "mailFarm"}}},
                    Flow{"Purchase",
                         {{"button_plus"},
                          {"billings_item$1"},
                          {"test_store_dialog/button_buy", "billingCompleteMobileTransaction"}}},
                    Flow{"Mission",
                         {{"button_campaign"},
                          {"world_3/major$0", "", 0, 1000},
                          {"button_start"},
                          {"button_start", "missionEnd", 60000},
                          {"button_finish"}}},
                    Flow{"Tower",
                         {{"button_tower"},
                          {"floor_1/button", "", 0, 3000},
                          {"enemy$0/button_fight"},
                          {"button_start", "towerEndBattle", 60000},
                          {"button_ok"}}}),
    [](const testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::test
