/*
 * Drives a bare timeline and its signals without a battle, and reads the order of callbacks from a
 * trace of letters. Schedulers hand their work to the timeline, which runs it when time is
 * advanced, up to a time and optionally up to an event index. Several tests pin an order that
 * comes from how lists are kept, as a removal puts the last entry into the gap.
 */
#include "battle/core/exception.h"
#include "battle/core/scheduler.h"
#include "battle/view/empty_proxies.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <string>

namespace velmora::battle {
namespace {

class TimelineTest : public ::testing::Test {
protected:
    TimelineTest() { context.scene = &EmptySceneProxy::instance(); }

    Callback<> note(char mark) {
        return [this, mark] { trace += mark; };
    }

    BattleContext context;
    // Has to follow the context it refers to and precede the timeline, as members are built in
    // this order.
    BattleScope scope{context};
    Timeline timeline;
    std::string trace;
};

TEST_F(TimelineTest, TiesGoByNearListOrderWhichRemovalsDisturb) {
    Scheduler a(timeline), b(timeline), c(timeline);
    a.add(note('a'), 1);
    b.add(note('b'), 1);
    c.add(note('c'), 1);
    // After a has run, c as the last entry takes its place and so comes before b.
    timeline.advanceTime(1);
    EXPECT_EQ(trace, "acb");
    EXPECT_EQ(timeline.eventIndex, 3);
}

TEST_F(TimelineTest, EarliestOfALongNearListGoesFirstAndTiesByPlace) {
    // Each run moves the last of the near list into the runner's place.
    constexpr double TIMES[] = {1, 1, 0.5, 1, 0.5, 1, 1, 0.5, 1};
    // A deque leaves its elements where they are as it grows, so the schedulers are never moved.
    std::deque<Scheduler> schedulers;
    for (std::size_t i = 0; i < std::size(TIMES); ++i)
        schedulers.emplace_back(timeline).add(note(static_cast<char>('a' + i)), TIMES[i]);
    // The run of c, e and h leaves a, b, i, d, g, f. When a goes, f moves to the front, then g, d
    // and i in turn, which leaves b for last.
    timeline.advanceTime(1);
    EXPECT_EQ(trace, "cehafgdib");
}

TEST_F(TimelineTest, WorkForTheSameInstantIsAnEventOfItsOwn) {
    Scheduler scheduler(timeline);
    scheduler.add([&] { scheduler.add(note('b'), 5); }, 5);
    scheduler.add(note('a'), 5);
    // The second argument ends the advance at event index 1. Both entries due at 5 belong to that
    // event, while the one added during it waits for the next.
    timeline.advanceTime(10, 1);
    EXPECT_EQ(trace, "a");
    EXPECT_EQ(timeline.time, 5);

    timeline.advanceTime(INFINITY_TIME);
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(timeline.eventIndex, 2);
    EXPECT_EQ(timeline.time, INFINITY_TIME);
}

TEST_F(TimelineTest, OldVersionsOvershootAnAdvanceToAnEventIndex) {
    Scheduler scheduler(timeline);
    scheduler.add(note('a'), 1.000005);
    timeline.advanceTime(1, 5);
    EXPECT_EQ(trace, "");

    context.version = 148;
    // Event index 5 is not reached, so version 148 goes on to 0.00001 past the target and meets
    // the event at 1.000005 on the way.
    timeline.advanceTime(1, 5);
    EXPECT_EQ(trace, "a");
    EXPECT_EQ(timeline.time, 1 + 0.00001);
}

TEST_F(TimelineTest, AnAdvanceToAnEventIndexRunsTheEventsWithinTheToleranceThatItStillNeeds) {
    Scheduler first(timeline), second(timeline);
    first.add(note('a'), 1 + 5e-8);
    second.add(note('b'), 1 + 5e-8);
    timeline.advanceTime(1);
    EXPECT_EQ(trace, "");

    // The index still lacks one event, so a is run although it lies 5e-8 late. After it the index
    // is reached, and b stays planned.
    timeline.advanceTime(1, 1);
    EXPECT_EQ(trace, "a");
    EXPECT_EQ(timeline.time, 1 + 5e-8);
}

TEST_F(TimelineTest, SchedulerRoundsRefusesThePastAndComesBackAfterDisposal) {
    Scheduler scheduler(timeline);
    EXPECT_EQ(scheduler.add(note('x'), 0.1 + 0.2)->time, 0.3);
    scheduler.dispose();
    timeline.advanceTime(1);
    // Time stands at 1, so work for 0.5 is refused with a null result.
    EXPECT_EQ(scheduler.add(note('x'), 0.5), nullptr);

    // A count of 2.9 is cut to 2 repeats, at 1.5 and 2, and the closing callback follows the last
    // of them.
    scheduler.deferredSequence(0.5, 2.9, note('r'), note('f'));
    timeline.advanceTime(2);
    EXPECT_EQ(trace, "rrf");
}

TEST_F(TimelineTest, EndlessWorkAndAbsurdTimesFailInsteadOfHanging) {
    Scheduler scheduler(timeline);
    Callback<> again;
    // Captured by reference, so the callback plans itself again for the same instant without end.
    again = [&] { scheduler.add(again, timeline.time); };
    scheduler.add(again, 0);
    EXPECT_THROW(timeline.advanceTime(1), Exception);
    EXPECT_THROW(timeline.setupTime(1e50), Exception);
    EXPECT_THROW(scheduler.deferredSequence(1, 2e9, again), Exception);
}

TEST_F(TimelineTest, SignalFiresNewestFirstOverTheListItBeganWith) {
    SignalNotifier<> signal;
    const Callback<> first = note('a');
    signal.add(first);
    signal.add(first);
    signal.add(note('b'));
    signal.add([&] {
        trace += 'c';
        signal.remove(first);
    });
    // Adding a twice counts once. It still fires in the round that removes it, and its removal
    // moves c into its place, so the second round goes b, c.
    signal.fire();
    signal.fire();
    EXPECT_EQ(trace, "cbabc");
}

TEST_F(TimelineTest, LongSignalGrowsAndKeepsItsOrderThroughChangesInADispatch) {
    SignalNotifier<> signal;
    const Callback<> first = note('a');
    signal.add(first);
    for (const char mark : std::string("bcde"))
        signal.add(note(mark));
    const Callback<> x = note('x');
    const Callback<> y = note('y');
    signal.add([&] {
        trace += 'L';
        signal.remove(first);
        signal.add(x);
        signal.add(y);
    });
    signal.fire();
    signal.fire();
    // The first round keeps to its list although x and y are added. Afterwards L sits where a was
    // and fires last, and adding x and y again changes nothing.
    EXPECT_EQ(trace, "LedcbayxedcbL");
    EXPECT_EQ(signal.count(), 7u);
}

TEST_F(TimelineTest, RunawaySignalNamesItselfAndLeavesTheDepthClean) {
    SignalNotifier<> signal("echo");
    signal.add([&] { signal.fire(); });
    try {
        signal.fire();
        FAIL();
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "too deep invocation in SignalNotifier echo");
    }
    // The exception passes through all the nested calls, and each must give its depth back.
    EXPECT_EQ(context.signalDepth, 0);
}

} // namespace
} // namespace velmora::battle
