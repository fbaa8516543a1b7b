#include "display/sprite.h"
#include "display/stage.h"
#include "features/chests/model/summoning_circle.h"
#include "features/chests/ui/summoning_circle_mediators.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/ui/titanite_progress_bar.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <climits>
#include <set>

namespace velmora::test {

namespace {

/// One of the titans that the circle gives whole, seldom.
constexpr int RARE = 4000;

TEST(PlayerTitanSummoningCircle, AnnouncesOnlyAChange) {
    const Ref<PlayerTitanSummoningCircle> circle = make<PlayerTitanSummoningCircle>();
    circle->initialize(Json::parse(R"({"starmoneySpent": 150})"));
    int announced = 0;
    circle->signal_starmoneySpent.add(circle.get(), [&] { ++announced; });
    circle->setStarmoneySpent(150);
    circle->setStarmoneySpent(300);
    EXPECT_EQ(announced, 1);
}

class SummoningCircle : public GameTest {
protected:
    void openCircle() {
        tap("btn_clan");
        tap("button_summoncircle");
    }

    static const ClanSummoningCircleDescription& circle() {
        return *DataStorage::clanSummoningCircle().defaultCircle;
    }
};

TEST_F(SummoningCircle, KeysPayForEachSummonAndGemsForAPackOrTen) {
    login(Profile::Veteran);
    const auto gemsOf = [](bool paid, int amount) {
        const ResourceListData cost = *CommandTitanUseSummoningCircle(paid, amount).cost();
        return std::pair(cost.starmoney,
                         cost.outputDisplay().empty() ? 0 : cost.outputDisplayFirst()->amount());
    };
    const int key = circle().cost_single.outputDisplayFirst()->amount();
    EXPECT_EQ(gemsOf(false, 1).second, key);
    EXPECT_EQ(gemsOf(false, 7).second, 7 * key);
    EXPECT_EQ(gemsOf(true, 1).first, circle().cost_pack.starmoney);
    EXPECT_EQ(gemsOf(true, 10).first, circle().cost_pack_x10.starmoney);
}

TEST_F(SummoningCircle, AKeySummonAndAPackOpenTheTenPacks) {
    login(Profile::Veteran);
    openCircle();
    EXPECT_EQ(topWindowName(), "summoning_circle");
    EXPECT_TRUE(isShown("cost_button_all")) << "ten keys or more";
    EXPECT_FALSE(isShown("cost_button_pack10"));
    EXPECT_EQ(
        refusal("titanUseSummonCircle", Json::object({{"circleId", 1}, {"paid", true}, {"amount", 10}})),
        "NotAvailable");

    // The clan's activity moved on without the client being told; the summon's answer brings it.
    onServer([](sandbox::Call& call) { sandbox::ownClan(call).set("dungeonPoints", 250); });
    tap("cost_button_single");
    EXPECT_EQ(topWindowName(), "summoning_circle_reward");
    const auto labelSize = [](const char* button) {
        return bound<ClipButtonLabeled>(button).guiClipLabel->textFormat().size;
    };
    EXPECT_EQ(labelSize("button_more"), labelSize("button_ok")) << "the two buttons of a row read alike";
    tap("button_ok");
    EXPECT_EQ(bound<TitaniteProgressBarClip>("progress_titanite").value(), 250);

    tap("cost_button_pack");
    tap("button_ok");
    while (topWindowName() != "summoning_circle")
        pressBack(); // a titan summoned whole greets the player
    EXPECT_TRUE(isShown("cost_button_pack10"));
    expectModelMatchesFreshLogin();
}

// A player in no clan is sent to find one on his way to the circle, and goes on to it once he has joined.
// A game that stutters lets two taps land in one frame, before the first summon has left or locked the
// screen: the pack is summoned and paid once.
// Every item of a pack's summons stands over its name, as in the reward window.
TEST_F(SummoningCircle, EverySummonNamesItsItems) {
    login(Profile::Veteran);
    openCircle();
    tap("cost_button_pack");
    tap("button_more");
    ASSERT_EQ(topWindowName(), "summoning_circle_rewards");
    const auto* summons = as<SummoningCircleRewardExtendedPopupMediator>(topWindow()->popupMediator());
    ASSERT_NE(summons, nullptr);
    ASSERT_FALSE(summons->items.empty());
    for (const Ref<InventoryItem>& item : summons->items)
        EXPECT_TRUE(contains(texts(), item->name())) << item->name();
}

TEST_F(SummoningCircle, APackTappedTwiceInOneFrameIsSummonedAndPaidOnce) {
    login(Profile::Veteran);
    openCircle();
    const int starmoney = player().starmoney();
    tapTwiceInOneFrame("cost_button_pack");
    EXPECT_EQ(network().calls("titanUseSummonCircle").size(), 1u);
    EXPECT_EQ(player().starmoney(), starmoney - circle().cost_pack.starmoney);
    EXPECT_EQ(topWindowName(), "summoning_circle_reward");
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// A pack whose circle is closed before it leaves is summoned all the same, and with no reward window to
// follow, the hero windows that it held are let out.
TEST_F(SummoningCircle, APackWhoseCircleClosesBeforeItLeavesHoldsNoHeroWindowBack) {
    login(Profile::Veteran);
    openCircle();
    const int starmoney = player().starmoney();
    tapAndCloseInOneFrame("cost_button_pack");
    EXPECT_EQ(network().calls("titanUseSummonCircle").size(), 1u);
    EXPECT_EQ(player().starmoney(), starmoney - circle().cost_pack.starmoney);
    EXPECT_EQ(topWindowName(), "clan_screen");
    EXPECT_TRUE(takeErrors().empty());

    player().takeReward(RewardData(Json::parse(R"({"heroCard": {"1": 7}})")));
    rest();
    EXPECT_EQ(topWindowName(), "RewardHeroPopup");
}

TEST_F(SummoningCircle, TheWayFromOutsideAClanLeadsOnToTheCircleAfterTheJoin) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 20); });
    gameNavigator().navigateToSummoningCircle({});
    rest();
    ASSERT_EQ(topWindowName(), "clan_search_popup");
    type("tf_name_input", "hearth");
    tap("btn_search");
    tap("button_join");
    ASSERT_NE(player().clan->clan(), nullptr);
    EXPECT_EQ(topWindowName(), "summoning_circle");
    expectModelMatchesFreshLogin();
}

// A clan member below the dungeon's level is told when it opens, and stays at the circle in the clan's town.
TEST_F(SummoningCircle, TheWayToADungeonNotOpenYetLeavesThePlayerAtTheCircle) {
    login();
    const int dungeonLevel = MechanicStorage::CLAN_DUNGEON->teamLevel;
    arrange([dungeonLevel](sandbox::Call& call) {
        call.player.set("level", dungeonLevel - 1);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    openCircle();
    tap("btn_navigate");
    EXPECT_TRUE(showsText(std::to_string(dungeonLevel)));
    pressBack();
    EXPECT_EQ(topWindowName(), "summoning_circle");
    pressBack();
    EXPECT_TRUE(isShown("button_summoncircle")) << "still in the clan's town";
}

// The dungeon goes over the clan's town, where leaving it brings the player back.
TEST_F(SummoningCircle, TheWayToTheDungeonClosesTheCircleAndKeepsTheClansTown) {
    login(Profile::Veteran);
    openCircle();
    tap("btn_navigate");
    waitUntil([] { return topWindowName() == "clan_dungeon"; });
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 2) << "the town and the dungeon";
    pressBack();
    EXPECT_EQ(topWindowName(), "clan_screen");
    EXPECT_TRUE(isShown("button_summoncircle"));
}

// The circle's bar reads the clan's titanite of today as the clan's figure changes: the day's turn starts it
// afresh while the circle stays open.
TEST_F(SummoningCircle, TheBarFollowsTheClansTitaniteAcrossTheDaysTurn) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.document("clan", call.player["clanId"].asString()).set("dungeonPoints", 82);
    });
    openCircle();
    EXPECT_EQ(text("progress_titanite/tf_progress_value"), "82/100");
    turnTheDay(*this);
    ASSERT_EQ(player().clan->clan()->dungeonActivityPoints.value(), 0);
    EXPECT_EQ(text("progress_titanite/tf_progress_value"), "0/100");
}

// Spheres are sold in the clan's shops, not won in its dungeon: a summon short of them says so.
TEST_F(SummoningCircle, ASummonShortOfSpheresSaysTheClanShopsSellThem) {
    login(Profile::Veteran);
    const int sphere = circle().cost_single.outputDisplayFirst()->item()->id;
    arrange([sphere](sandbox::Call& call) { sandbox::setOwned(call, "coin", sphere, 0); });
    openCircle();
    tap("cost_button_single");
    EXPECT_TRUE(showsText("The Clan Shop and the War Shop sell them"));
    EXPECT_FALSE(showsText("dungeon"));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "summoning_circle");
    EXPECT_TRUE(network().calls("titanUseSummonCircle").empty());
}

TEST_F(SummoningCircle, EachTitanThatTheCircleGivesFitsItsPlace) {
    login(Profile::Veteran);
    openCircle();
    for (const char* place : {"slotUltra$0", "slot$0", "slot$5"}) {
        auto& box = dynamic_cast<Sprite&>(element(place));
        ASSERT_EQ(box.numChildren(), 1) << place;
        EXPECT_LE(box.getChildAt(0)->getBounds(&stage()).width, box.getBounds(&stage()).width + 1) << place;
    }
}

// The veteran owns every titan but the last.
TEST_F(SummoningCircle, APortraitOpensTheTitansWindowOrTellsOfATitanNotOwned) {
    login(Profile::Veteran);
    openCircle();
    const SummoningCirclePopUpMediator& circle = *SummoningCirclePopUpMediator::current();
    std::set<bool> seen;
    for (const auto& [places, titans] :
         {std::pair("slotUltra$", &circle.titanUltraList()), std::pair("slot$", &circle.titanSimpleList())})
        for (size_t index = 0; index < titans->size() && isShown(concat(places, index)); ++index) {
            const bool owned = player().titans->getById((*titans)[index]->id) != nullptr;
            if (!seen.insert(owned).second)
                continue;
            tap(concat(places, index));
            EXPECT_EQ(topWindowName(), owned ? "titan" : "titan_description") << (*titans)[index]->name();
            pressBack();
            EXPECT_EQ(topWindowName(), "summoning_circle");
        }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SummoningCircle, AllKeysSummonAsManyAsTheKeysAndNoMore) {
    login(Profile::Veteran);
    openCircle();
    const int keys = player().inventory->getItemCount(summonKey());
    tap("cost_button_all");
    EXPECT_EQ(network().calls("titanUseSummonCircle").back()["amount"].asInt(), keys);
    tap("button_ok");
    while (topWindowName() != "summoning_circle")
        pressBack();
    EXPECT_EQ(player().inventory->getItemCount(summonKey()), 0);
    EXPECT_FALSE(isShown("cost_button_all"));
    expectModelMatchesFreshLogin();
}

// A summon of more drops than one row holds wraps them into rows of whole tiles, which scroll under a bar.
TEST_F(SummoningCircle, TheDropsOfManySummonsWrapIntoWholeTilesUnderABar) {
    login(Profile::Veteran);
    openCircle();
    tap("cost_button_all");
    ASSERT_EQ(topWindowName(), "summoning_circle_reward");
    const List& drops = *bound<GameScrolledListClip>("reward_list").list;
    EXPECT_GT(drops.vertical().maxPosition(), 0) << "more rows than the window holds";
    EXPECT_GT(shownObjects(element("scroll_slider_container")).size(), 1u) << "the bar shows";
    const Rect list = element("reward_list").getBounds(&stage());
    for (DisplayObject* frame : shownObjects(element("reward_list")))
        if (frame->name() == "item_border_image") {
            const Rect tile = frame->getBounds(&stage());
            EXPECT_GE(tile.x, list.x);
            EXPECT_LE(tile.right(), list.right());
        }
}

// A stock past what one call draws is summoned as many as it takes, and the rest of the keys stay.
TEST_F(SummoningCircle, AllKeysOfTheLargestStockSummonAsManyAsOneCallDraws) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::setOwned(call, "coin", sandbox::coinId(call, "summon_key"), INT_MAX);
    });
    openCircle();
    tap("cost_button_all");
    EXPECT_EQ(network().calls("titanUseSummonCircle").back()["amount"].asInt(), MAX_DRAWS_AT_ONCE);
    tap("button_ok");
    EXPECT_EQ(player().inventory->getItemCount(summonKey()), INT_MAX - MAX_DRAWS_AT_ONCE);
    expectModelMatchesFreshLogin();
}

// A rare titan drawn by one who has him, whether from before or from an earlier draw of the same pack, comes
// as the stones that summon him, on both sides.
TEST_F(SummoningCircle, ARareTitanAlreadyOwnedComesAsHisStones) {
    login(Profile::Veteran);
    const Json onlyTheTitan =
        Json::array({Json::object({{"chance", 1}, {"reward", sandbox::resource("titan", RARE, 1)}})});
    server().content().addSplit(Json::object(
        {{"clan", Json::object({{"summoningCircle",
                                 Json::object({{"1", Json::object({{"dropTable", onlyTheTitan}})}})}})}}));
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "lacked");
        if (!owned)
            arrange([](sandbox::Call& call) { call.player.objectAt("titans").remove(toText(RARE)); });
        ASSERT_EQ(player().titans->getById(RARE) != nullptr, owned);
        // Looked up again after each check of the model, which logs in afresh.
        const TitanDescription& titan = *DataStorage::titan().getTitanById(RARE);
        const Json stones = sandbox::sum(sandbox::resource("fragmentTitan", RARE, titan.fragmentCount),
                                         sandbox::resource("titanCard", RARE, titan.fragmentCount));
        const int before = player().inventory->getFragmentCount(&titan);

        const Ref<CommandTitanUseSummoningCircle> summoned =
            complete(core().commandManager->titan->titanUseSummonCircle(true, 1));
        const Json rewards = summoned->body()["rewards"];
        ASSERT_EQ(rewards.size(), 5u);
        EXPECT_EQ(rewards[0].dump(), (owned ? stones : sandbox::resource("titan", RARE, 1)).dump());
        for (size_t draw = 1; draw < rewards.size(); ++draw)
            EXPECT_EQ(rewards[draw].dump(), stones.dump()) << draw;
        EXPECT_NE(player().titans->getById(RARE), nullptr);
        EXPECT_EQ(summoned->reward()->titanCards.size(), owned ? 5u : 4u) << "each greeted as his stones";
        EXPECT_EQ(player().inventory->getFragmentCount(&titan),
                  before + (owned ? 5 : 4) * titan.fragmentCount);
        GamePopupManager::closeAll();
        expectModelMatchesFreshLogin();
    }
}

TEST_F(SummoningCircle, ATenPackThatCannotBePaidLeavesTheCardWindowsOn) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("summoningCircle").set("starmoneySpent", 1500);
        call.player.set("starMoney", 100);
    });
    openCircle();
    tap("cost_button_pack10");
    EXPECT_TRUE(network().calls("titanUseSummonCircle").empty());
    GamePopupManager::closeAll();
    rest();

    player().takeReward(RewardData(Json::parse(R"({"heroCard": {"1": 7}})")));
    rest();
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 1);
}

class SummoningCircleSale : public SummoningCircle {
protected:
    static constexpr const char* SALE = "offer_171";
    static constexpr int SALE_PACK = 105;

    SummoningCircleSale() { server().options().timedPacks = true; }

    /// The sale's window, with half a minute of the sale left.
    void openSale() {
        loginArranged(Profile::Veteran, [](sandbox::Call& call) {
            call.player.set("registrationTime", call.now - 259200 + 30);
        });
        GamePopupManager::closeAll();
        tap(SALE);
        ASSERT_EQ(topWindowName(), SummoningCircleOfferWindow::WINDOW_NAME);
    }
};

TEST_F(SummoningCircleSale, ThePackSellsAtTheSalePriceAndTheWindowsFollowItsEnd) {
    openSale();
    EXPECT_EQ(text("tf_sale_value"), "-30%");
    tap("btn_navigate");
    ASSERT_EQ(topWindowName(), "summoning_circle");
    EXPECT_TRUE(isShown("action_timer"));
    EXPECT_EQ(text("cost_button_pack/tf_new_cost"), toText(SALE_PACK));
    EXPECT_EQ(text("cost_button_pack/block_old_cost/tf"), toText(circle().cost_pack.starmoney));

    const int gems = player().starmoney();
    tap("cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - SALE_PACK);
    GamePopupManager::closeAll();

    openCircle();
    wait(31000);
    EXPECT_FALSE(isShown("action_timer"));
    EXPECT_EQ(text("cost_button_pack/tf_item_cost"), toText(circle().cost_pack.starmoney));
    expectModelMatchesFreshLogin();
}

// The pack is bought as the sale ends, and its request, lost on the way, goes again after the end: the
// server charges the regular price, and the client takes what it charged and says so.
TEST_F(SummoningCircleSale, APackWhoseRetryComesAfterTheSaleCostsWhatTheServerChargedAndSaysSo) {
    openSale();
    tap("btn_navigate");
    ASSERT_EQ(topWindowName(), "summoning_circle");
    const int gems = player().starmoney();
    buyAsTheSaleEnds("titanUseSummonCircle", "cost_button_pack");

    const int regular = circle().cost_pack.starmoney;
    EXPECT_EQ(player().starmoney(), gems - regular);
    EXPECT_TRUE(showsText(priceChangedNotice(toText(regular), toText(SALE_PACK))));
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "summoning_circle_reward");
    EXPECT_EQ(text("cost_button_again/tf_item_cost"), toText(regular))
        << "the next pack offered at the sale's price";
    expectModelMatchesFreshLogin();
}

// The pack is bought as the sale ends, and the phone sleeps past the end before it is sent.
TEST_F(SummoningCircleSale, APackStillUnsentAtTheSalesEndIsNotBoughtAndSaysSo) {
    openSale();
    tap("btn_navigate");
    ASSERT_EQ(topWindowName(), "summoning_circle");
    const int gems = player().starmoney();
    buyAsThePhoneSleepsPastTheSaleEnd("cost_button_pack");

    EXPECT_TRUE(network().calls("titanUseSummonCircle").empty());
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_TRUE(showsText(SALE_ENDED_UNSENT));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "summoning_circle");
    EXPECT_EQ(text("cost_button_pack/tf_item_cost"), toText(circle().cost_pack.starmoney));
    expectModelMatchesFreshLogin();
}

// The circle is a clan's building: its sale waits until the player who has reached its level is in a clan,
// and then runs its whole three days.
TEST_F(SummoningCircleSale, TheSaleWaitsForAClanAndThenRunsItsWholeLength) {
    login();
    const auto sale = [this] { return player().specialOffer->getSpecialOfferById(171); };
    arrange([](sandbox::Call& call) { call.player.set("level", 20); });
    EXPECT_EQ(sale(), nullptr) << "in no clan";
    sleepFor(sandbox::DAY * 1000);
    arrange([](sandbox::Call& call) {
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    const auto* running = dynamic_cast<PlayerSpecialOfferWithTimer*>(sale());
    ASSERT_NE(running, nullptr) << "a member";
    EXPECT_NEAR(running->secondsLeft(), 3 * 86400, 60);
    expectModelMatchesFreshLogin();
}

TEST_F(SummoningCircleSale, TheSaleWindowOpensOnlyWhileTheSaleRuns) {
    openSale();
    wait(31000);
    EXPECT_NE(topWindowName(), SummoningCircleOfferWindow::WINDOW_NAME);

    view().navigator->navigateTo(SummoningCircleOfferWindow::WINDOW_NAME);
    settle();
    EXPECT_NE(topWindowName(), SummoningCircleOfferWindow::WINDOW_NAME);
}

} // namespace

} // namespace velmora::test
