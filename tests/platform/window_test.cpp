#include "platform/window.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

TEST(WindowSize, OpensNoLargerThanTheDisplayCanShowWithItsFrame) {
    struct Case {
        WindowSize usable;
        WindowFrame frame;
        WindowSize opens;
    };
    const WindowSize wanted{1136, 640};
    const WindowFrame titled{1, 1, 20, 5};
    for (const auto& [usable, frame, opens] : {
             Case{{1280, 720}, {}, wanted},
             Case{{1024, 768}, {}, {1024, 640}},
             Case{{800, 600}, {}, {800, 600}},
             Case{{1136, 600}, {}, {1136, 600}},
             // The title bar and the edges stay on the screen too, or the bottom row of buttons goes off it.
             Case{{1024, 600}, titled, {1022, 575}},
             Case{{1280, 720}, titled, wanted},
             Case{{1137, 665}, titled, {1135, 640}},
             // A display that tells nothing of its area leaves the window as it was asked for.
             Case{{0, 0}, titled, wanted},
         })
        EXPECT_EQ(fitToDisplay(wanted, usable, frame), opens) << usable.width << "x" << usable.height;
}

} // namespace
} // namespace velmora::test
