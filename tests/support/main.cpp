#include "base/logger.h"
#include "support/environment.h"

#include <cstdio>
#include <gmock/gmock.h>

namespace velmora::test {
namespace {

class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetProcess(); }
    void OnTestProgramEnd(const testing::UnitTest&) override { resetProcess(); }
};

// An exception that nobody listens for fails the test. VELMORA_LOG=1 prints every line of the log.
void watchLog() {
    Logger::addHandler({nullptr, [](const std::string& line) { ADD_FAILURE() << line; }}, Logger::ERROR,
                       "base::Scheduler");
    if (std::getenv("VELMORA_LOG"))
        Logger::addHandler({nullptr, [](const std::string& line) { std::puts(line.c_str()); }});
}

} // namespace
} // namespace velmora::test

int main(int argc, char** argv) {
    velmora::test::isolateProcess();
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new velmora::test::Isolation);
    velmora::test::watchLog();
    return RUN_ALL_TESTS();
}
