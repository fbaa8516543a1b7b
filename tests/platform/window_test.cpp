#include "platform/window.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

TEST(WindowSize, OpensNoLargerThanTheDisplayCanShow) {
    struct Case {
        WindowSize usable, opens;
    };
    const WindowSize wanted{1136, 640};
    for (const auto& [usable, opens] : {
             Case{{1280, 720}, wanted},
             Case{{1024, 768}, {1024, 640}},
             Case{{800, 600}, {800, 600}},
             Case{{1136, 600}, {1136, 600}},
             // A display that tells nothing of its area leaves the window as it was asked for.
             Case{{0, 0}, wanted},
         })
        EXPECT_EQ(fitToDisplay(wanted, usable), opens) << usable.width << "x" << usable.height;
}

} // namespace
} // namespace velmora::test
