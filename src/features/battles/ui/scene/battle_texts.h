#pragma once

#include "display/color.h"
#include "display/sprite.h"

#include <span>

namespace velmora {

class HeroView;

/// The numbers and words that pop up over the figures and float away.
class BattleTextAnimationController : public Object {
public:
    const Ref<Sprite> container = make<Sprite>();

    /// Pushes up the earlier texts over that figure, and those over its neighbours that it would touch,
    /// instead of covering them.
    void show(const HeroView& over, std::string text, Color color, double size = 1);
    /// A skill's banner stands across the top of the screen: the texts keep below it while it is shown.
    void keepBelowBanner();
    /// The texts move on the battle's time; the banner goes on real time, as the HUD's does.
    void advanceTime(double seconds, double realSeconds);
    void dispose() override;

private:
    /// The highest that a text may rise, in the container's units: below the clock and the boss's bar, and
    /// below a skill's banner while there is one.
    double ceiling() const;
    /// The screen's left and right edges, in the container's units: a figure near one has its texts kept
    /// whole inside.
    std::pair<double, double> sides() const;

    struct Floater {
        Ref<DisplayObject> view;
        /// The figure that it rises over, only compared with the others'.
        const HeroView* over;
        Point start;
        double drift;
        /// At rest, when its pop is over.
        Point size;
        /// A space of its font at rest: kept across between it and a text over another figure.
        double space;
        double age = 0;
        /// How far the texts under it have pushed it up, and aside.
        double lift = 0;
        double shift = 0;
    };
    /// Where a text stands in this frame, and how large.
    struct Placed {
        Floater* floater;
        Rect box;
        double scale;
        /// Its font's space at the size it is drawn at now.
        double space;
    };
    /// Moves the text up off those under it, or once aside off one over another figure, a space apart;
    /// `left` and `right` are the screen's sides.
    static void keepClear(Placed& text, std::span<const Placed> under, double left, double right);
    void place(const Placed& text, double top);

    std::vector<Floater> _floaters;
    /// How long a skill's banner is still shown.
    double _bannerLeft = 0;
};

} // namespace velmora
