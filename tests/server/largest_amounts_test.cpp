#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/new_year_season.h"
#include "features/tower/model/player_tower.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/adventure.h"
#include "sandbox/call.h"
#include "sandbox/mail.h"
#include "sandbox/tower.h"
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

/// What the player reads when a gift would take his `what` past the largest amount.
std::string tooMuchOf(std::string_view what) {
    return concat("That would take your ", what,
                  " past the most you can hold. Spend some first: nothing was taken or given.");
}

class LargestAmounts : public GameTest {
protected:
    /// The gift is refused with the message that names `full`, and the window `under` it stays, with the
    /// model as a fresh login finds it.
    void expectToldWhatIsFull(const std::function<void()>& give, std::string_view full,
                              std::string_view under) {
        std::vector<std::string> told;
        core().commandManager->signal_softError.add(
            this, [&](const std::string& text, const std::string&) { told.push_back(text); });
        give();
        settle();
        core().commandManager->signal_softError.removeAll(this);
        EXPECT_EQ(topWindowName(), "message_popup");
        EXPECT_THAT(told, testing::ElementsAre(tooMuchOf(full)));
        tap("button_ok");
        rest();
        EXPECT_EQ(topWindowName(), under) << "the window that gives stays, to go on from";
        expectModelMatchesFreshLogin();
        GamePopupManager::closeAll();
        rest();
    }
};

// The sandbox refuses each of these whole; the window tells the player which amount is full, takes and gives
// nothing, and stays open with the model as a fresh login finds it.
TEST_F(LargestAmounts, AGiftPastThemIsToldPlainlyInEachWindowThatGives) {
    login(Profile::Veteran);
    const int eventHero = player().ny->eventHeroId();
    arrange([eventHero](sandbox::Call& call) {
        richest(call);
        sandbox::enterTowerFloor(call, 5);
        sandbox::startAdventureRun(call, "new_year");
        startSeason(call);
        call.player.objectAt("inventory").objectAt("fragmentHero").set(eventHero, INT_MAX);
    });
    const struct {
        const char* window;
        std::function<void()> give;
        const char* full;
        const char* under;
    } gifts[] = {
        {"the mail's Collect all",
         [&] {
             tap("btn_mail");
             tap("button_farm_all");
         },
         "Gems", "mail"},
        {"the town chest",
         [&] {
             tap("button_chest");
             tap("free_button_single");
         },
         "Falcon Feather", "chest"},
        {"the store",
         [&] {
             tap("button_shop");
             tap(&element("button_buy"));
         },
         "Boar Tusk", "store"},
        {"a sale from the inventory",
         [&] {
             tap("btn_inventory");
             tapText("Gear");
             tap("button_sell");
             tap("button_sell");
         },
         "Gold", "inventory_sell"},
        {"the tower's paid chest",
         [&] {
             tap("button_tower");
             waitUntil([] { return topWindowName() == "tower"; });
             wait(3000);
             tap("floor_5/button");
             tap("chest$1");
         },
         "Gold", "towerChestFloor"},
        {"an expedition's return",
         [&] {
             tap("button_expeditions");
             tap("btn_desk");
             tap("expedition$0/button_action");
         },
         "Gold", "expedition_map"},
        {"a promo code",
         [&] {
             tap("btn_settings");
             tap("button_promo_codes");
             type("tf_input_name", "welcome2027");
             tap("button_activate");
         },
         "Gems", "promoCodes"},
        {"the New Year's presents",
         [&] {
             tap("btn_adventure");
             waitUntil([] { return topWindowName() == "new_year_adventure"; });
             rest();
             tap("button_gift");
             rest();
             tap("button_buy_one");
         },
         "Large Experience Potion", "new_year_gift"},
        {"a clanmate's present opened",
         [&] {
             openTheSeasonsGifts(*this);
             tapText("Received");
             rest();
             tap("btn_open");
         },
         "Experience Potion", "NYGiftsPopup"},
        {"a present sent to a clanmate",
         [&] {
             openTheSeasonsGifts(*this);
             tap("gift_$0/btn_send");
             for (const Ref<ClanMemberValueObject>& member : player().clan->clan()->members())
                 if (member->id() != player().getUserInfo()->id()) {
                     tapText(member->nickname());
                     break;
                 }
             tap("btn_send");
         },
         "Ignatius (soul stone)", "SelectFriendToSendNYGiftPopup"},
    };
    for (const auto& [window, give, full, under] : gifts) {
        SCOPED_TRACE(window);
        expectToldWhatIsFull(give, full, under);
        EXPECT_EQ(player().gold(), INT_MAX);
        EXPECT_EQ(player().starmoney(), INT_MAX);
    }
    onServer([](sandbox::Call& call) {
        EXPECT_EQ(call.player["gold"].asInt(), INT_MAX);
        EXPECT_EQ(call.player["starMoney"].asInt(), INT_MAX);
    });
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

// The skip of the tower's first floors is bought, and the first floor's skip is refused: the skip stays
// bought for when there is room.
TEST_F(LargestAmounts, TheTowersSkipPastThemStaysBoughtAndTheFloorsWait) {
    login(Profile::Veteran);
    arrange(richest);
    tap("button_tower");
    waitUntil([] { return topWindowName() == "tower"; });
    wait(3000);
    tap("floor_1/button");
    tap("button_buy_skip");
    expectToldWhatIsFull([&] { StageDriver::tap(find("button_cost")); }, "Skull", "tower");
    EXPECT_TRUE(player().tower->skipBought());
    EXPECT_EQ(player().tower->floor().value(), 1);
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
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
    EXPECT_TRUE(showsText(tooMuchOf("Gold")));
    EXPECT_THAT(network().calls("mobileLogin").back().dump(), testing::HasSubstr("restart_tooMuch"));
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
