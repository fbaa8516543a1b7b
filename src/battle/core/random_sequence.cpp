/*
 * Turns a 32-bit seed into a repeatable stream of numbers kept in four words of state. setSeed
 * fills the words and runs the first eight steps; each later draw steps the state and reads an
 * output from it. As every draw shifts the ones after it, the same results need the same draws in
 * the same order.
 */
#include "battle/core/random_sequence.h"

#include "battle/core/exception.h"

namespace velmora::battle {
namespace {

constexpr std::uint32_t MAT1 = 0x70707070;
constexpr std::uint32_t MAT2 = 0x07070707;
constexpr std::uint32_t TMAT = 0x55555555;
constexpr std::uint32_t SEED_MULTIPLIER = 1812433253;
constexpr std::uint32_t MIN_LOOP = 8;
constexpr int PRE_LOOP = 8;

std::uint32_t ifOdd(std::uint32_t word, std::uint32_t mask) {
    return (word & 1) != 0 ? mask : 0;
}

} // namespace

void RandomSequence::setSeed(std::uint32_t seed) {
    _seed = seed;
    _numbersGenerated = 0;
    _state = {seed, MAT1, MAT2, TMAT};
    for (std::uint32_t i = 1; i < MIN_LOOP; ++i) {
        const std::uint32_t previous = _state[(i - 1) % 4];
        _state[i % 4] ^= i + SEED_MULTIPLIER * (previous ^ (previous >> 30));
    }
    for (int i = 0; i < PRE_LOOP; ++i) {
        step();
    }
}

void RandomSequence::step() {
    const auto [s0, s1, s2, s3] = _state;
    std::uint32_t x = (s0 & 0x7FFFFFFF) ^ s1 ^ s2;
    x ^= x << 1;
    const std::uint32_t y = s3 ^ (s3 >> 1) ^ x;
    _state = {s1, s2 ^ ifOdd(y, MAT1), x ^ (y << 10) ^ ifOdd(y, MAT2), y};
    ++_numbersGenerated;
}

std::uint32_t RandomSequence::current() const {
    const std::uint32_t t = _state[0] ^ (_state[2] >> 8);
    return _state[3] ^ t ^ ifOdd(t, TMAT);
}

std::uint32_t RandomSequence::next() {
    step();
    return current();
}

double RandomSequence::nextNumber() {
    return next() / 4294967295.0;
}

int RandomSequence::generateInt(int min, int max) {
    // Unsigned arithmetic keeps wide ranges from overflowing. The width wraps to 0 when `max` is
    // `min` - 1, and also when the two span every int; both throw.
    const std::uint32_t range = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1;
    if (range == 0) {
        throw Exception(ExceptionType::ArgumentError, "Range is too small");
    }
    // Outputs above the last whole multiple of the range would favour the small remainders.
    const std::uint64_t threshold = 0xFFFFFFFF - (std::uint64_t{1} << 32) % range;
    // For 1 to 6, 2^32 % 6 is 4, so the threshold is 4294967291 and the four outputs above it are
    // drawn again. One call may therefore take several steps.
    std::uint32_t output = next();
    while (output > threshold) {
        output = next();
    }
    return static_cast<int>(static_cast<std::uint32_t>(min) + output % range);
}

} // namespace velmora::battle
