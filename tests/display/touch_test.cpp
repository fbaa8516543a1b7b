/*
 * Simulated fingers and a mouse act on two adjoining buttons in a panel, to check which object
 * hears a touch and which one a point hits. Listeners append a name and a phase to one shared log
 * in the order in which they run, so comparing it checks both who heard and when. Tests that clear
 * the log after the press compare only what follows it.
 */
#include "display/bitmap.h"
#include "display/image.h"
#include "display/stage.h"
#include "platform/application.h"
#include "support/display/stage_fixture.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;

/// A panel with two buttons side by side, each 100 square.
class Touches : public StageTest {
protected:
    Touches() {
        right->setX(100);
        watch(left, "left");
        watch(right, "right");
    }

    void watch(DisplayObject* object, const std::string& name) {
        object->signal_touch.add(object, [this, object, name](TouchEvent& event) {
            // Indexed by the phase's value, so the names must keep the order of TouchPhase.
            constexpr const char* PHASES[] = {"hover", "began", "moved", "stationary", "ended", "cancelled"};
            const Touch* touch = event.getTouch(object);
            log.push_back(name + " " + (touch ? PHASES[static_cast<int>(touch->phase)] : "out"));
        });
    }

    // The buttons' initialisers use the panel, so it must stay declared before them.
    Sprite* panel = stage().add<Sprite>();
    Quad* left = panel->add<Quad>(100, 100);
    Quad* right = panel->add<Quad>(100, 100);
    const Point onLeft{50, 50};
    const Point onRight{150, 50};
    std::vector<std::string> log;
};

TEST_F(Touches, ATouchStaysWithItsFirstTargetAndBubbles) {
    watch(panel, "panel");
    press(onLeft);
    moveTo(onRight);
    release(onRight);
    EXPECT_THAT(log, ElementsAre("left began", "panel began", "left moved", "panel moved", "left ended",
                                 "panel ended"));
}

TEST_F(Touches, ASecondFingerSeesTheFirstAsStationary) {
    press(onLeft);
    right->signal_touch.add(right, [&](TouchEvent& event) {
        EXPECT_TRUE(event.getTouch(panel, TouchPhase::Stationary, FINGER));
        // The panel stands at 0 and the button at 100, so 150 on the stage is 50 in the button.
        EXPECT_EQ(event.getTouch(right)->location(right), (Point{50, 50}));
    });
    touch(TouchPhase::Began, onRight, 2);
    // The left button logs nothing for the second finger, though the event carries its stationary
    // touch.
    EXPECT_THAT(log, ElementsAre("left began", "right began"));
}

TEST_F(Touches, HoverFollowsTheMouseAndWhatMovesUnderIt) {
    right->setUseHandCursor(true);
    hover(onLeft);
    hover(onRight);
    EXPECT_TRUE(stage().wantsHandCursor());
    // The mouse stays at 150 while the left button moves to 100..200 beneath it, so the hover
    // changes hands without a mouse event.
    panel->setX(100);
    frames(2);
    EXPECT_FALSE(stage().wantsHandCursor());
    stage().endHover();
    EXPECT_THAT(log,
                ElementsAre("left hover", "left out", "right hover", "right out", "left hover", "left out"));
}

TEST_F(Touches, CaptureCancelsThePressBelowTheCaptor) {
    watch(panel, "panel");
    press(onLeft);
    log.clear();
    stage().captureTouch(FINGER, panel);
    release(onLeft);
    // The captor hears the release but not the cancelling of its child's press.
    EXPECT_THAT(log, ElementsAre("left cancelled", "panel ended"));
}

TEST_F(Touches, TheParentInheritsATouchWhoseTargetLeaves) {
    watch(panel, "panel");
    press(onLeft);
    log.clear();
    left->removeFromParent();
    frames();
    release(onLeft);
    EXPECT_THAT(log, ElementsAre("panel ended"));
}

TEST_F(Touches, MinimisingCancelsAPress) {
    press(onLeft);
    Application::instance().setActive(false);
    release(onLeft);
    EXPECT_THAT(log, ElementsAre("left began", "left cancelled"));
}

TEST_F(Touches, WhatTakesAHit) {
    auto bitmap = make<Bitmap>(100, 100);
    // Only x below 60 is opaque: 80 tests the clear part and 50 the filled one.
    bitmap->fillRect({0, 0, 60, 100}, 0xFF000000);
    auto* cover = stage().add<Image>(Texture::fromBitmap(bitmap));
    cover->setAlpha(0);
    EXPECT_EQ(stage().hitTest({80, 50}), cover);
    cover->setHitAlphaThreshold(1);
    EXPECT_EQ(stage().hitTest({80, 50}), left);
    // The threshold is held against the bitmap's own pixels: the cover is still hit here with its
    // alpha at 0.
    EXPECT_EQ(stage().hitTest(onLeft), cover);
    cover->setTouchable(false);
    EXPECT_EQ(stage().hitTest(onLeft), left);
    panel->setClipRect(Rect{0, 0, 120, 100});
    EXPECT_EQ(stage().hitTest(onRight), &stage());
    panel->setTouchGroup(true);
    EXPECT_EQ(stage().hitTest(onLeft), panel);
    panel->setVisible(false);
    EXPECT_EQ(stage().hitTest(onLeft), &stage());
}

} // namespace
} // namespace velmora::test
