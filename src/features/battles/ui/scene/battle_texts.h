#pragma once

#include "display/color.h"
#include "display/sprite.h"

namespace velmora {

class HeroView;

/// The numbers and words that pop up over the figures and float away.
class BattleTextAnimationController : public Object {
public:
    const Ref<Sprite> container = make<Sprite>();

    /// Pushes the earlier texts over that figure up, instead of covering them.
    void show(const HeroView& over, std::string text, Color color, double size = 1);
    void advanceTime(double seconds);
    void dispose() override;

private:
    /// The highest that a text may rise, in the container's units: below the clock and the boss's bar.
    double ceiling() const;

    struct Floater {
        Ref<DisplayObject> view;
        const HeroView* owner;
        Point start;
        double drift;
        double height;
        double age = 0;
        /// How far newer texts have pushed it up.
        double lift = 0;
    };

    std::vector<Floater> _floaters;
};

} // namespace velmora
