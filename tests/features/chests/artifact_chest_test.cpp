#include "base/translate.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/chests/model/artifact_chest.h"
#include "features/chests/ui/artifact_chest_mediators.h"
#include "features/heroes/model/commands.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/offers/cost_replace.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/call.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

TEST(PlayerArtifactChest, AnOpeningAnnouncesOnlyWhatChanged) {
    const Ref<PlayerArtifactChest> owner = make<PlayerArtifactChest>();
    PlayerArtifactChest& chest = *owner;
    chest.initialize(Json::parse(R"({"level": 2, "xp": 15, "starmoneySpent": 100})"));
    int experience = 0;
    int spent = 0;
    chest.signal_experienceChange.add(owner.get(), [&] { ++experience; });
    chest.signal_starmoneySpent.add(owner.get(), [&] { ++spent; });

    chest.update(Json::parse(R"({"starmoneySpent": 100, "xp": 15})"));
    EXPECT_EQ(std::pair(experience, spent), std::pair(0, 1));
    EXPECT_EQ(chest.prevExperienceValue(), 0);

    chest.update(Json::parse(R"({"starmoneySpent": 100, "xp": 40, "newLevel": 3})"));
    EXPECT_EQ(experience, 2);
    EXPECT_EQ(chest.level(), 3);
    EXPECT_EQ(chest.prevExperienceValue(), 15);
}

TEST(ArtifactChestRule, ReadsLevelsDropsAndPrices) {
    const ArtifactChestRule rule(
        Json::parse(R"({"openCost": {"free": {"x1": {"consumable": {"16": 1}}}},
                        "chestLevel": {"2": {"chestExp": 10, "fragmentChance": {"3": 7}}, "1": {"chestExp": 0}}})"),
        Json::parse(R"({"items": {"1": {"coin": {"12": 5}, "level": 2, "multiplier": 3}}})"));
    ASSERT_TRUE(rule.openCostX1);
    EXPECT_FALSE(rule.openCostX10);
    ASSERT_NE(rule.getChestLelevById(2), nullptr);
    EXPECT_EQ(rule.getChestLelevById(2)->chestExp, 10);
    EXPECT_EQ(rule.getChestLelevById(2)->fragmentChance.at(3), 7);
    EXPECT_EQ(rule.getChestLelevById(9), nullptr);
    ASSERT_EQ(rule.dropItems.size(), 1u);
    EXPECT_EQ(rule.dropItems[0].multiplier, 3);
}

class ArtifactChest : public GameTest {
protected:
    /// The veteran opens the chest from his timed sale, half a minute before the sale's end.
    void openFromTheSaleAsItEnds() {
        server().options().timedPacks = true;
        loginArranged(Profile::Veteran, [](sandbox::Call& call) {
            call.player.set("registrationTime", call.now - 3 * 86400 + 30);
        });
        GamePopupManager::closeAll();
        tapOnSideBar("offer_172");
        rest();
    }
};

TEST_F(ArtifactChest, EachAmountAndModeChargesItsOwnPrice) {
    login(Profile::Veteran);
    const ArtifactChestRule& rule = *DataStorage::rule().artifactChestRule;
    const struct {
        int amount;
        bool free;
        const std::optional<ResourceListData>& price;
    } cases[] = {{1, false, rule.openCostX1},
                 {10, true, rule.openCostX10Free},
                 {10, false, rule.openCostX10},
                 {100, true, rule.openCostX100}};
    for (const auto& open : cases) {
        const CommandArtifactChestOpen command(player(), open.amount, open.free);
        EXPECT_EQ(command.cost()->serialize(), open.price->serialize()) << open.amount;
    }

    // A running sale replaces only the opening that it names, and only while it runs.
    PlayerSpecialOfferCostReplaceData& sales = *player().specialOffer->costReplace;
    sales.addModifier(900, Json::parse(R"({"artifactChest": {"x100": {"cost": {"starmoney": 3000}}}})"));
    EXPECT_EQ(CommandArtifactChestOpen(player(), 100, false).cost()->starmoney, 3000);
    EXPECT_EQ(CommandArtifactChestOpen(player(), 10, false).cost()->serialize(),
              rule.openCostX10->serialize());
    sales.removeModifier(900);
    EXPECT_EQ(CommandArtifactChestOpen(player(), 100, false).cost()->serialize(),
              rule.openCostX100->serialize());
}

// The close button stands under the resource panels at the screen's right, clear of the panel of drops.
TEST_F(ArtifactChest, TheCloseButtonStandsClearOfThePanelOfDrops) {
    login(Profile::Veteran);
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1136, 852}, std::pair{1386, 640}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        resizeScreen(width, height);
        gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
        rest();
        const Rect drops = element("drops_panel").getBounds(nullptr);
        const Rect close = element("button_close").getBounds(nullptr);
        EXPECT_FALSE(drops.intersects(close));
        GamePopupManager::closeAll();
    }
}

// The key stands in the counters and in the price of ten openings beside the gems, and draws as they do: by a
// picture of its own, not by its tile's, whose framed square would sit in the counter's plate.
TEST_F(ArtifactChest, TheKeyCountsAndPricesByAPictureOfItsOwn) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    const ResourceListData& tenForKeys = *DataStorage::rule().artifactChestRule->openCostX10Free;
    const InventoryItemDescription& key = *tenForKeys.outputDisplayFirst()->item();
    const Texture* tile = popupTheme().getTexture(key.assetTexture);
    const Texture* own = AssetStorageUtil::getItemGUIIcon(key);
    EXPECT_NE(own, tile);
    DisplayObject* counters = GamePopupManager::instance().resourcePanel().panel();
    for (DisplayObject* place : {counters, &element("cost_button_pack_key")}) {
        int keys = 0;
        for (DisplayObject* shown : shownObjects(*place))
            if (const auto* image = as<Image>(shown)) {
                EXPECT_NE(image->texture(), tile) << pathOf(*shown);
                keys += image->texture() == own;
            }
        EXPECT_EQ(keys, 1) << pathOf(*place);
    }
}

// The list of every drop dims the whole window under it: the window's close button and its counters too,
// which take no touch until the list closes.
TEST_F(ArtifactChest, TheListOfAllDropsDimsTheCloseButtonAndTheCounters) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    const Point close = centerOf(&element("button_close"));
    const DisplayObject& counters = *GamePopupManager::instance().resourcePanel().panel();
    tap("info_button");

    EXPECT_FALSE(counters.touchable());
    EXPECT_NE(counters.filter(), nullptr);
    tap(close);
    rest();
    EXPECT_EQ(topWindowName(), "artifact_chest");
    EXPECT_TRUE(isShown("chest_info"));

    tap("chest_info/button_close");
    EXPECT_FALSE(isShown("chest_info"));
    EXPECT_TRUE(counters.touchable());
    EXPECT_EQ(counters.filter(), nullptr);
}

TEST_F(ArtifactChest, TheKeyPackLevelsUpAndWithoutKeysTheChestSaysWhereMoreComeFrom) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    ASSERT_TRUE(isShown("cost_button_pack_key"));
    EXPECT_FALSE(isShown("cost_button_single"));
    EXPECT_FALSE(isShown("cost_button_pack100"));
    const auto dear = [](const std::string& button) {
        return bound<ClipLabel>(button + "/tf_item_cost").textColor() == VelmoraAssetFontColors::TOO_DEAR;
    };
    EXPECT_FALSE(dear("cost_button_pack_key"));
    const int level = player().artifactChest->level();

    tap("cost_button_pack_key");
    // The level-up window comes over the reward window.
    EXPECT_EQ(topWindowName(), "artifact_chest_level_up");
    EXPECT_EQ(player().artifactChest->level(), level + 1);
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "artifact_chest_reward");

    // Short of keys, opening again says where more come from, sends nothing, and leaves the chest open.
    EXPECT_TRUE(dear("cost_button_again"));
    tap("cost_button_again");
    EXPECT_TRUE(showsText(Translate::translate("UI_ARTIFACT_KEY_NOT_ENOUGH_MESSAGE")));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "artifact_chest");
    EXPECT_EQ(network().calls("artifactChestOpen").size(), 1u);
    EXPECT_TRUE(isShown("cost_button_single"));
    expectModelMatchesFreshLogin();
}

TEST_F(ArtifactChest, TenTappedTwiceInOneFrameAreOpenedAndPaidOnce) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    const int gems = player().starmoney();
    const int level = player().artifactChest->level();
    tapTwiceInOneFrame("cost_button_pack");
    EXPECT_EQ(network().calls("artifactChestOpen").size(), 1u);
    const ArtifactChestRule& rule = *DataStorage::rule().artifactChestRule;
    int levelUpGems = 0;
    for (int reached = level + 1; reached <= player().artifactChest->level(); ++reached)
        levelUpGems += rule.getChestLelevById(reached)->levelUpReward.starmoney;
    EXPECT_EQ(player().starmoney(), gems - rule.openCostX10->starmoney + levelUpGems);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(ArtifactChest, TheHundredOpeningsAppearOnceEnoughGemsAreSpent) {
    login(Profile::Veteran);
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    EXPECT_FALSE(isShown("cost_button_pack100"));
    EXPECT_EQ(refusal("artifactChestOpen", Json::object({{"amount", 100}, {"free", false}})), "NotAvailable");
    tap("cost_button_pack");
    tap("button_ok"); // the level that those ten openings reached
    EXPECT_EQ(topWindowName(), "artifact_chest_reward");
    tap("button_ok");
    EXPECT_TRUE(isShown("cost_button_pack100"));

    tap("cost_button_pack100");
    // One window for each level that the hundred reached, lowest first.
    std::vector<std::string> levels;
    while (topWindowName() == "artifact_chest_level_up") {
        levels.push_back(text("tf_caption"));
        tap("button_ok");
    }
    EXPECT_EQ(levels,
              (std::vector<std::string>{"The chest has reached level 3", "The chest has reached level 4",
                                        "The chest has reached level 5"}));
    EXPECT_EQ(bound<ClipLabel>("button_x100/guiClipLabel").textFormat().size,
              bound<ClipLabel>("button_ok/guiClipLabel").textFormat().size)
        << "the caption of all drops reads as its neighbours' do";
    tap("button_x100");
    EXPECT_EQ(topWindowName(), "artifact_chest_x100");
    expectModelMatchesFreshLogin();
}

// A hundred openings drop more tiles than the window holds: they scroll under a bar, as every long list does.
TEST_F(ArtifactChest, TheHundredOpeningsDropsScrollUnderABar) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player.objectAt("artifactChest").set("starmoneySpent", 4000); });
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    tap("cost_button_pack100");
    while (topWindowName() == "artifact_chest_level_up")
        tap("button_ok");
    tap("button_x100");
    ASSERT_EQ(topWindowName(), "artifact_chest_x100");
    const List& drops = *bound<GameScrolledListClip>("list").list;
    EXPECT_GT(drops.vertical().maxPosition(), 0) << "more rows than the window holds";
    EXPECT_GT(shownObjects(element("scroll_slider_container")).size(), 1u) << "the bar shows";
}

TEST_F(ArtifactChest, ALevelThatTheDataLacksShowsAFullBar) {
    login(Profile::Veteran);
    // The level comes with the player's document, so any number may arrive.
    arrange([](sandbox::Call& call) {
        call.player.objectAt("artifactChest").set("level", std::numeric_limits<int>::max()).set("xp", 700);
    });
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    EXPECT_EQ(text("progressbar/tf_progress_value"), "");
    GamePopupManager::closeAll();
    arrange(
        [](sandbox::Call& call) { call.player.objectAt("artifactChest").set("level", 12).set("xp", 700); });
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
    rest();
    EXPECT_EQ(text("tf_level"), "Chest level 12");
    EXPECT_EQ(text("progressbar/tf_progress_value"), "");
    // The bar's number stands in the middle of its plate.
    DisplayObject& number = element("progressbar/tf_level");
    EXPECT_EQ(text("progressbar/tf_level"), "12");
    const Rect shown = number.getBounds(&stage());
    const Rect plate = element("progressbar/level_plate").getBounds(&stage());
    EXPECT_NEAR(shown.x + shown.width / 2, plate.x + plate.width / 2, 1);
}

} // namespace

TEST_F(ArtifactChest, TheTimedSaleLeadsToTheChestAndChargesItsPriceForTenOpenings) {
    server().options().timedPacks = true;
    login(Profile::Veteran);
    wait(1500);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_172");
    ASSERT_EQ(topWindowName(), "artifact_chest");
    rest();
    // The sale's price, beside the regular one crossed out.
    EXPECT_TRUE(showsText("315"));
    EXPECT_TRUE(showsText("450"));
    const int gems = player().starmoney();
    const int level = player().artifactChest->level();
    tap("cost_button_pack");
    // The ten openings reach the next level, whose reward holds gems too.
    ASSERT_EQ(player().artifactChest->level(), level + 1);
    const int levelUpGems =
        DataStorage::rule().artifactChestRule->getChestLelevById(level + 1)->levelUpReward.starmoney;
    EXPECT_EQ(player().starmoney(), gems - 315 + levelUpGems);
    expectModelMatchesFreshLogin();
}

// The ten are bought as the sale ends, and their request, lost on the way, goes again after the end: the
// server charges the regular price, and the client takes what it charged and says so.
TEST_F(ArtifactChest, TenOpeningsWhoseRetryComesAfterTheSaleCostWhatTheServerChargedAndSaySo) {
    openFromTheSaleAsItEnds();
    ASSERT_EQ(topWindowName(), "artifact_chest");
    const int gems = player().starmoney();
    const int level = player().artifactChest->level();
    buyAsTheSaleEnds("artifactChestOpen", "cost_button_pack");

    ASSERT_EQ(player().artifactChest->level(), level + 1);
    const int levelUpGems =
        DataStorage::rule().artifactChestRule->getChestLelevById(level + 1)->levelUpReward.starmoney;
    EXPECT_EQ(player().starmoney(), gems - 450 + levelUpGems);
    EXPECT_TRUE(showsText(priceChangedNotice("450", "315")));
    tap("button_ok");
    tap("button_ok");
    ASSERT_EQ(topWindowName(), "artifact_chest_reward");
    EXPECT_EQ(text("cost_button_again/tf_item_cost"), "450") << "the next ten offered at the sale's price";
    expectModelMatchesFreshLogin();
}

// The ten are bought as the sale ends, and the phone sleeps past the end before they are sent.
TEST_F(ArtifactChest, TenOpeningsStillUnsentAtTheSalesEndAreNotBoughtAndSaySo) {
    openFromTheSaleAsItEnds();
    ASSERT_EQ(topWindowName(), "artifact_chest");
    const int gems = player().starmoney();
    const int level = player().artifactChest->level();
    buyAsThePhoneSleepsPastTheSaleEnd("cost_button_pack");

    EXPECT_TRUE(network().calls("artifactChestOpen").empty());
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_EQ(player().artifactChest->level(), level);
    EXPECT_TRUE(showsText(SALE_ENDED_UNSENT));
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "artifact_chest");
    EXPECT_EQ(text("cost_button_pack/tf_item_cost"), "450");
    EXPECT_FALSE(isShown("cost_button_pack/block_old_cost")) << "the ended sale's price crossed out";
    expectModelMatchesFreshLogin();
}

} // namespace velmora::test
