/*
 * Draws objects through colour changes, blurs, shadows and custom shaders. The colour matrix and
 * regrouping filters hand the object straight to the painter, while the others first render it to
 * a layer, process that layer and draw the result. If the painter returns no layer, they draw
 * nothing. Blur and drop shadow share the same two-pass blur, and the shader filters share one
 * render method that calls their prepare step to refill the parameters before each draw.
 */
#include "display/filters.h"

#include "display/display_object.h"
#include "display/render/painter.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// params[0]: the step between samples, and how many to take each way. They span 2.5 deviations.
constexpr const char* BLUR_SHADER = R"(
vec4 shade(vec2 uv, vec2 position) {
    vec4 sum = texture(source, uv);
    float total = 1.0;
    for (float i = 1.0; i <= params[0].z; i += 1.0) {
        float deviations = 2.5 * i / params[0].z;
        float weight = exp(-0.5 * deviations * deviations);
        vec2 offset = params[0].xy * i;
        sum += weight * (textureLod(source, uv + offset, 0.0) + textureLod(source, uv - offset, 0.0));
        total += 2.0 * weight;
    }
    return sum / total;
})";

// Keeps only the coverage of the source and paints it in one premultiplied colour. A factor of 2
// turns a coverage of 0.5 into 1, which narrows the soft edge.
constexpr const char* SILHOUETTE_SHADER = R"(
vec4 shade(vec2 uv, vec2 position) {
    return vec4(params[0].rgb, 1.0) * min(texture(source, uv).a * params[0].a, 1.0);
})";

// params[0] and [1]: an edge's place, width, alpha and power. params[2]: the axis.
constexpr const char* ALPHA_GRADIENT_SHADER = R"(
float fade(float inside, vec4 edge) {
    return mix(edge.z, 1.0, pow(clamp(inside / max(edge.y, 1e-4), 1e-6, 1.0), edge.w));
}
vec4 shade(vec2 uv, vec2 position) {
    float along = dot(position, params[2].xy);
    return texture(source, uv) * fade(along - params[0].x, params[0]) * fade(params[1].x - along, params[1]);
})";

// The opacity is 0.5 on the circle itself and fades over about one pixel, because fwidth gives the
// change of reach from one pixel to the next.
constexpr const char* ROUND_MASK_SHADER = R"(
vec4 shade(vec2 uv, vec2 position) {
    float reach = distance(position, params[0].xy);
    return texture(source, uv) * clamp((params[0].z - reach) / max(fwidth(reach), 1e-5) + 0.5, 0.0, 1.0);
})";

constexpr double MAX_BLUR_SAMPLES = 24;

// The lower limit also keeps blurReach from dividing by zero.
double usableResolution(double resolution) {
    return std::clamp(resolution, 0.1, 1.0);
}

/// How far a blur reaches each way, in pixels.
double blurReach(const Painter& painter, double blur, double resolution) {
    // The root makes a blur of 4 reach 6 stage units where a blur of 1 reaches 3. Up to 1 the
    // value is used as it is, and a negative blur counts as 0.
    const double strength = blur > 1 ? std::sqrt(blur) : std::max(blur, 0.0);
    return 3 * strength * painter.pixelsPerStageUnit() / usableResolution(resolution);
}

Painter::LayerId blurLayer(Painter& painter, Painter::LayerId layer, Point reach, double resolution) {
    resolution = usableResolution(resolution);
    // A horizontal pass followed by a vertical one gives a two-dimensional blur for far fewer
    // samples than a full grid. Each pass reads the layer that the one before it produced.
    for (const Point pass : {Point{reach.x, 0}, Point{0, reach.y}}) {
        // Without this, a zero reach would give zero samples and a division of 0 by 0 below.
        if (pass.length() == 0)
            continue;
        // Read anew for each pass, since the layer may have changed and the offsets are fractions
        // of its size.
        const Rect area = painter.layerArea(layer);
        // A reach of 12 pixels at resolution 0.5 takes 6 samples each way, 2 pixels apart. Past
        // the cap the samples move further apart instead of growing in number.
        const double samples = std::min(std::ceil(pass.length() * resolution), MAX_BLUR_SAMPLES);
        Effect blur{BLUR_SHADER,
                    {{{pass.x / samples / area.width, pass.y / samples / area.height, samples}}}};
        blur.reach = pass;
        layer = painter.processLayer(layer, blur, resolution);
    }
    return layer;
}

} // namespace

Ref<ColorMatrixFilter> ColorMatrixFilter::brightness(double amount) {
    return make<ColorMatrixFilter>(ColorMatrix().adjustBrightness(amount));
}

Ref<ColorMatrixFilter> ColorMatrixFilter::saturation(double amount) {
    return make<ColorMatrixFilter>(ColorMatrix().adjustSaturation(amount));
}

Ref<ColorMatrixFilter> ColorMatrixFilter::tint(Color color, double amount) {
    return make<ColorMatrixFilter>(ColorMatrix().tint(color, amount));
}

void ColorMatrixFilter::render(Painter& painter, DisplayObject& object) {
    painter.applyColorMatrix(_matrix);
    object.render(painter);
}

void RegroupFilter::render(Painter& painter, DisplayObject& object) {
    painter.drawRegrouped(object);
}

void BlurFilter::render(Painter& painter, DisplayObject& object) {
    const Point reach{blurReach(painter, blurX, resolution), blurReach(painter, blurY, resolution)};
    // Converted to pixels on every draw, so that it follows the current scale.
    _held.within = std::max(steadyWithin, 0.0) * painter.pixelsPerStageUnit();
    const auto layer = painter.renderToLayer(object, std::max(reach.x, reach.y), usableResolution(resolution),
                                             steadyWithin > 0 ? &_held : nullptr);
    if (layer)
        painter.drawLayer(blurLayer(painter, *layer, reach, resolution));
}

void DropShadowFilter::render(Painter& painter, DisplayObject& object) {
    const double reach = blurReach(painter, blur, resolution);
    const Point offset = Point{std::cos(angle), std::sin(angle)} * (distance * painter.pixelsPerStageUnit());
    // The reach and the offset are added so that the shadow still has room after it is blurred and
    // moved.
    const auto layer = painter.renderToLayer(object, reach + offset.length());
    if (!layer)
        return;
    const Painter::LayerId shadow = blurLayer(painter, *layer, {reach, reach}, resolution);
    {
        // The scope ends with this block, before the object itself is drawn on top of its shadow
        // from the same unblurred layer.
        const Painter::Scope scope(painter);
        painter.setEffect({SILHOUETTE_SHADER,
                           {{{redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0, alpha}}}});
        painter.drawLayer(shadow, offset);
    }
    painter.drawLayer(*layer);
}

void ShaderFilter::render(Painter& painter, DisplayObject& object) {
    const auto layer = painter.renderToLayer(object, 0);
    if (!layer)
        return;
    // Has to come before setEffect, which is given the parameters that this call fills in.
    prepare(object);
    painter.setEffect({_code, params});
    painter.drawLayer(*layer);
}

AlphaGradientFilter::AlphaGradientFilter(Direction direction)
    : ShaderFilter(ALPHA_GRADIENT_SHADER), direction(direction) {}

void AlphaGradientFilter::prepare(const DisplayObject& object) {
    const Rect box = object.localBounds();
    const bool horizontal = direction == Direction::Horizontal;
    // With the default edge, a point 10 units inside gets (10 / 40)², about 0.06 of its opacity.
    // Values written to params[0] to params[2] from outside are lost here.
    params[0] = {horizontal ? box.x : box.y, first.width, first.alpha, first.power};
    params[1] = {horizontal ? box.right() : box.bottom(), second.width, second.alpha, second.power};
    params[2] = {horizontal ? 1.0 : 0.0, horizontal ? 0.0 : 1.0};
}

RoundMaskFilter::RoundMaskFilter(double x, double y, double radius)
    : ShaderFilter(ROUND_MASK_SHADER), center{x, y}, radius(radius) {}

void RoundMaskFilter::prepare(const DisplayObject&) {
    // Copied on each draw, so changes to the centre or radius show the next time the object is
    // drawn.
    params[0] = {center.x, center.y, radius};
}

} // namespace velmora
