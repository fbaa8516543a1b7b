/*
 * Checks how the click recorder orders what it is given and how a replay plays it back. The
 * recorder is a singleton, so the fixture reaches it through one accessor and the tests compare
 * its records as text without their times. A replay turns the records into a queue of taps, which
 * empties as the test's clock advances.
 */
#include "game/debug/click_loger.h"
#include "support/client/player_driver.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

class ClickRecorder : public GameTest {
protected:
    void SetUp() override { login(Profile::Veteran); }
    static ClickLoger& recorder() { return *ClickLoger::instance(); }
    static std::vector<std::string> events() {
        std::vector<std::string> names;
        // Cuts the first word, so that the checks don't depend on times. An event without values
        // keeps its trailing space, as in "guiState ".
        for (const RecordEvent& record : recorder().records())
            names.push_back(record.toString().substr(record.toString().find(' ') + 1));
        return names;
    }
};

TEST_F(ClickRecorder, PutsAClickBeforeTheStateEventsItCaused) {
    // By the waits, the click 3,4 comes 10 ms after a guiState and is moved before it, while 5,6
    // comes 50 ms after one and stays behind. The click 7,8 comes 10 ms after the last
    // tutorialCondition and passes all three of them, but not completeLoading.
    recorder().addRecord("click", {1, 2});
    wait(200);
    recorder().addRecord("guiState", {});
    wait(10);
    recorder().addRecord("click", {3, 4});
    wait(100);
    recorder().addRecord("guiState", {});
    wait(50);
    recorder().addRecord("click", {5, 6});
    recorder().addRecord("completeLoading", {});
    for (int pause : {0, 2, 1}) {
        wait(pause);
        recorder().addRecord("tutorialCondition", {});
    }
    wait(10);
    recorder().addRecord("click", {7, 8});

    EXPECT_THAT(events(),
                testing::ElementsAre("click 1,2", "click 3,4", "guiState ", "guiState ", "click 5,6",
                                     "completeLoading ", "click 7,8", "tutorialCondition ",
                                     "tutorialCondition ", "tutorialCondition "));
    EXPECT_EQ(recorder().records().front().time, 0);
}

TEST_F(ClickRecorder, TapsTheLastGroupOfAReplayOnceAtWholeCoordinates) {
    // 100.7 becomes 100, so the fraction is cut off and not rounded.
    recorder().addRecord("click", {100.7, 55.2});
    ClickLoger::startReplay();
    ASSERT_EQ(recorder().queue().size(), 1u);
    EXPECT_EQ(recorder().queue()[0].x, 100);
    EXPECT_EQ(recorder().queue()[0].y, 55);
    wait(1000);
    EXPECT_TRUE(recorder().queue().empty());
}

TEST_F(ClickRecorder, ReplaysARecordedVisitToTheHeroList) {
    ClickLoger::startRecording();
    tap("btn_heroes");
    rest();
    ASSERT_TRUE(topWindow<PopupBase>());
    tap("button_close");
    // The town is reached again a frame later: that belongs to the recording too.
    wait(500);
    ClickLoger::stopRecording();
    ASSERT_FALSE(topWindow<PopupBase>());

    std::vector<std::string> windows;
    // Added after the recording has ended, so the list holds the windows that the replay opens and
    // not those of the recorded visit.
    GamePopupManager::instance().signal_popupAdded.add(
        this, [&](DisplayObject&) { windows.push_back(topWindowName()); });
    ClickLoger::startReplay();
    wait(3000);
    rest();
    EXPECT_THAT(windows, testing::ElementsAre("heroes"));
    EXPECT_FALSE(topWindow<PopupBase>());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
