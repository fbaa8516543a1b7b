#include "base/broadcaster.h"
#include "base/expectant.h"
#include "base/property.h"
#include "base/scheduler.h"
#include "base/thread.h"

#include <gmock/gmock.h>

namespace velmora {
namespace {

/// Writes its letter into a shared trace when it is called.
struct Listener : Object {
    Listener(std::string& trace, char letter) : trace(trace), letter(letter) {}
    void call() {
        trace += letter;
        if (then)
            then();
    }

    std::string& trace;
    char letter;
    std::function<void()> then;
};

struct Listeners : testing::Test {
    std::string trace;
    Ref<Listener> a = make<Listener>(trace, 'a'), b = make<Listener>(trace, 'b'),
                  c = make<Listener>(trace, 'c');
    Signal<int> signal;

    static Delegate<> callOf(Listener* listener) { return {listener, &Listener::call}; }
    void add(std::initializer_list<Listener*> listeners) {
        for (Listener* listener : listeners)
            signal.add(listener, &Listener::call);
    }
    std::string dispatch() {
        trace.clear();
        signal.dispatch(1);
        return trace;
    }
};

TEST_F(Listeners, OneWhoseOwnerHasGoneIsNeverCalled) {
    Expectant latch;
    add({a, b});
    latch.isReady(callOf(a));
    Scheduler::instance().after(10, callOf(a));
    WeakRef<Listener> weak = a;
    a = nullptr;
    EXPECT_EQ(weak, nullptr);
    EXPECT_EQ(dispatch(), "b");
    Scheduler::instance().advance(20);
    latch.setReady();
    EXPECT_EQ(trace, "b");
}

TEST_F(Listeners, AnObjectMayDropItsLastReferenceInItsOwnCallback) {
    a->then = [this, self = a.get()] {
        a = nullptr;
        self->trace += self->letter;
    };
    Scheduler::instance().post(callOf(a));
    Scheduler::instance().advance(0);
    EXPECT_EQ(trace, "aa");
    EXPECT_EQ(Object::liveObjects()["Listener"], 2);
}

TEST_F(Listeners, RemovalMovesTheLastIntoTheGap) {
    add({a, b, c, a});
    EXPECT_EQ(dispatch(), "abc");
    signal.remove(a, &Listener::call);
    EXPECT_EQ(dispatch(), "cb");
}

TEST_F(Listeners, ChangesDuringADispatchWaitForItsEnd) {
    add({a, b});
    a->then = [this] {
        signal.remove(b, &Listener::call);
        signal.addOnce(c, &Listener::call);
        add({b});
    };
    EXPECT_EQ(dispatch(), "a");
    a->then = nullptr;
    EXPECT_EQ(dispatch(), "acb");
    EXPECT_EQ(dispatch(), "ab");
}

// A listener taken off and put back within a dispatch misses the rest of it and comes back last; an add-once
// listener that adds itself again stays, last; one that dispatches from within its call is reached again.
TEST_F(Listeners, ReAddsAndNestedDispatchesKeepTheirOrders) {
    add({a, b, c});
    a->then = [this] {
        signal.remove(b, &Listener::call);
        add({b});
    };
    EXPECT_EQ(dispatch(), "ac");
    a->then = nullptr;
    EXPECT_EQ(dispatch(), "acb");

    signal.clear();
    signal.addOnce(a, &Listener::call);
    add({b});
    a->then = [this] { add({a}); };
    EXPECT_EQ(dispatch(), "ab");
    a->then = nullptr;
    EXPECT_EQ(dispatch(), "ba");

    signal.clear();
    signal.addOnce(a, &Listener::call);
    a->then = [this] {
        a->then = nullptr;
        signal.dispatch(2);
    };
    EXPECT_EQ(dispatch(), "aa");
    EXPECT_EQ(dispatch(), "");
}

// A clear within a dispatch ends it, and what is added after the clear stays; a listener that took itself
// off still counts until the dispatch ends.
TEST_F(Listeners, AClearWithinADispatchEndsIt) {
    add({a, b});
    a->then = [this] {
        signal.clear();
        add({c});
    };
    EXPECT_EQ(dispatch(), "a");
    a->then = nullptr;
    EXPECT_EQ(dispatch(), "c");

    signal.clear();
    add({a});
    bool emptyWithin = true;
    a->then = [&] {
        signal.remove(a, &Listener::call);
        emptyWithin = signal.isEmpty();
    };
    dispatch();
    EXPECT_FALSE(emptyWithin);
    EXPECT_TRUE(signal.isEmpty());
}

TEST_F(Listeners, AnErrorEndsTheDispatchAndKeepsAnAddOnceListener) {
    signal.addOnce(a, &Listener::call);
    add({b});
    a->then = [] { throw std::runtime_error("no"); };
    EXPECT_THROW(dispatch(), std::runtime_error);
    a->then = nullptr;
    EXPECT_EQ(dispatch(), "ab");
    EXPECT_EQ(dispatch(), "b");
}

TEST_F(Listeners, ASignalMayBeDestroyedByItsListener) {
    auto doomed = std::make_unique<Signal<>>();
    doomed->add(nullptr, [&] { doomed.reset(); });
    doomed->add(callOf(a));
    doomed->dispatch();
    EXPECT_EQ(trace, "");
}

TEST_F(Listeners, ALatchCallsOnceAndAtOnceWhenReady) {
    Expectant latch;
    for (const Ref<Listener>& listener : {a, b, c, b})
        EXPECT_FALSE(latch.isReady(callOf(listener)));
    latch.isReady(callOf(a), false);
    latch.setReady().setReady();
    EXPECT_TRUE(latch.isReady(callOf(a)));
    EXPECT_EQ(trace, "cba");
    latch.destroy();
    EXPECT_THROW(latch.isReady(), std::logic_error);
}

TEST_F(Listeners, GroupsLiveAsLongAsTheirMembersAreAwaited) {
    {
        Expectant first, second, never;
        IExpectant any = OrGroupExpectant().add(never).add(second).build();
        GroupExpectant().add(first).add(Expectant::COMPLETED).add(any).build().isReady(callOf(a));
        GroupExpectant().add(first).add(never).build().isReady(callOf(b));
        Object::freeUnreferenced();
        second.setReady();
        EXPECT_EQ(trace, "");
        first.setReady();
        EXPECT_EQ(trace, "a");
    }
    Object::freeUnreferenced();
    EXPECT_FALSE(Object::liveObjects().contains("Group"));
}

// A group asks each member in its turn. One destroyed before the group asks it is an error at that moment:
// at its add, at the build, or in the ready call of the member before it, which stays ready and calls no one
// after the group; one destroyed while the group waits on it never calls, so the group is never ready.
TEST_F(Listeners, AGroupMeetsADestroyedMemberWhenItAsksIt) {
    Expectant gone;
    gone.destroy();
    const auto destroyed =
        testing::ThrowsMessage<std::logic_error>(testing::StrEq("object already destroyed!"));
    EXPECT_THAT([&] { GroupExpectant().add(gone); }, destroyed);

    Expectant member;
    GroupExpectant unbuilt;
    unbuilt.add(member);
    member.destroy();
    EXPECT_THAT([&] { unbuilt.build(); }, destroyed);

    Expectant first, second;
    const IExpectant group = GroupExpectant().add(first).add(second).build();
    group.isReady(callOf(a));
    first.isReady(callOf(b));
    second.destroy();
    EXPECT_THAT([&] { first.setReady(); }, destroyed);
    EXPECT_TRUE(first.isReady());
    EXPECT_FALSE(group.isReady());
    EXPECT_EQ(trace, "");

    Expectant awaited, other;
    const IExpectant waiting = GroupExpectant().add(awaited).add(other).build();
    waiting.isReady(callOf(c));
    awaited.destroy();
    other.setReady();
    EXPECT_FALSE(waiting.isReady());
    EXPECT_EQ(trace, "");
}

TEST_F(Listeners, ABroadcasterCallsTheNewestLast) {
    Broadcaster<> broadcaster;
    for (const Ref<Listener>& listener : {a, b, c})
        broadcaster.addListener(callOf(listener));
    b->then = [&] { broadcaster.removeListener(callOf(b)); };
    broadcaster.dispatch();
    broadcaster.dispatch();
    EXPECT_EQ(trace, "bacac");
}

TEST(Property, NotifiesOfChangesOnly) {
    IntProperty property(1);
    std::vector<int> seen;
    property.onValue(nullptr, [&](int value) { seen.push_back(value); });
    for (int value : {1, 2, 2})
        property.setValue(value);
    property.setValueSilently(3);
    EXPECT_THAT(seen, testing::ElementsAre(1, 2));
}

TEST(BooleanGroupProperty, FollowsEitherFlagUntilDisposed) {
    BooleanProperty champion, manager(true);
    const Ref<BooleanGroupProperty> group = make<BooleanGroupProperty>(champion, manager);
    int updates = 0;
    group->signal_update.add(nullptr, [&] { ++updates; });
    champion.setValue(true);
    EXPECT_TRUE(group->all());
    manager.setValue(false);
    manager.setValue(false);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(group->any());
    EXPECT_FALSE(group->second());
    group->dispose();
    champion.setValue(false);
    EXPECT_EQ(updates, 2);
}

TEST(Scheduler, RunsTimersAndFramesOnVirtualTimeAndSurvivesErrors) {
    Scheduler& scheduler = Scheduler::instance();
    struct : Object {
    } owner;
    int frames = 0, errors = 0;
    std::vector<int64_t> ticks;
    scheduler.signal_frame.add(&owner, [&] { ++frames; });
    scheduler.signal_uncaughtError.add(&owner, [&] { ++errors; });
    Timer repeating, cancelled;
    repeating.startRepeating(400, {&owner, [&] {
                                       ticks.push_back(scheduler.now());
                                       throw std::runtime_error("no");
                                   }});
    cancelled.start(10, {&owner, [] { ADD_FAILURE(); }});
    cancelled.stop();
    scheduler.advance(1000);
    EXPECT_EQ(frames, 60);
    scheduler.skip(10'000);
    EXPECT_THAT(ticks, testing::ElementsAre(400, 800, 11'000));
    EXPECT_EQ(errors, 3);
    // Going back would leave every timer armed since waiting for as long again.
    EXPECT_THROW(scheduler.skip(-1), std::logic_error);
    EXPECT_EQ(scheduler.now(), 11'000);
}

// A faked clock may jump back by weeks, 2^32 ms here: time stands still and goes on from there, so that a
// timer armed before comes after its delay, not once the clock has caught up.
TEST(Scheduler, AMachineClockSetBackHoldsNoTimerBack) {
    static int64_t machine = 0;
    machine = int64_t{100} * 24 * 3600 * 1000;
    Scheduler& scheduler = Scheduler::instance();
    scheduler.useRealClock([] { return machine; });
    const int64_t start = scheduler.now();
    struct : Object {
    } owner;
    int fired = 0;
    Timer timer;
    timer.start(1000, {&owner, [&] { ++fired; }});
    machine += 400;
    ASSERT_EQ(scheduler.now(), start + 400);
    machine -= int64_t{1} << 32;
    EXPECT_EQ(scheduler.now(), start + 400);
    machine += 599;
    scheduler.runDue();
    EXPECT_EQ(fired, 0);
    machine += 1;
    scheduler.runDue();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scheduler.now(), start + 1000);
    scheduler.useRealClock();
}

struct Task : Thread {
    bool started = false;
    uint32_t done = 0;
    void run() override { started = true; }
    uint32_t progressCurrent() const override { return done; }
    uint32_t progressTotal() const override { return 100; }
};

TEST(ThreadQueue, RunsASetNumberAtOnceAndFeedsAProgressPack) {
    auto queue = make<ThreadQueue>(2);
    Ref<Task> tasks[] = {make<Task>(), make<Task>(), make<Task>()};
    for (Task* task : tasks)
        queue->addThread(task);
    auto pack = make<ProgressPack>();
    pack->addProgress(queue, 8).addExpectant(Expectant::COMPLETED, 2);
    bool complete = false;
    queue->eventComplete.add(nullptr, [&] { complete = true; });
    queue->run();
    EXPECT_FALSE(tasks[2]->started);

    tasks[0]->done = 100;
    tasks[1]->done = 65;
    tasks[1]->eventProgress.dispatch(tasks[1]);
    EXPECT_EQ(pack->progress(), 0.6) << "4.4 of 8 counts as 4";
    for (Task* task : tasks) {
        EXPECT_TRUE(task->started && !complete);
        task->eventComplete.dispatch(task);
    }
    EXPECT_TRUE(complete);
    // The queue lets its finished tasks go, and keeps what they had done.
    EXPECT_EQ(std::pair(queue->progressCurrent(), queue->progressTotal()), std::pair(165u, 300u));
    const WeakRef<Task> finished = tasks[0].get();
    tasks[0].reset();
    Object::freeUnreferenced();
    EXPECT_FALSE(finished);
}

} // namespace
} // namespace velmora
