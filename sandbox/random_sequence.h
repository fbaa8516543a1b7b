#pragma once

#include <random>

namespace velmora::sandbox {

/// The server's one sequence of random numbers, which its options seed. It has a name of its own so that the
/// server's header, which every client test reads, need not bring in the whole of <random>.
struct RandomSequence : std::mt19937 {
    using std::mt19937::mt19937;
};

} // namespace velmora::sandbox
