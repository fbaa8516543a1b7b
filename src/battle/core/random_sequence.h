#pragma once

#include <array>
#include <cstdint>

namespace velmora::battle {

/// The seeded generator behind every random decision of a battle; the server runs the same one.
class RandomSequence {
public:
    static constexpr std::uint32_t period = 0xFFFFFFFF;

    explicit RandomSequence(std::uint32_t seed = 42) { setSeed(seed); }

    std::uint32_t seed() const { return _seed; }
    void setSeed(std::uint32_t seed);

    /// The output of the present state, without a step.
    std::uint32_t current() const;
    std::uint32_t next();
    /// A number from 0 to 1, both included.
    double nextNumber();
    /// A uniform integer from `min` to `max`, both included.
    int generateInt(int min, int max);

    /// Steps since the seed was set, the eight of seeding included.
    int numbersGenerated() const { return _numbersGenerated; }

private:
    void step();

    std::array<std::uint32_t, 4> _state{};
    std::uint32_t _seed = 0;
    int _numbersGenerated = 0;
};

} // namespace velmora::battle
