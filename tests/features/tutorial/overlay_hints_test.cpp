/*
 * Checks, on a wide and a taller screen, that the hints of the overlay tours leave the window's
 * buttons uncovered and point at the right buildings. The fixture opens a window, has
 * leaveTheOverlayTutorial step through its pages, and on each page compares the bounds of the
 * hints and the tour's OK with those of the buttons beneath. The other tests look at single pages:
 * the defence plan's teams hint and the war map's arrow. Positions are compared in the stage's
 * coordinates throughout.
 */
#include "display/stage.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war_screen.h"
#include "features/league/ui/league_windows.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/view_services.h"
#include "sandbox/clan_war.h"
#include "support/client/overlay_tutorial.h"
#include "support/client/player_driver.h"

#include <functional>
#include <map>

namespace velmora::test {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
};

/// The tours over the clan war's screens and the league's hub, as the player first meets them, on a screen.
class OverlayHints : public GameTest, public testing::WithParamInterface<Screen> {
protected:
    /// Opens the window and takes each page past its fades: no message of a hint, nor the tour's OK, lies
    /// over a button of the window beneath. Closes the window afterwards.
    void expectEveryPageClear(const std::string& tour, const std::function<void()>& open) {
        SCOPED_TRACE(tour);
        open();
        rest();
        leaveTheOverlayTutorial(*this, [](int page) { expectMessagesClearOfButtons(page); });
        // The checks search the top window, so nothing may be left open for the next tour.
        GamePopupManager::closeAll();
    }

private:
    // Climbs from the object itself through its parents to the nearest tour overlay; null means
    // that the object belongs to the window beneath.
    static const OverlayTutorClip* overlayOf(const DisplayObject& object) {
        for (const DisplayObject* shown = &object; shown; shown = shown->parent())
            if (const auto* overlay = as<OverlayTutorClip>(shown->companion()))
                return overlay;
        return nullptr;
    }

    // One fully transparent ancestor hides the object, whatever its own alpha. A half-faded one
    // still counts as seen.
    static bool seen(const DisplayObject& object) {
        for (const DisplayObject* shown = &object; shown; shown = shown->parent())
            if (shown->alpha() == 0)
                return false;
        return true;
    }

    static void expectMessagesClearOfButtons(int page) {
        const Rect screen{0, 0, static_cast<double>(stage().stageWidth()),
                          static_cast<double>(stage().stageHeight())};
        std::vector<DisplayObject*> messages;
        std::vector<DisplayObject*> buttons;
        for (DisplayObject* object : shownObjects(*topWindow())) {
            if (const auto* panel = as<ClanWarTutorPanel>(object->companion())) {
                // The other page waits beside the screen.
                const Rect shown = panel->message->graphics()->getBounds(&stage());
                // Only a panel wholly on the screen counts, so one that is still sliding in or
                // waiting beside it is left out.
                if (shown.x >= 0 && shown.y >= 0 && shown.right() <= screen.width &&
                    shown.bottom() <= screen.height)
                    messages.push_back(panel->message->graphics());
            } else if (as<ClipButton>(object->companion()) && !overlayOf(*object) && seen(*object)) {
                buttons.push_back(object);
            }
        }
        // This must come before the OK button is added: with that in the list, a page without
        // hints would no longer be noticed.
        EXPECT_FALSE(messages.empty()) << "page " << page + 1 << " shows no hint";
        // The tour's own button keeps clear of the window's as well.
        messages.push_back(&element("button_ok"));
        // Every message is held against every button, so one failure names both objects and the
        // others are still reported.
        for (DisplayObject* message : messages)
            for (DisplayObject* button : buttons)
                EXPECT_FALSE(message->getBounds(&stage()).intersects(button->getBounds(&stage())))
                    << "on page " << page + 1 << ", " << pathOf(*message) << " lies over " << pathOf(*button);
    }
};

TEST_P(OverlayHints, NoHintLiesOverAButtonOfItsWindow) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("settings").set("arenaMainPopup", false); });
    resizeScreen(GetParam().width, GetParam().height);

    // Used twice, before the war and during it, with a new mediator for each opening.
    const auto startScreen = [this] { make<ClanWarStartScreenMediator>(player())->open(); };
    expectEveryPageClear("the clan war's start screen", startScreen);
    expectEveryPageClear("the defence plan",
                         [] { openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL); });
    expectEveryPageClear("the league's hub",
                         [] { view().navigator->navigateTo(ArenaMainPopup::WINDOW_NAME); });

    // At war the start screen shows its attack button below the war's box.
    arrange([](sandbox::Call& call) {
        // The start screen's tour has been gone through above, so its setting is removed for the
        // tour to show again.
        sandbox::clanWarStartNow(call);
        call.player.objectAt("settings").remove("clanWarStartScreen");
    });
    resizeScreen(GetParam().width, GetParam().height);
    // The war was started on the server, so the client asks for its status before the screens that
    // show it are opened.
    complete(player().clan->clanWarData->action_getStatus());
    expectEveryPageClear("the clan war's start screen at war", startScreen);
    expectEveryPageClear("the war map", [this] { make<ClanWarScreenMediator>(player())->open(); });
}

TEST_P(OverlayHints, ThePlansTeamsHintFramesABuildingOfEachRow) {
    login(Profile::Veteran);
    resizeScreen(GetParam().width, GetParam().height);
    openPopup<clan_war::ClanWarPlanScreen>({}, clan_war::ClanWarType::LOCAL);
    rest();
    wait(4500);
    // The teams hint belongs to the page after the first OK, so the first page is waited out and
    // confirmed, and the second is given time to appear.
    tap("button_ok");
    wait(2500);

    // The first column: the bridge, whose slots take hero teams, below the gatehouse, whose take titans'.
    EXPECT_EQ(text("teams_panel/tf_message"), "Hero teams hold the lower row, titan teams the upper.");
    const Rect frame = element("teams_panel/frame").getBounds(&stage());
    const Rect hero = element("building$0").getBounds(&stage());
    const Rect titan = element("building$1").getBounds(&stage());
    // Only the middle of a building has to lie within the frame, so the frame may cut across its
    // edges.
    const auto middle = [](const Rect& r) { return Point{r.x + r.width / 2, r.y + r.height / 2}; };
    EXPECT_TRUE(frame.contains(middle(hero))) << "the frame misses the bridge";
    EXPECT_TRUE(frame.contains(middle(titan))) << "the frame misses the gatehouse";
    // The y axis runs downwards, so the greater y is the lower row.
    EXPECT_GT(hero.y, titan.y);
    std::map<int, std::string> kinds;
    // Reads from the server's library which kind of team each fortification takes, so that the
    // hint's wording is checked against the data too.
    onServer([&](sandbox::Call& call) {
        for (const Json& slot : call.lib()["clanWar"]["fortificationSlot"].items())
            kinds[slot["fortificationId"].asInt()] = slot["type"].asString();
    });
    // Buildings are numbered from 0 and fortifications from 1, so building$0 is fortification 1.
    // An id without slots would give an empty string and fail here.
    EXPECT_EQ(kinds[1], "hero");
    EXPECT_EQ(kinds[2], "titan");
    // The frame marks one building of each row and no more: the middles of buildings 2 to 5 must
    // lie outside it.
    for (int other = 2; other < 6; ++other)
        EXPECT_FALSE(frame.contains(middle(element(concat("building$", other)).getBounds(&stage()))))
            << other;
}

TEST_P(OverlayHints, TheWarMapsArrowPointsAtTheGatehouseOfTheFirstTier) {
    // The war is started and the attack screen's setting removed, so that the map opens with its
    // tour.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::clanWarStartNow(call);
        call.player.objectAt("settings").remove("clanWarAttackScreen");
    });
    resizeScreen(GetParam().width, GetParam().height);
    complete(player().clan->clanWarData->action_getStatus());
    make<ClanWarScreenMediator>(player())->open();
    rest();
    wait(4500);

    const Rect arrow = element("arrow_2").getBounds(&stage());
    const Rect frame = element("attack_buildings_panel/frame").getBounds(&stage());
    const Rect gatehouse = element("enemy_map/building$1").getBounds(&stage());
    // Two opposite corners are enough to show that the whole upright rectangle lies inside.
    EXPECT_TRUE(frame.contains(arrow.topLeft()) && frame.contains({arrow.right(), arrow.bottom()}))
        << "the arrow stands inside the buildings' frame";
    // The arrow points left, so its tip is the middle of its left edge: at x 300, y 200 and 40
    // high, that is 300, 220.
    EXPECT_TRUE(gatehouse.contains({arrow.x, arrow.center().y})) << "its point reaches the gatehouse";
}

// Both screens are 1136 wide and differ only in height, and every test above runs once on each.
INSTANTIATE_TEST_SUITE_P(Screens, OverlayHints,
                         testing::Values(Screen{"Wide", 1136, 640}, Screen{"Tall", 1136, 852}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // The name becomes the end of the test's name, so it must be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velmora::test
