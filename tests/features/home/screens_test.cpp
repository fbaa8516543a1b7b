#include "base/scheduler.h"
#include "clip/model/clip_textures.h"
#include "display/bitmap.h"
#include "display/image.h"
#include "display/stage.h"
#include "display/tween.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_popups.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/model/war/clan_war_model.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/start.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_screen.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "features/heroes/model/hero_description.h"
#include "features/home/ui/clan_screen.h"
#include "features/home/ui/home_scene.h"
#include "features/home/ui/home_screen.h"
#include "features/league/ui/league_windows.h"
#include "features/profile/model/users_manager.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/markers/red_markers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/tutorial/events.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/shell/consent.h"
#include "game/ui/shell/exit_popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/view_services.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/global_clan_war.h"
#include "support/client/player_driver.h"

#include <functional>
#include <set>

namespace velmora::test {
namespace {

class Home : public GameTest {
protected:
    static GameScreenManager& screens() { return *Game::instance().screen; }
    static HomeScreen& home() { return *as<HomeScreen>(screens().getScreen(GameScreenType::Home)); }

    HomeScreenScene& town() {
        waitUntil([] { return home().scene() && home().scene()->graphics()->touchable(); });
        return *home().scene();
    }

    /// Builds the town anew, as a visit to any window does.
    void revisit() {
        PopupList::instance().message("Away");
        GamePopupManager::closeAll();
    }

    static Point wallOf(HomeScreenBuildingButton* building) {
        return building->graphics()->localToGlobal({0, -40});
    }
};

TEST_F(Home, GivesWayToWindowsAndComesBackBehindItsCover) {
    login();
    town();
    std::vector<GameScreenType> changes;
    screens().screenChangeSignal.add(this, [&](GameScreen* screen) { changes.push_back(screen->type()); });

    PopupList::instance().message("One");
    openPopup<ExitPopup>({});
    double stoppedAt = home().clock().elapsedTime();
    wait(500);
    EXPECT_EQ(home().scene(), nullptr);
    EXPECT_EQ(home().clock().elapsedTime(), stoppedAt);

    GamePopupManager::closeAll();
    wait(HomeScreen::BLOCK_DELAY - 10);
    EXPECT_EQ(home().scene(), nullptr);
    town();
    EXPECT_EQ(changes, (std::vector{GameScreenType::Dialog, GameScreenType::Home}));

    pressBack();
    EXPECT_NE(topWindow<ExitPopup>(), nullptr);
    pressBack();
    EXPECT_EQ(topWindow(), nullptr);
}

/// Opens a window the moment the tour hears that the town is on display, as a step that ends there does.
class WindowOnArrival : public Object, public ITutorialConditionListener {
public:
    void triggerCondition(TutorialCondition&) override { openPopup<ExitPopup>({}); }
};

TEST_F(Home, AWindowThatTheTourOpensOnArrivalDoesNotBreakTheTown) {
    login();
    town();
    auto listener = make<WindowOnArrival>();
    auto arrival = make<TutorialCondition>(TutorialEvents::NAVIGATION_COMPLETE_ANY);
    arrival->listener = listener.get();
    Tutorial::events().addCondition(arrival);

    revisit();
    wait(500);
    EXPECT_NE(topWindow<ExitPopup>(), nullptr);
    EXPECT_EQ(home().scene(), nullptr);

    Tutorial::events().removeCondition(arrival.get());
    GamePopupManager::closeAll();
    town();
}

TEST_F(Home, FreesItsArtOnlyWhileCoveredAndLeaksNothingOverVisits) {
    login();
    town();
    view().memory->dispatchOutOfMemory(this);
    EXPECT_NE(home().scene(), nullptr);

    PopupList::instance().message("A battle");
    view().memory->dispatchOutOfMemory(this);
    EXPECT_FALSE(AssetStorage::rsx().main_screen()->completed());
    GamePopupManager::closeAll();
    town();

    auto before = Object::liveObjects();
    revisit();
    town();
    for (const char* type : {"HomeScreenBuildingButton", "GUILayer", "ClipLabel", "Image", "GuiAnimation"})
        EXPECT_EQ(Object::liveObjects()[type], before[type]) << type;
}

TEST_F(Home, ABuildingUnlocksWithTheLevelAndThenGlowsUnderThePointer) {
    login();
    Ref<HomeScreenBuildingButton> castle = town().button_clan;
    ASSERT_TRUE(castle->isDissableEffect());

    // The server agrees, since the shops that the level opens are fetched at once.
    onServer([](sandbox::Call& call) { call.player.set("level", MechanicStorage::CLAN->teamLevel); });
    player().init(Json::parse(serverPlayer().dump()).set("level", MechanicStorage::CLAN->teamLevel));
    EXPECT_FALSE(castle->isDissableEffect());

    view().stage->injectTouch(MOUSE_TOUCH_ID, TouchPhase::Hover, wallOf(castle));
    wait(600);
    EXPECT_EQ(castle->hoverAnimationIntensity(), 100);
    view().stage->endHover();
    wait(600);
    EXPECT_FALSE(castle->hover_back->graphics()->visible());
}

TEST_F(Home, TheChestOpensAndShinesWithItsMarker) {
    login();
    gameNavigator().mechanicHelper.add(MechanicStorage::CHEST, [](const auto&) {});
    revisit();
    HomeScreenGuiChestClipButton& chest = *town().button_chest;
    for (bool marked : {true, false}) {
        RedMarkerGlobalMediator::instance().chest.setValue(marked);
        EXPECT_EQ(chest.red_dot->container()->visible(), marked);
        EXPECT_EQ(chest.hover_back->graphics()->visible(), marked);
        EXPECT_EQ(chest.animation_closed->graphics()->visible(), !marked);
    }
}

TEST_F(Home, TheClanButtonLeadsAMemberToTheClansTown) {
    login(Profile::Veteran);
    tap("btn_clan");
    EXPECT_NE(topWindow<ClanScreen>(), nullptr);
    tap("button_close");
    EXPECT_EQ(topWindow(), nullptr);
}

// What stands behind a window is the town it was opened over, out of focus: the clan's town over the clan's
// town, and the home town again once the player is back home.
TEST_F(Home, AWindowStandsOnTheTownItWasOpenedOver) {
    login(Profile::Veteran);
    const auto standsOn = [](const Texture* town) {
        return std::ranges::any_of(shownObjects(StageDriver::stage()), [town](DisplayObject* object) {
            auto* image = as<Image>(object);
            return image && image->texture() == town;
        });
    };
    tap("btn_clan");
    ClanScreen* clan = topWindow<ClanScreen>();
    ASSERT_NE(clan, nullptr);
    ASSERT_NE(clan->backdrop(), nullptr);
    tap("btn_clan_info");
    EXPECT_TRUE(standsOn(clan->backdrop()));
    while (topWindow())
        tap("button_close");
    tap("btn_inventory");
    EXPECT_TRUE(standsOn(popupTheme().getTexture("city_bg")));
}

// A window opened over a full screen (a floor's, a side's champions, a team's gathering) stands on that
// screen's own picture, and not on the town the screen was opened from; the town comes back behind the
// windows once the screen is closed.
TEST_F(Home, AWindowOverAFullScreenStandsOnThatScreen) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        for (const char* tutorial : {"clanWarStartScreen", "clanWarPlanScreen", "clanWarAttackScreen"})
            call.player.objectAt("settings").set(tutorial, true);
        sandbox::clanWarStartNow(call);
        sandbox::globalClanWarJoin(call);
    });
    const struct {
        std::function<void()> open;
        std::function<std::string()> window;
        const char* asset;
        const char* backdrop;
    } screens[] = {
        {[] { make<DungeonScreenMediator>(GameModel::player())->open(); },
         [] { return std::string("battle_display_container/button"); }, "dungeon_floors.rsx",
         "dungeon_back_picture"},
        {[] { make<TowerScreenMediator>(GameModel::player())->open(); },
         [] { return concat("floor_", GameModel::player().tower->floor().value(), "/button"); },
         "tower_floors.rsx", "tower_back_picture"},
        {[this] {
             complete(GameModel::player().clan->clanWarData->action_getStatus());
             make<ClanWarScreenMediator>(GameModel::player())->open();
         },
         [] { return std::string("vs_header/defender_info/button_list"); }, "dialog_basic.rsx",
         "clan_war_back_picture"},
        {[this] {
             core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getCurrentWar();
             settle();
             openPopup<clan_war::ClanWarScreen>({}, clan_war::ClanWarType::GLOBAL);
         },
         [] { return std::string("vs_header/attacker_info/button_list"); }, "dialog_basic.rsx",
         "clan_war_back_picture"},
        {[] { make<ClanWarStartScreenMediator>(GameModel::player())->open(); },
         [] { return std::string("hero_team/button_gather"); }, "dialog_basic.rsx", "clan_war_back_picture"},
        {[] { make<clan_war::ClanWarStartScreenMediator>(clan_war::ClanWarType::GLOBAL)->open(); },
         [] { return std::string("titan_team/button_gather"); }, "dialog_basic.rsx", "clan_war_back_picture"},
        {[] { openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL); },
         [] { return std::string("button_champions"); }, "dialog_basic.rsx", "clan_war_back_picture"},
        {[this] { tap("button_robbers"); }, [] { return std::string("robber_3/button_team"); },
         "dialog_outlands_selector.rsx", "robbers_back_picture"},
        {[] { view().navigator->navigateTo("raidBossAttack"); }, [] { return std::string("btn_details"); },
         "dialog_boss_attack.rsx", "raid_back_picture"},
        {[] { view().navigator->navigateTo(ArenaMainPopup::WINDOW_NAME); },
         [] { return std::string("defence_button"); }, "arena_dialog_bg.rsx", "league_back_picture"},
        {[this] { tap("button_chest"); }, [] { return std::string("button_hero_list"); },
         "chest_graphics.rsx", "chest_back_picture"},
        {[] { gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST); },
         [] { return std::string("cost_button_pack_key"); }, "dialog_artifact_chest.rsx",
         "artifact_chest_back_picture"},
        {[] { gameNavigator().navigateToSummoningCircle(); }, [] { return std::string("cost_button_pack"); },
         "clan_screen.rsx", "clan_city_bg"},
        {[] {
             PlayerBossData& boss = *GameModel::player().boss;
             boss.action_selectBoss(*boss.getTodayBosses().front()->type());
             make<BossMapScreenMediator>(GameModel::player())->open();
         },
         [] { return std::string("button_attack"); }, "dialog_boss.rsx", "boss_back_picture"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(concat(screen.backdrop, " behind ", screen.window()));
        screen.open();
        rest();
        tap(screen.window());
        const RsxGameAsset* asset = AssetStorage::rsx().getByName(screen.asset);
        ASSERT_TRUE(asset && asset->completed());
        Texture* picture = asset->getTexture(screen.backdrop);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(showsTexture(picture));
        EXPECT_FALSE(showsTexture(popupTheme().getTexture("city_bg")));
        GamePopupManager::closeAll();
        rest();
        EXPECT_FALSE(showsTexture(picture));
    }
}

// The titans stand in the clan's town, so what they wait for marks the clan's button only for a member.
TEST_F(Home, TheTitansMarkTheClanButtonOnlyWhileThereIsAClan) {
    login(Profile::Veteran);
    town();
    RedMarkerGlobalMediator::instance().titan.setValue(true);
    const auto marked = [] {
        return bound<HomeScreenGuiClipButton>("btn_clan").red_dot->container()->visible();
    };
    EXPECT_TRUE(marked());
    complete(core().commandManager->clan->clanDisband());
    EXPECT_FALSE(marked()) << "without a clan the button leads to the search";
}

// A fresh member finds most of the clan's town locked: each building says what it is and when it opens, and
// the home town's own keep the windows that present them.
TEST_F(Home, ALockedBuildingOfTheClansTownSaysWhatItIsAndWhenItOpens) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("level", MechanicStorage::CLAN->teamLevel);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, sandbox::MEMBER);
    });
    tap("btn_clan");
    ASSERT_NE(topWindow<ClanScreen>(), nullptr);
    const std::pair<const char*, std::string> buildings[] = {
        {"button_dungeon",
         concat("Dungeon opens at team level ", MechanicStorage::CLAN_DUNGEON->teamLevel, ".")},
        {"button_raid", concat("Raid opens at team level ", MechanicStorage::RAID->teamLevel, ".")},
        {"button_titanhall",
         concat("Hall of Titans opens at team level ", MechanicStorage::CLAN_DUNGEON->teamLevel, ".")},
        {"button_titanSoulShop", "Soul Merchant opens at team level 20."},
    };
    for (const auto& [button, said] : buildings) {
        tap(button);
        EXPECT_TRUE(showsText(said)) << button;
        tap("button_ok");
        EXPECT_NE(topWindow<ClanScreen>(), nullptr) << button;
    }
    tap("button_close");
    tap("button_grand");
    EXPECT_TRUE(showsText(concat("Grand Arena opens at level ", MechanicStorage::GRAND->teamLevel)));
}

/// What the stage draws of the theme from the pages that the test takes, by path.
std::vector<std::string> themePiecesOnPages(const std::function<bool(std::uint32_t page)>& taken) {
    const ClipAsset& theme = *popupTheme().data();
    std::map<const Texture*, std::uint32_t> pageOf;
    for (const Frame& frame : theme.frames())
        if (const ClipFrame* drawn = ClipImageCache::getClipFrame(frame); drawn && drawn->texture)
            pageOf.emplace(&drawn->texture->root(), frame.image->id);
    std::vector<std::string> found;
    for (DisplayObject* object : shownObjects(StageDriver::stage()))
        if (const auto* image = as<ImageBase>(object); image && image->texture())
            if (const auto page = pageOf.find(&image->texture()->root());
                page != pageOf.end() && taken(page->second))
                found.push_back(pathOf(*object));
    return found;
}

std::uint32_t themePageOf(const char* picture) {
    return popupTheme().data()->getClipByName(picture)->frame()->image->id;
}

/// What the stage draws of the theme from pages other than those of the pictures named, by path.
std::vector<std::string> themePiecesOffThePagesOf(std::initializer_list<const char*> pictures) {
    std::set<std::uint32_t> allowed;
    for (const char* picture : pictures)
        allowed.insert(themePageOf(picture));
    return themePiecesOnPages([&](std::uint32_t page) { return !allowed.contains(page); });
}

// The first window that a player meets, over the town, draws the theme from the town's page and the windows'
// kit alone: a piece on one of the theme's common pages would have the driver copy the whole of that page.
TEST_F(Home, TheConsentOverTheTownDrawsTheThemeFromItsOwnPagesAlone) {
    hasConsented = false;
    login(Profile::Veteran);
    ASSERT_NE(topWindow<GDPRPopup>(), nullptr);
    rest();
    picture();
    EXPECT_EQ(themePiecesOffThePagesOf({"plate", "window_frame"}), std::vector<std::string>());
    // Its full text adds the scrolled list.
    tap("button_read");
    rest();
    picture();
    EXPECT_EQ(themePiecesOffThePagesOf({"plate", "window_frame"}), std::vector<std::string>());
}

// The tile of the hero that the next purchase brings stands over the town while the offer runs: his face and
// the soul stones' frame lie on the town's page, since on the page of faces that one face had the driver copy
// the whole of it.
TEST_F(Home, TheTownWithThePromisedHeroDrawsTheThemeFromTheTownPageAlone) {
    server().options().specialOffers = true;
    login(Profile::Veteran);
    waitUntil([] { return isShown("offer_next_payment_hero"); });
    GamePopupManager::closeAll();
    town();
    rest();
    picture();
    ASSERT_TRUE(isShown("offer_next_payment_hero/tile"));
    EXPECT_EQ(themePiecesOffThePagesOf({"plate"}), std::vector<std::string>());
}

// The windows that a player opens in his first minutes draw the theme from the pages of its groups alone: the
// town's, the windows' kit, the faces, the items, the rewards and the quests' pictures. The heroes' frames,
// level plates and stars, the quests' pictures and the rewards' small symbols lay on its common pages, which
// had the driver copy 19 and 37 MB for a few of them.
TEST_F(Home, TheFirstWindowsDrawTheThemeFromItsOwnPagesAlone) {
    login(Profile::Veteran);
    for (const char* button : {"btn_quests", "btn_daily_quests", "btn_heroes", "btn_daily_bonus"}) {
        SCOPED_TRACE(button);
        tap(button);
        rest();
        picture();
        EXPECT_EQ(themePiecesOffThePagesOf(
                      {"plate", "window_frame", "unit_1", "gear_1", "pseudo_starmoney", "quest_task_bank"}),
                  std::vector<std::string>());
        GamePopupManager::closeAll();
        rest();
    }
}

// The portal, where the tour first leads a newcomer: the missions' stars, the bosses' frames and the quest's
// picture lay on the theme's common pages.
TEST_F(Home, TheNewcomersMapDrawsTheThemeFromItsOwnPagesAlone) {
    login();
    tap("button_campaign");
    ASSERT_EQ(topWindowName(), "campaign");
    rest();
    picture();
    EXPECT_EQ(themePiecesOffThePagesOf({"plate", "window_frame", "unit_1", "quest_task_bank"}),
              std::vector<std::string>());
}

// The greetings of a start, the day's pack and then the hero that a purchase brings, draw the gems, gold and
// potion of their rewards from a page of their own: on the items' page those three icons had the driver copy
// the whole of it, 10.3 MB, for the rest of the run.
TEST_F(Home, TheGreetingsDrawTheThemeFromTheirOwnPagesAlone) {
    server().options().timedPacks = true;
    server().options().specialOffers = true;
    login(Profile::New);
    ASSERT_EQ(topWindowName(), "bundle:1");
    rest();
    picture();
    const auto onTheItemsPage = [] {
        return themePiecesOnPages([](std::uint32_t page) { return page == themePageOf("gear_1"); });
    };
    EXPECT_EQ(onTheItemsPage(), std::vector<std::string>());
    EXPECT_EQ(themePiecesOffThePagesOf({"plate", "window_frame", "pseudo_starmoney"}),
              std::vector<std::string>());
    tap("button_close");
    waitUntil([] { return topWindowName() == "specialOffer:102"; });
    rest();
    picture();
    EXPECT_EQ(onTheItemsPage(), std::vector<std::string>());
}

TEST_F(Home, TheClansTownDrawsTheThemeFromTheTownPageAlone) {
    login(Profile::Veteran);
    tap("btn_clan");
    rest();
    picture();
    EXPECT_EQ(themePiecesOffThePagesOf({"plate"}), std::vector<std::string>());
    EXPECT_LE(stage().renderStats().drawCalls, 41);
}

TEST_F(Home, TheClanTownsSoulMerchantSellsTheStonesOfTitans) {
    login(Profile::Veteran);
    // Without spare stones no sale stands in front of the shop.
    arrange([](sandbox::Call& call) { call.player["inventory"].remove("fragmentTitan"); });
    tap("btn_clan");
    tap("button_titanSoulShop");
    rest();
    ASSERT_EQ(topWindowName(), "store:titanSoulShop");
    const UnitDescription* titan = DataStorage::hero().getUnitById(4000);
    const int stones = player().inventory->getFragmentCount(titan);
    tap("button_buy");
    rest();
    EXPECT_EQ(player().inventory->getFragmentCount(titan), stones + 10);
    expectModelMatchesFreshLogin();
}

TEST_F(Home, EveryBuildingAnswersATap) {
    login();
    gameNavigator().mechanicHelper.add(MechanicStorage::MISSION,
                                       [](const auto&) { PopupList::instance().message("Map"); });
    revisit();
    for (const char* building :
         {"campaign", "chest", "shop", "arena", "grand", "tower", "boss", "clan", "rating", "expeditions"}) {
        tap(concat("button_", building));
        EXPECT_NE(topWindow(), nullptr) << building;
        GamePopupManager::closeAll();
    }
}

TEST_F(Home, CoversTheScreenInEveryShape) {
    login(Profile::Veteran);
    // The sky goes on above the town, for a screen taller than it.
    for (auto [width, height] : {std::pair{1024, 768}, {1680, 720}, {1920, 540}, {720, 800}, {450, 800}}) {
        resizeScreen(width, height);
        DisplayObject& view = *town().graphics();
        Point corner = view.globalToLocal({0, 0});
        Point farCorner =
            view.globalToLocal({1.0 * view.stage()->stageWidth(), 1.0 * view.stage()->stageHeight()});
        EXPECT_TRUE(corner.x > -191 && corner.y > -2155 && farCorner.x < 1327 && farCorner.y < 711) << width;
    }
}

// The clan's town, drawn as far beyond the design as the home town, hides what lies beneath in every shape.
TEST_F(Home, TheClansTownCoversTheScreenInEveryShapeAndHidesWhatLiesBeneathIt) {
    login(Profile::Veteran);
    tap("btn_clan");
    ClanScreen* clan = topWindow<ClanScreen>();
    ASSERT_NE(clan, nullptr);
    for (auto [width, height] : {std::pair{1024, 768}, {2340, 1080}, {1920, 540}, {450, 800}}) {
        resizeScreen(width, height);
        const DisplayObject& view = *element("button_dungeon").parent();
        const Point corner = view.globalToLocal({0, 0});
        const Point farCorner = view.globalToLocal({1.0 * stage().stageWidth(), 1.0 * stage().stageHeight()});
        EXPECT_TRUE(corner.x > -191 && corner.y > -2155 && farCorner.x < 1327 && farCorner.y < 711) << width;
        EXPECT_TRUE(clan->hidesStage()) << width;
    }
}

// A screen taller than the town keeps the town's width in view: cropped at the sides, it lost the chest and
// the arena.
TEST_F(Home, EveryBuildingStandsWholeOnATallScreen) {
    login(Profile::Veteran);
    for (auto [width, height] : {std::pair{1024, 768}, {720, 800}, {450, 800}}) {
        resizeScreen(width, height);
        town();
        for (const char* building : {"campaign", "chest", "shop", "arena", "grand", "tower", "boss", "clan",
                                     "rating", "expeditions"}) {
            const Rect bounds = element(concat("button_", building)).getBounds(&stage());
            EXPECT_TRUE(bounds.x >= 0 && bounds.right() <= stage().stageWidth() && bounds.y >= 0 &&
                        bounds.bottom() <= stage().stageHeight())
                << building << " at " << width << " x " << height;
        }
    }
}

// The player's name shrinks to fit the header, but only as far as it can still be read in the smallest
// window: sixteen wide letters shrank to a third of its size. Past that it is cut short.
TEST_F(Home, ANameTooWideForTheHeaderShrinksNoFurtherThanCanBeReadAndIsThenCutShort) {
    login(Profile::Veteran);
    town();
    auto& name = bound<ClipLabel>("btn_profile/tf_nickname");
    EXPECT_EQ(name.textFormat().size, 20);
    for (const auto& [nickname, cut] : {std::pair{"Wilhelmina Wolfe", false}, {"WWWWWWWWWWWWWWWW", true}}) {
        complete(core().users->service().setName(nickname));
        rest();
        EXPECT_EQ(name.text(), nickname);
        EXPECT_EQ(name.isTruncated(), cut) << nickname;
        EXPECT_GE(name.textFormat().size, 14) << nickname;
        EXPECT_LE(name.getBounds(&stage()).right(), element("btn_profile/tf_vip").getBounds(&stage()).x)
            << nickname;
    }
}

TEST_F(Home, DrawsInFewCallsLockedOrOpen) {
    login(Profile::Veteran);
    town();
    picture();
    EXPECT_LE(stage().renderStats().drawCalls, 41);

    using M = MechanicStorage;
    for (MechanicSlot mechanic :
         {M::MISSION, M::CHEST, M::ARENA, M::GRAND, M::TOWER, M::BOSS, M::RATING, M::ZEPPELIN})
        gameNavigator().mechanicHelper.add(mechanic, [](const auto&) {});
    for (const char* key : {"heroes", "quests", "chats", "mail", "friends", "quests_daily", "daily_bonus"})
        view().navigator->registerExecutor(key, [](const Navigation&) {});
    resizeScreen(1680, 720);
    revisit();
    town();

    savePicture("home_town_open_21x9");
    EXPECT_GT(stage().renderStats().drawCalls, 0);
    EXPECT_LE(stage().renderStats().drawCalls, 41);
}

} // namespace
} // namespace velmora::test
