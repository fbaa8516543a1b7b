#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

/// Waits on the real clock until a child of this process has ended, and leaves it for its owner to collect,
/// so that a watch on the game's clock finds it ended however slowly the machine ran it. False when none
/// ended within the limit.
inline bool waitForAnEndedChild(int limitMs = 30000) {
    for (int waited = 0; waited < limitMs; waited += 5) {
        siginfo_t child{};
        if (waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) == 0 && child.si_pid != 0)
            return true;
        usleep(5000);
    }
    return false;
}

} // namespace velmora::test
