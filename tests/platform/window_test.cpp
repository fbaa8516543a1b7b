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

TEST(WindowSize, OpensAtAWholeMultipleOnADisplayWithRoomForItAndFitsASmallerOne) {
    struct Case {
        WindowSize usable;
        WindowFrame frame;
        WindowSize opens;
    };
    const WindowSize wanted{1136, 640};
    const WindowFrame titled{1, 1, 20, 5};
    for (const auto& [usable, frame, opens] : {
             Case{{1920, 1080}, titled, wanted},
             Case{{2560, 1440}, titled, wanted},
             Case{{3840, 2160}, {}, {2272, 1280}},
             Case{{3840, 2120}, titled, {2272, 1280}},
             Case{{5120, 2880}, titled, {3408, 1920}},
             // Three quarters of the area, frame and all, and no more.
             Case{{3032, 1707}, {}, {2272, 1280}},
             Case{{3029, 1707}, {}, wanted},
             Case{{3032, 1706}, {}, wanted},
             Case{{1024, 600}, titled, {1022, 575}},
             Case{{0, 0}, titled, wanted},
         })
        EXPECT_EQ(openingSize(wanted, usable, frame), opens) << usable.width << "x" << usable.height;
}

} // namespace
} // namespace velmora::test
