// The drop particles' routes: a timed move bends from its launch onto its target, and the segments that
// follow it start where it ends.

#include "features/boss/ui/drop_particles.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class RecordingView : public IDropParticleView {
public:
    void setParticlePosition(double px, double py) override { x = px, y = py; }
    void removeParticle() override { ++removed; }

    // The -1 means never placed: the second test reads it to tell that a view has not been given a
    // position yet.
    double x = -1;
    double y = -1;
    // A count and not a flag, so that removing the same particle twice fails the test.
    int removed = 0;
};

TEST(DropParticles, ATimedMoveArrivesOnTimeAndTheRouteEndsOnce) {
    DropParticleSystem system;
    const auto view = make<RecordingView>();
    int called = 0;
    const auto move = make<DropParticleMovementToPointInTime>(100, 50, 1);
    // The route lasts 1.5 seconds: 1 for the first move, nothing for the callback and 0.5 for the
    // last move.
    system.addParticle(view, {make<DropParticleMovementPoint>(0, 0, 40, -30), move,
                              make<DropParticleMovementCallback>([&] { ++called; }),
                              make<DropParticleMovementToPointInTime>(100, 150, 0.5)});
    EXPECT_DOUBLE_EQ(move->getVelocity(0).x, 40) << "it leaves with the launch velocity";
    EXPECT_DOUBLE_EQ(move->getVelocity(0).y, -30);

    system.advanceTime(0.5);
    EXPECT_GT(view->x, 0);
    EXPECT_LT(view->x, 100);
    EXPECT_EQ(called, 0);
    system.advanceTime(0.5);
    EXPECT_EQ(called, 1) << "the callback fires as the move ends";
    EXPECT_NEAR(view->x, 100, 1e-9) << "and the next segment starts where the move ended";
    EXPECT_NEAR(view->y, 50, 1e-9);

    // This is half of the last move; the 0.5 that follows carries the clock to 1.75, past the
    // route's end at 1.5, and must still give a single removal.
    system.advanceTime(0.25);
    EXPECT_EQ(called, 1);
    system.advanceTime(0.5);
    EXPECT_EQ(view->removed, 1);
    EXPECT_EQ(system.size(), 0u);
    system.advanceTime(1);
    EXPECT_EQ(view->removed, 1) << "a finished particle is forgotten";
}

TEST(DropParticles, AParticleAddedByACallbackStartsWithTheNextFrame) {
    DropParticleSystem system;
    const auto first = make<RecordingView>();
    const auto second = make<RecordingView>();
    for (int n = 0; n < 8; ++n)
        system.addParticle(make<RecordingView>(), {make<DropParticleMovementPoint>(0, 0),
                                                   make<DropParticleMovementToPointInTime>(10, 10, 5)});
    // A point and a callback take no time, so this route ends in the first frame, and its callback
    // calls addParticle while advanceTime is still running.
    system.addParticle(first, {make<DropParticleMovementPoint>(0, 0), make<DropParticleMovementCallback>([&] {
                                   system.addParticle(second,
                                                      {make<DropParticleMovementPoint>(7, 7),
                                                       make<DropParticleMovementToPointInTime>(9, 9, 1)});
                               })});

    system.advanceTime(0.1);
    EXPECT_EQ(first->removed, 1);
    EXPECT_EQ(second->x, -1) << "not placed in the frame that added it";
    // The eight fillers, whose 5 seconds are far from over, and the second; the first has gone.
    EXPECT_EQ(system.size(), 9u);
    system.advanceTime(0.5);
    // From rest the move gains speed evenly: 7 + 2 * 0.5 * 0.5 = 7.5. Had the 0.1 of the adding
    // frame counted as well, x would be 7 + 2 * 0.6 * 0.6 = 7.72.
    EXPECT_NEAR(second->x, 7.5, 1e-9);
}

} // namespace
} // namespace velmora::test
