/*
 * Checks which directories removeLeftovers deletes, by filling a temporary directory with sample
 * names and pointing TMPDIR at it for the length of the call.
 */
#include "base/strings.h"
#include "support/base/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

/// The id of a process that has run and ended.
pid_t anEndedProcess() {
    // The child leaves through _exit, so that it does not run the exit handlers or flush the
    // buffers it shares with the test program.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child still holds its process id and would look alive.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(TempDir, RemovesWhatProcessesThatNoLongerRunLeftAndNothingElse) {
    const TempDir outer;
    const std::string ended = concat("velmora-", anEndedProcess(), "-Ab3dE9");
    // Carries the id of this very process, which is running, so it must stay.
    const std::string living = concat("velmora-", getpid(), "-Xy7zQ2");
    for (const std::string& name : {ended, ended + ".at-kill", living, std::string("velmora-123456"),
                                    std::string("velmora-a1b2c3"), std::string("other-1-abcdef")})
        outer.write(name + "/data/held", "x");

    const char* const previous = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the text that getenv returned.
    const std::string kept = previous ? previous : "";
    setenv("TMPDIR", outer.path().c_str(), 1);
    TempDir::removeLeftovers();
    previous ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(outer.path()))
        left.push_back(entry.path().filename());
    EXPECT_THAT(left,
                testing::UnorderedElementsAre(living, "velmora-123456", "velmora-a1b2c3", "other-1-abcdef"));
}

} // namespace
} // namespace velmora::test
