#pragma once

#include "game/assets/sound_player.h"

namespace velmora {

/// A sound that fades in while the pointer is over a building.
class ButtonHoverSound {
public:
    double easingIn = 0;
    double easingOut = 0;

    ButtonHoverSound(double fadeInSeconds, double fadeOutSeconds, Ref<SoundSource> source);
    virtual ~ButtonHoverSound() = default;

    virtual void mouseOver();
    virtual void mouseOut();
    void setLooping(bool looping) { _source->setLooping(looping); }

private:
    double _fadeIn;
    double _fadeOut;
    Ref<SoundSource> _source;
};

/// A hover sound that also stays while the building's window is open.
class ShopHoverSound : public ButtonHoverSound {
public:
    ShopHoverSound(double fadeInSeconds, double fadeOutSeconds, Ref<SoundSource> source);

    void shopOpen() { set(_isOpen, true); }
    void shopClosed() { set(_isOpen, false); }
    void mouseOver() override { set(_isOver, true); }
    void mouseOut() override { set(_isOver, false); }

private:
    void set(bool& flag, bool value);

    bool _isOpen = false;
    bool _isOver = false;
};

/// The sounds that buildings share with their windows: `hoverSounds().portal.shopOpen()`.
struct HoverSounds {
    HoverSounds();

    ShopHoverSound shop;
    ShopHoverSound tower;
    ShopHoverSound arena;
    ShopHoverSound portal;
    ShopHoverSound zeppelin;
};

HoverSounds& hoverSounds();

} // namespace velmora
