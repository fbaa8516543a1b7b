#include "base/formatters.h"
#include "display/stage.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/reward.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "game/ui/widgets/clip_layout.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

#include <cmath>

namespace velmora::test {
namespace {

class TitanWindows : public GameTest {
protected:
    void SetUp() override { login(Profile::Veteran); }

    /// The veteran has the stones for it, but not the titan.
    static const TitanDescription* newcomer() { return DataStorage::titan().getPlayableTitans().back(); }
    PlayerTitanEntry* owned(const TitanDescription* titan) const {
        return player().titans->getById(titan->id);
    }
    std::string tile(const TitanDescription* titan, std::string_view part) const {
        return concat("titan_", titan->id, "/", part);
    }
    int potions() const {
        return player().inventory->getItemCount(player().titans->levelUpPotionDescription());
    }
};

TEST_F(TitanWindows, ATitanIsSummonedRaisedWithPotionsAndGemsAndEvolved) {
    const TitanDescription* titan = newcomer();
    gameNavigator().navigateToTitans();
    EXPECT_EQ(topWindowName(), "titanList");
    // Those that can be summoned come first.
    EXPECT_TRUE(isShown(tile(titan, "button_summon")));
    tap(tile(titan, "button_summon"));
    EXPECT_EQ(text("tf_label_header"), "Summoning");
    // The text names the stones and the plate the gold: together they are the whole price.
    const EvolutionStar& first = *titan->startingStar->star;
    const int stones = first.summonFragmentCost, gold = first.summonGoldCost.gold;
    EXPECT_EQ(text("tf_message"),
              concat("Will join you in return for ", stones, " soul stones and the gold below."));
    EXPECT_EQ(text("cost_panel/tf_item_cost"), NumberUtils::numberToString(gold));
    EXPECT_EQ(text("button_ok"), "Summon");
    const int stonesBefore = player().inventory->getFragmentCollection().getItemCount(titan);
    const int goldBefore = player().gold();
    tap("button_ok");
    ASSERT_TRUE(owned(titan));
    EXPECT_EQ(player().inventory->getFragmentCollection().getItemCount(titan), stonesBefore - stones);
    EXPECT_EQ(player().gold(), goldBefore - gold);
    EXPECT_EQ(topWindowName(), "titan_reward");
    // The greeting leads to the new titan's window.
    tap("okButton");
    ASSERT_EQ(topWindowName(), "titan");
    EXPECT_EQ(text("tf_title"), titan->name());
    // With every titan owned the strip still holds them all.
    const Rect strip = element("titan_list").getBounds(&stage());
    const Rect last = element(concat("titan_", titan->id)).getBounds(&stage());
    EXPECT_LE(last.right(), strip.right() + 0.5) << last.right() << " " << strip.right();
    PlayerTitanEntry& entry = *owned(titan);
    const int power = entry.getPower();
    const int potionsBefore = potions();
    tap("button_potions");
    EXPECT_EQ(entry.levelNumber(), 2);
    EXPECT_LT(potions(), potionsBefore);
    // The level's gains rise over the titan.
    waitUntil([] { return showsText("Health +"); }, 3000);
    const int gems = player().starmoney();
    tap("button_gems");
    EXPECT_EQ(entry.levelNumber(), 3);
    EXPECT_LT(player().starmoney(), gems);
    EXPECT_EQ(text("tf_level"), concat(3, "/", TitanPopupMediator::current()->levelMax()));
    // The stats are grouped like the power above them.
    EXPECT_EQ(text("hp/tf_value"), NumberUtils::numberToString(toInt32(roundHalfUp(entry.battleStats().hp))));

    tap("button_evolve");
    EXPECT_EQ(text("tf_label_header"), "Evolution");
    EXPECT_EQ(text("button_ok"), "Evolve");
    tap("button_ok");
    EXPECT_EQ(entry.starCount(), 2);
    EXPECT_EQ(topWindowName(), "titan_star_up");
    tap("shareButton");
    EXPECT_EQ(topWindowName(), "titan");
    EXPECT_GT(entry.getPower(), power);
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(sandbox::battleRecord(call, sandbox::ownedTitan(call, titan->id))["power"].asInt(),
                  entry.getPower());
    });
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the first request has left or locked the
// screen: the cost window summons once, where the second was refused onto the error screen, and raises one
// star, where two were raised and paid.
TEST_F(TitanWindows, ASummonAndAStarTappedTwiceInOneFrameAreAskedForOnce) {
    const TitanDescription* titan = newcomer();
    gameNavigator().navigateToTitans();
    tap(tile(titan, "button_summon"));
    tapTwiceInOneFrame("button_ok");
    EXPECT_EQ(network().calls("titanCraft").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());
    tap("okButton");

    const int gold = player().gold();
    const int price = owned(titan)->star()->next->star->evolveGoldCost.gold;
    tap("button_evolve");
    tapTwiceInOneFrame("button_ok");
    EXPECT_EQ(network().calls("titanEvolve").size(), 1u);
    EXPECT_EQ(owned(titan)->starCount(), 2);
    EXPECT_EQ(player().gold(), gold - price);
    EXPECT_EQ(topWindowName(), "titan_star_up");
    expectModelMatchesFreshLogin();
}

TEST_F(TitanWindows, TheGemsForALevelBuyAllOfItAndTheLastLevelOffersNone) {
    PlayerTitanEntry& titan = *player().titans->getList().front();
    const int missing = titan.level()->nextLevel->exp - titan.experience();
    for (const double rate : {0.3, 0.5, 2.5}) {
        DataStorage::rule().titanExperienceStarMoneyCost = rate;
        const int price = make<TitanPopupMediator>(player(), titan)->levelUpCost()->amount();
        // The experience that the price buys reaches the level, and it is no more than a gem too much.
        EXPECT_GE(std::round(price / rate), missing) << rate;
        EXPECT_LT(price, rate * missing + 1) << rate;
    }

    const int id = titan.id();
    arrange([id](sandbox::Call& call) {
        call.player.objectAt("titans").set(id, sandbox::makeUnit(call, id, 60, 3));
    });
    PopupList::instance().dialog_titan(player().titans->getById(id)->titan());
    rest();
    EXPECT_FALSE(isShown("button_gems"));
    EXPECT_FALSE(isShown("button_potions"));
    EXPECT_EQ(text("tf_level_max"), "Your team's level holds titans at level 60.");
}

// However far below its level the record's experience lies, the prices of the next level are no debt.
TEST_F(TitanWindows, ARecordsLeastExperienceStillPricesItsLevelAboveNothing) {
    const int id = player().titans->getList().front()->id();
    arrange([id](sandbox::Call& call) {
        call.player.objectAt("titans").set(
            id, sandbox::makeUnit(call, id, 1).set("xp", std::numeric_limits<int>::min()));
    });
    const auto window = make<TitanPopupMediator>(player(), *player().titans->getById(id));
    ASSERT_TRUE(window->levelUpCost());
    EXPECT_GT(window->levelUpCost()->amount(), 0);
    EXPECT_GT(window->expComsumableCost()->amount(), 0);
}

TEST_F(TitanWindows, ALevelThePlayerCannotPayForShowsItsPriceInRed) {
    const auto warns = [](const char* button) {
        return bound<ClipLabel>(concat(button, "/tf_item_cost")).textColor() ==
               VelmoraAssetFontColors::TOO_DEAR;
    };
    const int titan = player().titans->getList().front()->id();
    PopupList::instance().dialog_titan(player().titans->getById(titan)->titan());
    rest();
    EXPECT_FALSE(warns("button_potions"));
    EXPECT_FALSE(warns("button_gems"));

    const int potion = player().titans->levelUpPotionDescription()->id;
    arrange([potion](sandbox::Call& call) {
        sandbox::setOwned(call, "consumable", potion, 0);
        call.player.set("starMoney", 0);
    });
    PopupList::instance().dialog_titan(player().titans->getById(titan)->titan());
    rest();
    EXPECT_TRUE(warns("button_potions"));
    EXPECT_TRUE(warns("button_gems"));
}

TEST_F(TitanWindows, EvolvingAsksForTheMissingStonesAndOneWindowShowsTheTitanAskedFor) {
    const auto titans = player().titans->getList();
    PopupList::instance().dialog_titan(titans[1]->titan());
    rest();
    const int needed = TitanPopupMediator::current()->soulstoneMaxCount();
    const int held = TitanPopupMediator::current()->soulstoneCount();
    ASSERT_LT(held, needed);
    tap("button_evolve");
    EXPECT_TRUE(showsText(concat("You need ", needed - held, " more soul")));
    pressBack();

    PopupList::instance().dialog_titan(titans[2]->titan());
    EXPECT_EQ(text("tf_title"), titans[2]->titan()->name());
    EXPECT_EQ(&TitanPopupMediator::current()->titan(), titans[2].get());
    tap(concat("titan_", titans[0]->id()));
    EXPECT_EQ(text("tf_title"), titans[0]->titan()->name());
}

// On a slow link the back key closes the cost window under its call; the titan window still shows the star.
TEST_F(TitanWindows, AStarGainedAfterItsCostWindowWasClosedShowsInTheTitansWindow) {
    const int id = player().titans->getList().front()->id();
    arrange([id](sandbox::Call& call) { sandbox::setOwned(call, "fragmentTitan", id, 1000); });
    PlayerTitanEntry& entry = *player().titans->getById(id);
    ASSERT_TRUE(entry.star() && entry.star()->next && entry.star()->next->next);
    PopupList::instance().dialog_titan(entry.titan());
    rest();
    const int stars = entry.starCount();
    tap("button_evolve");
    network().inject("titanEvolve", Fault::Delay);
    StageDriver::tap(find("button_ok"));
    wait(100);
    pressBack();
    ASSERT_EQ(entry.starCount(), stars + 1);
    tap("shareButton");

    ASSERT_EQ(topWindowName(), "titan");
    const TitanPopupMediator& window = *TitanPopupMediator::current();
    EXPECT_EQ(text("tf_fragments"), concat(window.soulstoneCount(), "/", window.soulstoneMaxCount()));
}

// A titan's health and attack take a row each across the box, rather than half of its first row.
TEST_F(TitanWindows, TwoStatsStandOneUnderTheOtherAcrossTheirBox) {
    PopupList::instance().dialog_titan(player().titans->getList().front()->titan());
    rest();
    LayoutGroup& box = *bound<GuiClipLayoutContainer>("stat_list").layoutGroup();
    ASSERT_EQ(TitanPopupMediator::current()->statList().size(), 2u);
    ASSERT_EQ(box.numChildren(), 2);
    const DisplayObject& first = *box.getChildAt(0);
    const DisplayObject& second = *box.getChildAt(1);
    EXPECT_EQ(first.x(), second.x());
    EXPECT_GE(second.y(), first.y() + first.height());
    EXPECT_LE(second.y() + second.height(), box.height());
    EXPECT_GT(first.width(), box.width() * 0.9);
}

// A strip of fewer titans than it has room for stands in the middle of the window, not at its left.
TEST_F(TitanWindows, TheStripOfTitansStandsInTheMiddleOfItsRow) {
    PopupList::instance().dialog_titan(player().titans->getList().front()->titan());
    rest();
    const auto& owned = TitanPopupMediator::current()->miniTitanListDataProvider();
    ASSERT_LT(owned.size(), DataStorage::titan().getPlayableTitans().size());
    const Rect strip = element("titan_list").getBounds(&stage());
    const Rect first = element(concat("titan_", owned.front()->id())).getBounds(&stage());
    const Rect last = element(concat("titan_", owned.back()->id())).getBounds(&stage());
    EXPECT_NEAR(first.x - strip.x, strip.right() - last.right(), 1);
}

TEST_F(TitanWindows, AGreetingClosedByItsCrossStillLetsTheNextOneOut) {
    const auto& titans = DataStorage::titan().getPlayableTitans();
    // A screen with its own celebration holds the greetings back, and lets them out one at a time.
    HeroRewardPopupHandler::instance().hold();
    player().takeReward(RewardData(Json::object(
        {{"titanCard", Json::object({{toText(titans[0]->id), 5}, {toText(titans[1]->id), 7}})}})));
    EXPECT_NE(topWindowName(), "titan_reward");
    HeroRewardPopupHandler::instance().release();
    rest();
    ASSERT_EQ(topWindowName(), "titan_reward");
    EXPECT_EQ(text("tf_caption"), "5 soul stones");
    tap("button_close");
    ASSERT_EQ(topWindowName(), "titan_reward");
    EXPECT_EQ(text("tf_caption"), "7 soul stones");
}

} // namespace
} // namespace velmora::test
