#pragma once

#include "display/sprite.h"

namespace velmora {

/// A sprite with a sort key. A layout leaves it out while it is hidden.
class ZSortedSprite : public Sprite {
public:
    static constexpr double BACK_Z = -1'000'000;
    static constexpr double NORMAL = 0;
    static constexpr double CONTAINER_Z = 5;
    static constexpr double SCENE_FX_FRONT_Z = 10;
    static constexpr double FRONT_Z = 1'000'000;
    static constexpr double UI_LAYER_Z = 1'200'000;

    double z = NORMAL;

    /// Draws the children from the lowest z up. Equal ones keep their order; a plain child counts as NORMAL.
    void resortChildren();
    void setVisible(bool visible) override;
    bool includeInLayout() const override { return visible(); }
};

} // namespace velmora
