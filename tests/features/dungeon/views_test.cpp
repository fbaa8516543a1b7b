// The dungeon screen's views: the terrain and layers, the rooms' clips, the walking party and the
// transitions, on the screen's own clock.

#include "base/scheduler.h"
#include "display/sprite.h"
#include "display/tween.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_floor_list.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "features/dungeon/ui/dungeon_team_renderer.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_label.h"
#include "support/client/player_driver.h"

#include <numeric>
#include <set>

namespace velmora::test {
namespace {

using Config = DungeonScreenConfig;

TEST(DungeonTerrain, TheGroundIsStraightBetweenPointsAndLevelBeyondThem) {
    // Between the two points the height grows by half the distance, so x 40 gives 20. Left of the
    // first point and right of the last the nearest end's height holds, and without points the
    // ground lies at 0.
    const DungeonHeroTerrainHeight slope({{0, 0}, {100, 50}});
    for (const auto& [x, height] :
         std::vector<std::pair<double, double>>{{-10, 0}, {40, 20}, {100, 50}, {250, 50}})
        EXPECT_EQ(slope.getHeight(x, 0), height) << x;
    EXPECT_EQ(DungeonHeroTerrainHeight().getHeight(40, 0), 0);
}

TEST(DungeonLayers, TheBackLayerCrossesItsWidthAndRepeatsAsItRises) {
    // The layer moves a quarter of the scroll and repeats after 563: 2252 / 4 = 563 and 2256 / 4 =
    // 564, which wraps to 1. A whole multiple shows as -563 and not as 0, as 4504 / 4 = 1126 does.
    for (const auto& [scroll, y] : std::vector<std::pair<int, int>>{{2252, -563}, {2256, -1}, {4504, -563}})
        EXPECT_EQ(Config::backLayerY(scroll), y) << scroll;
    EXPECT_EQ(Config::backLayerX(0, 1600), 0);
    EXPECT_EQ(Config::backLayerX(5780, 1600), -600);
}

/// The veteran's screen, opened and placed, with the times at which the party's signals came.
class DungeonViews : public GameTest {
protected:
    DungeonViews() { login(Profile::Veteran); }

    // The listeners are added after the opening has settled, so whatever the party's placing fires
    // then is not noted. moveTo() must come after this, as it sets the time that the notes are
    // counted from.
    DungeonScreenMediator& open() {
        _screen = make<DungeonScreenMediator>(player());
        _screen->open();
        settle();
        rest();
        DungeonScreenState& state = _screen->state;
        state.signal_cheatTeleportHeroes.add(_screen, [this] { teleports.push_back(sinceStart()); });
        state.signal_startHeroTravel.add(_screen, [this] { travels.push_back(sinceStart()); });
        return *_screen;
    }
    /// Moves the party as a battle's end would, and notes the time.
    void moveTo(int floor) {
        // The start is taken before the state is parsed because the travel signal can fire during
        // the parsing, and its time would otherwise be counted from the move before.
        _start = Scheduler::instance().now();
        dungeon().action_parseNewState(Json::object({{"floorNumber", floor},
                                                     {"floorType", "hero"},
                                                     {"respawnFloor", dungeon().respawnFloor().value()},
                                                     {"maxFloorReached", floor},
                                                     {"maxFloorPassed", floor - 1},
                                                     {"floor", Json::object({{"state", "open"}})}}));
    }
    // The scheduler counts in milliseconds and the tests in seconds: 1550 becomes 1.55.
    double sinceStart() const { return static_cast<double>(Scheduler::instance().now() - _start) / 1000; }
    // The scroll position is one value shared by all rows, so no particular row is needed to read
    // it.
    static int shownScroll() {
        return DungeonFloorGroupValueObject::property_horizontalScrollPosition().value();
    }
    PlayerDungeonData& dungeon() const { return *player().dungeon; }

    // Seconds since the latest moveTo(), in order of arrival. Neither list is emptied by a new
    // move, so a test that makes several clears what it does not want counted.
    std::vector<double> teleports;
    std::vector<double> travels;

private:
    Ref<DungeonScreenMediator> _screen;
    int64_t _start = 0;
};

TEST_F(DungeonViews, TheViewStandsOnThePartysRoomAndCrossesTheBridgeFast) {
    DungeonScreenMediator& screen = open();
    DungeonScreenFloorTransitionController& view = *screen.transitionController();
    // Floor 13 is the third room of the row of 11, hence column 2, and floor 14 is column 3 at the
    // end.
    EXPECT_EQ(shownScroll(), view.columnPosition(2)) << "floor 13 stands in the middle of its row";
    double bridgeAt = -1;
    // The bridge belongs to the room being left, so the listener sits on floor 13 and not on 14.
    // The start value -1 would fail the comparison with 0.5 if the signal never came.
    screen.findFloorValueObject(13)->signal_playBridge.add(&screen, [&] { bridgeAt = sinceStart(); });
    moveTo(14);
    wait(2500);
    ASSERT_EQ(travels.size(), 1u);
    EXPECT_NEAR(travels[0], 0, 0.05);
    EXPECT_NEAR(bridgeAt, 0.5, 0.05) << "the bridge is laid as the view reaches it";
    ASSERT_EQ(teleports.size(), 1u);
    EXPECT_NEAR(teleports[0], 1.55, 0.05);
    EXPECT_EQ(shownScroll(), view.columnPosition(3));
}

TEST_F(DungeonViews, TheStairsTakeTheViewToTheRowsEndThenDownToTheNewRoom) {
    DungeonScreenMediator& screen = open();
    DungeonScreenFloorTransitionController& view = *screen.transitionController();
    moveTo(15);
    wait(3000);
    // The move to 15 is just the way to the end of the row. Its own teleport is dropped here so
    // that the single one expected below is that of the stairs.
    teleports.clear();
    moveTo(16);
    // The passage is looked at in two places: after 1.15 seconds the view has reached the row's
    // end, and the party is not set down in the new row until about 1.525 seconds.
    wait(1150);
    const FullScreenPopupParams app;
    EXPECT_EQ(shownScroll(), Config::maxRowScroll(app.localAppWidth)) << "at the right end of the row";
    wait(3900);
    ASSERT_EQ(teleports.size(), 1u);
    // Floor 16 opens a row that runs to the left, so its column is 4. The list begins at the row
    // of entrance 11, which makes the row of 16 index 1.
    EXPECT_NEAR(teleports[0], 1.525, 0.05) << "the party is placed in the new row half-way down";
    EXPECT_EQ(shownScroll(), view.columnPosition(4)) << "floor 16 is the rightmost room of a left row";
    EXPECT_EQ(screen.currentFloorGroupIndex(), 1);
}

/// The room of a floor, in the floor list, which spans the screen, in base units.
DungeonFloorGroupList* shownRows() {
    // The search covers what is shown in the topmost popup and gives null if no list is there. The
    // list still belongs to the screen, which replaces it after a resize, so the pointer must be
    // fetched again after one.
    DungeonFloorGroupList* list = nullptr;
    for (DisplayObject* object : shownObjects(*GamePopupManager::instance().topMostPopup()))
        if (auto* found = as<DungeonFloorGroupList>(object))
            list = found;
    return list;
}

Rect roomInList(int floor) {
    DungeonFloorGroupList* list = shownRows();
    if (!list)
        return {};
    // hasData() is asked before data(), since a renderer may stand in the list without a floor.
    // The bounds are taken relative to the list, so the list's own place does not enter into them.
    for (DisplayObject* object : shownObjects(*list))
        if (auto* room = as<DungeonRoomItemRenderer>(object);
            room && room->hasData() && room->data()->number == floor)
            return room->getBounds(list);
    ADD_FAILURE() << "no room of floor " << floor << " in view";
    return {};
}
double roomTop(int floor) {
    return roomInList(floor).y;
}

TEST_F(DungeonViews, OnATallerScreenTheFirstRowStandsAsFarDownAsTheRest) {
    // The resize comes before open(), so this covers a screen opened on the tall shape. Resizing
    // one that is already open is tried in the next test.
    resizeScreen(1136, 852);
    DungeonScreenMediator& screen = open();
    const int shift = Config::verticalShift(FullScreenPopupParams().localAppHeight);
    // With a shift of 0 the checks below would pass even if the rows were never moved down.
    ASSERT_GT(shift, 0);
    ASSERT_EQ(screen.currentFloorGroupIndex(), 0) << "floor 13 is in the list's first row";
    EXPECT_NEAR(roomTop(13), shift, 1);
    // The party goes through floor 15 so that the step to 16 is the ordinary passage by the stairs
    // into the second row.
    moveTo(15);
    wait(3000);
    moveTo(16);
    wait(5000);
    EXPECT_NEAR(roomTop(16), shift, 1) << "and so does the row below it";
}

// Resized while it is open, the screen lays its rows out as it would have opened on the new shape: the
// party's room in the middle of a wider screen, and as far down on a taller one as the rows stand there.
TEST_F(DungeonViews, AResizedScreenLaysItsRowsOutForTheNewShape) {
    open();
    // The shapes follow one another on the same open screen, so a leftover from one would show in
    // the next: first wider, then narrow and tall, then 1136 x 640.
    for (const auto& [width, height] : {std::pair{2560, 1080}, std::pair{800, 1200}, std::pair{1136, 640}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        resizeScreen(width, height);
        // The rows are made anew a short while after the last change of size, so they are measured
        // once that delay has passed.
        wait(250);
        rest();
        const FullScreenPopupParams screen;
        const Rect room = roomInList(13);
        EXPECT_NEAR(room.center().x, screen.localAppWidth / 2.0, 1);
        EXPECT_NEAR(room.y, Config::verticalShift(screen.localAppHeight), 1);
    }
    moveTo(14);
    wait(2500);
    // The count covers the whole test, so a single travel also shows that none of the three
    // resizes set the party walking.
    EXPECT_EQ(travels.size(), 1u) << "the party walks on";
}

// A drag of the window's edge resizes it at every frame: the rows are made anew once, as it comes to rest,
// and a passage under way goes on to its end before they are.
TEST_F(DungeonViews, TheRowsAreMadeAnewOnceTheResizeIsOverAndThePartyStands) {
    DungeonScreenMediator& screen = open();
    // The list's address tells whether the rows were made anew: it has to stay the same through
    // the resizes and differ once all has come to rest.
    const DungeonFloorGroupList* rows = shownRows();
    moveTo(14);
    wait(200);
    // Seven sizes follow one another with no time between them, as in a drag, while the passage
    // begun 200 ms earlier is still under way.
    for (int width = 1200; width <= 1800; width += 100)
        resizeScreen(width, 640);
    EXPECT_EQ(shownRows(), rows);
    // Until then its far dark leaves the new edges of the screen to what lies beneath, which is drawn.
    const DisplayObject* window = GamePopupManager::getTopPopup();
    EXPECT_FALSE(window->hidesStage());
    // Long enough for the passage to end, with its teleport at about 1.55 seconds, and for the
    // rows to be made after it.
    wait(3000);
    EXPECT_EQ(teleports.size(), 1u) << "the party reached the next room";
    EXPECT_EQ(screen.transitionController()->pendingSteps(), 0u);
    EXPECT_NE(shownRows(), rows);
    EXPECT_TRUE(window->hidesStage());
    resizeScreen(1136, 640);
    wait(250);
}

TEST_F(DungeonViews, ABattlesEndDropsThePassageUnderWay) {
    DungeonScreenMediator& screen = open();
    moveTo(14);
    wait(200);
    EXPECT_GT(screen.transitionController()->pendingSteps(), 0u);
    dungeon().signal_batlleEnd.dispatch();
    EXPECT_EQ(screen.transitionController()->pendingSteps(), 0u);
    // The teleport would have come about 1.55 seconds after the move. The wait goes beyond that,
    // so the empty list means the step was dropped and not merely put off.
    wait(2000);
    EXPECT_TRUE(teleports.empty());
}

TEST_F(DungeonViews, AFloorChangeUnderAWindowWaitsForTheScreenToShowAgain) {
    DungeonScreenMediator& screen = open();
    screen.action_showGuide();
    rest();
    moveTo(14);
    // On an uncovered screen the travel starts at the moment of the move, so half a second without
    // one shows that it is held back.
    wait(500);
    EXPECT_TRUE(travels.empty()) << "nothing walks while the rules cover the screen";
    tap("button_close");
    rest();
    // One travel and no more: the change is kept while the window is open and played once when it
    // closes.
    EXPECT_EQ(travels.size(), 1u);
}

// A floor update marks the bottom panel, which takes what it shows again before the next frame that draws the
// screen: at once on the screen, and once the screen is back from under a window. Nothing else redraws it.
TEST_F(DungeonViews, AFloorUpdateRedrawsThePanelBeforeTheNextFrameThatShowsIt) {
    DungeonScreenMediator& screen = open();
    const std::string quest = text("tf_quest");
    // The label is written to behind the panel's back. The word stays until the panel next draws
    // its own text, which makes a redraw visible even though the quest itself has not changed.
    const auto spoil = [] { bound<ClipLabel>("tf_quest").setText("stale"); };
    spoil();
    rest();
    // Frames alone leave the word standing, so its disappearance after the move below is the work
    // of the floor update.
    EXPECT_EQ(text("tf_quest"), "stale");
    moveTo(14);
    rest();
    EXPECT_EQ(text("tf_quest"), quest);

    spoil();
    screen.action_showGuide();
    rest();
    // The update now comes while the guide covers the screen, and the mark it leaves has to last
    // until the screen shows again.
    moveTo(15);
    wait(500);
    tap("button_close");
    rest();
    EXPECT_EQ(text("tf_quest"), quest);
}

TEST_F(DungeonViews, ThePartyStandsInTheContainerOfItsOwnRowOnly) {
    DungeonScreenState state;
    const auto own = make<DungeonFloorGroupValueObject>(state);
    const auto other = make<DungeonFloorGroupValueObject>(state);
    const auto party = make<Sprite>();
    const auto first = make<Sprite>();
    const auto second = make<Sprite>();
    // The party is added before its row has a container, so it must be remembered and put in place
    // when one is registered.
    state.addHeroes(own, *party);
    state.setScrollPosition(300);
    state.registerHeroContainer(own, *first);
    EXPECT_EQ(party->parent(), first.get());
    EXPECT_EQ(first->x(), -300) << "the container follows the rows' scroll";
    // The same container now stands for another row. If the party stayed in it, the heroes would
    // appear in a row they are not in, so it goes without a parent until its own row has a
    // container again.
    state.registerHeroContainer(other, *first);
    EXPECT_EQ(party->parent(), nullptr) << "a renderer recycled for another row leaves the party behind";
    state.registerHeroContainer(own, *second);
    EXPECT_EQ(party->parent(), second.get());
    state.dispose();
}

TEST_F(DungeonViews, HeroesRideTheFreeTitansAndTheOthersWalkInALine) {
    DungeonScreenMediator& screen = open();
    const auto clock = make<AnimationClock>();
    // The renderer gets a clock of its own and is made apart from the one the screen shows, so the
    // test can look at its figures and dispose of it.
    const auto party = make<DungeonFloorTeamRenderer>(screen.state, *clock, player());
    party->start();
    settle();
    const size_t titans = dungeon().getActiveTitans(player()).size();
    const size_t heroes = dungeon().getActiveHeroes(player()).size();
    // Gathers the places of those on foot, in order, and checks the number of riders on the way,
    // so the second call after the battle repeats both checks.
    const auto line = [&] {
        std::vector<int> indices;
        size_t riders = 0;
        for (const auto& figure : party->heroes()) {
            if (figure->isRider)
                ++riders;
            else
                indices.push_back(figure->teamIndex);
        }
        EXPECT_EQ(riders, std::min(titans, heroes));
        return indices;
    };
    // Those on foot are the titans and the heroes without a mount. With 3 titans and 5 heroes,
    // three ride and 3 + 5 - 3 = 5 walk, numbered 0 to 4.
    std::vector<int> expected(titans + heroes - std::min(titans, heroes));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(line(), expected) << "titans come first, and the heroes left over walk behind them";
    // A rider stands over every part of his titan's figure, so that no head or arm hides him.
    std::set<const DisplayObject*> mounts;
    for (const auto& figure : party->heroes())
        if (figure->isTitan)
            mounts.insert(figure->view->graphics());
    for (const auto& figure : party->heroes()) {
        if (!figure->isRider)
            continue;
        const DisplayObject* part = figure->view->graphics()->parent();
        // Climbs from the rider's holder to the titan's figure. At each level the part must be the
        // last child, since later children are drawn over earlier ones. Reaching the root without
        // meeting a titan leaves no parent, which the check after the loop catches.
        while (part->parent() && !mounts.contains(part->parent())) {
            const Sprite& holder = *part->parent();
            EXPECT_EQ(holder.getChildIndex(part), holder.numChildren() - 1)
                << figure->view->graphics()->name();
            part = &holder;
        }
        EXPECT_TRUE(part->parent()) << "the rider is on a titan";
    }

    FreeDungeonHero& walker = *party->heroes().front();
    // A figure is hidden outside the stretch it walks on, and 25 against 26 marks the near edge.
    // Advancing by 0 brings the visibility up to date without moving the figure.
    for (const auto& [x, shown] :
         std::vector<std::pair<double, bool>>{{25, false}, {26, true}, {6755, false}}) {
        walker.setPosition(x, 0);
        party->advanceTime(0);
        EXPECT_EQ(walker.view->position.visible, shown) << x;
    }
    screen.state.signal_battleEnd.dispatch();
    settle();
    EXPECT_EQ(line(), expected) << "the line is set up anew after a battle";
    party->dispose();
}

// The titans of the party fall, and others whose figures the screen has not loaded take their place: the
// heroes, whose figures are in at once, still wait to ride them rather than walk ahead of them.
TEST_F(DungeonViews, HeroesWaitForTitansStillLoadingToRideThem) {
    DungeonScreenMediator& screen = open();
    // The whole present party is marked as fallen, which makes the dungeon pick other titans. Unit
    // states are replaced whole, so titans not listed here count as unhurt.
    Json fallen = Json::object();
    for (const UnitDescription* titan : dungeon().getActiveTitans(player()))
        fallen.set(std::to_string(titan->id),
                   Json::object({{"hp", 0}, {"maxHp", 9000}, {"energy", 0}, {"isDead", true}}));
    dungeon().teamState_titans->parse(fallen);
    const size_t titans = dungeon().getActiveTitans(player()).size();
    const size_t heroes = dungeon().getActiveHeroes(player()).size();
    ASSERT_GT(titans, 0u);
    // The test means something only if the new titan's figure is still to be loaded. Were it in
    // already, the heroes would have nothing to wait for.
    ASSERT_FALSE(
        AssetStorage::hero().getByHeroAndSkin(dungeon().getActiveTitans(player())[0]->id, 0)->completed());

    const auto clock = make<AnimationClock>();
    const auto party = make<DungeonFloorTeamRenderer>(screen.state, *clock, player());
    party->start();
    settle();
    ASSERT_EQ(party->heroes().size(), titans + heroes);
    // The order of joining counts as well: had a hero been let in as soon as his figure was ready,
    // he would stand ahead of the titans.
    for (size_t n = 0; n < titans; ++n)
        EXPECT_TRUE(party->heroes()[n]->isTitan) << "the titans join first";
    EXPECT_EQ(std::ranges::count_if(party->heroes(), [](const auto& figure) { return figure->isRider; }),
              static_cast<std::ptrdiff_t>(std::min(titans, heroes)));
    party->dispose();
}

TEST_F(DungeonViews, ARoomShowsItsFloorsBridgeAndResumesItsSave) {
    open();
    const auto& floors = DataStorage::dungeon();
    // Makes a room by itself, outside any list. validate() draws it at once, so its clip can be
    // looked at without waiting for a frame.
    const auto room = [](const Ref<DungeonFloorValueObject>& floor) {
        const auto renderer = make<DungeonRoomItemRenderer>();
        renderer->setData(floor);
        renderer->validate();
        return renderer;
    };
    // Floor 3 lies in a row that runs to the right and floor 8 in one that runs to the left, so
    // their bridges stand at opposite ends of the room.
    for (const auto& [number, x] : std::vector<std::pair<int, double>>{{3, 1019}, {8, -289}}) {
        const auto floor =
            make<DungeonFloorValueObject>(floors.getDescriptionByFloorNumber(number), number, false, false);
        floor->setFloorState(true, false);
        GuiAnimation* bridge = room(floor)->floorClip()->bridge();
        ASSERT_TRUE(bridge) << number;
        EXPECT_EQ(bridge->graphics()->x(), x) << number;
    }
    const auto unknown = make<DungeonFloorValueObject>(nullptr, 7, false, false);
    const auto plain = room(unknown);
    EXPECT_TRUE(plain->floorClip()->floor_number->text().empty())
        << "a floor without a description shows no number";
    EXPECT_FALSE(plain->floorClip()->bridge());

    const auto lever = make<DungeonFloorValueObject>(floors.getDescriptionByFloorNumber(20), 20, false, true);
    lever->action_playSaveAnimation();
    const auto entrance =
        make<DungeonFloorValueObject>(floors.getDescriptionByFloorNumber(11), 11, true, false);
    entrance->action_playSaveAnimation();
    // Both saves start before any room shows them. The lever's room is made 1.5 seconds in and
    // must join its save there instead of starting it again.
    wait(1500);
    const auto leverRoom = room(lever);
    auto& chains = *as<DungeonLeverFloorClip>(leverRoom->floorClip())->animation_save_chains;
    EXPECT_TRUE(chains.isPlaying());
    // Counted from the start of the save, the chains still move at 1.5 + 2.4 = 3.9 seconds and
    // have stopped at 4.1. Had the save begun with the room, it would still be playing then.
    wait(2400);
    EXPECT_TRUE(chains.isPlaying()) << "the save plays on to its end";
    wait(200);
    EXPECT_FALSE(chains.isPlaying());
    // The entrance's save began together with the lever's and is over by now. The captured state
    // is set to false, so the flag that the new room shows must come from the finished save.
    entrance->state_saveIsCaptured.setValue(false);
    auto* gate = as<DungeonEntranceFloorClip>(room(entrance)->floorClip());
    ASSERT_TRUE(gate);
    EXPECT_TRUE(gate->flag_captured->graphics()->visible()) << "a save that is over shows as captured";
}

} // namespace
} // namespace velmora::test
