/*
 * Draws a quad of one colour, shading each pixel by its distance from the centre of a clear
 * circle.
 */
#include "game/tutorial/darkness.h"

#include "display/render/painter.h"

#include <cmath>

namespace velmora {

namespace {

// params[0]: the circle's centre, 1 / the edge's width, and the radius, in the quad's own space.
constexpr const char* DRAW_CIRCLE = R"(
vec4 shade(vec2 uv, vec2 position) {
    float reach = distance(position, params[0].xy);
    return vec4(clamp((reach - params[0].w) * params[0].z, 0.0, 1.0));
})";

} // namespace

TutorialDarknessFragmentCircle::TutorialDarknessFragmentCircle(double width, double height, Color color)
    : _color(color & 0xFFFFFF) {
    if (!std::isnan(width) && !std::isnan(height))
        setSize(width, height);
}

void TutorialDarknessFragmentCircle::setSize(double width, double height) {
    _width = width;
    _height = height;
}

void TutorialDarknessFragmentCircle::setCircle(double centerX, double centerY, double radius,
                                               double blurBorder) {
    circleCenterX = centerX;
    circleCenterY = centerY;
    circleR = radius;
    circleBlurBorder = blurBorder;
}

void TutorialDarknessFragmentCircle::render(Painter& painter) {
    const Painter::Scope scope(painter);
    Effect effect{.code = DRAW_CIRCLE};
    // With radius 50 and border 10 the factor is 0.1: the shade is 0 up to distance 50, 0.5 at 55
    // and 1 from 60 on, so the soft edge lies outside the radius. The lower bound keeps a zero
    // border from dividing by zero and leaves a practically hard edge.
    effect.params[0] = {circleCenterX, circleCenterY, 1 / std::max(circleBlurBorder, 1e-6), circleR};
    painter.setEffect(effect);
    painter.fillRect(localBounds(), {_color, _color, _color, _color}, {1, 1, 1, 1});
}

} // namespace velmora
