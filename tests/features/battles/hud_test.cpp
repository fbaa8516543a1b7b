/*
 * Shows real battles on the battle screen and checks the controls laid over them: where the rows
 * of portraits lie, what clicks and keys do, and what the timer says. Each test gets a record from
 * the sandbox, turns it into a battle thread with showBattle, and then reads the stage or the
 * thread's controller. Layout tests first wait for summoned units to add panels, then go through
 * several screen sizes. The order matters there, because the panels must be measured again after
 * each resize.
 */
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "display/stage.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/battle_wave.h"
#include "features/battles/ui/hud/battle_gui_view.h"
#include "features/battles/ui/hud/hero_panel.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "game/ui/popups/popup_list.h"
#include "platform/application.h"
#include "support/client/battle_fixture.h"

#include <algorithm>

namespace velmora::test {
namespace {

/// 16:9, 4:3 and a long phone, wider than the design.
constexpr std::pair<int, int> SCREENS[] = {{1136, 640}, {1024, 768}, {2340, 1080}};

/// She summons copies of herself, and each copy gets a panel of its own.
const std::vector<int> WITH_SUMMONER{95, 1, 2, 3, 4};

class BattleHud : public GameTest {
protected:
    // Popups are closed after the login, so that a battle starts with none of them over it.
    BattleHud() {
        login(Profile::Veteran);
        GamePopupManager::closeAll();
    }

    /// Where the portraits of a row's panels lie on the stage, from the left.
    std::vector<Rect> portraitsIn(std::string_view row) {
        std::vector<Rect> boxes;
        for (DisplayObject* object : shownObjects(element(row)))
            if (object->name() == "portrait")
                boxes.push_back(object->getBounds(&stage()));
        // The order in which objects are found need not be that on the screen. Callers take front
        // and back as the leftmost and rightmost portrait, which holds only after this sort. A row
        // with no portraits gives an empty list, so callers wait for or assert a size first.
        std::ranges::sort(boxes, {}, &Rect::x);
        return boxes;
    }

    double leftOf(std::string_view button) { return element(button).getBounds(&stage()).x; }
};

TEST_F(BattleHud, AReplaysTeamsKeepToTheirPlacesWithTheirSummonsPanels) {
    const auto thread = showBattle<ReplayBattleThread>(
        *this, expectantOf(foughtRecord(*this, "arena", "pvp", unitsAt(30, WITH_SUMMONER),
                                        unitsAt(30, WITH_SUMMONER))));
    // Measured while only the five starting units have panels, before any summons make the row
    // shrink.
    const double fullSize = portraitsIn("layout_attackers").front().width;
    // Five units start on each side, so a sixth portrait means that at least one copy has joined.
    waitUntil([&] {
        return portraitsIn("layout_attackers").size() >= 6 && portraitsIn("layout_defenders").size() >= 6;
    });

    for (const auto& [width, height] : SCREENS) {
        SCOPED_TRACE(concat(width, 'x', height));
        resizeScreen(width, height);
        const std::vector<Rect> attackers = portraitsIn("layout_attackers");
        const std::vector<Rect> defenders = portraitsIn("layout_defenders");
        ASSERT_GE(attackers.size(), 6u);
        ASSERT_GE(defenders.size(), 6u);
        EXPECT_GE(attackers.front().x, 0);
        // Edges are compared in stage coordinates, so rows that belong to different containers can
        // be set against each other.
        EXPECT_LT(attackers.back().right(), defenders.front().x);
        EXPECT_LE(defenders.back().right(), leftOf("button_speed"));
        // Smaller, and alike on both sides.
        EXPECT_LT(attackers.front().width, fullSize);
        // The widths come out of scaled bounds, so the comparison allows for rounding in the last
        // digits.
        EXPECT_DOUBLE_EQ(attackers.front().width, defenders.front().width);
    }
}

TEST_F(BattleHud, ThePlayersRowStaysClearOfTheControlsWhateverJoinsIt) {
    // The enemy wave has a summoner of the same kind, which is why the search below also asks for
    // the player's side.
    const auto thread =
        showBattle(*this, expectantOf(issueRecord(*this, unitsAt(30, WITH_SUMMONER),
                                                  Json::array({unitsAt(30, {95, 5, 6, 50})}))));
    // With five units the panels still have their full width; only a longer row may shrink them.
    ASSERT_EQ(portraitsIn("hero_buttons").front().width, BattleHeroPanelRow::PANEL_WIDTH);
    waitUntil([&] { return portraitsIn("hero_buttons").size() >= 6; });
    // Three more for her, as if she had brought four copies at once, the most that one summoning brings.
    const BattleMediatorObjects& objects = *thread->objects();
    const auto summoner = std::ranges::find_if(objects.getAllHeroes(), [&](const Ref<BattleHero>& unit) {
        return unit->hero->desc->heroId == 95 && objects.isPlayerSideTeam(*unit->hero->team);
    });
    // These panels reuse the summoner's own unit and add nobody to the battle. Five units, one
    // real copy and these three make the nine portraits asserted below.
    for (int copy = 0; copy < 3; ++copy)
        BattleScreen::instance().gui()->attachHeroPanel(
            *make<BattleHeroControllerWithPanel>(*(*summoner)->hero, nullptr, true));

    for (const auto& [width, height] : SCREENS) {
        SCOPED_TRACE(concat(width, 'x', height));
        resizeScreen(width, height);
        const std::vector<Rect> row = portraitsIn("hero_buttons");
        ASSERT_GE(row.size(), 9u);
        EXPECT_GE(row.front().x, 0);
        // The row has to end before both buttons, whichever of them stands further left on the
        // given screen.
        EXPECT_LE(row.back().right(), leftOf("button_speed_up"));
        EXPECT_LE(row.back().right(), leftOf("button_auto"));
    }
}

TEST_F(BattleHud, AClickOnTheBattlefieldIsTheScenesAndChangesNothingInTheBattle) {
    const auto thread = showBattle(*this, expectantOf(issueRecord(*this, unitsAt(30, {1, 2, 3}),
                                                                  Json::array({unitsAt(30, {1001, 1002})}))));
    const BattleController& controller = *thread->controller();
    const bool autoFight = controller.autoFight();
    const double scale = controller.timeScale();
    // The middle of the screen, a little above half height: on a stage of 1136 by 640 this is the
    // point 568, 288.
    const Point field{stage().stageWidth() / 2.0, stage().stageHeight() * 0.45};
    const DisplayObject* hit = stage().hitTest(field);
    ASSERT_TRUE(hit);
    // A container of the controls that covered the field would be hit here instead and would
    // swallow the clicks meant for the scene.
    EXPECT_TRUE(BattleScreen::instance().scene()->graphics()->contains(hit)) << hit->name();

    const double before = thread->currentBattle()->engine().timeline.time;
    // An odd number of clicks, because a setting that each click switched would be back at its
    // start after an even number.
    for (int click = 0; click < 3; ++click)
        tap(field);
    frames(10);
    // Time must have gone on, which a pause that the pause flag failed to report would prevent.
    EXPECT_GT(thread->currentBattle()->engine().timeline.time, before);
    EXPECT_FALSE(controller.isPaused());
    EXPECT_EQ(controller.autoFight(), autoFight);
    EXPECT_EQ(controller.timeScale(), scale);
    EXPECT_EQ(topWindowName(), "BattleScreen");
}

// A second that has begun counts as left, and the seconds take two digits.
TEST_F(BattleHud, TheCornerCountsTheWaveDownAndOneWaveHasNoCounter) {
    const auto thread = showBattle(*this, expectantOf(issueRecord(*this, unitsAt(30, {1, 2, 3}),
                                                                  Json::array({unitsAt(25, {1001, 1002})}))));
    EXPECT_FALSE(showsText("Wave"));
    BattleProgressInfo& progress = thread->controller()->progressInfo;
    // One wave of 3600 seconds, set by hand so that times near the end can be tried without
    // fighting that long.
    progress.setup(1, 3600);
    progress.setWave(1);
    // The time left is rounded up to whole seconds. At 0.4 there are 3599.6 left, shown as 60:00;
    // at 3599.9 the last tenth still shows 0:01. Past the end, as at 3700, it stays at 0:00.
    // Minutes are not padded, so 90 seconds read 1:30.
    const std::pair<double, const char*> cases[] = {
        {0.4, "60:00"}, {3000.5, "10:00"}, {3510, "1:30"}, {3541, "0:59"}, {3599.9, "0:01"}, {3700, "0:00"},
    };
    for (const auto& [time, shown] : cases) {
        progress.setTime(time);
        EXPECT_EQ(text("tf_timer"), shown) << time;
    }
}

TEST_F(BattleHud, AReplayShowsItsAutoOnAndLetsNobodyTurnItOff) {
    const auto thread = showBattle<ReplayBattleThread>(
        *this, expectantOf(foughtRecord(*this, "arena", "pvp", unitsAt(30, {1, 2, 3}), unitsAt(30, {4, 5}))));
    const auto& button = bound<BattleGuiToggleButton>("button_auto");
    EXPECT_TRUE(button.isSelected());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(element("button_auto").alpha(), 0.5);
    // The key is a second way to the same switch, so disabling the button alone would not be
    // enough.
    pressKey(keyOf('A'));
    EXPECT_TRUE(thread->controller()->autoFight());
    EXPECT_TRUE(button.isSelected());
}

TEST_F(BattleHud, AFinishedBattleTakesNoPauseFromItsKeysOrFromTheBackground) {
    // Three heroes of level 60 against one enemy of level 5, so the end comes soon.
    const auto thread = showBattle(
        *this, expectantOf(issueRecord(*this, unitsAt(60, {1, 2, 3}), Json::array({unitsAt(5, {1001})}))));
    pressKey(keyOf('A'));
    waitUntil([&] { return thread->completed(); }, 120000);
    // Only sent once the battle is completed, since a running one may well be paused this way.
    for (const Key key : {Key::F1, Key::Space})
        pressKey(key);
    // Leaves the application for the background and comes back, the other way in which a pause
    // could begin.
    Application::instance().setActive(false);
    Application::instance().setActive(true);
    EXPECT_FALSE(thread->controller()->isPaused());
    EXPECT_FALSE(isShown("button_continue"));
}

} // namespace
} // namespace velmora::test
