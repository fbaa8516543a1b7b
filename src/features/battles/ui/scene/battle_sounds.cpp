/*
 * Plays a battle scene's sounds and music as far as its configuration allows. Clip events and
 * direct calls meet in play(), which thins out repeats and remembers loops so that dispose() can
 * stop them. Changes of track and of the music settings meet in updateMusic(). Nothing plays until
 * setSoundConfig() has been given a configuration.
 */
#include "features/battles/ui/scene/battle_sounds.h"

#include "base/scheduler.h"
#include "clip/display/animation.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/sound_player.h"

namespace velmora {
namespace {

/// A blow on a whole team is one sound, not five.
constexpr int64_t REPEAT_GAP_MS = 70;
constexpr double MUSIC_FADE_TIME = 2;

} // namespace

void BattleSounds::setSoundConfig(BattleSoundConfig* config) {
    _config = config;
    if (!config)
        return;
    config->musicEnabled.signal_update.add(this, &BattleSounds::updateMusic);
    config->musicVolume.signal_update.add(this, &BattleSounds::updateMusic);
}

void BattleSounds::listenForSoundsFromGraphics(DisplayObject& root) {
    root.on<AnimationSoundEvent>().add(this, &BattleSounds::onClipSound);
}

void BattleSounds::onClipSound(AnimationSoundEvent& event) {
    play(event.soundEvent.sound);
}

Ref<SoundSource> BattleSounds::play(ClipSound* sound, double volume, bool loop) {
    if (!sound || !_config || !_config->enabled)
        return nullptr;
    const int64_t now = Scheduler::instance().now();
    const auto [last, isFirst] = _lastStart.try_emplace(sound, now);
    // A refused start leaves the old time in place, so the gap counts from the last one let
    // through: after a start at 0 ms, one at 50 is refused and one at 80 plays. Loops skip the
    // test.
    if (!isFirst && !loop && now - last->second < REPEAT_GAP_MS)
        return nullptr;
    last->second = now;

    Ref<SoundSource> source = make<SoundSource>(sound, loop, volume * _config->volume);
    source->play();
    if (loop)
        _loops.push_back(source);
    return source;
}

void BattleSounds::updateSoundtrack(MusicSource* music) {
    if (!_config || (_music && (!music || music->sound() == _music->sound())))
        return;
    if (_music)
        _music->stop();
    _music = music ? Ref<MusicSource>(music) : AssetStorage::sound().battleMusic();
    updateMusic();
}

void BattleSounds::updateMusic() {
    // Once the fade has begun, a changed setting must neither restart the track nor overwrite the
    // falling volume.
    if (!_music || _musicEnded)
        return;
    if (!_config->musicEnabled.value())
        _music->stop();
    else if (!_music->isPlaying())
        _music->play();
    _music->volume.setValue(_config->musicVolume.value());
}

void BattleSounds::musicFadeAway() {
    _musicEnded = true;
    if (!_music)
        return;
    _music->stopWhenVolumeZero();
    _music->volume.tweenTo(0, MUSIC_FADE_TIME);
}

void BattleSounds::dispose() {
    for (const Ref<SoundSource>& loop : std::exchange(_loops, {}))
        loop->stop();
    if (_music)
        std::exchange(_music, nullptr)->stop();
    if (_config) {
        // The signals are reached through _config, so they are let go before it is reset.
        _config->musicEnabled.signal_update.removeAll(this);
        _config->musicVolume.signal_update.removeAll(this);
    }
    _config.reset();
}

} // namespace velmora
