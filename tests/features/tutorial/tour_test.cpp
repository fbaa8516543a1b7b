#include "base/translate.h"
#include "battle/engine/hero.h"
#include "controls/label.h"
#include "display/bitmap.h"
#include "display/image.h"
#include "display/stage.h"
#include "display/text/text_block.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/hero_status_overlay.h"
#include "features/battles/ui/scene/hero_view.h"
#include "features/clan/model/player_clan.h"
#include "features/profile/ui/player_summary.h"
#include "game/config/player_settings.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/server/stash.h"
#include "game/tutorial/darkness.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/messages.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/widgets/clip_button.h"
#include "platform/application.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// A new player as the sandbox starts him, with the tour's chains open.
class Tour : public GameTest {
protected:
    Tour() {
        server().options().tutorial = true;
        BattleGuiMediator::enableTestSpeedUp().setValue(true);
    }

    static std::string message(int id, const std::vector<std::string>& arguments = {}) {
        return Translate::translateArgs(concat("LIB_TUTORIAL_TEXT_", id), arguments);
    }
    /// The tutorial's messages stand above every window.
    static bool says(int id) { return says(message(id)); }
    static bool says(const std::string& text) {
        return std::ranges::any_of(shownObjects(stage()), [&](DisplayObject* object) {
            const auto* label = as<Label>(object);
            return label && label->text() == text;
        });
    }
    /// A tap where nothing is, in the middle of the screen's top.
    void tapAside() {
        StageDriver::tap(Point{stage().stageWidth() / 2.0, 40});
        rest();
    }
    /// From the welcome to the window of the first mission, which the tour then starts by itself.
    void reachTheFirstMission() {
        login();
        tapAside();
        tap("button_campaign");
        tap("world_1/minor$0");
    }
    /// The portrait of the hero whose ultimate is ready.
    DisplayObject* readyPortrait() {
        for (int heroId : {1, 2, 3})
            if (isShown(concat("panel_", heroId)) && bound<ClipButton>(concat("panel_", heroId)).isEnabled())
                return find(concat("panel_", heroId));
        return nullptr;
    }
    /// The first chain as if the player had come that far; the other two as the sandbox opens them.
    static sandbox::Registry::Hook atStep(int progress) {
        return [progress](sandbox::Call& call) { call.player.objectAt("tutorial").set(1, progress); };
    }
    /// Logs in at that step of the first chain.
    void resumeAt(int progress, Profile profile = Profile::New) { loginArranged(profile, atStep(progress)); }
    /// A raid of the first mission that brings the team level at which a mechanic opens, a point of
    /// experience short of which the player stands, with the chains at the progress given. It ends as the
    /// level's window is closed, and gives that level.
    int raidIntoLevelOf(MechanicSlot mechanic, std::vector<std::pair<int, int>> chains) {
        login();
        const int level = mechanic->teamLevel;
        const int shortOfIt = DataStorage::level().getTeamLevelByLevel(level - 1)->delta() - 1;
        arrange([level, shortOfIt, chains](sandbox::Call& call) {
            call.player.set("level", level - 1).set("experience", shortOfIt);
            Json tutorial = call.player.objectAt("tutorial");
            for (const auto& [chain, progress] : chains)
                tutorial.set(chain, progress);
            call.player.objectAt("missions").set(1, Json::object({{"id", 1}, {"stars", 3}}));
        });
        tap("button_campaign");
        tap("world_1/minor$0");
        tap("button_raid");
        tap("button_farm");
        tap("okButton");
        return level;
    }
    /// Past the gear, with the first mission won, which makes its quest ready to be farmed.
    void resumeWithAReadyQuest() {
        loginArranged(Profile::New, [](sandbox::Call& call) {
            call.player.objectAt("tutorial").set(1, 6);
            call.player.objectAt("missions").set(1, Json::object({{"id", 1}, {"stars", 3}}));
            call.player.set("experience", 20); // one short of the next level, which the quest then brings
        });
    }
    /// Past the first chain, as its last step saved it, and at the clans' level, where the second chain
    /// points at the guild.
    void loginAtTheClansLevel() {
        loginArranged(Profile::New, [](sandbox::Call& call) {
            call.player.set("level", 15);
            call.player.objectAt("tutorial").set(1, 9).set(3, 3);
        });
    }
    /// What the tour's message covers: its panel and, unless left out, its speaker.
    static std::vector<Rect> messageBounds(bool speaker = true) {
        std::vector<Rect> covered;
        for (DisplayObject* object : shownObjects(stage()))
            if (auto* layer = dynamic_cast<TutorialMessageLayer*>(object))
                for (DisplayObject* part : shownObjects(*layer))
                    if (part->name() == "panel" || (speaker && part->name() == "icon_container"))
                        covered.push_back(part->getBounds(nullptr));
        return covered;
    }
    /// Whether the panel of the tour's message lies over the drawn shape of a town's building.
    static bool panelCovers(DisplayObject& building) {
        DisplayObject* shape = nullptr;
        for (DisplayObject* part : shownObjects(building))
            if (part->name() == "hitTest_image")
                shape = part;
        if (!shape)
            return false;
        for (const Rect& panel : messageBounds(false))
            for (double y = panel.y; y < panel.bottom(); y += 4)
                for (double x = panel.x; x < panel.right(); x += 4)
                    if (shape->hitTest(shape->globalToLocal({x, y})))
                        return true;
        return false;
    }
    /// The tour's message leaves every building of the clan's town in sight, its drawing as well as its name.
    static void expectTheTownInSight() {
        for (const char* building : {"button_dungeon", "button_summoncircle", "button_blacksmith",
                                     "button_titanhall", "button_titanSoulShop", "button_raid"}) {
            EXPECT_FALSE(panelCovers(element(building))) << building;
            for (DisplayObject* label : shownObjects(element(building)))
                if (dynamic_cast<TextBlock*>(label))
                    EXPECT_TRUE(inSight(*label)) << building;
        }
    }
    /// Whether the player sees all of it, beside the tour's message.
    static bool inSight(const DisplayObject& object) {
        const Rect bounds = object.getBounds(nullptr);
        return object.stage() && bounds.x >= 0 && bounds.y >= 0 && bounds.right() <= stage().stageWidth() &&
               bounds.bottom() <= stage().stageHeight() &&
               std::ranges::none_of(messageBounds(),
                                    [&](const Rect& part) { return part.intersects(bounds); });
    }
    /// The player's heroes whose figures stand in sight.
    static int heroesInSight() {
        const BattleMediatorObjects* objects = BattleScreen::instance().objects();
        int seen = 0;
        for (const Ref<BattleHero>& hero : objects ? objects->getAllHeroes() : std::vector<Ref<BattleHero>>{})
            seen += objects->isPlayerSideTeam(*hero->hero->team) && inSight(*hero->view->graphics());
        return seen;
    }
    /// The bars over every figure on the field that shows them, on the screen.
    static std::vector<Rect> shownBars() {
        std::vector<Rect> bars;
        const BattleMediatorObjects* objects = BattleScreen::instance().objects();
        for (const Ref<BattleHero>& hero : objects ? objects->getAllHeroes() : std::vector<Ref<BattleHero>>{})
            if (const HeroStatusOverlay& status = *hero->view->statusBar; status.hpBarShown())
                bars.push_back(status.bars()->getBounds(nullptr));
        return bars;
    }
    /// The clear circle of the lock, on the screen: its centre and its radius.
    static std::pair<Point, double> litCircle() {
        for (DisplayObject* object : shownObjects(stage()))
            if (const auto* darkness = dynamic_cast<TutorialDarknessFragmentCircle*>(object))
                return {darkness->localToGlobal(darkness->circleCenter()), darkness->circleRadius()};
        return {};
    }
    /// A pixel of the screen as drawn, and as it would be without the lock's darkness.
    static std::pair<Color, Color> withAndWithoutDarkness(Point point) {
        for (DisplayObject* object : shownObjects(stage()))
            if (dynamic_cast<TutorialDarknessFragmentCircle*>(object)) {
                const Color dark = picture()->pixel(int(point.x), int(point.y));
                object->setVisible(false);
                const Color plain = picture()->pixel(int(point.x), int(point.y));
                object->setVisible(true);
                return {dark, plain};
            }
        ADD_FAILURE() << "no darkness is shown";
        return {};
    }
    /// Whether the darkness dims the pixel there as much as it dims the whole screen, or leaves it alone.
    static void expectDimmed(Point point, bool dimmed) {
        const auto [dark, plain] = withAndWithoutDarkness(point);
        const double kept = dimmed ? 1 - TutorialLockOverlay::DARKNESS_ALPHA : 1;
        for (const auto channel : {redOf, greenOf, blueOf})
            EXPECT_NEAR(channel(dark), channel(plain) * kept, 3) << "at " << point.x << ", " << point.y;
    }
    static const DisplayObject* shownText(const std::string& text) {
        for (DisplayObject* object : shownObjects(stage()))
            if (const auto* block = dynamic_cast<TextBlock*>(object); block && block->text() == text)
                return object;
        return nullptr;
    }
    /// Counts the touches that the lock takes beside the lit buttons, from now on.
    struct MissClicks : Object, ITutorialConditionListener {
        int count = 0;
        void triggerCondition(TutorialCondition&) override { ++count; }
    };
    static Ref<MissClicks> countMissClicks() {
        auto misses = make<MissClicks>();
        auto condition = make<TutorialCondition>(TutorialEvents::TUTORIAL_MISS_CLICK);
        condition->listener = misses.get();
        Tutorial::events().addCondition(condition);
        return misses;
    }
    static bool battlePaused() {
        const BattleThread* thread = BattleScreen::instance().thread();
        return thread && thread->controller() && thread->controller()->isPaused();
    }
};

TEST_F(Tour, AFirstStartLetsOnlyThePortalAndThenTheFirstMissionReact) {
    login();
    const Ref<MissClicks> misses = countMissClicks();
    ASSERT_TRUE(says(1));
    EXPECT_TRUE(Tutorial::inputIsBlocked());
    tapAside();
    EXPECT_FALSE(says(1));
    EXPECT_TRUE(says(2));
    EXPECT_EQ(misses->count, 0) << "a touch beside a message with OK is its OK";

    StageDriver::tap(&element("btn_inventory"));
    rest();
    EXPECT_EQ(topWindowName(), "");
    EXPECT_EQ(misses->count, 1);
    tap("button_campaign");
    EXPECT_EQ(topWindowName(), "campaign");
    EXPECT_TRUE(says(3));
    EXPECT_TRUE(inSight(element("close"))) << "the map's close button";
    StageDriver::tap(&element("world_1/minor$1"));
    rest();
    EXPECT_EQ(topWindowName(), "campaign");
    EXPECT_EQ(misses->count, 2) << "the lit buttons' touches are none";
    expectModelMatchesFreshLogin();
}

TEST_F(Tour, TheDarknessCoversAResizedWindowAndKeepsItsCircleOnThePortal) {
    login();
    const auto expectCovered = [] {
        for (DisplayObject* object : shownObjects(stage()))
            if (dynamic_cast<TutorialDarknessFragmentCircle*>(object)) {
                const Rect covered = object->getBounds(nullptr);
                EXPECT_GE(covered.right(), stage().stageWidth() - 1);
                EXPECT_GE(covered.bottom(), stage().stageHeight() - 1);
                return;
            }
        ADD_FAILURE() << "no darkness is shown";
    };
    ASSERT_TRUE(says(1));
    for (const auto [width, height] : {std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1136, 640}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        expectCovered();
    }
    tapAside();
    ASSERT_TRUE(says(2));
    resizeScreen(2560, 1080);
    expectCovered();
    EXPECT_TRUE(element("button_campaign").getBounds(nullptr).contains(litCircle().first));
    tap("button_campaign");
    EXPECT_EQ(topWindowName(), "campaign");
}

// A window of more pixels shows the same map, and the light with it: its middle stays on the mission.
TEST_F(Tour, TheFirstMissionsLightStaysOnItWhateverTheWindowsPixels) {
    login();
    tapAside();
    tap("button_campaign");
    const double radius = litCircle().second;
    for (const auto [width, height] : {std::pair{1920, 1080}, std::pair{2560, 1440}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        const auto [center, around] = litCircle();
        EXPECT_DOUBLE_EQ(around, radius);
        EXPECT_TRUE(element("world_1/minor$0").contains(stage().hitTest(center)))
            << "the light's middle falls on " << pathOf(*stage().hitTest(center));
    }
    resizeScreen(1920, 1080);
    StageDriver::tap(litCircle().first);
    waitUntil(isBattleShown);
}

TEST_F(Tour, TheOffersWindowsWaitWhileTheTourLeads) {
    server().options().specialOffers = server().options().timedPacks = true;
    login();
    wait(5000);
    EXPECT_TRUE(says(1));
    EXPECT_EQ(topWindowName(), "");
}

// Between the steps that lead somewhere the first chain still speaks, and the offers wait until it is
// through.
TEST_F(Tour, TheOffersWindowsWaitForTheWholeFirstChain) {
    server().options().specialOffers = server().options().timedPacks = true;
    resumeWithAReadyQuest();
    waitUntil([] { return says(20); });
    tap("btn_heroes");
    waitUntil([] { return says(message(12, {"3"})); });
    wait(5000);
    EXPECT_TRUE(says(message(12, {"3"})));
    EXPECT_EQ(topWindowName(), "heroes");
    tapAside();
    pressBack();
    tap("button_ok");
    tap("okButton");
    tap("button_ok");
    tapAside();
    waitUntil([] { return says(14); });
    tap("btn_profile");
    tap("button_rename");
    pressBack();
    EXPECT_EQ(topWindowName(), "profile");
    pressBack();
    wait(5000);
    EXPECT_NE(topWindowName(), "") << "the offers come once the chain is through";
}

TEST_F(Tour, TheFirstMissionIsFoughtAsTheTourScriptsIt) {
    reachTheFirstMission();
    waitUntil(isBattleShown);
    rest();
    EXPECT_TRUE(Tutorial::flags().tutorialMission());
    EXPECT_TRUE(dynamic_cast<TutorialMissionBattleThread*>(BattleScreen::instance().thread()));
    // Once the heroes have come onto the field.
    waitUntil([] { return says(5); });
    EXPECT_TRUE(battlePaused());
    EXPECT_EQ(heroesInSight(), 3) << "they are told to watch their heroes";
    EXPECT_FALSE(isShown("button_pause"));
    EXPECT_EQ(shownText(message(4)), nullptr) << "the knight's call waits, so that no message covers it";
    tapAside();
    EXPECT_FALSE(battlePaused());
    waitUntil([] { return shownText(message(4)) != nullptr; });
    EXPECT_TRUE(inSight(*shownText(message(4))));
    // A figure of the second wave answers him as it comes on, while the battle still runs: the cast that
    // follows ends the battle at once, and would leave no time to read a word said after it.
    waitUntil([] { return shownText(message(6)) != nullptr; });
    EXPECT_TRUE(inSight(*shownText(message(6))));
    EXPECT_FALSE(battlePaused());

    // Its second wave lasts until an ultimate is ready: the battle stops, and the light is on that portrait,
    // where a tap reaches it rather than the field behind.
    waitUntil([] { return says(7); });
    EXPECT_TRUE(battlePaused());
    DisplayObject* ready = readyPortrait();
    ASSERT_NE(ready, nullptr);
    const Point lit = litCircle().first;
    ASSERT_TRUE(ready->contains(stage().hitTest(lit)))
        << "the light's middle falls on " << pathOf(*stage().hitTest(lit));
    // The field is as dark as the town under its lessons, and the portrait shows in its full colours.
    expectDimmed(lit, false);
    expectDimmed({lit.x, lit.y - 3 * litCircle().second}, true);
    // Within its glow, beside the part that takes taps, the lock keeps the tap from the field behind.
    const Rect around = ready->getBounds(nullptr);
    DisplayObject* beside = stage().hitTest({around.x + 2, around.y + around.height / 2});
    EXPECT_TRUE(beside == Tutorial::overlay().locker() || ready->contains(beside)) << pathOf(*beside);
    StageDriver::tap(lit);
    EXPECT_FALSE(says(7));

    // The cast ends the scripted battle; the next step waits for the reward's close.
    waitUntil([] { return topWindowName() == "MissionRewardPopup"; });
    EXPECT_FALSE(says(8));
    tap("button_finish");
    frames(2);
    EXPECT_TRUE(says(8));
    // Back in the mission's window, which shows the stars just won.
    ASSERT_EQ(topWindowName(), "mission_enter");
    rest();
    const auto loot = shownObjects(element("drop_list"));
    EXPECT_TRUE(std::ranges::any_of(loot, [](DisplayObject* tile) {
        return tile->name() == "item_image" && inSight(*tile);
    })) << "the loot just won";
    EXPECT_EQ(
        std::ranges::count_if(shownObjects(*topWindow()),
                              [](DisplayObject* object) { return object->name().starts_with("star$"); }),
        3);
    EXPECT_FALSE(Tutorial::flags().tutorialMission());
    EXPECT_EQ(player().tutorial->getChainProgress(1), 4);
    expectModelMatchesFreshLogin();
}

// The first mission's messages stand while the battle is stopped: whatever the screen's shape, the player
// reads every figure's health and energy beside them, and the ultimate's prompt leaves its portrait in sight
// too.
TEST_F(Tour, TheFirstMissionsMessagesLeaveEveryBarInSight) {
    reachTheFirstMission();
    for (const int id : {5, 7}) {
        SCOPED_TRACE(concat("message ", id));
        waitUntil([id] { return says(id); });
        // The test's own screen comes last, for the tap that goes on.
        for (const auto [width, height] :
             {std::pair{1024, 768}, std::pair{2340, 1080}, std::pair{1136, 640}}) {
            SCOPED_TRACE(concat(width, "x", height));
            resizeScreen(width, height);
            frames(2);
            const std::vector<Rect> bars = shownBars();
            EXPECT_GE(bars.size(), 4u);
            for (const Rect& bar : bars)
                EXPECT_TRUE(std::ranges::none_of(messageBounds(),
                                                 [&](const Rect& part) { return part.intersects(bar); }))
                    << "a bar at " << bar.x << ", " << bar.y << " lies under the message";
            for (const Rect& panel : messageBounds(false))
                EXPECT_TRUE(panel.x >= 0 && panel.y >= 0 && panel.right() <= stage().stageWidth() &&
                            panel.bottom() <= stage().stageHeight());
        }
        if (id == 5)
            tapAside();
    }
    ASSERT_NE(readyPortrait(), nullptr);
    EXPECT_TRUE(inSight(*readyPortrait()));
}

// The tour's own sound switch stands above the lock, over the battle's, and shows the same setting.
TEST_F(Tour, TheToursSoundSwitchCoversTheBattlesOwn) {
    reachTheFirstMission();
    waitUntil([] { return says(5); });
    std::vector<DisplayObject*> switches;
    for (DisplayObject* object : shownObjects(stage()))
        if (object->name() == "button_sound")
            switches.push_back(object);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0]->getBounds(nullptr), switches[1]->getBounds(nullptr));
    // Selected, and showing the one face that says so.
    const auto showsTheSetting = [this, &switches] {
        const bool on = player().settings->playSounds->getValue();
        return std::ranges::all_of(switches, [on](DisplayObject* object) {
            std::vector<std::string> faces;
            for (DisplayObject* shown : shownObjects(*object))
                if (shown->name().starts_with("toggle_"))
                    faces.push_back(shown->name());
            return as<ClipToggleButton>(object->companion())->isSelected() == on &&
                   faces == std::vector<std::string>{on ? "toggle_on" : "toggle_off"};
        });
    };
    EXPECT_TRUE(showsTheSetting());
    StageDriver::tap(switches.back());
    rest();
    EXPECT_FALSE(player().settings->playSounds->getValue());
    EXPECT_FALSE(player().settings->playMusic->getValue()) << "the tour's switch silences the music too";
    EXPECT_TRUE(showsTheSetting());
    wait(StashEventAggregator::PERIOD_MS + 100);
    std::vector<std::string> clicks;
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            if (event["type"].asString() == ".client.button.click")
                clicks.push_back(event["params"]["buttonName"].asString());
    EXPECT_EQ(std::ranges::count(clicks, "soundButton_off"), 1);
}

// Without its pause button the first mission takes no pause from a key, and goes on by itself when the player
// comes back to the game.
TEST_F(Tour, TheFirstMissionWithoutItsPauseButtonIgnoresThePauseKeysAndGoesOnAfterAReturn) {
    reachTheFirstMission();
    waitUntil([] { return says(5); });
    tapAside();
    ASSERT_FALSE(battlePaused());
    for (const Key key : {Key::F1, Key::Space, keyOf('A')}) {
        pressKey(key);
        EXPECT_FALSE(battlePaused()) << static_cast<int>(key);
    }
    EXPECT_FALSE(BattleScreen::instance().thread()->controller()->autoFight());
    pressBack();
    EXPECT_FALSE(battlePaused());

    Application::instance().setActive(false);
    EXPECT_TRUE(battlePaused());
    Application::instance().setActive(true);
    EXPECT_FALSE(battlePaused());
    EXPECT_FALSE(isShown("button_continue"));
}

TEST_F(Tour, ARestartResumesAfterTheLastSavedStep) {
    reachTheFirstMission();
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(), 3);
    restart();
    EXPECT_EQ(player().tutorial->getChainProgress(1), 3);
    for (int id : {1, 2, 3})
        EXPECT_FALSE(says(id)) << id;
    waitUntil(isBattleShown);
    waitUntil([] { return says(5); });
}

// The first mission is won on the server before its reward window shows: a game closed on that window leaves
// the tour with no battle to wait for, and it goes on from the town to the gear.
TEST_F(Tour, ARestartOnTheFirstVictoryGoesOnToTheGear) {
    reachTheFirstMission();
    waitUntil([] { return says(5); });
    tapAside();
    waitUntil([] { return says(7); });
    StageDriver::tap(litCircle().first);
    waitUntil([] { return topWindowName() == "MissionRewardPopup"; });
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(), 3);

    restart();
    EXPECT_FALSE(isBattleShown());
    EXPECT_TRUE(says(10));
    EXPECT_EQ(player().tutorial->getChainProgress(1), 5);
}

// A restart begins in the town, so the tour leads to the map again before it speaks of the pass.
TEST_F(Tour, ARestartOnTheMapLeadsBackThereFromTheTown) {
    login();
    tapAside();
    tap("button_campaign");
    ASSERT_TRUE(says(3));
    restart();
    EXPECT_EQ(topWindowName(), "");
    EXPECT_FALSE(says(3));
    EXPECT_TRUE(says(2));
    StageDriver::tap(&element("btn_inventory"));
    rest();
    EXPECT_EQ(topWindowName(), "");
    tap("button_campaign");
    EXPECT_TRUE(says(3));
    tap("world_1/minor$0");
    waitUntil(isBattleShown);
}

// The progress that a restart on the map left before its step saved nothing.
TEST_F(Tour, AnEarlierSaveOnTheMapResumesInTheTown) {
    resumeAt(2);
    EXPECT_TRUE(says(2));
    tap("button_campaign");
    EXPECT_TRUE(says(3));
}

TEST_F(Tour, OnTheProfileEveryButtonWorksAndClosingTheNicknameWindowEndsTheFirstChain) {
    resumeAt(8);
    ASSERT_TRUE(says(14));
    // The lock's circle stands round the portrait, not in the middle of the panel.
    const auto& panel = bound<PlayerSummaryClip>("btn_profile");
    const Point centre = element("btn_profile")
                             .matrixTo(&stage())
                             .transform({panel.tutorialButtonOffsetX(), panel.tutorialButtonOffsetY()});
    const Rect portrait = element("btn_profile/portrait_container").getBounds(nullptr);
    EXPECT_NEAR(centre.x, portrait.x + portrait.width / 2, 1);
    EXPECT_NEAR(centre.y, portrait.y + portrait.height / 2, 1);
    EXPECT_GE(panel.tutorialButtonRadius(), portrait.width / 2);
    EXPECT_FALSE(Tutorial::flags().mainTutorialCompleted());
    EXPECT_FALSE(isShown("arrow")) << "no arrow until the button it points at is there";
    tap("btn_profile");
    EXPECT_FALSE(Tutorial::inputIsBlocked());
    // An arrow points down at Change name, clear of the message, though nothing is locked.
    ASSERT_TRUE(isShown("arrow"));
    const Rect arrow = element("arrow").getBounds(nullptr);
    const Rect rename = element("button_rename").getBounds(nullptr);
    EXPECT_NEAR(arrow.bottom(), rename.y, 16);
    EXPECT_NEAR(arrow.x + arrow.width / 2, rename.x + rename.width / 2, 2);
    EXPECT_TRUE(
        std::ranges::none_of(messageBounds(), [&](const Rect& part) { return part.intersects(arrow); }));
    // It goes with the profile, and comes back with it.
    pressBack();
    EXPECT_FALSE(isShown("arrow"));
    EXPECT_TRUE(says(14));
    tap("btn_profile");
    EXPECT_TRUE(isShown("arrow"));
    tap("button_rename");
    EXPECT_EQ(topWindowName(), "nickname_change");
    EXPECT_FALSE(isShown("arrow")) << "its button is under the nickname window";
    EXPECT_FALSE(says(14)) << "the message that sent the player here stands aside in the nickname window";
    pressBack();
    frames(2);
    EXPECT_FALSE(isShown("arrow"));
    EXPECT_TRUE(Tutorial::flags().mainTutorialCompleted());
    EXPECT_TRUE(Tutorial::flags().checkChainComplete("firstSteps"));
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(),
              DataStorage::tutorial().getChainByIdent("firstSteps")->length())
        << "passed for good";
    expectModelMatchesFreshLogin();
}

// The first chain was passed at 21 when it was two rows shorter: that progress still passes it.
TEST_F(Tour, TheFirstChainPassedAtItsOlderLengthStaysPassed) {
    resumeAt(21);
    EXPECT_TRUE(Tutorial::flags().checkChainComplete("firstSteps"));
    EXPECT_TRUE(Tutorial::flags().mainTutorialCompleted());
    EXPECT_FALSE(Tutorial::tutorialInProgress());
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(),
              DataStorage::tutorial().getChainByIdent("firstSteps")->length());
}

TEST_F(Tour, TheBattlePauseAndTheMapsHeroBubblesWaitForTheirStepsToPass) {
    login();
    EXPECT_TRUE(Tutorial::flags().hideBattlePauseButton());
    EXPECT_FALSE(Tutorial::flags().showWorldMapHeroesIcons());
    EXPECT_FALSE(Tutorial::flags().returnToMap());
    arrange(atStep(4));
    EXPECT_FALSE(Tutorial::flags().hideBattlePauseButton());
    EXPECT_TRUE(Tutorial::flags().showWorldMapHeroesIcons());
    EXPECT_FALSE(Tutorial::flags().mainTutorialCompleted());
}

TEST_F(Tour, AVeteranHasPassedEveryChain) {
    login(Profile::Veteran);
    EXPECT_FALSE(Tutorial::flags().hideBattlePauseButton());
    EXPECT_TRUE(Tutorial::flags().returnToMap());
    EXPECT_TRUE(Tutorial::flags().clanScreenIsIntroduced());
    EXPECT_FALSE(Tutorial::tutorialInProgress());
}

// A veteran is in a clan; this one has not been shown the clan screen, and the first chain still runs, at a
// value that no step carries, so that it neither leads nor ends.
TEST_F(Tour, AClanMemberWhoHasNotSeenTheClanScreenIsLedThere) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("tutorial").set(1, 10).set(2, 0); });
    EXPECT_FALSE(Tutorial::flags().clanScreenIsIntroduced());
    tap("btn_clan");
    EXPECT_EQ(topWindowName(), "");
    EXPECT_TRUE(says(Translate::translate("UI_TUTORIAL_CLAN_SCREEN_PROMPT")));
    StageDriver::tap(&element("btn_heroes"));
    rest();
    EXPECT_EQ(topWindowName(), "");
    tap("btn_clan");
    EXPECT_EQ(topWindowName(), "clan_screen");
    frames(2);
    EXPECT_FALSE(says(Translate::translate("UI_TUTORIAL_CLAN_SCREEN_PROMPT")));
}

// Each chain stands before its last steps, which save its length: a later start finds every chain passed,
// and runs none of them again, not even one whose last step is always skipped. Only the chains still
// waiting for their levels, the skills' and the titans', run on.
TEST_F(Tour, ChainsPassedBeforeARestartStayPassed) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.objectAt("tutorial").set(1, 9).set(2, 3).set(3, 3);
    });
    for (const char* chain : {"firstSteps", "clanIntro", "arenaHint"}) {
        EXPECT_TRUE(Tutorial::flags().checkChainComplete(chain)) << chain;
        const TutorialTaskChainDescription* description = DataStorage::tutorial().getChainByIdent(chain);
        EXPECT_EQ(serverPlayer()["tutorial"][std::to_string(description->id)].asInt(), description->length())
            << chain;
    }
    restart();
    for (const Ref<TutorialTaskChain>& running : Tutorial::taskManager().chains())
        EXPECT_TRUE(running->description().ident == "skillsIntro" ||
                    running->description().ident == "titansIntro" ||
                    running->description().ident == "summonIntro")
            << running->description().ident << " runs again though passed";
    EXPECT_FALSE(Tutorial::tutorialInProgress());
    for (const char* chain : {"firstSteps", "clanIntro", "arenaHint"})
        EXPECT_TRUE(Tutorial::flags().checkChainComplete(chain)) << chain;
    expectModelMatchesFreshLogin();
}

// Past the first chain, as its last step saved it, and at the clans' level: the second points at the guild,
// which alone reacts.
TEST_F(Tour, AtTheClansLevelAnArrowPointsAtTheGuild) {
    loginAtTheClansLevel();
    ASSERT_TRUE(says(15));
    EXPECT_TRUE(Tutorial::inputIsBlocked());
    const Rect guild = element("btn_clan").getBounds(nullptr);
    DisplayObject* arrow = nullptr;
    for (DisplayObject* object : shownObjects(stage()))
        if (dynamic_cast<Image*>(object) && object->getBounds(nullptr).bottom() <= guild.y + 1 &&
            object->getBounds(nullptr).bottom() > guild.y - 40)
            arrow = object;
    EXPECT_TRUE(arrow) << "no arrow above the guild";
    StageDriver::tap(&element("btn_heroes"));
    rest();
    EXPECT_EQ(topWindowName(), "");
}

// The arrow follows the guild on its own frames, after the lock has seen the guild move: the message beside
// them is placed again once the arrow has moved, as it once stayed clear of where the arrow stood before, far
// above it on a taller window and over it when the window got its first shape back.
TEST_F(Tour, AtTheClansLevelTheMessageStaysJustAboveTheArrowOnScreensOfEveryShape) {
    loginAtTheClansLevel();
    ASSERT_TRUE(says(15));
    for (const auto [width, height] :
         {std::pair{1136, 852}, std::pair{1024, 768}, std::pair{2560, 1080}, std::pair{1136, 640}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        rest();
        const Rect arrow = element("arrow").getBounds(nullptr);
        const Rect guild = element("btn_clan").getBounds(nullptr);
        double lowest = 0;
        for (const Rect& part : messageBounds()) {
            EXPECT_FALSE(part.intersects(arrow));
            EXPECT_FALSE(part.intersects(guild));
            lowest = std::max(lowest, part.bottom());
        }
        EXPECT_GT(lowest, arrow.y - arrow.height) << "the message stands far above the arrow";
    }
}

// The hand bobs towards the guild on a beat of a second, while the arrow keeps its place by all that the hand
// sweeps: the message beside it stands still, where it once swayed with the beat and the hand barely moved.
TEST_F(Tour, AtTheClansLevelTheHandBobsAndTheMessageBesideItStandsStill) {
    loginAtTheClansLevel();
    ASSERT_TRUE(says(15));
    const Point message = messageBounds().front().topLeft();
    const Rect guild = element("btn_clan").getBounds(nullptr);
    double nearest = -INFINITY;
    double farthest = INFINITY;
    for (int frame = 1; frame <= 12; ++frame) {
        wait(90);
        const Point now = messageBounds().front().topLeft();
        EXPECT_EQ(std::pair(now.x, now.y), std::pair(message.x, message.y)) << "at " << frame * 90 << " ms";
        const double tip = element("arrow/hand").getBounds(nullptr).bottom();
        EXPECT_LE(tip, guild.y) << "the hand reaches into the guild";
        nearest = std::max(nearest, tip);
        farthest = std::min(farthest, tip);
    }
    EXPECT_NEAR(nearest - farthest, 12, 1) << "the hand's bob";
}

// A target that moves takes its arrow along, a frame later, and the message makes way for both.
TEST_F(Tour, AtTheClansLevelTheMessageMakesWayForTheGuildAsItMoves) {
    loginAtTheClansLevel();
    ASSERT_TRUE(says(15));
    DisplayObject& guild = element("btn_clan");
    const Rect message = messageBounds().front();
    guild.setY(guild.y() - (guild.getBounds(nullptr).bottom() - message.bottom()));
    rest();
    const Rect arrow = element("arrow").getBounds(nullptr);
    EXPECT_LT(arrow.bottom(), guild.getBounds(nullptr).y) << "the arrow stayed behind";
    for (const Rect& part : messageBounds()) {
        EXPECT_FALSE(part.intersects(arrow));
        EXPECT_FALSE(part.intersects(guild.getBounds(nullptr)));
    }
}

// The clan's level comes with a mission; its arrow waits for the player in the town. A player who looks at
// the clans and joins none is not held at the guild: the town is his again, and the welcome waits for his
// first visit to a clan's town.
TEST_F(Tour, AtTheClansLevelAPlayerWhoJoinsNoClanGoesOnPlaying) {
    raidIntoLevelOf(MechanicStorage::CLAN, {{1, 21}, {3, 5}, {4, 4}});
    rest();
    EXPECT_FALSE(says(15)) << "away from the town";
    for (const char* close : {"button_close", "close"})
        tap(close);
    waitUntil([] { return isShown("btn_clan"); });
    rest();
    ASSERT_TRUE(says(15));
    EXPECT_TRUE(element("btn_clan").getBounds(nullptr).contains(litCircle().first));

    tap("btn_clan");
    ASSERT_EQ(topWindowName(), "clan_search_popup");
    EXPECT_TRUE(says(15)) << "in the clans window";
    pressBack();
    waitUntil([] { return !says(15); });
    rest();
    EXPECT_EQ(serverPlayer()["tutorial"]["2"].asInt(), 2) << "a restart finds the town free";
    tap("btn_heroes");
    EXPECT_EQ(topWindowName(), "heroes");
    GamePopupManager::closeAll();
    rest();

    tap("btn_clan");
    tap("button_join");
    EXPECT_EQ(topWindowName(), "clan_screen");
    EXPECT_TRUE(says(16));
}

// The clans window comes between the guild and the clan's town: the message leaves its buttons in sight, and
// a join from a clan's profile, as one from the list, leads into the town, where the tour goes on.
TEST_F(Tour, AtTheClansLevelAJoinFromAProfileLeadsIntoTheClansTown) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("level", MechanicStorage::CLAN->teamLevel);
        call.player.objectAt("tutorial").set(1, 21).set(3, 5).set(4, 4);
    });
    ASSERT_TRUE(says(15));
    // The arrow stands just above the guild, within its width.
    const Rect guild = element("btn_clan").getBounds(nullptr);
    for (DisplayObject* object : shownObjects(stage())) {
        const Rect bounds = object->getBounds(nullptr);
        if (dynamic_cast<Image*>(object) && bounds.bottom() <= guild.y + 1 &&
            bounds.bottom() > guild.y - 40 && bounds.x < guild.right() && bounds.right() > guild.x &&
            bounds.width < guild.width)
            EXPECT_TRUE(std::ranges::none_of(messageBounds(), [&](const Rect& part) {
                return part.intersects(bounds);
            })) << "the message covers the arrow";
    }
    tap("btn_clan");
    ASSERT_EQ(topWindowName(), "clan_search_popup");
    ASSERT_TRUE(says(15));
    EXPECT_TRUE(inSight(element("button_join")));
    EXPECT_TRUE(inSight(element("button_profile")));
    tap("button_profile");
    ASSERT_TRUE(says(15));
    EXPECT_TRUE(inSight(element("button_join")));
    tap("button_join");
    EXPECT_EQ(topWindowName(), "clan_screen");
    EXPECT_NE(player().clan->clan(), nullptr);
    ASSERT_TRUE(says(16));
    expectTheTownInSight();
    EXPECT_EQ(serverPlayer()["tutorial"]["2"].asInt(), 2);
}

// The welcome to the clan's town tells of the town: the clan's window, opened over it, shows its title and
// tabs clear of it while the welcome waits, and the way back to the town is the move on that ends it.
TEST_F(Tour, AtTheClansLevelTheTownsWelcomeStandsAsideWhileAWindowCoversTheTown) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("level", MechanicStorage::CLAN->teamLevel);
        call.player.objectAt("tutorial").set(1, 21).set(3, 5).set(4, 4);
    });
    tap("btn_clan");
    tap("button_join");
    ASSERT_EQ(topWindowName(), "clan_screen");
    ASSERT_TRUE(says(16));
    tap("btn_clan_info");
    rest();
    ASSERT_NE(topWindowName(), "clan_screen");
    EXPECT_FALSE(says(16));
    EXPECT_EQ(serverPlayer()["tutorial"]["2"].asInt(), 2) << "the welcome still waits";
    pressBack();
    rest();
    EXPECT_EQ(topWindowName(), "clan_screen");
    EXPECT_EQ(serverPlayer()["tutorial"]["2"].asInt(), 5);
}

// The arena opens with the level that a mission brings, so its hint finds the player at the mission's window;
// from there it leads back through the map to the town and on to the arena, one button at a time.
TEST_F(Tour, AtTheArenasLevelTheTourLeadsFromTheMissionToTheArena) {
    const int arenaLevel = raidIntoLevelOf(MechanicStorage::ARENA, {{1, 21}, {2, 3}, {4, 4}});
    ASSERT_TRUE(says(message(17, {std::to_string(arenaLevel)})));
    tapAside();
    for (const char* close : {"button_close", "close"}) {
        ASSERT_TRUE(says(18));
        EXPECT_TRUE(element(close).getBounds(nullptr).contains(litCircle().first)) << close;
        tap(close);
    }
    waitUntil([] { return isShown("button_arena"); });
    rest();
    ASSERT_TRUE(says(18));
    EXPECT_TRUE(element("button_arena").getBounds(nullptr).contains(litCircle().first));
    StageDriver::tap(&element("btn_heroes"));
    rest();
    EXPECT_EQ(topWindowName(), "");
    tap("button_arena");
    EXPECT_EQ(topWindowName(), "arena");
    EXPECT_FALSE(says(18));
    EXPECT_EQ(serverPlayer()["tutorial"]["3"].asInt(), 5) << "passed for good";
}

// The clan dungeon, which opens with the titans, admits only a player who has two of them. So the tour
// collects the quests of the team level, whose last brings two titans' soul stones, and leads through the
// clan's town to the Hall of Titans, where they are summoned. A restart on the way finds the town's guild
// lit again, as the hall stands only in the clan's town.
TEST_F(Tour, AtTheTitansLevelTheTourCollectsTheirSoulStonesAndLeadsToTheirHall) {
    login();
    const int titansLevel = MechanicStorage::CLAN_DUNGEON->teamLevel;
    arrange([titansLevel](sandbox::Call& call) {
        call.player.set("level", titansLevel);
        call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, sandbox::MEMBER);
    });
    ASSERT_TRUE(says(21));
    StageDriver::tap(&element("btn_heroes"));
    rest();
    EXPECT_EQ(topWindowName(), "") << "only the quests react";
    tap("btn_quests");
    for (int quest : {101, 102, 103, 104}) {
        ASSERT_TRUE(says(21)) << quest;
        // The step asks the player to read what the quests bring: every word of the rows in the list's view.
        const Rect list = element("quest_list_container").getBounds(nullptr);
        for (DisplayObject* part : shownObjects(element("quest_list_container")))
            if (dynamic_cast<TextBlock*>(part) && list.contains(part->getBounds(nullptr).center()))
                EXPECT_TRUE(inSight(*part)) << quest << ": " << as<TextBlock>(part)->text();
        tap(concat("quest_", quest, "/button_finish"));
        if (topWindowName() == "quest_completed")
            tap("button_ok");
    }
    for (const char* titan : {"4000", "4010"})
        EXPECT_EQ(serverPlayer()["inventory"]["fragmentTitan"][titan].asInt(), 30) << titan;
    ASSERT_TRUE(says(22));
    tap("button_close");
    tap("btn_clan");
    EXPECT_EQ(topWindowName(), "clan_screen");
    ASSERT_TRUE(says(23));
    expectTheTownInSight();
    EXPECT_EQ(serverPlayer()["tutorial"]["5"].asInt(), 5) << "a restart collects nothing twice";
    restart();
    ASSERT_TRUE(says(22));
    EXPECT_TRUE(element("btn_clan").getBounds(nullptr).contains(litCircle().first));
    tap("btn_clan");
    ASSERT_TRUE(says(23));
    EXPECT_TRUE(element("button_titanhall").getBounds(nullptr).contains(litCircle().first));
    tap("button_titanhall");
    EXPECT_EQ(topWindowName(), "titanList");
    EXPECT_FALSE(says(23));
    EXPECT_EQ(serverPlayer()["tutorial"]["5"].asInt(),
              DataStorage::tutorial().getChainByIdent("titansIntro")->length());
}

// With many quests to collect, the list stands scrolled to the team level's quest; the next of them, which
// its collection brings, is drawn among the others and lit, rather than the player sent out and back in.
TEST_F(Tour, AtTheTitansLevelTheNextQuestIsLitInALongList) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("level", MechanicStorage::CLAN_DUNGEON->teamLevel);
        call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4);
        // Quests of the campaign and of the heroes, done and waiting to be collected.
        for (int mission = 1; mission <= 12; ++mission)
            call.player.objectAt("missions").set(mission, Json::object({{"id", mission}, {"stars", 3}}));
        for (const char* hero : {"1", "2", "3"})
            call.player.objectAt("heroes").objectAt(hero).set("color", 4).set("star", 3);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, sandbox::MEMBER);
    });
    restart();
    ASSERT_TRUE(says(21));
    tap("btn_quests");
    tap("quest_101/button_finish");
    if (topWindowName() == "quest_completed")
        tap("button_ok");
    frames(30);
    ASSERT_TRUE(says(21));
    ASSERT_TRUE(isShown("quest_102/button_finish"));
    EXPECT_TRUE(element("quest_102/button_finish").getBounds(nullptr).contains(litCircle().first));
}

// Without a clan there is no town with the Hall of Titans: a player who never joined one, or left his, is
// let go at whichever step the tour stood, and the chain ends there, so that no restart holds him again.
TEST_F(Tour, AtTheTitansLevelAPlayerWithoutAClanIsNotHeldAtTheGuild) {
    for (const int saved : {5, 6}) {
        login();
        const int titansLevel = MechanicStorage::CLAN_DUNGEON->teamLevel;
        const int length = DataStorage::tutorial().getChainByIdent("titansIntro")->length();
        arrange([titansLevel, saved](sandbox::Call& call) {
            call.player.set("level", titansLevel);
            call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4).set(5, saved);
        });
        rest();
        EXPECT_FALSE(says(22)) << saved;
        EXPECT_FALSE(says(23)) << saved;
        EXPECT_FALSE(Tutorial::inputIsBlocked()) << saved;
        EXPECT_EQ(serverPlayer()["tutorial"]["5"].asInt(), length) << saved;
        tap("btn_heroes");
        EXPECT_EQ(topWindowName(), "heroes") << saved;
    }
}

// The message in the clan's town stands in its top left corner, tucked past the edge of its free room; the
// taller or wider the screen, the further out that share reaches, yet the panel stays on it.
TEST_F(Tour, AtTheTitansLevelTheMessageInTheClansTownStaysOnScreensOfEveryShape) {
    login();
    const int titansLevel = MechanicStorage::CLAN_DUNGEON->teamLevel;
    arrange([titansLevel](sandbox::Call& call) {
        call.player.set("level", titansLevel);
        call.player.objectAt("tutorial").set(1, 21).set(2, 5).set(3, 5).set(4, 4).set(5, 5);
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, sandbox::MEMBER);
    });
    tap("btn_clan");
    ASSERT_TRUE(says(23));
    for (const auto [width, height] :
         {std::pair{1136, 640}, std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        for (const Rect& panel : messageBounds(false)) {
            EXPECT_GE(panel.x, 0);
            EXPECT_GE(panel.y, 0);
        }
        expectTheTownInSight();
        EXPECT_TRUE(element("button_titanhall").getBounds(nullptr).contains(litCircle().first));
    }
    tap("button_titanhall");
    EXPECT_EQ(topWindowName(), "titanList");
}

// Mission 4 completes Borrum's soul stones, and the three starting heroes cannot beat the first world's
// boss alone: once it is won, the tour leads from the mission back through the town to the list of heroes
// and lights Borrum's Summon, then the summon window's, and the chain ends when he has joined.
TEST_F(Tour, AfterTheFourthMissionTheTourLeadsToBorrumsSummon) {
    loginArranged(Profile::New, [](sandbox::Call& call) {
        call.player.objectAt("tutorial").set(1, 21);
        for (int mission = 1; mission <= 3; ++mission)
            call.player.objectAt("missions").set(mission, Json::object({{"id", mission}, {"stars", 3}}));
    });
    restart();
    EXPECT_FALSE(says(24)) << "not before the stones are there";
    tap("button_campaign");
    tap("world_1/major$0");
    tap("button_start");
    playTheBattleOnAuto(*this);
    ASSERT_GT(serverPlayer()["missions"]["4"]["stars"].asInt(), 0);
    EXPECT_EQ(serverPlayer()["tutorial"]["6"].asInt(), 1);
    // The step waits for the reward window, then leads back to the town by whichever close is lit.
    EXPECT_FALSE(says(24));
    tap("button_finish");
    if (topWindowName().starts_with("player_level_up"))
        tap("okButton");
    for (int step = 0; step < 4 && !isShown("btn_heroes"); ++step) {
        ASSERT_TRUE(says(24)) << topWindowName();
        for (const char* close : {"button_close", "close"})
            if (isShown(close) && element(close).getBounds(nullptr).contains(litCircle().first)) {
                tap(close);
                break;
            }
        rest();
    }
    waitUntil([] { return isShown("btn_heroes"); });
    rest();
    ASSERT_TRUE(says(24));
    EXPECT_TRUE(element("btn_heroes").getBounds(nullptr).contains(litCircle().first));
    StageDriver::tap(&element("button_campaign"));
    rest();
    EXPECT_EQ(topWindowName(), "") << "only the heroes react";
    tap("btn_heroes");
    ASSERT_TRUE(says(24));
    EXPECT_TRUE(element("hero_4/button_summon").getBounds(nullptr).contains(litCircle().first));
    tap("hero_4/button_summon");
    // The summon's window lights its own Summon: its close led back to the list's, and round again. The
    // message, which sends the player to the list, stands aside there, and the circle keeps to the button's
    // body, above the shadow that its skin casts.
    EXPECT_FALSE(says(24));
    const Rect summon = element("button_ok").getBounds(nullptr);
    EXPECT_TRUE(summon.contains(litCircle().first));
    EXPECT_LT(litCircle().first.y, summon.y + summon.height / 2);
    EXPECT_FALSE(element("button_close").getBounds(nullptr).contains(litCircle().first));
    for (const char* part : {"button_ok", "cost_panel", "tf_message", "tf_hero_name"})
        EXPECT_TRUE(inSight(element(part))) << part;
    tap("button_ok");
    EXPECT_TRUE(isShown("okButton"));
    EXPECT_FALSE(says(24)) << "the message stands aside while the greeting is shown";
    tap("okButton");
    EXPECT_FALSE(says(24));
    EXPECT_TRUE(serverPlayer()["heroes"]["4"].hasValue());
    EXPECT_EQ(serverPlayer()["tutorial"]["6"].asInt(),
              DataStorage::tutorial().getChainByIdent("summonIntro")->length());
}

// The summon's window lights its Summon alone, and a player short of its gold, who has spent it on skills,
// would go round between it and the alchemy that the Summon opens. The step gives nothing, so it passes.
TEST_F(Tour, APlayerShortOfBorrumsGoldIsNotHeldAtHisSummon) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("gold", 500);
        call.player.objectAt("inventory").set("fragmentHero", Json::parse(R"({"4": 10})"));
        for (int mission = 1; mission <= 4; ++mission)
            call.player.objectAt("missions").set(mission, Json::object({{"id", mission}, {"stars", 3}}));
        call.player.objectAt("tutorial")
            .set(1, DataStorage::tutorial().getChainByIdent("firstSteps")->length());
        call.player.objectAt("tutorial").set(6, 1);
    });
    restart();
    EXPECT_FALSE(says(24));
    EXPECT_FALSE(Tutorial::inputIsBlocked());
    tap("btn_heroes");
    tap("hero_4/button_summon");
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "alchemy") << "the gold is brewed where the town offers it";
    EXPECT_EQ(serverPlayer()["tutorial"]["6"].asInt(),
              DataStorage::tutorial().getChainByIdent("summonIntro")->length());
}

// Skills open at a later team level than the first chain reaches, so their step waits for it. The hero is at
// the level that the first missions leave him, coloured up so that a second skill shows beside the keyed one.
TEST_F(Tour, OnceSkillsOpenTheTourLetsOnlyTheKeyedSkillBeUpgraded) {
    login();
    const int skillsLevel = MechanicStorage::SKILLS->teamLevel;
    arrange([skillsLevel](sandbox::Call& call) {
        call.player.set("level", skillsLevel - 1);
        call.player.objectAt("tutorial").set(1, 21);
        Json hero = sandbox::makeUnit(call, 1, 2, 1, 2);
        for (const std::string& skill : hero["skills"].keys())
            hero.objectAt("skills").set(skill, 1);
        call.player.objectAt("heroes").set(1, hero);
    });
    const std::string skillStep = message(9, {"your heroes"});
    EXPECT_FALSE(says(skillStep));
    arrange([skillsLevel](sandbox::Call& call) { call.player.set("level", skillsLevel); });
    ASSERT_TRUE(says(skillStep));
    tap("btn_heroes");
    tap("hero_1");
    EXPECT_EQ(topWindowName(), "hero");
    for (const char* part : {"layout_name/label_name", "inventory_slot$0", "skill_item_1/tf_name"})
        EXPECT_TRUE(inSight(element(part))) << part;
    StageDriver::tap(&element("skill_item_2/button_upgrade"));
    rest();
    EXPECT_TRUE(says(skillStep));
    tap("skill_item_1/button_upgrade");
    EXPECT_FALSE(says(skillStep));
    EXPECT_EQ(network().calls("heroUpgradeSkill").size(), 1u);
    EXPECT_EQ(serverPlayer()["tutorial"]["4"].asInt(), 4) << "passed for good";
    expectModelMatchesFreshLogin();
}

// Back from the first mission the tour goes on to the gear, and its message keeps clear of the hero's gear.
TEST_F(Tour, BackInTheTownTheTourLeadsToTheGear) {
    resumeAt(5);
    EXPECT_TRUE(says(10));
    tap("btn_heroes");
    // The hero's card is wide, and the circle rings its portrait.
    const auto [centre, radius] = litCircle();
    const Rect portrait = element("hero_1/portrait").getBounds(nullptr);
    EXPECT_TRUE(portrait.contains(centre));
    EXPECT_GE(radius, std::max(portrait.width, portrait.height) / 2);
    EXPECT_LT(radius, element("hero_1").getBounds(nullptr).width / 2);
    tap("hero_1");
    ASSERT_TRUE(says(10));
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_TRUE(inSight(element(concat("inventory_slot$", slot)))) << slot;
    // The hero's window stays, with his gear on, until the player closes it; only its close button leads on.
    tap("button_promote");
    waitUntil([] { return says(20); });
    wait(3000);
    EXPECT_EQ(topWindowName(), "hero");
    StageDriver::tap(&element("button_xp_plus"));
    rest();
    EXPECT_EQ(topWindowName(), "hero");
    // The list of heroes follows, and the message that speaks of them leaves them in sight.
    tap("button_close");
    waitUntil([] { return says(message(12, {"3"})); });
    EXPECT_EQ(topWindowName(), "heroes");
    for (const char* hero : {"hero_1", "hero_2", "hero_3"})
        EXPECT_TRUE(inSight(element(hero))) << hero;
    EXPECT_EQ(litCircle().second, 0) << "the message waits for its OK, and no button reacts meanwhile";
    tapAside();
    ASSERT_TRUE(says(11));
    EXPECT_TRUE(element("button_close").getBounds(nullptr).contains(litCircle().first))
        << "then it leads home";
}

// Resumed in the town, the tour leads to the heroes again before it speaks of them, and the quest waits until
// the player is back in the town, where its message sends him.
TEST_F(Tour, TheFirstMissionsQuestIsFarmedWithoutATapAndTheSavedStepBringsTheArtifactKey) {
    resumeWithAReadyQuest();
    waitUntil([] { return says(20); });
    tap("btn_heroes");
    waitUntil([] { return says(message(12, {"3"})); });
    EXPECT_EQ(topWindowName(), "heroes");
    for (const char* hero : {"hero_1", "hero_2", "hero_3"})
        EXPECT_TRUE(inSight(element(hero))) << hero << " under the message that speaks of it";
    tapAside();
    ASSERT_TRUE(says(11));
    EXPECT_TRUE(Tutorial::backIsAllowed());
    EXPECT_EQ(network().calls("questFarm").size(), 0u) << "no reward over the heroes";
    pressBack();
    // The quest's reward is shown in the town, as when the player collects it.
    waitUntil([] { return topWindowName() == "quest_completed"; });
    EXPECT_EQ(network().calls("questFarm").size(), 1u);
    EXPECT_FALSE(isShown("hero_1")) << "the heroes are left behind";
    tap("button_ok");
    // Its experience brings a level, and the tour waits for that window to close too.
    tap("okButton");
    waitUntil([] { return topWindowName() == "tutorial_reward"; });
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::consumable().getById(16)), 1);
    EXPECT_TRUE(showsText(Translate::translate("LIB_CONSUMABLE_DESC_ARTIFACT_KEY")));
    EXPECT_TRUE(inSight(element("tf_text"))) << "what the key is for, under the next message";
    EXPECT_TRUE(inSight(element("new_mark")));
    const auto middle = [](const char* name) {
        const Rect bounds = element(name).getBounds(nullptr);
        return bounds.x + bounds.width / 2;
    };
    EXPECT_NEAR(middle("tf_text"), middle("button_ok"), 1) << "the text stands in the middle, as its button";
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(), 7);
    rest();
    EXPECT_FALSE(says(13)) << "the next step waits for the gift's window to close";
    tap("button_ok");
    EXPECT_EQ(topWindowName(), "");
    EXPECT_TRUE(says(13));
    tapAside();
    EXPECT_TRUE(says(14));
    expectModelMatchesFreshLogin();
    EXPECT_EQ(player().inventory->getItemCount(DataStorage::consumable().getById(16)), 1) << "paid once";
}

TEST_F(Tour, TheSandboxSavesOnlyTasksOfOpenChains) {
    login();
    EXPECT_EQ(refusal("tutorialSaveProgress", Json::object({{"taskId", 7777}})), "NotFound");
    arrange([](sandbox::Call& call) { call.player.objectAt("tutorial").remove("3"); });
    EXPECT_EQ(refusal("tutorialSaveProgress", Json::object({{"taskId", 302}})), "Forbidden");
    EXPECT_EQ(refusal("tutorialSaveProgress", Json::object({{"taskId", 202}})), "");
}

// A save counts only for a step that the chain has reached: the one it resumes at, one it has passed, or one
// with only steps before it that may be skipped before they start. The artifact key comes at its step, once.
TEST_F(Tour, TheSandboxRefusesASaveThatJumpsAheadAndPaysEachRewardAtItsStepOnce) {
    login();
    const auto save = [this](int chain, int progress, int taskId) {
        std::string error;
        onServer([&](sandbox::Call& call) {
            call.player.objectAt("tutorial").set(chain, progress);
            sandbox::Call request(call.batch(), "tutorialSaveProgress", Json::object({{"taskId", taskId}}));
            request.player = call.player;
            try {
                server().registry().dispatch(request);
            } catch (const sandbox::CallError& refused) {
                error = concat(refused.name, ": ", refused.what());
            }
        });
        return error;
    };
    const auto keys = [this] {
        int count = 0;
        onServer([&](sandbox::Call& call) { count = sandbox::owned(call, "consumable", 16); });
        return count;
    };
    const std::string refused = "Forbidden: the tutorial has not reached this step";
    struct Case {
        int chain, progress, taskId;
        bool accepted;
        int progressAfter;
    };
    const Case cases[] = {
        {1, 0, 116, false, 0}, // the gift, from the tour's first step
        {1, 0, 103, false, 0}, // past the welcome, which always saves
        {1, 4, 116, false, 4}, // past the return home, which always saves
        {1, 0, 101, true, 1},  // the step it resumes at
        {1, 3, 105, true, 3},  // a child of the running step, which saves nothing
        {3, 0, 304, true, 3},  // past the arena's opening and its hint, both skipped once the arena is open
        {1, 7, 113, true, 6},  // a step passed: saved again, which sets the progress back as any save does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(concat("chain ", c.chain, " at ", c.progress, ", task ", c.taskId));
        EXPECT_EQ(save(c.chain, c.progress, c.taskId), c.accepted ? "" : refused);
        EXPECT_EQ(serverPlayer()["tutorial"][c.chain].asInt(), c.progressAfter);
    }
    EXPECT_EQ(keys(), 0) << "a refused save grants nothing";
    // A passed chain, as the veteran's, whose tour paid nothing, never runs again: a save there is forged.
    const int passed = DataStorage::tutorial().getChainById(1)->length();
    EXPECT_EQ(save(1, passed, 116), "Forbidden: the tutorial chain is passed");
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(), passed) << "nor is it set back";
    EXPECT_EQ(keys(), 0);
    // With the gear skipped (a hero that cannot wear it) the chain still stands at the return home.
    EXPECT_EQ(save(1, 5, 116), "");
    EXPECT_EQ(keys(), 1);
    EXPECT_EQ(serverPlayer()["tutorial"]["1"].asInt(), 7);
    EXPECT_EQ(save(1, 6, 116), "") << "the step saved again";
    EXPECT_EQ(keys(), 1) << "paid once";
}

} // namespace
} // namespace velmora::test
