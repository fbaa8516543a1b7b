#pragma once

#include "base/object.h"
#include "display/color.h"
#include "display/geometry.h"
#include "display/render/quads.h"

#include <array>

namespace velmora {

class DisplayObject;
class Painter;

/// Changes how an object and everything inside it is drawn. Filters hold no GPU resources, so they can be
/// shared, changed at any time and simply dropped.
class Filter : public Object {
public:
    /// Draws the object's content in place of the painter.
    virtual void render(Painter& painter, DisplayObject& object) = 0;
};

/// Recolours each quad as it is drawn, which costs next to nothing.
class ColorMatrixFilter : public Filter {
public:
    explicit ColorMatrixFilter(const ColorMatrix& matrix = {}) : _matrix(matrix) {}

    static Ref<ColorMatrixFilter> brightness(double amount);
    static Ref<ColorMatrixFilter> saturation(double amount);
    static Ref<ColorMatrixFilter> tint(Color color, double amount = 1);

    /// May be adjusted in place: `filter->matrix().adjustBrightness(0.2)`.
    ColorMatrix& matrix() { return _matrix; }
    void setMatrix(const ColorMatrix& matrix) { _matrix = matrix; }

    void render(Painter& painter, DisplayObject& object) override;

private:
    ColorMatrix _matrix;
};

/// Changes nothing that can be seen, but saves draw calls where many small things alternate between atlas
/// pages. Its cost grows with the square of the quads, so it is for some hundreds of them.
class RegroupFilter : public Filter {
public:
    void render(Painter& painter, DisplayObject& object) override;
};

/// Blurs the object. A blur of 1 spreads over about three stage units each way, and four times the blur
/// spreads twice as far. A resolution below 1 is quicker and spreads further in proportion.
class BlurFilter : public Filter {
public:
    double blurX;
    double blurY;
    double resolution;
    /// How far, in stage units, a part of the object may move and still be drawn where it was: a move that
    /// the blur hides need not draw the object again. With 0 every move is drawn. The filter then keeps where
    /// the object's parts were drawn, so each object needs a filter of its own.
    double steadyWithin = 0;

    explicit BlurFilter(double blurX = 1, double blurY = 1, double resolution = 1)
        : blurX(blurX), blurY(blurY), resolution(resolution) {}

    void render(Painter& painter, DisplayObject& object) override;

private:
    HeldQuads _held;
};

/// Draws a blurred silhouette behind the object, `distance` stage units away in the direction of `angle`.
class DropShadowFilter : public Filter {
public:
    double distance;
    double angle;
    Color color;
    /// Above 1 it hardens the silhouette's edge.
    double alpha;
    double blur;
    double resolution;

    explicit DropShadowFilter(double distance = 4, double angle = PI / 4, Color color = COLOR_BLACK,
                              double alpha = 0.5, double blur = 1, double resolution = 0.5)
        : distance(distance), angle(angle), color(color), alpha(alpha), blur(blur), resolution(resolution) {}

    void render(Painter& painter, DisplayObject& object) override;
};

/// A shadow that lies straight behind the object.
class GlowFilter : public DropShadowFilter {
public:
    explicit GlowFilter(Color color, double alpha = 1, double blur = 1, double resolution = 0.5)
        : DropShadowFilter(0, 0, color, alpha, blur, resolution) {}
};

/// Draws the object through GLSL ES 3.00 code that defines `vec4 shade(vec2 uv, vec2 position)`. It returns
/// a premultiplied colour and may read `texture(source, uv)` and `params[0]` to `params[3]`; `position` is
/// in the object's own space.
class ShaderFilter : public Filter {
public:
    using Params = std::array<std::array<double, 4>, 4>;
    Params params{};

    /// The code must live as long as the program, as a string literal does.
    explicit ShaderFilter(const char* code) : _code(code) {}

    void render(Painter& painter, DisplayObject& object) override;

protected:
    /// The place to fill `params` before each draw.
    virtual void prepare(const DisplayObject&) {}

private:
    const char* _code;
};

/// Fades the object out towards two opposite edges of its bounds.
class AlphaGradientFilter : public ShaderFilter {
public:
    struct Edge {
        double width = 40;
        /// What is left at the very edge; 1 is no fade.
        double alpha = 0;
        /// The exponent of the curve: by default the opacity falls as the square of the distance to the edge.
        double power = 2;
    };

    Direction direction;
    /// Left or top.
    Edge first;
    /// Right or bottom.
    Edge second;

    explicit AlphaGradientFilter(Direction direction = Direction::Vertical);

protected:
    void prepare(const DisplayObject& object) override;
};

/// Shows only what lies inside a circle of the object's space.
class RoundMaskFilter : public ShaderFilter {
public:
    Point center;
    double radius;

    RoundMaskFilter(double x, double y, double radius);

protected:
    void prepare(const DisplayObject& object) override;
};

} // namespace velmora
