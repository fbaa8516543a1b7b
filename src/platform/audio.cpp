/*
 * Decodes sound bytes and plays them on the voices of one SDL_mixer device. The audio object, its
 * sounds and their channels share the open mixer, so the device closes only once the last holder
 * lets go. Playing a sound claims a free voice and returns a serial number, through which the
 * channel later sets the volume or stops. Completion does not come from the device: a scheduler
 * timer ends the channel, also when no voice was free or no device exists.
 */
#include "platform/audio.h"

#include "base/logger.h"
#include "base/scheduler.h"
#include "base/strings.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <alsa/error.h>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace velmora {

namespace {

constexpr int VOICES = 32;
constexpr int SAMPLE_RATE = 44100;
constexpr int BUFFER_FRAMES = 1024;

// NaN fails the comparison too and becomes 0.
double clampVolume(double volume) {
    return volume > 0 ? std::min(volume, 1.0) : 0.0;
}

// The stream reads the caller's bytes in place, so they must outlive it; both decoders finish with
// it before they return.
SDL_RWops* streamOver(std::string_view bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

constexpr Logger logger("platform::Audio");

/// The sound library writes its complaints to the terminal; on a machine without a sound card that is a dozen
/// lines at every start. They go to the debug log instead.
void logSoundLibraryLine(const char* file, int line, const char* function, int error, const char* format,
                         ...) {
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logger.debug(
        concat(file, ':', line, " ", function, ": ", text, error ? concat(": ", snd_strerror(error)) : ""));
}

AudioError decodingError() {
    return AudioError(concat("cannot decode a sound: ", SDL_GetError()));
}

/// The open sound device and what each of its voices plays.
class Mixer {
public:
    using Samples = std::shared_ptr<Mix_Chunk>;

    /// A voice is reused once its sound has ended, so a playback is named by a serial number; 0 is none.
    using Serial = std::uint64_t;

    static std::shared_ptr<Mixer> open() {
        // SDL counts these starts, so each success is matched by one quit: below when the device
        // does not open, otherwise in the destructor.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return nullptr;
        if (Mix_OpenAudio(SAMPLE_RATE, AUDIO_S16SYS, 2, BUFFER_FRAMES) == 0)
            return std::make_shared<Mixer>();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }

    // Expects an open device. The rate and channels may differ from those requested, so the real
    // ones are queried; lengths and offsets are computed from them.
    Mixer() {
        Mix_AllocateChannels(VOICES);
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&_rate, &format, &channels);
        _frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    }

    // The voices halt before their samples are released, because the device's thread may still be
    // reading them, and the samples go before the device closes.
    ~Mixer() {
        Mix_HaltChannel(-1);
        _voices = {};
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Decoded samples are in the device's format. At 4 bytes a frame and 44100 Hz, 176400 bytes
    // are 44100 frames, or 1000 ms.
    double lengthMs(const Mix_Chunk& samples) const { return 1000.0 * samples.alen / _frameBytes / _rate; }

    Serial play(const Samples& samples, const Playback& playback) {
        const int index = Mix_GroupAvailable(-1);
        // Rounded down to a whole frame, since a start inside one would mix up the channels and
        // bytes. At 44100 Hz and 4 bytes a frame, 10 ms is frame 441, byte 1764.
        const double offset = std::floor(std::max(0.0, playback.startMs) * _rate / 1000) * _frameBytes;
        if (index < 0 || index >= VOICES || offset >= samples->alen)
            return 0;
        Voice& voice = _voices[static_cast<size_t>(index)];
        const auto skipped = static_cast<Uint32>(offset);
        // The voice shares ownership of the samples, so they outlive a sound dropped while it
        // plays. The remainder only points into them; its leading 0 tells the library that it does
        // not own that memory.
        voice = {
            ++_lastSerial, samples, {0, samples->abuf + skipped, samples->alen - skipped, MIX_MAX_VOLUME}};
        // A voice keeps the volume of its previous sound, so the new one is set before playback
        // starts. The lookup works because the serial is already stored.
        setVolume(voice.serial, playback.volume);
        // The library keeps this pointer while it plays, so the chunk must live in the voice and
        // not on the stack. A loop repeats the remainder, starting again at the offset and not at
        // the sound's beginning.
        Mix_PlayChannel(index, &voice.remainder, playback.looping ? -1 : 0);
        return voice.serial;
    }

    void setVolume(Serial serial, double volume) {
        if (const int index = voiceOf(serial); index >= 0)
            Mix_Volume(index, static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)));
    }

    void stop(Serial serial) {
        if (const int index = voiceOf(serial); index >= 0) {
            // Halting comes first, as clearing the voice may free the samples. Clearing also
            // resets the serial, so a second stop finds nothing.
            Mix_HaltChannel(index);
            _voices[static_cast<size_t>(index)] = {};
        }
    }

private:
    struct Voice {
        Serial serial = 0;
        Samples samples;
        /// The samples from the start offset on.
        Mix_Chunk remainder{};
    };

    // Gives -1 for a playback whose voice has been reused, so an old channel cannot touch the
    // newer sound. Serial 0 is ruled out first because unused voices carry it.
    int voiceOf(Serial serial) const {
        for (size_t index = 0; serial != 0 && index < _voices.size(); ++index)
            if (_voices[index].serial == serial)
                return static_cast<int>(index);
        return -1;
    }

    std::array<Voice, VOICES> _voices;
    Serial _lastSerial = 0;
    int _rate = SAMPLE_RATE;
    int _frameBytes = 4;
};

/// Ends by the scheduler's clock, so that it behaves the same with and without a device.
class Channel : public SoundChannel {
public:
    Channel(std::shared_ptr<Mixer> mixer, Mixer::Serial serial, double volume)
        : _mixer(std::move(mixer)), _serial(serial), _volume(clampVolume(volume)) {}

    bool playing() const override { return _playing; }
    double volume() const override { return _volume; }

    void setVolume(double volume) override {
        _volume = clampVolume(volume);
        if (_mixer)
            _mixer->setVolume(_serial, volume);
    }

    void stop() override {
        _playing = false;
        if (_mixer)
            _mixer->stop(_serial);
    }

    // Called by the timer, which also fires after a stop; the flag then keeps the signal silent.
    // It is cleared before the dispatch, so listeners already see the channel as not playing.
    void reachEnd() {
        if (std::exchange(_playing, false))
            signal_complete.dispatch();
    }

private:
    std::shared_ptr<Mixer> _mixer;
    Mixer::Serial _serial;
    double _volume;
    bool _playing = true;
};

class DecodedSound : public Sound {
public:
    explicit DecodedSound(double lengthMs) : _lengthMs(lengthMs) {}
    DecodedSound(std::shared_ptr<Mixer> mixer, Mixer::Samples samples)
        : _mixer(std::move(mixer)), _samples(std::move(samples)), _lengthMs(_mixer->lengthMs(*_samples)) {}

    double lengthMs() const override { return _lengthMs; }

    Ref<SoundChannel> play(const Playback& playback) override {
        auto channel = make<Channel>(_mixer, _mixer ? _mixer->play(_samples, playback) : 0, playback.volume);
        // The timer holds the channel, so completion arrives even if the caller drops it. A 2000
        // ms sound started at 500 ends after 1500 ms. A looping one gets no timer and never
        // completes.
        if (!playback.looping)
            Scheduler::instance().after(toInt64(_lengthMs - playback.startMs),
                                        {nullptr, [channel] { channel->reachEnd(); }});
        return channel;
    }

private:
    std::shared_ptr<Mixer> _mixer;
    // Declared after the mixer and therefore destroyed before it, so the samples are freed while
    // the device is still open.
    Mixer::Samples _samples;
    double _lengthMs;
};

class DeviceAudio : public Audio {
public:
    explicit DeviceAudio(std::shared_ptr<Mixer> mixer) : _mixer(std::move(mixer)) {}

    Ref<Sound> decode(std::string_view bytes) override {
        // The 1 makes the loader close the stream, on failure as well. Loading converts to the
        // device's format, which is why a mixer must be open first.
        Mix_Chunk* samples = Mix_LoadWAV_RW(streamOver(bytes), 1);
        if (!samples)
            throw decodingError();
        return make<DecodedSound>(_mixer, Mixer::Samples(samples, Mix_FreeChunk));
    }

private:
    std::shared_ptr<Mixer> _mixer;
};

class SilentAudio : public Audio {
public:
    Ref<Sound> decode(std::string_view bytes) override {
        SDL_AudioSpec format{};
        Uint8* samples = nullptr;
        Uint32 size = 0;
        if (!SDL_LoadWAV_RW(streamOver(bytes), 1, &format, &samples, &size))
            throw decodingError();
        // Only the length is needed, so the samples are dropped at once; the size and format stay
        // in local variables.
        SDL_FreeWAV(samples);
        const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
        return make<DecodedSound>(1000.0 * size / frameBytes / format.freq);
    }
};

} // namespace

Ref<Audio> makeDeviceAudio() {
    // Installed before the device is opened, as opening is what provokes the messages.
    snd_lib_error_set_handler(logSoundLibraryLine);
    auto mixer = Mixer::open();
    if (!mixer) {
        logger.debug(concat("no sound device: ", SDL_GetError()));
        logger.warn("No sound device was found: the game runs without sound.");
        // SDL's null driver still decodes every format.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        mixer = Mixer::open();
    }
    // Reached without a mixer only if the null driver failed as well; what remains decodes WAV
    // alone.
    if (!mixer)
        return makeSilentAudio();
    return make<DeviceAudio>(std::move(mixer));
}

Ref<Audio> makeSilentAudio() {
    return make<SilentAudio>();
}

} // namespace velmora
