/*
 * Checks how a tutorial message is sized, placed, worded, replaced and hidden. TourMessage starts
 * hand-built steps through Tutorial and then finds the drawn label by its text, so a message has
 * to be ended before the same text is shown again. TourOverlay leaves that route out and drives a
 * TutorialOverlay directly, over a layer the fixture puts on the stage, to check what is drawn and
 * locked before and after the layer is given.
 */
#include "base/translate.h"
#include "controls/label.h"
#include "display/stage.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/messages.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/screen_data.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// Messages of steps built by hand, over the town of a player who has passed the tour.
class TourMessage : public GameTest {
protected:
    TourMessage() { login(Profile::Veteran); }

    // The confirm flag decides both how the step ends and whether it has a button: TUTORIAL_OK
    // with one, MAIL_FARM without. The caller must trigger that event before saying something
    // else.
    void say(const std::string& text, bool confirm, const std::string& position = "center") {
        static const TutorialTaskDescription handMade;
        const auto task = make<TutorialTask>(handMade, nullptr);
        task->completeCondition =
            make<TutorialCondition>(confirm ? TutorialEvents::TUTORIAL_OK : TutorialEvents::MAIL_FARM);
        // The position goes into the JSON unescaped, so it must hold no quotes or backslashes:
        // "top left" ends the object as "position": "top left"}.
        task->message.emplace(
            Json::parse(concat(R"({"id": 4, "icon": "mentor", "position": ")", position, "\"}")));
        // An entry takes its text from its id, so the wanted text is set after the entry has been
        // built.
        task->message->text = text;
        task->message->needButton = confirm;
        Tutorial::startCustomTask(task);
        rest();
    }

    /// The label that reads the text; its clip is its parent.
    static Label& label(const std::string& text) {
        // The match is exact and the first one wins, so two messages with the same text can't be
        // told apart here.
        for (DisplayObject* object : shownObjects(stage()))
            if (auto* label = as<Label>(object); label && label->text() == text)
                return *label;
        throw std::runtime_error(concat("no message reads \"", text, "\""));
    }
    // The panel is the label's sibling, and its bounds are taken against nullptr like those of the
    // other parts, so the rectangles can be compared directly.
    static Rect panelOf(const Label& text) {
        return text.parent()->getChildByName("panel")->getBounds(nullptr);
    }
    // Each side may overshoot by half a pixel, which absorbs rounding: with the outer edge at x
    // 100, an inner one at 99.6 passes and one at 99.4 fails.
    static bool holds(const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.right() <= outer.right() + 0.5 &&
               inner.bottom() <= outer.bottom() + 0.5;
    }
};

TEST_F(TourMessage, ThePanelKeepsRoomOnlyForWhatItShows) {
    const std::string shortText = "For Velmora!";
    std::string longText;
    for (int i = 0; i < 5; ++i)
        longText += "The roads beyond the town are dangerous these days, traveller. ";
    struct Case {
        std::string text;
        bool confirm;
    };
    // The order follows the cases: 0 is the short text alone, 1 the short text with OK, 2 the long
    // text (315 characters against 12) with OK.
    std::vector<Rect> panels;
    std::optional<double> marginsWithButton;
    for (const auto& [text, confirm] :
         {Case{shortText, false}, Case{shortText, true}, Case{longText, true}}) {
        SCOPED_TRACE(concat(text.size(), " characters, OK ", confirm));
        say(text, confirm);
        const Label& shown = label(text);
        const Rect panel = panels.emplace_back(panelOf(shown));
        const Rect field = shown.getBounds(nullptr);
        // Measured by the text's own size from the field's corner, so spare room in the field
        // counts neither as text nor against the margins.
        const Rect written{field.x, field.y, shown.textSize().x, shown.textSize().y};
        EXPECT_TRUE(holds(panel, written)) << "the text stands on its panel";
        if (confirm) {
            const Rect button = element("button_ok").getBounds(nullptr);
            EXPECT_TRUE(holds(panel, button));
            EXPECT_GE(button.y, written.bottom()) << "the button stands below the text";
            // However long the text, the panel holds it and the button with the same margins.
            const double margins = panel.height - written.height - button.height;
            // The first case with a button has nothing to compare with, so it is checked against
            // itself and stored; the long text is then held to the short one's margins within a
            // pixel.
            EXPECT_NEAR(margins, marginsWithButton.value_or(margins), 1);
            marginsWithButton = margins;
        }
        // Only one of these is what the step waits for, depending on confirm; firing both ends
        // either kind before the next case.
        Tutorial::events().triggerEvent_tutorialOk();
        Tutorial::events().triggerEqualDataCondition(TutorialEvents::MAIL_FARM);
        rest();
    }
    EXPECT_LT(panels[0].height * 2, panels[2].height) << "a short message gets a small panel";
    EXPECT_LT(panels[0].width * 2, panels[2].width) << "as wide as its line";
}

TEST_F(TourMessage, AfterAResizeAMessageStandsWhereItWouldOnTheNewScreen) {
    const std::string text = "Let me show you around.";
    const auto confirm = [this] {
        Tutorial::events().triggerEvent_tutorialOk();
        rest();
    };
    struct Size {
        int width;
        int height;
    };
    for (const std::string position : {"center", "bottom right", "top left"}) {
        for (const auto [width, height] : {Size{1024, 768}, Size{2560, 1080}, Size{800, 600}}) {
            SCOPED_TRACE(concat(position, " at ", width, "x", height));
            // Back to the starting size each time, so that every case resizes from 1136x640 and
            // not from the size before it.
            resizeScreen(1136, 640);
            say(text, true, position);
            resizeScreen(width, height);
            const Rect resized = panelOf(label(text));
            // The second message has the same text, so the first must be gone before label() looks
            // for it again.
            confirm();
            say(text, true, position);
            const Rect fresh = panelOf(label(text));
            EXPECT_NEAR(resized.x, fresh.x, 1);
            EXPECT_NEAR(resized.y, fresh.y, 1);
            confirm();
        }
    }
}

TEST_F(TourMessage, APositionNamesItsShareOfTheRoomAndItsSide) {
    struct Case {
        std::string position;
        Point relative;
        int direction;
    };
    const UiScreenArea& area = screenData().uiArea();
    // A side that isn't named falls to the middle, 0.5. Percentages lose their fraction, 12.5%
    // giving 0.12, and of two directions the first counts. Plain numbers are pixels from the
    // interface area's corner: 100 and 50 in a room of 400 give 0.25 and 0.125.
    const Case cases[] = {
        {"top right", {1, 0}, TutorialMessageEntry::DIRECTION_AUTO},
        {"center", {0.5, 0.5}, TutorialMessageEntry::DIRECTION_AUTO},
        {"bottom", {0.5, 1}, TutorialMessageEntry::DIRECTION_AUTO},
        {"", {0.5, 0.5}, TutorialMessageEntry::DIRECTION_AUTO},
        {"25%,75%", {0.25, 0.75}, TutorialMessageEntry::DIRECTION_AUTO},
        {"12.5%, 40%", {0.12, 0.4}, TutorialMessageEntry::DIRECTION_AUTO},
        // The direction's words are spelt with capitals, so they are not the keywords.
        {"left directionRight", {0, 0.5}, TutorialMessageEntry::DIRECTION_RIGHT},
        {"directionLeft directionRight", {0.5, 0.5}, TutorialMessageEntry::DIRECTION_LEFT},
        {concat(area.left + 100, ",", area.top + 50), {0.25, 0.125}, TutorialMessageEntry::DIRECTION_AUTO},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.position);
        const Point relative = TutorialMessageLayer::relativePosition(expected.position, 400, 400);
        EXPECT_NEAR(relative.x, expected.relative.x, 1e-9);
        EXPECT_NEAR(relative.y, expected.relative.y, 1e-9);
        // The same string is read twice, by relativePosition for the place and by the entry for
        // the direction, so each row covers both readings.
        const TutorialMessageEntry entry(Json::object({{"id", 1}, {"position", expected.position}}));
        EXPECT_EQ(entry.direction, expected.direction);
    }
}

TEST_F(TourMessage, ASecondParameterWithoutAFirstIsNotUsed) {
    const TutorialMessageEntry both(Json::parse(R"({"id": 1, "param1": "A", "param2": "B"})"));
    // A first parameter of "0" counts as absent, and the second is then dropped too, leaving the
    // same text as an entry with no parameters.
    const TutorialMessageEntry secondOnly(Json::parse(R"({"id": 1, "param1": "0", "param2": "B"})"));
    const TutorialMessageEntry none(Json::parse(R"({"id": 1})"));
    EXPECT_EQ(both.text, Translate::translateArgs("LIB_TUTORIAL_TEXT_1", {"A", "B"}));
    EXPECT_EQ(secondOnly.text, none.text);
    EXPECT_EQ(TutorialMessageEntry().text, "");
}

/// An overlay of its own, over a layer of its own, with steps that show a message and hide it.
class TourOverlay : public TourMessage {
protected:
    // The layer is a member, so it exists by the time this body runs, and the base class has
    // already logged in.
    TourOverlay() { stage().addChild(layer); }
    ~TourOverlay() override { stage().removeChild(layer); }

    // The step is never started and has no completing condition; the tests show it and trigger its
    // hiding by hand.
    Ref<TutorialTask> step(bool confirm) {
        static const TutorialTaskDescription handMade;
        const auto task = make<TutorialTask>(handMade, nullptr);
        task->message.emplace(Json::parse(R"({"id": 4, "icon": "mentor", "position": "center"})"));
        task->message->text = confirm ? "Click OK" : "Look around";
        task->message->needButton = confirm;
        return task;
    }
    // Looks only at the layer's direct children, so the overlay must add its message straight to
    // the layer.
    bool shows() const {
        return std::ranges::any_of(layer->children(), [](const Ref<DisplayObject>& child) {
            return dynamic_cast<TutorialMessageLayer*>(child.get());
        });
    }

    const Ref<Sprite> layer = make<Sprite>();
    const Ref<Sprite> pointers = make<Sprite>();
    const Ref<TutorialOverlay> overlay = make<TutorialOverlay>();
};

TEST_F(TourOverlay, OnlyTheLatestMessageLocksAndOnlyItsStepHidesIt) {
    const Ref<TutorialTask> first = step(true);
    overlay->showMessageFromTask(*first);
    EXPECT_FALSE(overlay->inputIsBlocked()) << "nothing is drawn before the layer is given";
    overlay->initialize(layer.get(), pointers.get());
    EXPECT_TRUE(shows());
    EXPECT_TRUE(overlay->inputIsBlocked()) << "a message with OK locks everything";

    const Ref<TutorialTask> second = step(false);
    overlay->showMessageFromTask(*second);
    EXPECT_FALSE(overlay->inputIsBlocked());
    // The second message locks nothing, so a lock is set by hand to show that the replaced step's
    // hiding leaves it alone, while the current step's hiding releases it.
    overlay->lockAll();
    first->triggerHideMessage();
    EXPECT_TRUE(shows()) << "a step whose message was replaced no longer hides it";
    EXPECT_TRUE(overlay->inputIsBlocked());
    second->triggerHideMessage();
    EXPECT_FALSE(shows());
    EXPECT_FALSE(overlay->inputIsBlocked());
}

TEST_F(TourOverlay, AMessageHiddenBeforeTheLayerIsGivenIsNeverShown) {
    const Ref<TutorialTask> task = step(true);
    overlay->showMessageFromTask(*task);
    // Hiding has to discard a message that is still waiting to be drawn, or initialize would bring
    // it up with its lock.
    task->triggerHideMessage();
    overlay->initialize(layer.get(), pointers.get());
    EXPECT_FALSE(shows());
    EXPECT_FALSE(overlay->inputIsBlocked());
}

} // namespace
} // namespace velmora::test
