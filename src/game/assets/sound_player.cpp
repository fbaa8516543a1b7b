/*
 * Plays sounds in two ways. Short ones start directly in `playOnce` and cannot be stopped from
 * here afterwards, while a `SoundSource` goes through `SoundManager`, which records each playback
 * so that it can be stopped or change volume. Sources reach the manager through a global weak
 * reference to the newest player, and do nothing when there is none. Volume changes run from
 * `TweenableProperty` through `onVolume` to the channel, and the settings' signals switch the
 * manager's two flags.
 */
#include "game/assets/sound_player.h"

#include "base/global.h"
#include "display/tween.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/player_settings.h"
#include "platform/audio.h"

#include <cmath>

namespace velmora {

namespace {

WeakRef<GameSoundPlayer>& currentPlayer() {
    return global<WeakRef<GameSoundPlayer>>();
}

SoundManager* manager() {
    return currentPlayer() ? currentPlayer()->music.get() : nullptr;
}

ClipSound* themeSound(std::string_view name) {
    const RsxPopupTheme* theme = AssetStorage::rsx().popup_theme();
    return theme ? theme->getSound(name) : nullptr;
}

} // namespace

void TweenableProperty::setValue(double value) {
    // A move still under way would overwrite the new value at its next step.
    animationClock().removeTweens(this);
    change(value);
}

void TweenableProperty::tweenTo(double target, double seconds) {
    animationClock().removeTweens(this);
    // The bend vanishes at both ends, so the target is met with any easing. Halfway, an easing of
    // 1 gives 0.5 + 0.25 = 0.75, and -1 gives 0.25.
    tween(this, seconds)
        ->ease([bend = easing](double t) { return t + bend * t * (1 - t); })
        ->animate(_value, target, [this](double value) { change(value); });
}

void TweenableProperty::change(double value) {
    // An equal value does not reach the listener, so setting a volume that is already 0 stops
    // nothing.
    if (value == _value)
        return;
    _value = value;
    _onChange(value);
}

SoundSource::SoundSource(ClipSound* clipSound, bool looping, double soundVolume)
    : volume(1, {this, &SoundSource::onVolume}),
      _soundVolume(std::isnan(soundVolume) ? 1 : soundVolume),
      _looping(looping) {
    setMusic(clipSound);
}

bool SoundSource::isPlaying() const {
    return manager() && manager()->getIsPlaying(*this);
}

// Null keeps the former sound, which lets `play()` without an argument repeat it.
void SoundSource::setMusic(ClipSound* clipSound) {
    if (clipSound)
        _sound = clipSound->sound();
}

void SoundSource::play(ClipSound* clipSound) {
    setMusic(clipSound);
    if (manager())
        manager()->play(*this);
}

void SoundSource::stop() {
    if (manager())
        manager()->stop(*this);
}

void SoundSource::stopWhenVolumeZero() {
    _stopWhenSilent = true;
    // A volume that is already 0 will send no change, so it is checked here.
    if (volume.value() == 0)
        stop();
}

void SoundSource::onVolume(double value) {
    if (value == 0 && _stopWhenSilent)
        stop();
    else if (manager())
        manager()->setVolume(*this, value);
}

SoundManager::SoundManager(PlayerSettingsData& settings)
    : _soundsOn(settings.playSounds->getValue()), _musicOn(settings.playMusic->getValue()) {
    settings.playSounds->onChanged.add(this, &SoundManager::onPlaySounds);
    settings.playMusic->onChanged.add(this, &SoundManager::onPlayMusic);
}

// When the source has no sound or its setting is off, nothing starts and `onComplete` is not
// called.
void SoundManager::play(SoundSource& source, Delegate<> onComplete) {
    if (!source.sound() || !(source.isMusic() ? _musicOn : _soundsOn))
        return;
    // Ended playbacks are cleared out only here, so a finished source stays referenced until a
    // later play gets this far, or until `dispose`.
    std::erase_if(_playing, [](const PlayingSound& playback) { return !playback.channel->playing(); });
    // The older playback stays in the list, where `stopAll` still reaches it.
    for (PlayingSound& playback : _playing)
        if (playback.source == &source)
            playback.isLatest = false;

    // A volume of 0.5 over a base volume of 0.4 plays at 0.2; `setVolume` must form the same
    // product.
    const Ref<SoundChannel> channel = source.sound()->play(
        {.looping = source.looping(), .volume = source.volume.value() * source.soundVolume()});
    if (onComplete)
        channel->signal_complete.add(onComplete);
    _playing.push_back({&source, channel});
}

SoundChannel* SoundManager::channelOf(const SoundSource& source) const {
    for (const PlayingSound& playback : _playing)
        if (playback.source == &source && playback.isLatest && playback.channel->playing())
            return playback.channel;
    return nullptr;
}

void SoundManager::stop(const SoundSource& source) {
    if (SoundChannel* channel = channelOf(source))
        channel->stop();
}

void SoundManager::setVolume(const SoundSource& source, double volume) {
    if (SoundChannel* channel = channelOf(source))
        channel->setVolume(volume * source.soundVolume());
}

void SoundManager::stopAll(bool music) {
    for (const PlayingSound& playback : _playing)
        if (playback.source->isMusic() == music)
            playback.channel->stop();
}

void SoundManager::dispose() {
    onPlaySounds(false);
    onPlayMusic(false);
    _playing.clear();
}

// Switching on only admits later plays; what was stopped does not resume.
void SoundManager::onPlaySounds(bool on) {
    _soundsOn = on;
    if (!on)
        stopAllSounds();
}

void SoundManager::onPlayMusic(bool on) {
    _musicOn = on;
    if (!on)
        stopAllMusic();
}

// `music` is declared before `_settings`, so it is made while `settings` still holds its object.
// Swapping the two members would dereference a reference already moved from.
GameSoundPlayer::GameSoundPlayer(Ref<PlayerSettingsData> settings)
    : music(make<SoundManager>(*settings)), _settings(std::move(settings)) {
    currentPlayer() = this;
}

GameSoundPlayer* GameSoundPlayer::current() {
    return currentPlayer();
}

void GameSoundPlayer::onSoundEvent(const ClipSoundEvent& event) {
    playOnce(event.sound, GUI_VOLUME);
}

void GameSoundPlayer::playClipSound(std::string_view name) {
    playOnce(themeSound(name), GUI_VOLUME);
}

void GameSoundPlayer::playDefaultClickSound() {
    playOnce(themeSound("click_v5_2ch_21db"), GUI_CLICK_VOLUME, 30);
}

void GameSoundPlayer::playOnce(ClipSound* clipSound, double volume, double startMs) {
    // The setting is read at the start only, so switching sounds off does not cut one already
    // playing.
    if (clipSound && _settings->playSounds->getValue() && clipSound->sound())
        clipSound->sound()->play({.startMs = startMs, .volume = volume});
}

} // namespace velmora
