#include "features/battles/ui/scene/scene_camera.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// A slow machine steps the scene by whole seconds: the lock before a travel must still run out, at once
// or after some steps, whatever its length.
TEST(SceneCamera, ATravelAfterItsLockEndsUnderTheLongStepsOfASlowMachine) {
    for (const double lock : {0.15, 0.2, 0.4, 0.45, 2.0}) {
        const Ref<BattleSceneCameraController> camera = make<BattleSceneCameraController>();
        int completed = 0;
        camera->signal_travelComplete.add(nullptr, [&] { ++completed; });
        camera->lockForDuration(lock);
        camera->moveToPosition(300, 0.6);
        for (int frame = 0; frame < 4; ++frame)
            camera->advanceTime(1.5);
        EXPECT_FALSE(camera->inMotion()) << "locked for " << lock;
        EXPECT_EQ(completed, 1) << "locked for " << lock;
        EXPECT_DOUBLE_EQ(camera->position(), 300) << "locked for " << lock;
    }
}

TEST(SceneCamera, ALockHoldsTheTravelUntilItHasRunOut) {
    const Ref<BattleSceneCameraController> camera = make<BattleSceneCameraController>();
    camera->lockForDuration(0.5);
    camera->moveToPosition(300, 1);
    camera->advanceTime(0.3);
    EXPECT_DOUBLE_EQ(camera->position(), 0);
    camera->advanceTime(0.7);
    EXPECT_GT(camera->position(), 0);
    EXPECT_TRUE(camera->inMotion());
    camera->advanceTime(0.5);
    EXPECT_FALSE(camera->inMotion());
}

} // namespace
} // namespace velmora::test
