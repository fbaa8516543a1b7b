#pragma once

#include "display/color.h"
#include "display/sprite.h"

namespace velmora {

class HeroView;

/// The numbers and words that pop up over the figures and float away.
class BattleTextAnimationController : public Object {
public:
    const Ref<Sprite> container = make<Sprite>();

    /// Texts that come at once over one figure line up instead of covering each other.
    void show(const HeroView& over, std::string text, Color color, double size = 1);
    void advanceTime(double seconds);
    void dispose() override;

private:
    struct Floater {
        Ref<DisplayObject> view;
        const HeroView* owner;
        Point start;
        double drift;
        double age = 0;
    };

    std::vector<Floater> _floaters;
};

} // namespace velmora
