#include "base/translate.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/mail.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

#include <climits>

// A player who holds the largest amount of what a window would give him.

namespace velmora::test {
namespace {

/// Every currency, item and fragment that the veteran holds at the largest amount, and a letter of gold.
void richest(sandbox::Call& call) {
    sandbox::postLetter(call, "serverMerge", Json::object(), Json::object({{"gold", 1000}}));
    call.player.set("gold", INT_MAX).set("starMoney", INT_MAX);
    for (const std::string& key : call.player["inventory"].keys()) {
        Json stock = call.player.objectAt("inventory").objectAt(key);
        for (const std::string& id : stock.keys())
            stock.set(id, INT_MAX);
    }
}

using LargestAmounts = GameTest;

// The sandbox refuses each of these whole; the window tells the player why, takes and gives nothing, and the
// game goes on.
TEST_F(LargestAmounts, AGiftPastThemIsToldPlainlyInEachWindowThatGives) {
    login(Profile::Veteran);
    arrange(richest);
    const std::string notice = Translate::translate(RPCCommandBase::TOO_MUCH_NOTICE);
    const std::pair<const char*, std::function<void()>> gifts[] = {
        {"the mail's Collect all",
         [&] {
             tap("btn_mail");
             tap("button_farm_all");
         }},
        {"the town chest",
         [&] {
             tap("button_chest");
             tap("free_button_single");
         }},
        {"the store",
         [&] {
             tap("button_shop");
             tap(&element("button_buy"));
         }},
        {"a sale from the inventory",
         [&] {
             tap("btn_inventory");
             tapText("Gear");
             tap("button_sell");
             tap("button_sell");
         }},
    };
    for (const auto& [window, give] : gifts) {
        SCOPED_TRACE(window);
        give();
        rest();
        EXPECT_EQ(topWindowName(), "message_popup");
        EXPECT_TRUE(showsText(notice));
        EXPECT_EQ(player().gold(), INT_MAX);
        GamePopupManager::closeAll();
        rest();
    }
    EXPECT_EQ(serverPlayer()["gold"].asInt(), INT_MAX);
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    expectModelMatchesFreshLogin();
}

// The battle is won, but its reward is refused: the player leaves it under the message, as from one with no
// result.
TEST_F(LargestAmounts, AWonBattlesRewardPastThemEndsTheBattleUnderTheMessage) {
    BattleGuiMediator::enableTestSpeedUp().setValue(true);
    login(Profile::Veteran);
    arrange(richest);
    tap("button_campaign");
    waitUntil([] { return topWindowName() == "campaign"; });
    rest();
    tap("world_4/minor$0");
    tap("button_start");
    tap("button_start");
    playTheBattleOnAuto(*this);

    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText(Translate::translate(RPCCommandBase::TOO_MUCH_NOTICE)));
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_tooMuch"));
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
