/*
 * Renders a sound element as a mono 16-bit WAV file by adding up fading tones. The samples gather
 * as doubles in one buffer, which synthesize owns and addTone extends and adds to, so notes may
 * overlap and come in any order. The sum is limited and turned into integers in wavOf, after the
 * last note is in.
 */
#include "packer/sound.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace velmora::packer {
namespace {

constexpr int SAMPLE_RATE = 22050;

// Notes are numbered as on a keyboard: 69 is the A of 440 Hz.
double frequencyOf(double note) {
    // Twelve notes double the frequency, so note 81 gives 880 Hz.
    return 440 * std::pow(2, (note - 69) / 12);
}

void addTone(std::vector<double>& samples, const Element& tone, double start, double note) {
    double length = tone.number("length", 0.2), attack = tone.number("attack", 0.005);
    double slide = tone.number("slide"), volume = tone.number("volume", 0.4),
           bright = tone.number("bright", 0.2);
    bool isNoise = tone.flag("noise");
    size_t first = toUint32(start * SAMPLE_RATE), count = toUint32(length * SAMPLE_RATE);
    // Taking the larger size keeps a short tone from cutting off a longer one added before.
    samples.resize(std::max(samples.size(), first + count));
    std::minstd_rand random;
    double phase = 0, hiss = 0;
    for (size_t i = 0; i < count; ++i) {
        double progress = static_cast<double>(i) / count;
        double step = 2 * std::numbers::pi * frequencyOf(note + slide * progress) / SAMPLE_RATE;
        // Summing the steps keeps the wave free of jumps while slide bends the note.
        phase += step;
        // Noise is filtered so that its note still says how high it sounds.
        hiss += std::min(step, 1.0) * (4.0 * random() / random.max() - 2 - hiss);
        double wave =
            isNoise ? hiss : std::sin(phase) + bright * (std::sin(2 * phase) + std::sin(3 * phase) / 2);
        // Loudness rises over the attack, then falls with the square of the time left: halfway
        // through, a quarter remains.
        samples[first + i] +=
            wave * volume * std::min(1.0, progress * length / attack) * std::pow(1 - progress, 2);
    }
}

Bytes wavOf(const std::vector<double>& samples) {
    Bytes wav;
    auto put = [&](size_t value, int width) {
        for (int i = 0; i < width; ++i)
            wav += static_cast<char>(value >> 8 * i);
    };
    wav += "RIFF";
    // 36 is the header after this field, so 100 samples give 236.
    put(36 + samples.size() * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // Plain samples,
    put(1, 2); // one channel.
    put(SAMPLE_RATE, 4);
    put(SAMPLE_RATE * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples.size() * 2, 4);
    // tanh keeps even a loud sum within 32000 either way, which fits 16 bits.
    for (double sample : samples)
        put(toUint32(std::tanh(sample) * 32000), 2);
    return wav;
}

} // namespace

Bytes synthesize(const Element& sound) {
    std::vector<double> samples;
    for (const Element& tone : sound.children) {
        double start = tone.number("at");
        std::vector<double> notes = tone.numbers("notes");
        if (tone.tag != "tone" || notes.empty() || start < 0 || tone.number("length", 1) <= 0)
            tone.fail("is not a <tone> with notes and a length");
        for (double note : notes) {
            // A note of 0 or less is a rest: it makes no sound but still takes its step.
            if (note > 0)
                addTone(samples, tone, start, note);
            start += tone.number("step", 0.1);
        }
    }
    // Cuts the sound or fills it up with silence to the exact length.
    if (sound.has("seconds"))
        samples.resize(toUint32(sound.number("seconds") * SAMPLE_RATE));
    return wavOf(samples);
}

} // namespace velmora::packer
