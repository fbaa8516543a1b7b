#include "display/stage.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/gui_objects.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// Objects of steps built by hand, over the town of a player who has passed the tour. Each step ends when
/// its mail is collected; "giftShown" and "giftHidden" show and hide its object. A step leads to the town,
/// where the player stands, so the town offers its buttons and nothing is locked.
class TutorialGuiObjects : public GameTest {
protected:
    TutorialGuiObjects() { login(Profile::Veteran); }

    void start(const std::string& entry) {
        static const TutorialTaskDescription handMade;
        _task = make<TutorialTask>(handMade, nullptr);
        _task->setGuiTarget(TutorialNodes::HOME_SCREEN);
        _task->completeCondition = make<TutorialCondition>(TutorialEvents::MAIL_FARM);
        _task->setGuiObjectEntry(std::make_shared<const TutorialGuiObjectEntry>(Json::parse(entry)));
        Tutorial::startCustomTask(_task);
        rest();
    }

    void fire(std::string_view event) {
        Tutorial::events().triggerEqualDataCondition(event);
        rest();
    }

    /// The objects of that key that stand on the stage.
    static std::vector<DisplayObject*> placed(std::string_view key) {
        std::vector<DisplayObject*> found;
        for (DisplayObject* object : shownObjects(stage()))
            if (object->name() == key)
                found.push_back(object);
        return found;
    }

    Ref<TutorialTask> _task;
};

TEST_F(TutorialGuiObjects, AnUnknownKeyMakesNothingAndTheStepStillEnds) {
    start(R"({"objectKey": "lantern", "params": {"node": "guild"}})");
    EXPECT_TRUE(placed("lantern").empty());
    fire(TutorialEvents::MAIL_FARM);
    EXPECT_TRUE(_task->isDisposed());
}

TEST_F(TutorialGuiObjects, ConditionsShowAndHideTheObjectUntilItsStepEnds) {
    start(R"({"objectKey": "arrow", "params": {"node": "guild"}, "position": {"align": "top"},
              "hideAtStart": true, "showCondition": {"event": "giftShown"},
              "hideCondition": {"event": "giftHidden"}})");
    EXPECT_TRUE(placed("arrow").empty()) << "hidden at the start";

    fire("giftShown");
    fire("giftShown");
    ASSERT_EQ(placed("arrow").size(), 1u) << "shown once however often its condition fires";
    const Ref<DisplayObject> arrow = placed("arrow").front();
    const Rect guild = element("btn_clan").getBounds(nullptr);
    EXPECT_LE(arrow->getBounds(nullptr).bottom(), guild.y + 1) << "laid out above its button again";

    fire("giftHidden");
    fire("giftHidden");
    EXPECT_TRUE(placed("arrow").empty());
    EXPECT_FALSE(arrow->stage()) << "taken off its layer";
    EXPECT_FALSE(arrow->isDisposed()) << "kept for the next show";

    fire("giftShown");
    EXPECT_EQ(placed("arrow").size(), 1u);
    fire(TutorialEvents::MAIL_FARM);
    EXPECT_TRUE(placed("arrow").empty());
    EXPECT_TRUE(arrow->isDisposed()) << "gone for good with its step";
}

// An object bound to a button that is not on the stage waits out of sight, rather than point at the middle
// of the screen.
TEST_F(TutorialGuiObjects, AnObjectBoundToAButtonThatIsNotThereStaysOutOfSight) {
    start(R"({"objectKey": "arrow", "params": {"node": "titanList"}, "position": {"align": "top"}})");
    EXPECT_TRUE(placed("arrow").empty()) << "the town has no button for the titans";
}

/// How far the hand stands off the button, on the side that the arrow stands on; and how far off the
/// button's middle it is along that side.
std::pair<double, double> offsets(const Rect& hand, const Rect& button, std::string_view side) {
    const Point across = hand.center() - button.center();
    if (side == "top")
        return {button.y - hand.bottom(), across.x};
    if (side == "bottom")
        return {hand.y - button.bottom(), across.x};
    if (side == "left")
        return {button.x - hand.right(), across.y};
    return {hand.x - button.right(), across.y};
}

// The hand points at its button from the side that the arrow stands on, and bobs back from it and towards it
// again along the way it points, never into the button. The arrow's bounds, by which it keeps its place, take
// in the whole bob and so stand still.
TEST_F(TutorialGuiObjects, AnArrowsHandBobsTowardsItsButtonFromTheSideItStandsOn) {
    for (const auto [direction, side] : {std::pair{"down", "top"}, std::pair{"up", "bottom"},
                                         std::pair{"right", "left"}, std::pair{"left", "right"}}) {
        SCOPED_TRACE(direction);
        start(concat(R"({"objectKey": "arrow", "params": {"direction": ")", direction,
                     R"(", "node": "guild"}, "position": {"align": ")", side, R"("}})"));
        const Rect guild = element("btn_clan").getBounds(nullptr);
        const Rect place = element("arrow").getBounds(nullptr);
        double nearest = INFINITY;
        double farthest = -INFINITY;
        for (int frame = 1; frame <= 12; ++frame) {
            wait(90);
            const auto [gap, across] = offsets(element("arrow/hand").getBounds(nullptr), guild, side);
            nearest = std::min(nearest, gap);
            farthest = std::max(farthest, gap);
            EXPECT_NEAR(across, 0, 1) << "the hand points beside the button";
            const Rect now = element("arrow").getBounds(nullptr);
            EXPECT_EQ(std::pair(now.x, now.y), std::pair(place.x, place.y)) << "the arrow moved";
        }
        EXPECT_NEAR(nearest, 6, 1);
        EXPECT_NEAR(farthest, 18, 1);
        fire(TutorialEvents::MAIL_FARM);
    }
}

TEST_F(TutorialGuiObjects, TheBottomLayerLiesUnderTheTutorialsAndTheTopOneOverIt) {
    start(R"({"objectKey": "arrow", "params": {"node": "guild"}, "position": {"layer": "bottom"}})");
    start(R"({"objectKey": "highlight", "params": {"node": "guild"}, "position": {"layer": "top"}})");
    ASSERT_EQ(placed("arrow").size(), 1u);
    ASSERT_EQ(placed("highlight").size(), 1u);
    Sprite* bottom = placed("arrow").front()->parent();
    Sprite* top = placed("highlight").front()->parent();
    ASSERT_EQ(bottom->parent(), top->parent());
    // The tutorial's own layer, with its messages and its lock, stands between the two.
    EXPECT_EQ(top->parent()->getChildIndex(top), top->parent()->getChildIndex(bottom) + 2);
}

} // namespace
} // namespace velmora::test
