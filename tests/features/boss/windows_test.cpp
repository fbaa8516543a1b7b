// The boss mode played by taps from the town's building, and the pieces of its chest windows.

#include "base/game_timer.h"
#include "display/stage.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/chest_popups.h"
#include "features/boss/ui/flying_drops.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/skins/model/skin_description.h"
#include "features/teams/model/player_team_data.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

#include <cmath>
#include <limits>

namespace velmora::test {
namespace {

class BossWindows : public GameTest {
protected:
    BossWindows() { BattleGuiMediator::enableTestSpeedUp().setValue(true); }

    PlayerBossData& boss() const { return *player().boss; }
    PlayerBossEntry& current() const { return *boss().currentBoss().value(); }
    int tries() const { return boss().tries()->value(); }

    /// From the town to the map of the first boss on offer today.
    void openMap() {
        tap("button_boss");
        ASSERT_EQ(topWindowName(), "bossTimetable");
        tapText("Choose");
        ASSERT_EQ(topWindowName(), "bossMap");
    }
    /// Today's bosses beaten, none of their chests opened yet.
    void arrangeChests() {
        arrange([](sandbox::Call& call) {
            for (const Json& entry : call.lib()["boss"]["list"].items())
                call.player.objectAt("boss").objectAt("bosses").set(
                    entry["id"].asString(),
                    Json::object({{"bossMapId", 2}, {"chestMapId", 2}, {"chestsOpened", 0}}));
        });
    }
    /// After each resize the hall's wall reaches the screen's edges, hides what lies beneath, and the close
    /// button keeps to its corner.
    void expectHallFollowsResizes() {
        for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{2560, 1080}}) {
            resizeScreen(width, height);
            const double right = stage().stageWidth();
            const Rect wall = element("bg/bottom").getBounds(nullptr);
            EXPECT_LE(wall.x, 1) << width;
            EXPECT_GE(wall.right(), right - 1) << width;
            EXPECT_GT(element("button_close").getBounds(nullptr).right(), right - 100) << width;
            EXPECT_TRUE(topWindow()->hidesStage()) << width;
        }
    }
    /// Attacks with up to so many of the recommended heroes that the player has, and plays the battle on
    /// auto.
    void attack(int heroes = 5) {
        tap("button_attack");
        ASSERT_EQ(topWindowName(), "team_gather:boss");
        for (const HeroDescription* hero : current().type()->recommendedHeroes)
            if (player().heroes->getById(hero->id) && heroes-- > 0)
                tap(concat("unit_", hero->id));
        tap("button_start");
        waitUntil(isBattleShown);
        rest();
        tap("button_auto");
        waitUntil([] { return isShown("button_continue") || !isBattleShown(); }, 900000);
        rest();
    }
    /// Every boss of the timetable at its last, strongest level.
    static void atLastLevel(sandbox::Call& call) {
        for (const Json& entry : call.lib()["boss"]["list"].items())
            call.player.objectAt("boss").objectAt("bosses").set(
                entry["id"].asString(),
                Json::object({{"bossMapId", 6}, {"chestMapId", 0}, {"chestsOpened", 0}}));
    }
    bool buyMoreShown() { return isShown("cost_button_more"); }
};

TEST_F(BossWindows, AWonBattleLeadsToTheFreeChestAndAPackThatReplacesTheRow) {
    login(Profile::Veteran);
    openMap();
    const int mapId = current().bossMapId().value();
    const int triesBefore = tries();
    EXPECT_EQ(text("tf_tries"), concat(triesBefore, "/3"));
    attack();
    ASSERT_TRUE(isBattleShown()) << "the victory window stands over the battle";
    ASSERT_TRUE(isShown("button_continue"));
    tap("button_continue");
    EXPECT_FALSE(isBattleShown()) << "the battle screen closes with the window";
    ASSERT_EQ(topWindowName(), BossChestPopupMediator::WINDOW_NAME);
    EXPECT_FALSE(isShown("cost_button_single")) << "the free chest stands in its place";
    EXPECT_EQ(text("tf_drop_pack2"), "Outland Coin");
    EXPECT_EQ(text("tf_drop_pack3"), "Gold and goods") << "a row of several items is not named after one";

    tap("cost_button_pack_key");
    ASSERT_EQ(topWindowName(), "bossChestReward");
    EXPECT_FALSE(buyMoreShown());
    wait(3000);
    ASSERT_TRUE(buyMoreShown());
    const Json opened = serverPlayer()["boss"]["bosses"][std::to_string(current().type()->id)];
    EXPECT_EQ(opened["chestsOpened"].asInt(), 1);
    EXPECT_FALSE(boss().hasFreeChest(current().type()->id));

    // Buying more repeats the opening at the single chest's price, in the same window. The gems count the
    // prices alone, with no super prize's among them.
    server().content().addSplit(Json::parse(R"({"rule": {"bossChest": {"superPrize": {"chance": 0}}}})"));
    const int gems = player().starmoney();
    tap("cost_button_more");
    EXPECT_EQ(topWindowName(), "bossChestReward");
    EXPECT_EQ(player().starmoney(), gems - 30);
    EXPECT_FALSE(buyMoreShown()) << "hidden until the new opening is shown";
    tap("button_close");
    tap("cost_button_pack");
    EXPECT_EQ(player().starmoney(), gems - 30 - 270);
    tap("button_close");
    tap("button_close");

    EXPECT_EQ(topWindowName(), "bossMap");
    EXPECT_EQ(current().bossMapId().value(), mapId + 1);
    EXPECT_EQ(text("tf_tries"), concat(triesBefore - 1, "/3"));
    EXPECT_TRUE(isShown("tf_cooldown")) << "the boss recovers";
    // The boss's rank stood here as "Stars: 1", which a player read as the stars of the win just made.
    EXPECT_FALSE(showsText("Stars"));

    // The timetable stood under the map all the while, and names the level that the boss has grown to.
    tap("button_close");
    ASSERT_EQ(topWindowName(), "bossTimetable");
    EXPECT_EQ(text("tf_level"), std::to_string(current().level()->level));
    expectModelMatchesFreshLogin();
}

TEST_F(BossWindows, AMissingRecommendedHeroIsOfferedBlockedAndTheTeamIsKeptForThisBossAlone) {
    login(Profile::Veteran);
    openMap();
    const int bossId = current().type()->id;
    const int owned = current().type()->recommendedHeroes.front()->id;
    const int missing = current().type()->recommendedHeroes.back()->id;
    arrange(
        [missing](sandbox::Call& call) { call.player.objectAt("heroes").remove(std::to_string(missing)); });
    openMap();

    tap("button_attack");
    ASSERT_TRUE(isShown(concat("unit_", missing)));
    EXPECT_TRUE(showsText("Not in your company"));
    tap(concat("unit_", missing));
    EXPECT_FALSE(bound<ClipButton>("button_start").isEnabled()) << "a hero the player lacks does not join";
    tap(concat("unit_", owned));
    tap("button_start");
    waitUntil(isBattleShown);

    const PlayerTeamData& teams = *player().heroes->teamData;
    const MechanicDescription* mechanic = DataStorage::mechanic().getByType(MechanicStorage::BOSS.type);
    const std::optional<UnitList> saved = teams.getByActivity(mechanic, std::to_string(bossId));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->front()->id, owned);
    EXPECT_FALSE(teams.getByActivity(mechanic, std::to_string(bossId + 1)));
    rest();
    tap("button_auto");
    waitUntil([] { return isShown("button_continue") || !isBattleShown(); }, 900000);
}

// Tuesday offers one boss and Wednesday two; an open timetable follows the day's turn, and a boss not on
// offer says when he comes.
TEST_F(BossWindows, TheOpenTimetableOffersTheNewDaysBossesOnceTheDayTurns) {
    login(Profile::Veteran);
    constexpr int64_t day = 86400;
    constexpr int TUESDAY = 5; // 1 January 1970, day 0, was a Thursday
    const int64_t zone = player().timeZone() * int64_t{3600};
    const int64_t today = (serverNow() + zone) / day;
    const int64_t tuesday = today + (TUESDAY - today % 7 + 7) % 7 + 7;
    skipTo(((tuesday + 1) * day - 60 - zone) * 1000);
    wait(1000);
    settle();
    rest();
    const auto choices = [] {
        int shown = 0;
        while (isShown(concat("button_start#", shown)))
            ++shown;
        return shown;
    };
    tap("button_boss");
    ASSERT_EQ(topWindowName(), "bossTimetable");
    EXPECT_EQ(choices(), 1);
    const auto nextDays = [] {
        std::vector<std::string> shown;
        while (isShown(concat("tf_next_day#", shown.size())))
            shown.push_back(text(concat("tf_next_day#", shown.size())));
        return shown;
    };
    EXPECT_THAT(nextDays(), testing::ElementsAre("Here again tomorrow", "Here again on Saturday"));

    wait(61000);
    settle();
    rest();
    ASSERT_EQ(boss().getTodayBosses().size(), 2u);
    EXPECT_EQ(choices(), 2);
    EXPECT_THAT(nextDays(), testing::ElementsAre("Here again on Saturday"));
    tap("button_start#1");
    ASSERT_EQ(topWindowName(), "bossMap");
    EXPECT_EQ(&current(), boss().getTodayBosses()[1]);
}

TEST_F(BossWindows, ALostBattleOpensTheDefeatWindowAndSpendsNothing) {
    login(Profile::Veteran);
    // A hero of the first level alone, for the veteran's may beat even the last level by themselves.
    arrange([](sandbox::Call& call) {
        atLastLevel(call);
        for (const Json& boss : call.lib()["boss"]["list"].items())
            for (int id : boss["recommendedHeroes"].asInts())
                if (call.player["heroes"][id])
                    call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id));
    });
    openMap();
    const int triesBefore = tries();
    attack(1);
    ASSERT_EQ(topWindowName(), "mission_defeat");
    tap("button_close");
    EXPECT_EQ(topWindowName(), "bossMap");
    EXPECT_EQ(tries(), triesBefore);
    EXPECT_EQ(boss().cooldown()->value(), 1);
    EXPECT_FALSE(isShown("button_chests"));
    expectModelMatchesFreshLogin();
}

// A pack that lands at once reveals the button; buying more then must not be revealed early by the timer of
// the opening before.
TEST_F(BossWindows, ANewOpeningIsNotRevealedByTheTimerOfTheOneBefore) {
    login(Profile::Veteran);
    arrangeChests();
    openMap();
    tap("button_chests");
    tap("cost_button_single");
    waitUntil([this] { return buyMoreShown(); });
    wait(100);
    tap("cost_button_more");
    // The timer of the first opening would have fired by now.
    wait(600);
    EXPECT_FALSE(buyMoreShown());
    wait(2500);
    EXPECT_TRUE(buyMoreShown());
}

// The super prize shows its first prize, whole, as long as each of the others before it fades to the next.
TEST_F(BossWindows, TheSuperPrizeHoldsItsFirstPrizeBeforeItCycles) {
    login(Profile::Veteran);
    arrangeChests();
    openMap();
    tap("button_chests");
    const Image& picture = *bound<PlayerInventoryItemTile>("item_icon").item_image->image();
    const Texture* first = picture.texture();
    for (int waited = 0; waited < 2500; waited += 100) {
        ASSERT_EQ(picture.alpha(), 1) << waited << " ms";
        ASSERT_EQ(picture.texture(), first) << waited << " ms";
        wait(100);
    }
    wait(1000);
    EXPECT_NE(picture.texture(), first) << "the next prize";
}

// The key of the chest window, which an item's way to a boss coin takes, opens it for the boss of that coin,
// and without the context of the click that asked for it.
TEST_F(BossWindows, TheChestKeyOpensTheChestOfTheCoinsBossWithoutTheClicksContext) {
    login(Profile::Veteran);
    arrangeChests();
    ASSERT_FALSE(boss().getTodayBosses().empty());
    const int coinId = boss().getTodayBosses().front()->type()->coinId;
    view().navigator->navigateTo(std::string(BossWindowKeys::CHEST),
                                 Stash::click("obtain", PopupStashEventParams("global")), coinId);
    ASSERT_EQ(topWindowName(), BossChestPopupMediator::WINDOW_NAME);
    EXPECT_EQ(topWindow()->stashSourceClick.buttonName(), "");
}

// On a phone wider than the design, the chest window's floor stopped short of the rock in its right corner.
// The hall covers the screen it opened on, hiding what lies beneath, but not once a resize leaves it short.
TEST_F(BossWindows, TheChestWindowsFloorRunsUnderTheRockOnAWidePhoneAndTheHallFollowsAResize) {
    login(Profile::Veteran);
    arrangeChests();
    resizeScreen(2340, 1080);
    openMap();
    tap("button_chests");
    rest();
    const Rect floor = element("left_bottom").getBounds(&stage());
    const Rect rock = element("right_bottom").getBounds(&stage());
    EXPECT_LE(floor.x, 0);
    // The rock's outline rises slowly from its left edge, under the floor's top: the floor runs under it all.
    EXPECT_GE(floor.right(), rock.right() - 0.5);
    EXPECT_TRUE(topWindow()->hidesStage());
    expectHallFollowsResizes();
    tap("cost_button_single");
    ASSERT_EQ(topWindowName(), "bossChestReward");
    expectHallFollowsResizes();
}

TEST_F(BossWindows, TheMapCoversAWidenedWindowAndKeepsItsCloseButtonInTheCorner) {
    login(Profile::Veteran);
    openMap();
    resizeScreen(2560, 1080);
    const double width = stage().stageWidth();
    const Rect backdrop = element("bg").getBounds(nullptr);
    EXPECT_LE(backdrop.x, 1);
    EXPECT_GE(backdrop.right(), width - 1);
    EXPECT_GT(element("button_close").getBounds(nullptr).right(), width - 100);
    EXPECT_TRUE(topWindow()->hidesStage()) << "what lies beneath the map is not drawn";
    tap("button_close");
    EXPECT_EQ(topWindowName(), "bossTimetable");
}

// The veteran's chest sale hangs its badge under each start button, whole, inside the boss's panel.
TEST_F(BossWindows, TheChestSalesBadgeStandsWholeInsideTheTimetable) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); });
    // The offer of a hero for the next purchase opens by itself.
    wait(1500);
    GamePopupManager::closeAll();
    rest();
    tap("button_boss");
    ASSERT_EQ(topWindowName(), "bossTimetable");
    const Rect list = element("list").getBounds(&stage());
    int badges = 0;
    for (; isShown(concat("button_start#", badges, "/tf_sale")); ++badges) {
        const Rect badge =
            element(concat("button_start#", badges, "/tf_sale")).parent()->parent()->getBounds(&stage());
        EXPECT_LE(badge.bottom(), list.bottom() + 0.5) << badges;
    }
    EXPECT_GT(badges, 0);
}

TEST_F(BossWindows, StacksCarryAtMostFiftyAndEveryItemHasAnEntry) {
    login();
    const CoinDescription& coin = *DataStorage::coin().getById(9);
    RewardData reward(Json::parse(R"({"coin": {"9": 120}, "gold": 60000, "gear": {"1": 100}})"));
    const auto stacks = BossChestRewardPopupMediator::makeStacks(reward);
    std::vector<int> amounts;
    for (const Ref<InventoryItem>& stack : stacks)
        amounts.push_back(stack->amount());
    // Gear makes two full stacks and no empty third; gold flies as ten icons.
    EXPECT_EQ(amounts, (std::vector<int>{50, 50, 50, 50, 20, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000,
                                         6000, 6000}));
    const auto merged = BossChestRewardPopupMediator::mergeStacks(stacks);
    ASSERT_EQ(merged.size(), 3u) << "gold has its entry as well";
    EXPECT_EQ(merged[1]->item(), &coin);
    EXPECT_EQ(merged[1]->amount(), 120);
    EXPECT_EQ(merged[2]->amount(), 60000);

    const auto split = BossChestRewardPopupMediator::splitAndShuffle(
        BossChestRewardPopupMediator::makeStacks(RewardData(Json::parse(R"({"coin": {"9": 120}})"))));
    int sum = 0;
    for (const Ref<InventoryItem>& icon : split) {
        EXPECT_GT(icon->amount(), 0);
        sum += icon->amount();
    }
    EXPECT_EQ(split.size(), 6u) << "each of the three stacks flies in two parts";
    EXPECT_EQ(sum, 120);
}

TEST_F(BossWindows, AnAmountAsLargeAsAnAnswerCanNameStillFliesAsTenIcons) {
    login();
    const auto stacks =
        BossChestRewardPopupMediator::makeStacks(RewardData(Json::parse(R"({"gold": 2147483647})")));
    ASSERT_EQ(stacks.size(), size_t(BossChestRewardPopupMediator::MAX_STACKS));
    int64_t sum = 0;
    for (const Ref<InventoryItem>& stack : stacks)
        sum += stack->amount();
    EXPECT_EQ(sum, std::numeric_limits<int>::max());
}

TEST_F(BossWindows, ABundlesSkinFliesAsTheSkinInOnePieceAndNotAsItsHero) {
    login();
    const auto stacks =
        BossChestRewardPopupMediator::splitAndShuffle(BossChestRewardPopupMediator::makeStacks(
            RewardData(Json::parse(R"({"bundleHeroReward": {"3": 1}, "coin": {"9": 1}})"))));
    ASSERT_EQ(stacks.size(), 2u);
    const auto merged = BossChestRewardPopupMediator::mergeStacks(stacks);
    const auto skin = std::ranges::find_if(merged, [](const Ref<InventoryItem>& entry) {
        return entry->item()->as<SkinDescription>() != nullptr;
    });
    ASSERT_NE(skin, merged.end()) << "the row has an entry for the skin";
    EXPECT_EQ((*skin)->item()->id, 1001);
    EXPECT_TRUE((*skin)->isFragment());
    EXPECT_EQ((*skin)->amount(), 1);
    EXPECT_EQ(merged.size(), 2u) << "and none for the skin's hero";
}

TEST_F(BossWindows, AnIconFliesInAnArcAndIsReportedOnceAFrameAfterItLands) {
    login();
    const auto layer = make<ArtifactFlyingDropLayer>();
    layer->simplifiedAnimation = true;
    int reported = 0;
    int completed = 0;
    layer->signal_item().add(this, [&](InventoryItem&) { ++reported; });
    layer->complete().add(this, [&] { ++completed; });
    layer->addChestItem(0, 0, make<InventoryItem>(DataStorage::coin().getById(9), 5), 80, 0, 0.5, 0.3, 1);
    DisplayObject& icon = *layer->graphics()->getChildAt(0);
    const auto centre = [&] {
        const Rect bounds = icon.getBounds(layer->graphics());
        return Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    };

    layer->advanceTime(0.4);
    EXPECT_FALSE(icon.visible()) << "hidden for its delay";
    layer->advanceTime(0.25);
    EXPECT_NEAR(centre().x, 10, 0.01) << "an eighth of the way across at the top of the arc";
    EXPECT_NEAR(centre().y, -98, 0.01);
    layer->advanceTime(0.16);
    EXPECT_EQ(reported, 0) << "landed in this frame";
    layer->advanceTime(0.016);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(completed, 1);
    layer->advanceTime(0.016);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(completed, 1) << "no icons, no completion";
    layer->dispose();
}

TEST_F(BossWindows, AHeroBurstsWhereItFloatsAndACoinWithoutACounterFliesToTheTopRight) {
    login();
    const auto layer = make<FlyingDropLayer>();
    stage().addChild(layer->graphics());
    int completed = 0;
    layer->complete().add(this, [&] { ++completed; });
    // The coin of the clan's chest is on none of the counters of the town.
    const CoinDescription* coin = DataStorage::coin().getByIdent("guild");
    ASSERT_NE(coin, nullptr);
    layer->addChestItem(200, 300, *make<InventoryItem>(DataStorage::hero().getHeroById(1), 1), 40, -60, 0, 1);
    layer->addChestItem(200, 300, *make<InventoryItem>(coin, 5), -40, -60, 0, 1);
    DisplayObject& hero = *layer->graphics()->getChildAt(0);
    DisplayObject& money = *layer->graphics()->getChildAt(1);
    const double heroWidth = hero.bounds().width;
    const double moneyWidth = money.bounds().width;
    const double moneyHeight = money.bounds().height;

    layer->advanceTime(1.5);
    EXPECT_NEAR(hero.x() + heroWidth * 0.8 / 2, 240, 0.01) << "the hero stays where it floated to";
    EXPECT_TRUE(hero.visible());
    layer->advanceTime(0.399);
    const Point coinAt{money.x() + moneyWidth * money.scaleX() / 2,
                       money.y() + moneyHeight * money.scaleY() / 2};
    EXPECT_NEAR(coinAt.x, stage().stageWidth() - 10.0, 5);
    EXPECT_NEAR(coinAt.y, 10, 5);
    EXPECT_EQ(completed, 0);

    layer->advanceTime(0.01);
    EXPECT_EQ(layer->graphics()->numChildren(), 0);
    EXPECT_EQ(completed, 1) << "once, as the last icon goes";
    layer->advanceTime(0.5);
    EXPECT_EQ(completed, 1);

    layer->addChestItem(0, 0, *make<InventoryItem>(coin, 1), 10, 10, 0, 1);
    layer->advanceTime(2);
    EXPECT_EQ(completed, 2) << "and again for the next icons";
    layer->dispose();
}

// A game that stutters lets two taps land before the opening has left and locked the screen: on the chest
// window and on the reward window's buy more, each opening is sent and paid once.
TEST_F(BossWindows, AnOpeningTappedTwiceInOneFrameIsOpenedAndPaidOnce) {
    login(Profile::Veteran);
    arrangeChests();
    openMap();
    tap("button_chests");
    server().content().addSplit(Json::parse(R"({"rule": {"bossChest": {"superPrize": {"chance": 0}}}})"));
    const int gems = player().starmoney();
    tapTwiceInOneFrame("cost_button_single");
    EXPECT_EQ(network().calls("bossOpenChest").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems - 30);
    ASSERT_EQ(topWindowName(), "bossChestReward");
    waitUntil([this] { return buyMoreShown(); });
    tapTwiceInOneFrame("cost_button_more");
    EXPECT_EQ(network().calls("bossOpenChest").size(), 2u);
    EXPECT_EQ(player().starmoney(), gems - 60);
    expectModelMatchesFreshLogin();
}

// With no tries left, the attack offers the day's tries again: two taps on Buy before the answer buy them
// once, as the player asked, and pay the first step of the price.
TEST_F(BossWindows, ATriesRefillTappedTwiceInOneFrameIsBoughtAndPaidOnce) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { sandbox::Refillable(call, "boss_battle").spend(3); });
    openMap();
    const int gems = player().starmoney();
    const int price = boss().tries()->refillCost().starmoney;
    tap("button_attack");
    ASSERT_EQ(topWindowName(), "boss_battle");
    tapTwiceInOneFrame("button_buy");
    EXPECT_EQ(network().calls("bossBuyTries").size(), 1u);
    EXPECT_EQ(topWindowName(), "bossMap") << "no limit reached";
    EXPECT_EQ(tries(), boss().tries()->maxValue());
    EXPECT_EQ(player().starmoney(), gems - price);
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
