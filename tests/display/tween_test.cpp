/*
 * Drives tweens and sequences on a clock that the tests advance by hand, so each expected position
 * follows from the seconds passed. Only the nested clock test lets the stage's frames move it.
 * Listeners append to a shared log, which shows their order and number.
 */
#include "display/stage.h"
#include "display/tween.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

class Tweens : public StageTest {
protected:
    Ref<AnimationClock> clock = make<AnimationClock>();
    Ref<Sprite> sprite = make<Sprite>();
    std::string log;
};

TEST_F(Tweens, ReadsItsStartAfterTheDelayAndEndsExactly) {
    Tween* move = clock->tween(sprite, 1)->xTo(0.3)->delay(0.5);
    move->onStart(sprite, [&] { log += "start "; })->onComplete(sprite, [&] { log += "end"; });
    clock->advanceTime(0.25);
    sprite->setX(100.3);
    clock->advanceTime(0.75);
    // The tween starts at 0.5 s from the x of that moment, 100.3, so half a second later it is
    // halfway to 0.3.
    EXPECT_DOUBLE_EQ(sprite->x(), 50.3);
    // Steps of 0.1 may add up to just under the duration in doubles; the tween must still end, and
    // on exactly 0.3.
    for (int i = 0; i < 5; ++i)
        clock->advanceTime(0.1);
    EXPECT_EQ(sprite->x(), 0.3);
    EXPECT_EQ(log, "start end");
    EXPECT_FALSE(clock->containsTweens(sprite));
}

TEST_F(Tweens, RepeatsCarryTimeOverAndReverse) {
    clock->tween(sprite, 1)->xTo(100)->repeat(3, true)->onRepeat(sprite, [&] { log += "r"; });
    clock->advanceTime(1.25);
    // The 0.25 s left over from the first round runs the second backwards: 100 - 25.
    EXPECT_DOUBLE_EQ(sprite->x(), 75);
    clock->advanceTime(10);
    EXPECT_EQ(sprite->x(), 100);
    // Three rounds have two turns between them.
    EXPECT_EQ(log, "rr");
}

TEST_F(Tweens, ListenersMayStopAndRestartTweensInMidPass) {
    Ref<Tween> first = clock->tween(sprite, 1)->xTo(10);
    clock->tween(sprite, 1)->yTo(10);
    first->onComplete(sprite, [&] {
        clock->removeTweens(sprite);
        clock->add(first->reset(sprite, 1)->xTo(20));
    });
    clock->advanceTime(1);
    // y stays 0 because the first tween's listener removed the second before its turn in the same
    // pass.
    EXPECT_EQ(sprite->position(), (Point{10, 0}));
    clock->advanceTime(0.5);
    EXPECT_EQ(sprite->position(), (Point{15, 0}));
}

TEST_F(Tweens, ATweenEndsWithItsTarget) {
    const Ref<Tween> pulse = clock->tween(sprite, 1)->fadeTo(0)->repeat(0);
    sprite = nullptr;
    frames();
    clock->advanceTime(0.1);
    EXPECT_FALSE(pulse->isRunning());
}

TEST_F(Tweens, ASequenceHandsTimeOnAndSurvivesRoundsOfNoTime) {
    TweenSequence* steps = clock->sequence();
    steps->append(sprite, 1)->xTo(10);
    steps->call(sprite, [&] { log += "call "; });
    steps->wait(1);
    steps->append(sprite, 1)->xTo(0);
    steps->repeat(2);
    TweenSequence* endless = clock->sequence();
    // A round of no time, repeated without end, must not trap advanceTime in a loop.
    endless->wait(0);
    endless->repeat(0);

    clock->advanceTime(2.5);
    EXPECT_DOUBLE_EQ(sprite->x(), 5);
    clock->advanceTime(1.5);
    // A round lasts 3 s, so at 4 s the second is 1 s in: x is back at 10 and the call has just
    // been made again.
    EXPECT_DOUBLE_EQ(sprite->x(), 10);
    EXPECT_EQ(log, "call call ");
}

TEST_F(Tweens, ANestedClockRunsOnTheStageFramesUntilItLeaves) {
    animationClock().join(clock.get());
    clock->delayCall(0.5, sprite, [&] { log += "first"; });
    clock->delayCall(1.5, sprite, [&] { log += "second"; });
    wait(1);
    // The clock stops at about 1 s, short of the second call's 1.5.
    animationClock().leave(clock.get());
    wait(1);
    EXPECT_EQ(log, "first");
}

TEST(Easing, CurvesPassThroughKnownPointsWithoutJumps) {
    EXPECT_DOUBLE_EQ(applyEase(Ease::OutQuad, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(applyEase(Ease::InOutCubic, 0.25), 0.0625);
    EXPECT_GT(applyEase(Ease::OutBack, 0.7), 1);
    // Relies on InOutBounce being the last enumerator.
    for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease)
        for (int step = 0; step < 1000; ++step)
            ASSERT_NEAR(applyEase(Ease(ease), step / 1000.0), applyEase(Ease(ease), (step + 1) / 1000.0),
                        0.02)
                << ease;
}

} // namespace
} // namespace velmora::test
