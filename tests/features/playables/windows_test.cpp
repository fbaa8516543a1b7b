// Playables: from the mission victory's icon through the briefing and the page to the reward.

#include "controls/list.h"
#include "display/stage.h"
#include "features/campaign/model/mission_commands.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "features/teams/model/team_resolver.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/event_idents.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/tiles/item_tiles.h"
#include "platform/platform.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"
#include "support/client/scripted_web_view.h"

namespace velmora::test {
namespace {

// The fixture is itself the listener of the tutorial condition, and it plays the web page's part
// through scripted web views. Tests either win a mission and go through the victory's icon, or
// open the briefing directly.
class PlayableJourneys : public GameTest, public ITutorialConditionListener {
protected:
    PlayableJourneys() {
        // The lambda reads the pages member when it is called, so the member must be set by then;
        // it is, as members are initialised before the constructor's body runs.
        prepareDevice = [this](Platform& platform) { platform.webViews = pages; };
    }

    PlayableData& playable(int id) const {
        PlayableData* found = core().playable->model().getPlayable(PlayableId::valueOf(id));
        EXPECT_TRUE(found) << "playable " << id;
        return *found;
    }
    // The page opened last. It stays reachable after it has closed, which lets tests send late
    // events to it and read its closed flag.
    ScriptedWebView& page() const { return *pages->last; }
    void winMission(int id) {
        core().commandManager->mission->missionStart(
            *DataStorage::mission().getMissionById(id),
            player().heroes->teamGathering->gatherDefaultMissionTeam());
        fightToTheEnd(*this);
    }
    // Goes straight to the briefing, without a mission or its victory window; the playable travels
    // as the navigation's parameter.
    void openBriefing(int id) {
        view().navigator->navigateTo(PlayableWindows::START, {}, &playable(id));
        settle();
    }
    size_t rewardRequests() { return network().requests("playable_getReward").size(); }
    /// Counts the tutorial's "playableClose" from now on.
    void awaitClose() {
        auto condition = make<TutorialCondition>(TutorialEvents::PLAYABLE_CLOSE);
        condition->listener = this;
        Tutorial::events().addCondition(condition);
    }
    void triggerCondition(TutorialCondition&) override { ++closes; }

    int closes = 0;

    const Ref<ScriptedWebViews> pages = make<ScriptedWebViews>();
};

TEST_F(PlayableJourneys, AMissionVictoryLeadsToThePlayableWhoseWinIsRewardedOnce) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // The reward depends on this being the first win; a playable passed beforehand would send no
    // request.
    ASSERT_FALSE(playable(2).passed());
    winMission(5);
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");
    wait(5000); // the stars and the experience take their time
    tap(PlayableWindows::ICON_TAG);
    EXPECT_EQ(topWindowName(), PlayableWindows::START);
    EXPECT_EQ(text("tf_label_header"), "The Lantern Path");
    EXPECT_EQ(text("tf_reward_label"), "Win it for the first time to earn:");
    tap("okButton");

    // The page hears the sound settings before it has loaded, and again each time it has.
    ASSERT_EQ(topWindowName(), "webView");
    EXPECT_NE(page().html.find("The path is lit!"), std::string::npos) << "the packaged page is loaded";
    ASSERT_EQ(page().calls().size(), 1u);
    EXPECT_EQ(page().calls()[0]["method"].asString(), "setupSoundAndMusic");
    EXPECT_EQ(page().calls()[0]["arguments"].dump(), "[true,true]");
    page().finishLoading();
    EXPECT_EQ(page().calls().size(), 2u);

    const int gold = player().gold();
    // Both events would end the page. The win comes first, so it decides the outcome and the close
    // after it changes nothing; the opposite order is tried in the test of leaving.
    page().pageCalls("winEvent");
    page().pageCalls("closeEvent");
    settle();
    EXPECT_EQ(rewardRequests(), 1u) << "only the first end counts";
    EXPECT_TRUE(page().closed);
    ASSERT_EQ(topWindowName(), PlayableWindows::REWARD);
    EXPECT_TRUE(showsText("Rewards"));
    // Full tiles, whole on the sunken band under their caption, as every window that gives a reward has them.
    const Rect band = element("reward_band").getBounds(&stage());
    // The caption may reach up to 4 units into the band's top edge.
    EXPECT_LE(element("tf_reward_label").getBounds(&stage()).bottom(), band.y + 4);
    int tiles = 0;
    for (DisplayObject* object : shownObjects(element("reward_layout_container")))
        if (as<ItemRenderer>(object)) {
            ++tiles;
            const Rect tile = object->getBounds(&stage());
            // A tile may fall 8 units short of its full size, which leaves room for its margins
            // but not for a scaled-down tile.
            EXPECT_GE(tile.height, RewardList::FULL_TILE_SIZE - 8);
            EXPECT_TRUE(tile.x >= band.x && tile.right() <= band.right() && tile.y >= band.y &&
                        tile.bottom() <= band.bottom())
                << "tile " << tiles << " stands off the band";
        }
    EXPECT_EQ(tiles, 3);
    EXPECT_LT(band.height, 2 * RewardList::FULL_TILE_SIZE) << "the band is as high as the one row";
    EXPECT_LT(element("okButton").getBounds(&stage()).y - band.bottom(), RewardList::FULL_TILE_SIZE)
        << "the window closes up under the band";
    EXPECT_TRUE(playable(2).passed());
    EXPECT_EQ(player().gold(), gold + 1500);
    // Listening starts after the page has closed and the reward window is up, so a count of 1 can
    // come only from what happens from here on, the tap on the button.
    awaitClose();
    tap("okButton");
    EXPECT_EQ(closes, 1) << "the reward window tells the tutorial that the playable has ended";
    expectModelMatchesFreshLogin();
    // Looked up again after the fresh login, so the pass is shown to come from the server and not
    // just from the client's own change.
    EXPECT_TRUE(playable(2).passed());
}

// Back on the victory after the win, its icon no longer asks to be played: it is the passed one, as the
// map's.
TEST_F(PlayableJourneys, TheVictorysIconTurnsToThePassedOneOnceThePlayableIsWon) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    winMission(5);
    wait(5000);
    // Finds the icon anew at each call, so it is right even if the window has rebuilt the icon in
    // between. An alpha below 1 on the skin is what marks the passed look.
    const auto dimmed = [] {
        return element(std::string(PlayableWindows::ICON_TAG) + "/upSkin").alpha() < 1;
    };
    EXPECT_FALSE(dimmed());
    tap(PlayableWindows::ICON_TAG);
    tap("okButton");
    page().finishLoading();
    page().pageCalls("winEvent");
    page().pageCalls("closeEvent");
    settle();
    tap("okButton");
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");
    // The victory is on top again before its icon is sure to be shown, so the look is read after a
    // wait.
    waitUntil([] { return isShown(PlayableWindows::ICON_TAG); });
    EXPECT_TRUE(dimmed());
    tap(PlayableWindows::ICON_TAG);
    EXPECT_EQ(topWindowName(), PlayableWindows::START) << "the passed icon still opens the briefing";
}

// A step of the tutorial can lead to the playable from the victory: the window offers the icon as its
// "playable_1", also when the icon's picture comes in after the window has offered its buttons.
TEST_F(PlayableJourneys, TheVictorysIconIsTheTutorialsPlayableButton) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // Static, so that the description outlives the test's body, should the started task still
    // refer to it.
    static const TutorialTaskDescription handMade;
    const auto step = make<TutorialTask>(handMade, nullptr);
    step->setGuiTarget(TutorialNodes::REWARD_MISSION, {TutorialNodes::PLAYABLE_1});
    // The step completes when a playable closes. This test goes no further than the briefing, so
    // the step is still active when its button is looked up below.
    step->completeCondition = make<TutorialCondition>(TutorialEvents::PLAYABLE_CLOSE);
    // Started before the mission is won, so the tutorial is already looking for its target when
    // the victory window opens and offers its buttons.
    Tutorial::startCustomTask(step);
    winMission(5);
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");
    waitUntil([] { return isShown(PlayableWindows::ICON_TAG); });
    rest();

    const TutorialActiveAction* action = Tutorial::navigator().getActiveAction(TutorialNodes::PLAYABLE_1, {});
    ASSERT_TRUE(action && action->button);
    // Compared by address: the button must be the very icon on the screen, not another one offered
    // under the same name.
    EXPECT_EQ(action->button->graphics(), &element(PlayableWindows::ICON_TAG));
    tap(PlayableWindows::ICON_TAG);
    EXPECT_EQ(topWindowName(), PlayableWindows::START);
}

// The icon and the briefing draw on the same asset. Closing the briefing gives up its share, and
// the asset must stay loaded for as long as the icon on the victory below still uses it.
TEST_F(PlayableJourneys, TheVictorysIconKeepsItsPictureWhenTheBriefingCloses) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    winMission(5);
    wait(5000);
    tap(PlayableWindows::ICON_TAG);
    tap("button_close");
    settle();
    ASSERT_EQ(topWindowName(), "MissionRewardPopup");
    EXPECT_TRUE(AssetStorage::rsx().getByName("dialog_playable_start.rsx")->completed())
        << "the icon holds the asset that the briefing shared";
}

// Opened on one screen and resized to another, the briefing's close button stands where it would have stood
// had the briefing opened on that one.
TEST_F(PlayableJourneys, TheBriefingsCloseButtonFollowsAResize) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // Measures from the stage's right edge, since the button's plain x would differ with the
    // stage's width even where its place in the corner is right.
    const auto corner = [] {
        const Rect close = element("button_close").getBounds(nullptr);
        return Point{stage().stageWidth() - close.right(), close.y};
    };
    // One screen is narrower in shape and one wider than the 1136x640 between them: about 1.33 and
    // 2.37 against 1.78. The button so has to move both ways.
    for (const auto [width, height] : {std::pair{1024, 768}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        openBriefing(2);
        // The reference: the place the button takes when the briefing opens at this size. The
        // second opening, at 1136x640 and then resized, must match it within one unit.
        const Point opened = corner();
        tap("button_close");
        resizeScreen(1136, 640);
        openBriefing(2);
        resizeScreen(width, height);
        EXPECT_NEAR(corner().x, opened.x, 1);
        EXPECT_NEAR(corner().y, opened.y, 1);
        // The button must also take the tap where it now stands, so its touch area has moved along
        // with its picture.
        tap("button_close");
        EXPECT_NE(topWindowName(), PlayableWindows::START);
    }
}

TEST_F(PlayableJourneys, APassedPlayableShowsItsTakenRewardAndItsHeroAfterAnotherWin) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    // The opposite precondition to the first journey: the veteran has won playable 1 before, so
    // its reward is already taken.
    ASSERT_TRUE(playable(1).passed());
    openBriefing(1);
    EXPECT_EQ(text("tf_reward_label"), "You have earned these rewards already");
    tap("okButton");
    // A reload is not an end of the page: the win sent after it still leads to the reward window.
    page().pageCalls("reloadEvent");
    page().pageCalls("winEvent");
    settle();
    EXPECT_EQ(rewardRequests(), 0u) << "nothing is asked of the server";
    ASSERT_EQ(topWindowName(), PlayableWindows::REWARD);
    // The window opens even with nothing to give, but without the caption and the band that a
    // first win shows.
    EXPECT_FALSE(showsText("Rewards"));
    EXPECT_FALSE(isShown("reward_band"));
    EXPECT_EQ(text("okButton"), "OK");
}

TEST_F(PlayableJourneys, LeavingAndTheBackKeyCloseThePageWithoutAReward) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    openBriefing(2);
    tap("okButton");
    // Set up before the page closes, as the close itself must tell the tutorial here; no reward
    // window follows that could do it.
    awaitClose();
    page().pageCalls("closeEvent");
    // This win arrives after the page has ended. It must neither ask for the reward nor mark the
    // playable as passed.
    page().pageCalls("winEvent");
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_NE(topWindowName(), "webView");
    EXPECT_EQ(rewardRequests(), 0u);
    EXPECT_FALSE(playable(2).passed());

    openBriefing(2);
    tap("okButton");
    pressBack();
    EXPECT_NE(topWindowName(), "webView");
}

TEST_F(PlayableJourneys, TheServerListsAPlayableOnlyOnceItsMissionIsWon) {
    login(Profile::New);
    EXPECT_TRUE(core().playable->model().getPlayables().empty());
    // The two refusals differ: playable 1 exists but its mission is not won by a new player, while
    // no playable has the id 9.
    EXPECT_EQ(refusal("playable_getReward", Json::object({{"id", 1}})), "NotAvailable");
    EXPECT_EQ(refusal("playable_getReward", Json::object({{"id", 9}})), "NotFound");
}

} // namespace
} // namespace velmora::test
