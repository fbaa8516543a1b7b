/*
 * Feeds simulated touches and mouse moves to the button widgets and checks their clicks, sounds,
 * filters, sizes and selection. Most tests build a small clip out of named parts, show it on the
 * stage and then act on it by position, so the sizes given to the parts decide what a touch hits.
 * A logging subclass records sounds and clicks in one string, which makes their order part of the
 * check. The self-sizing buttons need frames to pass before their new width can be read, while the
 * toggle group is tested through direct calls without a stage.
 */
#include "base/strings.h"
#include "display/filters.h"
#include "display/stage.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/popup_theme.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/widgets/auto_size.h"
#include "game/ui/widgets/clip_button.h"
#include "widgets/widget_fixture.h"

namespace velmora {
namespace {

/// Writes down its sounds, and its clicks as they reach a listener.
class LoggingButton : public ClipButton {
public:
    std::string log;

    LoggingButton() {
        // Listens to its own public signal, so a click is written down only when it really reaches
        // listeners.
        signal_click.add(this, [this] { log += "click "; });
    }

private:
    // Still plays the sound through the base class, so the logged button behaves like a plain one.
    void playClickSound() override {
        ClipButton::playClickSound();
        log += "sound ";
    }
};

class ButtonTest : public test::WidgetTest {
protected:
    // Chosen to fit the 100 by 40 skin below: the first point is its centre, the second lies far
    // to the right of it.
    static constexpr Point INSIDE{50, 20};
    static constexpr Point OUTSIDE{500, 20};

    Id skin() { return group({put("upSkin", panel(100, 40))}); }
};

TEST_F(ButtonTest, ClicksOnlyWhenThePressEndsOverIt) {
    const auto button = show<LoggingButton>(put("", skin()));
    const auto lit = [&] { return button->graphics()->filter() != nullptr; };
    // Hands over the log and empties it, so each check sees only what has happened since the last
    // one.
    const auto takeLog = [&] { return std::exchange(button->log, ""); };

    press(INSIDE);
    EXPECT_TRUE(lit());
    // A second finger taps the button while the first still holds it. The whole sequence must give
    // a single click, so this tap does not count.
    touch(TouchPhase::Began, INSIDE, 2);
    touch(TouchPhase::Ended, INSIDE, 2);
    // Leaving the button takes the light off but does not end the press: the finger may return and
    // still click on release.
    moveTo(OUTSIDE);
    EXPECT_FALSE(lit());
    moveTo(INSIDE);
    release(INSIDE);
    EXPECT_FALSE(lit());
    EXPECT_EQ(takeLog(), "sound sound click ");

    // Ways to spoil a press: letting go outside, a cancelled touch, disabling, leaving the stage
    // for a moment, and being covered. The cover must stay last, because its quad is not removed
    // and would catch the presses of any round after it. The disabled button is enabled again for
    // the same reason.
    const std::function<void()> interruptions[] = {
        [&] { moveTo(OUTSIDE), release(OUTSIDE); },
        [&] { stage().cancelTouches(); },
        [&] { button->setEnabled(false), release(INSIDE), button->setEnabled(true); },
        [&] {
            button->graphics()->removeFromParent(), stage().addChild(button->graphics()), release(INSIDE);
        },
        [&] { stage().add<Quad>(200, 200), release(INSIDE); },
    };
    for (const auto& interrupt : interruptions) {
        press(INSIDE);
        interrupt();
        // Only the sound of the press is left; a click would show up in the same string.
        EXPECT_EQ(takeLog(), "sound ");
        EXPECT_FALSE(lit());
    }
}

TEST_F(ButtonTest, APassingMouseLeavesItsFilter) {
    const auto button = show<ClipButton>(put("", skin()));
    // This filter was set from outside. The button lights itself through the same property, so it
    // must not clear a filter that is not its own when the mouse leaves.
    button->graphics()->setFilter(ColorMatrixFilter::saturation(-1));
    hover(INSIDE);
    hover(OUTSIDE);
    EXPECT_NE(button->graphics()->filter(), nullptr);
}

// Greyed with all it holds, its text too, and deaf to the mouse until it is enabled again.
TEST_F(ButtonTest, ADisabledButtonIsGreyedAndIgnoresTheMouse) {
    const auto button = show<LoggingButton>(put("", skin()));
    // Looks for the type of the filter, so the highlight of a pressed or hovered button would not
    // pass as grey.
    const auto greyed = [&] { return as<DisabledColorFilter>(button->graphics()->filter()) != nullptr; };
    button->setEnabled(false);
    EXPECT_TRUE(greyed());
    hover(INSIDE);
    press(INSIDE);
    EXPECT_TRUE(greyed());
    release(INSIDE);
    hover(OUTSIDE);
    EXPECT_TRUE(greyed());
    // Neither a click nor a sound may come from a disabled button.
    EXPECT_EQ(button->log, "");

    button->setEnabled(true);
    // Enabling removes the grey filter entirely, and the tap below shows that the button reacts
    // again.
    EXPECT_EQ(button->graphics()->filter(), nullptr);
    tap(INSIDE);
    EXPECT_EQ(button->log, "sound click ");

    const auto shownOnly = show<ClipButton>(put("", skin()));
    // Set before disabling, so the grey filter is not applied in the first place.
    shownOnly->keepColoursWhenDisabled();
    shownOnly->setEnabled(false);
    EXPECT_EQ(shownOnly->graphics()->filter(), nullptr);
}

TEST_F(ButtonTest, AScaledButtonStretchesItsSkinHitZoneAndLabel) {
    const Id hit = group({put("", picture(20, 40))});
    // The hit zone is 20 wide and starts at 10; with the clip scaled by 2 across, it runs from 20
    // to 60.
    const Id clip = group({put("upSkin", panel(100, 40)), put("hit", hit, {10, 0}),
                           put("guiClipLabel", field(84, 22, ClipTextField::ALIGN_CENTER), {10, 10})});
    const auto button = show<ClipButtonLabeled>(put("", clip, {}, {2, 1}));
    int clicks = 0;
    button->initialize("OK", {nullptr, [&] { ++clicks; }});

    // 15 would lie inside the unscaled zone from 10 to 30 but misses the stretched one, 55 hits
    // it, and 100 is on the skin yet outside the zone. That makes one click.
    tap({15, 20});
    tap({55, 20});
    tap({100, 20});

    EXPECT_EQ(clicks, 1);
    // The button itself ends up unscaled, its stretch having gone into the parts: the skin is 2 x
    // 100 = 200 wide and the label starts at 2 x 10 = 20.
    EXPECT_EQ(button->graphics()->scaleX(), 1);
    EXPECT_EQ(button->upSkin->graphics()->width(), 200);
    EXPECT_EQ(button->guiClipLabel->bounds(), (Rect{20, 10, 160, 20}));
}

// A price button stretched by its clip keeps its price at its own size: the price's row widens with the
// button and its middle moves to where the stretched middle lies.
TEST_F(ButtonTest, AStretchedPriceButtonWidensItsPriceRowOnly) {
    const Id clip =
        group({put("upSkin", panel(100, 40)), put("icon_currency", picture(20, 20), {10, 10}),
               put("tf_item_cost", field(40, 22), {34, 9}), put("layout_cost", box(80, 30), {10, 5})});
    const auto button = show<CostButton>(put("", clip, {}, {1.5, 1.2}));
    const ClipLayout& row = *button->layout_cost;
    EXPECT_EQ(button->graphics()->scaleX(), 1);
    // The clip keeps its scale in single precision.
    constexpr double NEAR = 1e-5;
    // Across, the row follows the scale: 10 x 1.5 = 15 and 80 x 1.5 = 120. Its height stays 30.
    EXPECT_NEAR(row.x(), 15, NEAR);
    EXPECT_NEAR(row.width(), 120, NEAR);
    EXPECT_NEAR(row.height(), 30, NEAR);
    // The stretched box would run from 6 to 42, with its middle at 24. A row 30 high around that
    // middle starts at 9, which is 6 + 3.
    EXPECT_NEAR(row.y(), 1.2 * 5 + 30 * 0.1, NEAR);
}

TEST_F(ButtonTest, SelfSizingButtonsFollowTheirContent) {
    const Id labeled = group({put("guiClip", picture(20, 20)), put("guiClipLabel", field(50, 22), {20, 0})});
    const auto content = show<ClipLabeled>(put("", labeled));
    const auto button = show<AutoSizeButton>(put("", skin()));
    button->setMinWidth(200);
    button->layoutGroup()->addChild(content->graphics());
    // Five letters fit within the minimum of 200, twenty push the button to 260, and the return to
    // five proves that it also shrinks again.
    for (const auto& [letters, width] : {std::pair(5, 200), {20, 260}, {5, 200}}) {
        content->setLabel(std::string(letters, 'x'));
        // The new width is taken over only as frames run, so it cannot be read straight after the
        // label changes.
        frames();
        EXPECT_EQ(button->upSkin->graphics()->width(), width);
    }

    const auto container = show<ContainerButton>(put("", skin()));
    container->addChild(make<Quad>(150, 10));
    container->setAutoSize(true);
    frames();
    // The skin becomes 20 wider than the content of 150.
    EXPECT_EQ(container->upSkin->graphics()->width(), 170);
    container->setAutoSize(false);
    // Switching back restores the clip's own size at once, without a frame, though the wider child
    // is still inside.
    EXPECT_EQ(container->graphics()->bounds(), (Rect{0, 0, 100, 40}));
}

TEST_F(ButtonTest, TheClickControllerWantsAWholeTap) {
    int clicks = 0;
    // Works on a bare quad, with no button around it.
    TouchClickController::attachTo(*stage().add<Quad>(100, 40)).onClick.add(nullptr, [&] { ++clicks; });
    // Neither a touch that ends on the quad nor one that only begins there is a click; the two
    // taps after them count separately.
    drag(OUTSIDE, INSIDE);
    drag(INSIDE, OUTSIDE);
    tap(INSIDE);
    tap(INSIDE);
    EXPECT_EQ(clicks, 2);
}

TEST(ToggleGroup, KeepsOneToggleSelected) {
    const auto group = make<ToggleGroup>();
    const Ref<ClipToggleButton> toggles[] = {make<ClipToggleButton>(), make<ClipToggleButton>(),
                                             make<ClipToggleButton>()};
    for (const auto& toggle : toggles)
        group->addItem(toggle);
    int changes = 0;
    group->signal_updateSelectedItem.add(nullptr, [&] { ++changes; });
    // Gives one mark per toggle in group order, the selected index and the changes since the last
    // call, as reading the count resets it.
    const auto state = [&] {
        std::string flags;
        for (const auto& item : group->items())
            flags += item->isSelected() ? 'x' : '-';
        return concat(flags, " at ", group->selectedIndex(), ", changes ", std::exchange(changes, 0));
    };

    // The first toggle was selected when it joined the group, so clicking it changes nothing.
    toggles[0]->click();
    EXPECT_EQ(state(), "x-- at 0, changes 0");
    toggles[1]->click();
    EXPECT_EQ(state(), "-x- at 1, changes 1");
    // The third toggle moves to the front, giving the order 2, 0, 1. The selected toggle is still
    // the same one but now stands at index 2, and the shift alone is reported as a change.
    group->setItemIndex(toggles[2], 0);
    EXPECT_EQ(state(), "--x at 2, changes 1");
    group->removeItem(toggles[2]);
    EXPECT_EQ(state(), "-x at 1, changes 1");
    // Removing the selected toggle passes the selection to the one that remains, as the group
    // still requires one.
    group->removeItem(toggles[1]);
    EXPECT_EQ(state(), "x at 0, changes 1");
    // Only when no selection is required can a click on the selected toggle clear it, which leaves
    // the index at -1.
    group->setSelectionRequired(false);
    toggles[0]->click();
    EXPECT_EQ(state(), "- at -1, changes 1");

    // One toggle is left, so index 1 is out of range; adding that same toggle a second time is
    // refused as well.
    EXPECT_THROW(group->setSelectedIndex(1), std::out_of_range);
    EXPECT_THROW(group->addItem(toggles[0]), std::logic_error);
    // This toggle was removed earlier, so its click must no longer reach the group.
    toggles[2]->click();
    EXPECT_EQ(state(), "- at -1, changes 0");
}

} // namespace
} // namespace velmora
