/*
 * Fades a building's sound by tweening its volume between 0 and 1, starting the source for a fade
 * in and asking it to stop once silent. ShopHoverSound folds two flags, open window and pointer,
 * into the same two fades.
 */
#include "features/home/ui/hover_sound.h"

#include "base/global.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"

namespace velmora {

ButtonHoverSound::ButtonHoverSound(double fadeInSeconds, double fadeOutSeconds, Ref<SoundSource> source)
    : _fadeIn(fadeInSeconds), _fadeOut(fadeOutSeconds), _source(std::move(source)) {
    _source->volume.setValue(0);
}

void ButtonHoverSound::mouseOver() {
    // A source still fading out is not started again; only its volume turns round.
    if (!_source->isPlaying())
        _source->play();
    _source->volume.easing = easingIn;
    _source->volume.tweenTo(1, _fadeIn);
}

void ButtonHoverSound::mouseOut() {
    if (_source->isPlaying())
        _source->stopWhenVolumeZero();
    _source->volume.easing = easingOut;
    _source->volume.tweenTo(0, _fadeOut);
}

ShopHoverSound::ShopHoverSound(double fadeInSeconds, double fadeOutSeconds, Ref<SoundSource> source)
    : ButtonHoverSound(fadeInSeconds, fadeOutSeconds, std::move(source)) {
    easingIn = 1;
}

void ShopHoverSound::set(bool& flag, bool value) {
    flag = value;
    // With the window open, a leaving pointer changes nothing audible, as _isOpen still holds. The
    // base versions are named outright because a plain call would reach the overrides, which call
    // set() again without end.
    if (_isOpen || _isOver)
        ButtonHoverSound::mouseOver();
    else
        ButtonHoverSound::mouseOut();
}

HoverSounds::HoverSounds()
    : shop(3, 1, AssetStorage::sound().shopHover()),
      tower(0.5, 1.5, AssetStorage::sound().towerHover()),
      arena(0.5, 1.5, AssetStorage::sound().arenaHover()),
      portal(0.5, 1.5, AssetStorage::sound().portalHover()),
      zeppelin(0.5, 1.5, AssetStorage::sound().zeppelinHover()) {}

HoverSounds& hoverSounds() {
    return global<HoverSounds>();
}

} // namespace velmora
