/*
 * Draws a black darkness quad over a white stage and reads single pixels back, so the brightness
 * left at a point tells how much darkness covers it.
 */
#include "base/numbers.h"
#include "display/bitmap.h"
#include "display/image.h"
#include "display/stage.h"
#include "game/tutorial/darkness.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {
namespace {

class Darkness : public StageTest {
protected:
    Darkness() {
        stage().setViewport(200, 200);
        stage().setStageSize(200, 200);
        stage().add<Quad>(200, 200, 0xFFFFFF);
    }
    // Red alone is enough, since black over white gives only greys.
    static int brightness(int x, int y) { return redOf(picture()->pixel(x, y)); }
};

// Radius 50 and an edge of 20 round (100, 100): clear within 50, half at 60, full from 70 on.
TEST_F(Darkness, LeavesACircleClearAndFadesInOverItsEdge) {
    auto* quad = stage().add<TutorialDarknessFragmentCircle>(200, 200, 0x000000);
    quad->setAlpha(0.65);
    quad->setCircle(100, 100, 50, 20);
    EXPECT_NEAR(brightness(100, 100), 255, 2);
    EXPECT_NEAR(brightness(145, 100), 255, 2);
    // Half the edge lets half of the 0.65 through: 255 * 0.675, about 172.
    EXPECT_NEAR(brightness(160, 100), 255 * (1 - 0.65 / 2), 6);
    EXPECT_NEAR(brightness(190, 100), 255 * 0.35, 4);
}

TEST_F(Darkness, WithoutASizeItCoversNothing) {
    auto* quad = stage().add<TutorialDarknessFragmentCircle>(NaN, 100, 0x000000);
    EXPECT_NEAR(brightness(50, 50), 255, 2);
    // With no circle set and alpha left alone, a real width turns the white pixel fully black.
    quad->setSize(200, 200);
    EXPECT_NEAR(brightness(50, 50), 0, 2);
}

} // namespace
} // namespace velmora::test
