#include "base/translate.h"
#include "controls/label.h"
#include "display/stage.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/runes/model/rune_description.h"
#include "features/runes/model/rune_enchant.h"
#include "features/runes/ui/hero_rune_list_popup.h"
#include "features/titan_gifts/ui/gift_circle.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/theme/theme.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <numbers>

namespace velmora::test {
namespace {

constexpr int DUST = 5;  // worth 10 points
constexpr int SHARD = 6; // worth 40 points

class Forge : public GameTest {
protected:
    PlayerHeroEntry& hero() const { return *player().heroes->getById(1); }
    int points(int slot) const { return hero().runes().getRuneEnchantment(slot); }
    int owned(int material) const {
        return player().inventory->getItemCount(DataStorage::consumable().getById(material));
    }
    int sparks() const {
        return player().inventory->getItemCount(DataStorage::consumable().getTitanSparkDesc());
    }
    void openForge(const std::string& tab = {}) {
        PopupList::instance().dialog_runes(hero().hero(), {}, tab);
        rest();
    }
    void hoverOver(std::string_view path) { hover(centerOf(&element(path))); }
};

TEST_F(Forge, TheRuneTablesAnswerByPositionAndByThreshold) {
    login(Profile::Veteran);
    Json types = Json::array();
    for (const char* stat : {"health", "armor", "magicPower", "physicalAttack", "dodge"})
        types.push(Json::object({{"id", 99}, {"stat", stat}}));
    Json levels = Json::array();
    for (const auto& [points, heroLevel] : {std::pair{0, 0}, {10, 20}, {30, 40}})
        levels.push(Json::object({{"enchantValue", points}, {"heroLevel", heroLevel}}));
    Json tiers = Json::array();
    for (int color = 1; color <= 5; ++color)
        tiers.push(Json::object({{"id", color}, {"color", color}}));
    RuneDescriptionStorage runes;
    runes.init(Json::object({{"type", types}, {"level", levels}, {"tier", tiers}}));

    // A type's id is its position in the table, whatever the row says.
    EXPECT_FALSE(runes.getTypeById(0) || runes.getTypeById(6));
    EXPECT_EQ(runes.getTypeById(5)->stat, "dodge");
    EXPECT_TRUE(runes.getTier(4));
    EXPECT_FALSE(runes.getTier(5) || runes.getTier(-1));
    EXPECT_EQ(runes.maxLevel(), 2);
    for (const auto& [points, level, next] : {std::tuple{0, 0, 1}, {10, 1, 2}, {29, 1, 2}, {500, 2, 2}}) {
        EXPECT_EQ(runes.getLevelByEnchantment(points), level) << points;
        EXPECT_EQ(runes.getNextLevelByEnchantment(points), next) << points;
    }
    for (const auto& [heroLevel, cap] : {std::pair{19, 0}, {20, 1}, {90, 2}})
        EXPECT_EQ(runes.getMaxLevelByHeroLevel(heroLevel), cap) << heroLevel;
}

TEST_F(Forge, ARuneIsEnchantedWithMaterialsAndWithGems) {
    login(Profile::Veteran);
    const int power = hero().getPower();
    const int gold = player().gold();
    tap("btn_heroes");
    tap("hero_1/bg_button");
    tap("TAB_RUNE");
    EXPECT_EQ(text("rune$1/tf_level"), concat(hero().runes().getRuneLevel(1), "/", 21));
    tap("button_go");
    ASSERT_EQ(topWindowName(), "heroes_rune_popup");
    tap("rune$1");
    tap(concat("material_", DUST, "/icon"));
    tap(concat("material_", DUST, "/icon"));
    tap(concat("material_", SHARD, "/icon"));
    EXPECT_EQ(text(concat("material_", DUST, "/tf_amount")), concat(2, "/", owned(DUST)));
    EXPECT_TRUE(showsText("+60"));
    tap(concat("material_", DUST, "/button_minus"));
    EXPECT_TRUE(showsText("+50"));

    const int dust = owned(DUST);
    tap("button_enchant");
    EXPECT_EQ(points(1), 1540 + 50);
    EXPECT_EQ(owned(DUST), dust - 1);
    EXPECT_LT(player().gold(), gold);
    // The selection went with the materials.
    EXPECT_EQ(text(concat("material_", DUST, "/tf_amount")), concat(0, "/", owned(DUST)));

    const int level = hero().runes().getRuneLevel(1);
    const int gems = player().starmoney();
    tap("button_enchant_gem");
    EXPECT_EQ(hero().runes().getRuneLevel(1), level + 1);
    // The level's gain rises from the power icon.
    waitUntil([] { return showsText("Armour +"); }, 3000);
    EXPECT_EQ(points(1), hero().runes().getRuneLevelEnchantment(1));
    EXPECT_LT(player().starmoney(), gems);
    EXPECT_GT(hero().getPower(), power);
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(sandbox::battleRecord(call, sandbox::ownedHero(call, 1))["power"].asInt(),
                  hero().getPower());
    });
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the first enchant has left or locked the
// screen: the chosen stone is handed in once, where it was handed in and paid twice, and the gems' level is
// bought once, where the second named a stale price and its refusal failed both.
TEST_F(Forge, AnEnchantTappedTwiceInOneFrameIsSentOnce) {
    login(Profile::Veteran);
    openForge();
    tap("rune$1");
    tap(concat("material_", DUST, "/icon"));
    const int before = points(1);
    const int dust = owned(DUST);
    tapTwiceInOneFrame("button_enchant");
    EXPECT_EQ(network().calls("heroEnchantRune").size(), 1u);
    EXPECT_EQ(points(1), before + 10);
    EXPECT_EQ(owned(DUST), dust - 1);

    const int level = hero().runes().getRuneLevel(1);
    tapTwiceInOneFrame("button_enchant_gem");
    EXPECT_EQ(network().calls("heroEnchantRuneStarmoney").size(), 1u);
    EXPECT_EQ(hero().runes().getRuneLevel(1), level + 1);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// A price beyond the player's gold or gems stands in the warning colour, as the shops' prices do.
// A member's first rune enchant of each day counts for his clan, and the client hears of it from the server;
// the turn of the day brings back the enchant still to count.
TEST_F(Forge, TheFirstRuneEnchantOfEachDayCountsForTheClan) {
    login(Profile::Veteran);
    const IntProperty& activity = player().clan->clan()->activityPoints;
    const BooleanProperty& available = player().clan->clan()->stat.activityForRuneAvailable;
    int perDay = 0;
    onServer([&](sandbox::Call& call) { perDay = call.rule("clan")["activityForRuneUpgrade"].asInt(); });
    ASSERT_GT(perDay, 0);
    const auto enchant = [this] {
        complete(core().commandManager->hero->heroEnchantRuneStarmoney(hero(), 3));
        settle();
    };
    ASSERT_TRUE(available.value());
    const int before = activity.value();
    enchant();
    EXPECT_EQ(activity.value(), before + perDay);
    EXPECT_FALSE(available.value());
    enchant();
    EXPECT_EQ(activity.value(), before + perDay) << "once a day";

    turnTheDay(*this);
    EXPECT_TRUE(available.value()) << "the new day's enchant is still to come";
    int nextDay = 0;
    onServer([&](sandbox::Call& call) { nextDay = sandbox::ownClan(call)["activityPoints"].asInt(); });
    EXPECT_EQ(activity.value(), nextDay) << "the player's share of the day turned over";
    enchant();
    EXPECT_EQ(activity.value(), nextDay + perDay) << "again on the next day";
}

// The forge sends a stone at least. None of any stone raised nothing and paid nothing, yet it was taken, and
// a rune's counted as the day's enchant for the clan.
// Without Runestones the rune page names every way to them, the Robbers' Shop too, and leads to the clan's.
TEST_F(Forge, ARunePageWithoutMaterialsSaysWhereTheyComeFrom) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player["inventory"].remove("consumable"); });
    openForge();
    ASSERT_TRUE(isShown("tf_label_no_runes"));
    EXPECT_NE(text("tf_label_no_runes").find("the Robbers' Shop sells them"), std::string::npos)
        << text("tf_label_no_runes");
    EXPECT_EQ(text("button_go"), "Clan rewards");
}

TEST_F(Forge, AnEnchantOfNoStonesIsRefused) {
    login(Profile::Veteran);
    const Json none = Json::object({{"consumable", Json::object({{std::to_string(DUST), 0}})}});
    EXPECT_EQ(refusal("heroEnchantRune", Json::object({{"heroId", 1}, {"tier", 1}, {"items", none}})),
              "InvalidArgument");
    EXPECT_EQ(refusal("heroEnchantItem", Json::object({{"heroId", 1}, {"slot", 0}, {"items", none}})),
              "InvalidArgument");
}

TEST_F(Forge, APriceThatCannotBePaidWarns) {
    login(Profile::Veteran);
    const auto warns = [](const char* price) {
        return bound<ClipLabel>(price).textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    openForge();
    tap(concat("material_", DUST, "/icon"));
    EXPECT_FALSE(warns("cost_enchant/tf_item_cost"));
    EXPECT_FALSE(warns("cost_gem/tf_item_cost"));

    arrange([](sandbox::Call& call) {
        call.player.set("gold", 1);
        call.player.set("starMoney", 0);
    });
    openForge();
    tap(concat("material_", DUST, "/icon"));
    EXPECT_TRUE(warns("cost_enchant/tf_item_cost"));
    EXPECT_TRUE(warns("cost_gem/tf_item_cost"));
}

TEST_F(Forge, HoveringOverTheGemButtonPreviewsItsLevelAndALockedSlotOffersNothing) {
    login(Profile::Veteran);
    openForge();
    tap(concat("material_", DUST, "/icon"));
    const std::string withMaterials = text("tf_level_label");
    hoverOver("button_enchant_gem");
    EXPECT_NE(text("tf_level_label"), withMaterials);
    EXPECT_FALSE(bound<ClipButton>("button_enchant").isEnabled());
    hover({0, 0});
    EXPECT_EQ(text("tf_level_label"), withMaterials);
    EXPECT_TRUE(bound<ClipButton>("button_enchant").isEnabled());

    tap("rune$4");
    EXPECT_TRUE(isShown("tf_locked"));
    EXPECT_TRUE(text("tf_locked").starts_with("Opens when the hero is "));
    EXPECT_FALSE(bound<ClipButton>("button_enchant_gem").isEnabled());
}

TEST_F(Forge, TheSymbolsStatLineShowsItsGainWhole) {
    login(Profile::Veteran);
    openForge();
    const auto whole = [] {
        const auto& stat = bound<Label>("tf_stat");
        return stat.text().find('+') != std::string::npos && !stat.isTruncated();
    };
    for (int slot : {0, 1, 2, 3}) {
        tap(concat("rune$", slot));
        for (int i = 0; i < 8; ++i)
            tap(concat("material_", SHARD, "/icon"));
        EXPECT_TRUE(whole()) << slot << ": " << text("tf_stat");
        hoverOver("button_enchant_gem");
        EXPECT_TRUE(whole()) << slot << ": " << text("tf_stat");
        hover({0, 0});
    }
}

TEST_F(Forge, TheEnchantPreviewStopsAtTheHerosCapAndPricesByTheTable) {
    login(Profile::Veteran);
    // Thresholds 0, 50, 150, 300 and hero levels 0, 12, 14, 17 for the rune levels 0 to 3.
    const int top = DataStorage::rune().getLevel(DataStorage::rune().maxLevel())->enchantValue;
    arrange([top](sandbox::Call& call) {
        call.player.objectAt("heroes").set(
            1, sandbox::makeUnit(call, 1, 15, 3, 5).set("runes", Json::array({80, top})));
    });
    const auto rune = make<PlayerHeroRuneValueObject>(hero(), 0, hero().hero()->getRunes()[0]);
    ASSERT_EQ(rune->levelCap(), 2);
    HeroRuneEnchantProgress progress;
    progress.setupValues(*rune, 300);
    EXPECT_EQ(progress.levelToEnchant(), 2);
    EXPECT_EQ(progress.selectedValue(), 150 - 80);
    EXPECT_FALSE(progress.canIncrease());
    EXPECT_DOUBLE_EQ(progress.currentLevelProgressValue(), 30.0 / 100);
    EXPECT_DOUBLE_EQ(progress.nextLevelProgressValue(), 1.0);
    const RuneLevelDescription& one = *DataStorage::rune().getLevel(1);
    const RuneLevelDescription& two = *DataStorage::rune().getLevel(2);
    EXPECT_EQ(progress.goldCost(),
              two.summaryGoldCost - (one.summaryGoldCost + one.goldPerEnchantPoint * 30));

    progress.setupValues(*rune, 0);
    EXPECT_EQ(progress.goldCost(), 0);
    EXPECT_DOUBLE_EQ(progress.nextLevelProgressValue(), progress.currentLevelProgressValue());
    EXPECT_EQ(progress.gemCost(), (150 - 80) * DataStorage::rule().runeEnchantStarmoney);

    // A rune at the last level has no level to buy, whatever the rune shown before cost.
    const auto last = make<PlayerHeroRuneValueObject>(hero(), 1, hero().hero()->getRunes()[1]);
    progress.setupValues(*last, 0);
    EXPECT_EQ(progress.gemCost(), 0);
}

// The bar's count is of the levels that the picked materials gain: a rune at the hero's cap reads its bar
// full, but gains nothing.
TEST_F(Forge, TheBarCountsOnlyTheLevelsThatThePickGains) {
    // Rune level 2 is the cap of a hero of level 15; slot 0 stands at it, slot 1 at level 1.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("heroes").set(
            1, sandbox::makeUnit(call, 1, 15, 3, 5).set("runes", Json::array({150, 80})));
    });
    openForge();
    const auto levels = [this] {
        wait(1000);
        return isShown("progress/tf_levels") ? text("progress/tf_levels") : "";
    };
    EXPECT_EQ(levels(), "");

    tap("rune$1");
    tap(concat("material_", SHARD, "/icon"));
    EXPECT_EQ(levels(), "");
    tap(concat("material_", SHARD, "/icon"));
    EXPECT_EQ(levels(), "+1");
}

TEST_F(Forge, AGiftIsRaisedAndReset) {
    login(Profile::Veteran);
    const int power = hero().getPower();
    const int before = sparks();
    tap("btn_heroes");
    tap("hero_1/bg_button");
    tap("TAB_ELEMENTS");
    tap("btn_action_1");
    ASSERT_EQ(topWindowName(), "heroes_rune_popup");
    EXPECT_FALSE(isShown("btn_reset"));
    // The flash after a piece is lit points the way of its piece: the even ones are turned round.
    const auto flashTurn = [this] {
        wait(2300);
        return element("animation_after_insert").rotation();
    };
    tap("btn_action");
    EXPECT_EQ(hero().titanGiftLevel(), 1);
    EXPECT_TRUE(isShown("btn_reset"));
    EXPECT_EQ(flashTurn(), 0);
    tap("btn_action");
    EXPECT_EQ(hero().titanGiftLevel(), 2);
    EXPECT_DOUBLE_EQ(flashTurn(), std::numbers::pi);
    EXPECT_LT(sparks(), before);
    EXPECT_GT(hero().getPower(), power);
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(sandbox::battleRecord(call, sandbox::ownedHero(call, 1))["power"].asInt(),
                  hero().getPower());
    });
    expectModelMatchesFreshLogin();

    openForge("tab_elements");
    tap("btn_reset");
    EXPECT_EQ(topWindowName(), "titan_gift_drop");
    tap("button_drop");
    EXPECT_EQ(hero().titanGiftLevel(), 0);
    EXPECT_EQ(sparks(), before);
    EXPECT_EQ(hero().getPower(), power);
    EXPECT_FALSE(isShown("btn_reset"));
    expectModelMatchesFreshLogin();
}

// Two taps in one frame on the gift raise it one level, where they raised two and the model paid the first
// level's cost twice, less than the sandbox took.
TEST_F(Forge, AGiftTappedTwiceInOneFrameIsRaisedOnce) {
    login(Profile::Veteran);
    openForge("tab_elements");
    tapTwiceInOneFrame("btn_action");
    EXPECT_EQ(network().calls("heroTitanGiftLevelUp").size(), 1u);
    EXPECT_EQ(hero().titanGiftLevel(), 1);
    expectModelMatchesFreshLogin();
}

TEST_F(Forge, AGiftShortOfSparksSaysWhereTheyComeFrom) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) {
        sandbox::setOwned(call, "consumable", DataStorage::consumable().getTitanSparkDesc()->id, 10);
    });
    openForge("tab_elements");
    tap("btn_action");
    EXPECT_TRUE(showsText(Translate::translate("UI_TITAN_SPARK_NOT_ENOUGH_MESSAGE")));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "heroes_rune_popup");
    EXPECT_EQ(hero().titanGiftLevel(), 0);
    EXPECT_EQ(sparks(), 10);
    EXPECT_TRUE(network().calls("heroTitanGiftLevelUp").empty());
}

TEST_F(Forge, TheHeroWindowsGiftPageFollowsARaiseInTheForge) {
    login(Profile::Veteran);
    tap("btn_heroes");
    tap("hero_1/bg_button");
    tap("TAB_ELEMENTS");
    EXPECT_EQ(text("tf_title"), "Level 0/20");
    EXPECT_EQ(text("tf_circle_empty"), "The gift is not awake yet");
    tap("btn_action_1");
    tap("btn_action");
    ASSERT_EQ(hero().titanGiftLevel(), 1);
    pressBack();
    ASSERT_EQ(topWindowName(), "hero");
    EXPECT_EQ(text("tf_title"), "Level 1/20");
    EXPECT_TRUE(isShown("t$0"));
    EXPECT_FALSE(isShown("t$1"));
    EXPECT_FALSE(isShown("tf_circle_empty"));
}

TEST_F(Forge, TheHeroWindowsGiftCircleOutlastsTheForge) {
    login(Profile::Veteran);
    tap("btn_heroes");
    tap("hero_1/bg_button");
    tap("TAB_ELEMENTS");
    tap("btn_action_1");
    pressBack();
    ASSERT_EQ(topWindowName(), "hero");
    // The forge loaded the circle's art too; its leaving must not take the art from under the hero's page.
    EXPECT_TRUE(
        AssetStorage::rsx().getByName(HeroElementPopupCircleClip::ASSET)->completedExpectant().isReady());
}

TEST_F(Forge, BothPagesShowTheHeroPickedOnEither) {
    login(Profile::Veteran);
    openForge();
    const std::string first = text("tf_power_value");
    tap("rightArrow");
    EXPECT_NE(text("tf_power_value"), first);
    tapText("Elements");
    EXPECT_TRUE(isShown("leftArrow"));
}

// Where the screen is tall enough for the strip of heroes, it stands in the middle of the window on both
// pages, rather than of the page, which the side tabs push to the right.
TEST_F(Forge, TheStripOfHeroesStandsInTheMiddleOfTheWindow) {
    login(Profile::Veteran);
    resizeScreen(1136, 852);
    openForge();
    for (const char* page : {"Runes", "Elements"}) {
        SCOPED_TRACE(page);
        if (page != std::string_view("Runes"))
            tapText(page);
        const Rect frame = element("dialog_frame").getBounds(&stage());
        const Rect left = element("miniList_leftArrow").getBounds(&stage());
        const Rect right = element("miniList_rightArrow").getBounds(&stage());
        EXPECT_NEAR((left.x + right.right()) / 2, frame.x + frame.width / 2, 2);
    }
}

// The strip of heroes comes or goes with the screen's height when the window is resized while it is open, as
// when it opens at that size: made tall, the strip shows in place of the arrows; made wide again, the window
// that it lengthens would run off the screen's top and foot, and the arrows come back.
TEST_F(Forge, AResizeShowsOrHidesTheStripOfHeroes) {
    login(Profile::Veteran);
    openForge();
    for (const auto [width, height, strip] : {std::tuple{800, 1200, true}, std::tuple{2560, 1080, false},
                                              std::tuple{1136, 852, true}, std::tuple{1366, 768, false}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        rest();
        EXPECT_EQ(isShown("miniList_leftArrow") || isShown("minilist_layout_container"), strip);
        EXPECT_EQ(isShown("leftArrow") || isShown("rightArrow"), !strip) << "the arrows stand in for it";
        const Rect frame = element("dialog_frame").getBounds(&stage());
        EXPECT_GE(frame.y, 0);
        EXPECT_LE(frame.bottom(), stage().stageHeight());
        if (strip)
            EXPECT_LE(element("minilist_layout_container").getBounds(&stage()).bottom(),
                      stage().stageHeight());
    }
}

// Both pages stand the hero up in the skin that he wears, as his own window does, and never in another.
TEST_F(Forge, BothPagesShowTheHeroInTheSkinThatHeWears) {
    constexpr int ROYAL = 1001;
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        Json aldric = call.player["heroes"][1];
        aldric.objectAt("skins").set(ROYAL, 1);
        aldric.set("currentSkin", ROYAL);
    });
    ASSERT_EQ(hero().currentSkin(), ROYAL);
    const HeroRsxAsset* worn = AssetStorage::hero().getByHeroAndSkin(1, ROYAL);
    const HeroRsxAsset* plain = AssetStorage::hero().getByHeroAndSkin(1, 0);
    ASSERT_NE(worn, plain);
    openForge();
    EXPECT_TRUE(worn->completed());
    EXPECT_FALSE(plain->completed()) << "the symbols page";
    tapText("Elements");
    rest();
    EXPECT_FALSE(plain->completed()) << "the elements page";
}

// Each page of the list says what a hero is picked for, marks none of them, and is the tutorial's node of
// its own.
TEST_F(Forge, TheHeroListSaysWhatAPickIsForAndMarksNoHero) {
    login(Profile::Veteran);
    PopupList::instance().dialog_hero_rune_list();
    ASSERT_EQ(topWindowName(), "heroes_rune");
    ASSERT_TRUE(isShown("hero_1"));
    const auto node = [] { return topWindow<HeroRuneListPopup>()->tutorialNode().name; };
    EXPECT_EQ(text("tf_hint"), Translate::translate("UI_DIALOG_FORGE_HINT_SYMBOLS"));
    EXPECT_FALSE(isShown("hero_notify"));
    EXPECT_EQ(node(), "runeHeroes");
    tapText("Elements");
    EXPECT_EQ(text("tf_hint"), Translate::translate("UI_DIALOG_FORGE_HINT_ELEMENTS"));
    EXPECT_FALSE(isShown("hero_notify"));
    EXPECT_EQ(node(), "titanGiftHeroes");
}

TEST_F(Forge, TheHerosRunePageSaysWhyRunesAreClosed) {
    login(Profile::Veteran);
    struct Case {
        const char* change;
        std::string_view label;
        std::string_view button;
    };
    const Case cases[] = {
        {"", "Enchant the hero's runes in your clan's forge.", "To the forge"},
        {"no clan", "Runes are enchanted in the forge of a clan.", "Find a clan"},
        {"low team", "Runes open at team level", ""},
    };
    for (const Case& test : cases) {
        const std::string change = test.change;
        arrange([change](sandbox::Call& call) {
            if (!change.empty())
                call.player.remove("clanId");
            if (change == "low team")
                call.player.set("level", 2).set("experience", 0);
        });
        PopupList::instance().dialog_hero(hero().hero(), "TAB_RUNE");
        rest();
        EXPECT_TRUE(text("tf_label").starts_with(test.label)) << test.change << ": " << text("tf_label");
        EXPECT_EQ(isShown("button_go"), !test.button.empty()) << test.change;
        if (!test.button.empty())
            EXPECT_EQ(text("button_go"), test.button) << test.change;
    }
}

// Each slot of the hero's rune page hints at what it gives, and the way to the forge glows while one of the
// hero's runes can be raised; without a clan the forge is out of reach, and nothing glows.
TEST_F(Forge, TheHerosRunePageHintsAtEachSlotAndGlowsWhileARuneCanBeRaised) {
    login(Profile::Veteran);
    ASSERT_TRUE(hero().runes().canUpgradeAny(hero().levelNumber(), hero().color()->color->id));
    for (const bool inClan : {true, false}) {
        if (!inClan)
            arrange([](sandbox::Call& call) { call.player.remove("clanId"); });
        PopupList::instance().dialog_hero(hero().hero(), "TAB_RUNE");
        rest();
        const TooltipVO* hint = TooltipHelper::getTooltipData(&element("rune$1"));
        ASSERT_TRUE(hint) << inClan;
        EXPECT_FALSE(std::any_cast<std::string>(hint->hintData).empty());
        EXPECT_EQ(bound<ClipButtonLabeledGlow>("button_go").glow(), inClan);
    }
}

} // namespace
} // namespace velmora::test
