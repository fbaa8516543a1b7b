#pragma once

#include "clip/display/z_sorted_sprite.h"
#include "display/color.h"

namespace velmora {

class FxShapes;
class HeroView;
class Image;
class Quad;

/// Presents an ultimate: time stops, the field darkens, and the caster winds up alone in its light.
class UltAnimationController : public Object {
public:
    /// Lies among the figures, under the casters and over everybody else.
    const Ref<ZSortedSprite> back;
    /// The flash of the release, over everything.
    const Ref<Sprite> graphics;

    UltAnimationController();

    /// The caster has just begun its animation. Another may join while time stands still.
    void present(HeroView& caster, const FxShapes& shapes, Color color);
    bool timeStopped() const { return !_casters.empty(); }
    void advanceTime(double seconds);
    void dispose() override;

private:
    struct Caster {
        Ref<HeroView> view;
        Ref<Sprite> light;
        Ref<Image> rays;
        Ref<Image> ring;
        double age = 0;
    };

    /// False once the caster is released.
    bool windUp(Caster& caster, double seconds);

    Ref<Quad> _dark;
    Ref<Quad> _flash;
    std::vector<Caster> _casters;
};

} // namespace velmora
