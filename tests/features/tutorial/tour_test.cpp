#include "base/translate.h"
#include "controls/label.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"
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

    static std::string message(int id) { return Translate::translate(concat("LIB_TUTORIAL_TEXT_", id)); }
    /// The tutorial's messages stand above every window.
    static bool says(int id) {
        const std::string text = message(id);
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
};

TEST_F(Tour, AFirstStartLetsOnlyThePortalAndThenTheFirstMissionReact) {
    login();
    ASSERT_TRUE(says(1));
    EXPECT_TRUE(Tutorial::inputIsBlocked());
    tapAside();
    EXPECT_FALSE(says(1));
    EXPECT_TRUE(says(2));

    StageDriver::tap(&element("btn_inventory"));
    rest();
    EXPECT_EQ(topWindowName(), "");
    tap("button_campaign");
    EXPECT_EQ(topWindowName(), "campaign");
    EXPECT_TRUE(says(3));
    StageDriver::tap(&element("world_1/minor$1"));
    rest();
    EXPECT_EQ(topWindowName(), "campaign");
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
