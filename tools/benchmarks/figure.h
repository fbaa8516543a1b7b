#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace velmora::bench {

/// Registers a measurement: `const Figure load("static_data_load", "ms/MB", [] { return ...; });`.
/// It starts on virtual time with fresh globals, as a test does.
struct Figure {
    Figure(const std::string& name, const std::string& unit, std::function<double()> measure);
};

/// The CPU time of this thread that one call takes, in milliseconds.
double cpuMs(const std::function<void()>& work);
/// The same for work that spreads over threads of its own: the CPU time of the whole process.
double processCpuMs(const std::function<void()>& work);
/// The least of several such times. With a pause between the runs they span more than a slow moment of the
/// machine, which would otherwise slow them all alike; after each pause an unmeasured run warms the caches.
double bestCpuMs(int runs, const std::function<void()>& work, std::chrono::milliseconds pause = {});

} // namespace velmora::bench
