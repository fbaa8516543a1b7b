/*
 * Puts a device-backed and a silent Audio through one script of decoding, playing and stopping,
 * and expects the same of both. The test advances the shared Scheduler by hand, and completion
 * handlers append to one string that shows which sounds ended.
 */
#include "base/scheduler.h"
#include "platform/audio.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

/// Half a second of 8-bit mono at 8 kHz.
std::string halfSecondWave() {
    using namespace std::literals;
    // Sizes are little-endian: A0 0F is 4000 sample bytes, and C4 0F is those plus 36 of header.
    return "RIFF\xC4\x0F\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x40\x1F\0\0\x01\0\x08\0data\xA0\x0F\0\0"s +
           std::string(4000, '\x80');
}

TEST(Audio, BehavesTheSameWithAndWithoutADevice) {
    for (const Ref<Audio>& audio : {makeDeviceAudio(), makeSilentAudio()}) {
        EXPECT_THROW(audio->decode("not a sound at all"), AudioError);
        EXPECT_THROW(audio->decode(""), AudioError);

        const Ref<Sound> sound = audio->decode(halfSecondWave());
        EXPECT_NEAR(sound->lengthMs(), 500, 1);

        std::string ended;
        // Starting at 300 of 500 ms leaves 200, so the advance of 210 below completes it.
        sound->play({.startMs = 300})->signal_complete.add(nullptr, [&] { ended += "late start;"; });
        const Ref<SoundChannel> stopped = sound->play();
        stopped->signal_complete.add(nullptr, [&] { ended += "stopped;"; });
        stopped->stop();
        // More than there are voices.
        std::vector<Ref<SoundChannel>> loops;
        for (int i = 0; i < 40; ++i)
            loops.push_back(sound->play({.looping = true, .volume = 0.5}));

        Scheduler::instance().advance(210);
        EXPECT_EQ(ended, "late start;");
        Scheduler::instance().advance(2000);
        EXPECT_EQ(ended, "late start;");
        EXPECT_TRUE(loops.back()->playing());
    }
}

} // namespace
} // namespace velmora::test
