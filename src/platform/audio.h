#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <stdexcept>
#include <string_view>

namespace velmora {

/// The bytes are not a sound.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One playback of a sound. It plays on whether or not anybody keeps it.
class SoundChannel : public Object {
public:
    /// The sound reached its end; `stop` does not fire it.
    Signal<> signal_complete;

    virtual bool playing() const = 0;
    /// 0 to 1.
    virtual double volume() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual void stop() = 0;
};

struct Playback {
    double startMs = 0;
    /// Repeats until stopped.
    bool looping = false;
    double volume = 1;
};

/// A decoded sound, which may play any number of times at once.
class Sound : public Object {
public:
    virtual double lengthMs() const = 0;
    /// Never null: with no device or no free voice, the channel runs its time in silence.
    virtual Ref<SoundChannel> play(const Playback& playback = {}) = 0;
};

/// Turns sound files into playable sounds.
class Audio : public Object {
public:
    /// Throws `AudioError`.
    virtual Ref<Sound> decode(std::string_view bytes) = 0;
};

/// Plays through the sound device, and in silence when there is none.
Ref<Audio> makeDeviceAudio();
/// Opens no device. It reads WAV only, and its channels end on the scheduler's clock.
Ref<Audio> makeSilentAudio();

} // namespace velmora
