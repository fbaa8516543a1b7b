#pragma once

#include "base/object.h"

namespace velmora {

class BitmapText;
class Quad;
class Sprite;

/// The bars and the words over a figure. Its origin is at the figure's feet.
class HeroStatusOverlay : public Object {
public:
    HeroStatusOverlay();

    Sprite* graphics() const { return _graphics; }
    /// The health and energy bars alone, without the words above them.
    Sprite* bars() const { return _bars; }
    /// How far above the feet the figure ends.
    void setHeight(double height);
    void setHostile(bool hostile);
    /// How far the figure's body stands beside its feet, as in a lunge: the bars and words go with it.
    void setLean(double dx);

    /// The bars appear with the first value. What was lost drains away visibly.
    void setHpValue(double value, double maximum);
    /// From 0 to 1; until it is set there is no energy bar.
    void setEnergy(double share);
    void setText(const std::string& text);
    void addSpeechText(const std::string& text);

    void hide();
    void hideHpBar();
    bool hpBarHidden() const;
    /// Wholly faded in and not hidden.
    bool hpBarShown() const;
    /// Fades the bars out until `cleanUpBattle`, which makes them ready for another wave.
    void fadeAway() { _fading = true; }
    void cleanUpBattle();

    void advanceTime(double seconds);

private:
    Ref<Sprite> _graphics;
    Ref<Sprite> _top;
    Ref<Sprite> _bars;
    Ref<Quad> _frame, _hp, _lost, _energy;
    Ref<BitmapText> _text;
    Ref<Sprite> _speech;
    double _share = 1;
    double _lostShare = 1;
    double _speechTime = 0;
    bool _shown = false;
    bool _fading = false;
};

} // namespace velmora
