#pragma once

#include "display/color.h"
#include "display/display_object.h"

namespace velmora {

/// A rectangle of one colour with a clear circle in it, which fades in over a soft edge. It draws through a
/// fragment program of its own and needs no texture.
class TutorialDarknessFragmentCircle : public DisplayObject {
public:
    /// Without a size (NaN), the quad has none until `setSize`. The colour's alpha byte is not used.
    TutorialDarknessFragmentCircle(double width, double height, Color color);

    void setSize(double width, double height);
    void setCircle(double centerX, double centerY, double radius, double blurBorder = 1);
    /// The clear circle in the quad's own space.
    Point circleCenter() const { return {circleCenterX, circleCenterY}; }
    double circleRadius() const { return circleR; }

    Rect localBounds() const override { return {0, 0, _width, _height}; }
    void render(Painter& painter) override;

protected:
    double circleCenterX = 0;
    double circleCenterY = 0;
    double circleR = 0;
    double circleBlurBorder = 1;

private:
    double _width = 0;
    double _height = 0;
    Color _color;
};

} // namespace velmora
