#pragma once

#include "base/property.h"

#include <map>

namespace velmora {

class ClipSound;
class DisplayObject;
class MusicSource;
class SoundSource;
struct AnimationSoundEvent;

/// How loud a battle is. Its controller keeps the sound switch and volume equal to the player's settings;
/// the music follows the controller's settings model, which outlives the scene's sounds.
class BattleSoundConfig : public Object {
public:
    bool enabled = true;
    double volume = 1;
    const BooleanProperty& musicEnabled;
    const NumberProperty& musicVolume;

    BattleSoundConfig(const BooleanProperty& musicEnabled, const NumberProperty& musicVolume)
        : musicEnabled(musicEnabled), musicVolume(musicVolume) {}
};

/// Plays a scene's sounds and music. Without a configuration it is silent.
class BattleSounds : public Object {
public:
    void setSoundConfig(BattleSoundConfig* config);
    void listenForSoundsFromGraphics(DisplayObject& root);

    /// Null when nothing plays, as for a sound that has only just been started by somebody else.
    Ref<SoundSource> play(ClipSound* sound, double volume = 1, bool loop = false);
    /// Null stands for the usual battle music. What is playing already plays on.
    void updateSoundtrack(MusicSource* music);
    void musicFadeAway();

    void dispose() override;

private:
    void onClipSound(AnimationSoundEvent& event);
    void updateMusic();

    Ref<BattleSoundConfig> _config;
    Ref<MusicSource> _music;
    bool _musicEnded = false;
    std::vector<Ref<SoundSource>> _loops;
    std::map<const ClipSound*, int64_t> _lastStart;
};

} // namespace velmora
