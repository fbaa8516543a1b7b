#pragma once

#include "base/delegate.h"
#include "clip/model/clip_sound.h"

#include <vector>

namespace velmora {

class PlayerSettingsData;
class SoundChannel;

/// A number that can be set at once or moved to a target over time.
class TweenableProperty : public Object {
public:
    /// 0 moves evenly; 1 starts fast and settles, -1 starts slowly.
    double easing = 0;

    TweenableProperty(double value, Delegate<double> onChange) : _value(value), _onChange(onChange) {}

    double value() const { return _value; }
    /// Each of these ends a move that is under way.
    void setValue(double value);
    void tweenTo(double target, double seconds);

private:
    void change(double value);

    double _value;
    Delegate<double> _onChange;
};

/// An effect that the sound manager plays, whose volume can change meanwhile. With no sound it is silent.
class SoundSource : public Object {
public:
    /// Multiplies the base volume.
    TweenableProperty volume;

    explicit SoundSource(ClipSound* clipSound = nullptr, bool looping = false, double soundVolume = 1);

    Sound* sound() const { return _sound; }
    double soundVolume() const { return _soundVolume; }
    bool looping() const { return _looping; }
    void setLooping(bool looping) { _looping = looping; }
    virtual bool isMusic() const { return false; }

    bool isPlaying() const;
    /// Takes the other sound, if one is given.
    void setMusic(ClipSound* clipSound);
    void play(ClipSound* clipSound = nullptr);
    void stop();
    /// From now on it stops whenever its volume is 0.
    void stopWhenVolumeZero();

private:
    void onVolume(double value);

    Ref<Sound> _sound;
    double _soundVolume;
    bool _looping;
    bool _stopWhenSilent = false;
};

/// A source that obeys the music setting instead of the sound setting.
class MusicSource : public SoundSource {
public:
    using SoundSource::SoundSource;

    bool isMusic() const override { return true; }
};

/// Plays sources as far as the player's settings allow, and keeps them alive while they play.
class SoundManager : public Object {
public:
    explicit SoundManager(PlayerSettingsData& settings);

    /// A source that is playing starts a second time; the other operations then reach the newer playback.
    void play(SoundSource& source, Delegate<> onComplete = {});
    void stop(const SoundSource& source);
    bool getIsPlaying(const SoundSource& source) const { return channelOf(source) != nullptr; }
    /// As a share of the source's base volume.
    void setVolume(const SoundSource& source, double volume);
    void stopAllSounds() { stopAll(false); }
    void stopAllMusic() { stopAll(true); }
    void dispose() override;

private:
    struct PlayingSound {
        Ref<SoundSource> source;
        Ref<SoundChannel> channel;
        bool isLatest = true;
    };

    SoundChannel* channelOf(const SoundSource& source) const;
    void stopAll(bool music);
    void onPlaySounds(bool on);
    void onPlayMusic(bool on);

    std::vector<PlayingSound> _playing;
    bool _soundsOn;
    bool _musicOn;
};

/// The client's one sound player, which the game root makes after login.
class GameSoundPlayer : public Object, public IClipSoundEventHandler {
public:
    static constexpr double GUI_VOLUME = 0.3;
    static constexpr double GUI_CLICK_VOLUME = 1;

    const Ref<SoundManager> music;

    explicit GameSoundPlayer(Ref<PlayerSettingsData> settings);
    /// The newest one alive. Before login there is none, and everything is silent.
    static GameSoundPlayer* current();

    // These are short, so they bypass the manager and play to their end.
    void onSoundEvent(const ClipSoundEvent& event) override;
    /// A sound of the popup theme.
    void playClipSound(std::string_view name);
    void playDefaultClickSound();

    void dispose() override { music->dispose(); }

private:
    void playOnce(ClipSound* clipSound, double volume, double startMs = 0);

    Ref<PlayerSettingsData> _settings;
};

} // namespace velmora
