/*
 * Paints battle effects one frame at a time as batches of tinted, stretched textures.
 * FxShapes::paint() empties the batch and builds a brush for the frame, which picks the recipe of
 * the form; the recipes draw through a few helpers that all end in stamp(). Nothing is remembered
 * between frames: every place, size and opacity is worked out anew from the age, the seed and the
 * look. Later quads are meant to cover earlier ones, so the order of calls within a recipe
 * matters.
 */
#include "features/battles/ui/scene/fx/fx_forms.h"

#include "base/numbers.h"
#include "display/image.h"
#include "game/assets/rsx_game_asset.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr Color WHITE = COLOR_WHITE;
// The figure that a form on the ground is made for.
constexpr double CHEST = -58;
// Negative is upwards: in the forms that stand on the ground the origin is at the figure's feet.
constexpr double CROWN = -136;
/// How flat a circle on the ground looks.
constexpr double FLAT = 0.32;

// Fast at first, then slowing: 0.5 gives 0.875. It does not clamp, so callers cap t at 1; a t of 2
// would give 2.
double easeOut(double t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

/// From 0 up to 1 and back.
double swell(double t) {
    // The clamp lets callers pass a late or early time: outside 0 to 1 the result is practically
    // 0, never a negative size.
    return std::sin(std::clamp(t, 0.0, 1.0) * PI);
}

Point polar(double angle, double length) {
    return {std::cos(angle) * length, std::sin(angle) * length};
}

/// Paints one frame; each form is one short recipe.
class FxBrush {
public:
    // A form without an end has an infinite duration, so its _t stays 0 and its recipe has to run
    // on _age. An impact of 0.42 seconds at age 0.21 has a _t of 0.5. The brush keeps references
    // to its arguments and must not outlive them.
    FxBrush(const FxShapes& shapes, QuadBatch& batch, const FxFrame& frame)
        : _shapes(shapes),
          _batch(batch),
          _frame(frame),
          _color(frame.look.color),
          _age(frame.age),
          _t(std::min(1.0, frame.age / durationOf(frame.form))) {}

    void paint() {
        using enum FxForm;
        // There is no default, so that a compiler can warn about a form left out; such a form
        // would paint nothing.
        switch (_frame.form) {
        case Impact: return impact(_t, 1);
        case Slash: return slash();
        case Strike: return strike();
        case Blast: return blast();
        case Blessing: return blessing(S::Spark, _color);
        case Heal: return blessing(S::Plus, 0x7DF05A);
        case Emblem: return announcement();
        case Sweep: return groundRing(_frame.reach * (0.85 + 0.15 * easeOut(_t)), _color, 0.6 * (1 - _t));
        case Dust: return dust(_t);
        case Bolt: return bolt();
        case Flare: return flare();
        case Beam: return beam();
        case Chain: return chain();
        case Tether: return tether();
        case Aura: return aura();
        case Wall: return wall();
        case Rampart: return rampart();
        case Whirlwind: return whirlwind();
        case Pool: return pool();
        case Gauge: return gauge();
        case Shield: return shield();
        case Stun: return stars();
        case Frost: return frost();
        // The last three numbers are how many rise, their size and their climbs a second: here
        // each flame takes 1 / 1.5, about 0.67 seconds.
        case Burn: return rising(S::Flame, 0xFF8A1E, 6, 26, 1.5);
        case Poison: return rising(S::Bubble, 0x86E01E, 7, 17, 0.8);
        case Regeneration: return rising(S::Plus, 0x7DF05A, 3, 17, 0.7);
        case Silence: return sign(S::Mute);
        case Sleep: return sign(S::Sleep);
        case Charm: return sign(S::Heart);
        case Blind: return sign(S::Blind);
        case Mark: return sign(S::Target);
        case Buff: return arrows(0xFFD84A, -1);
        case Debuff: return arrows(0xC060F0, 1);
        }
    }

private:
    using S = FxShapes;

    /// A fixed number from 0 to 1 for each `n` of this fx.
    double scatter(int n) const {
        // Only the fraction of a large, fast changing number is kept, so neighbouring n give
        // unrelated results, yet the same n gives the same one in every frame and a spark keeps
        // its path. Recipes add offsets such as 9 or 20 to n to vary a second property
        // independently.
        const double wave = std::sin(_frame.seed * 12.9898 + n * 78.233) * 43758.5453;
        return wave - std::floor(wave);
    }

    void stamp(Texture& texture, Point at, Point size, Color color, double alpha, double angle) {
        // Also drops negative opacities, which lets recipes fade with a plain formula that runs
        // below 0.
        if (alpha < 0.01)
            return;
        Matrix place = Matrix::scaling(size.x / texture.width(), size.y / texture.height());
        // The order matters: the scaled picture is first centred on the origin, then turned about
        // its own middle, and only then moved. Hence `at` is the centre of a shape, not its
        // corner.
        place.translate(-size.x / 2, -size.y / 2).rotate(angle).translate(at.x, at.y);
        // Recipes pass more than 1 to hold a shape fully opaque before it fades: 1.6 * (1 - t)
        // stays capped until t is 0.375.
        _batch.add(texture, place, color, std::min(alpha, 1.0));
    }

    void draw(S::Shape shape, Point at, Point size, Color color, double alpha, double angle = 0) {
        stamp(_shapes.texture(shape), at, size, color, alpha, angle);
    }

    void dot(S::Shape shape, Point at, double size, Color color, double alpha, double angle = 0) {
        draw(shape, at, {size, size}, color, alpha, angle);
    }

    /// A coloured light with a white heart, which shows on any ground.
    void light(Point at, double size, double alpha) {
        dot(S::Glow, at, size, _color, alpha);
        dot(S::Glow, at, size * 0.5, WHITE, alpha);
    }

    void groundRing(double radius, Color color, double alpha) {
        // The cap makes wide rings flatter still: a radius of 300 would be 192 high and is drawn
        // 130 high. It takes effect from a radius of about 203.
        draw(S::Ring, {}, {2 * radius, std::min(2 * radius * FLAT, 130.0)}, color, alpha);
    }

    /// Last in a recipe, on top of the rest. A look that the wave did not know at its start still takes it
    /// from the figure's page, which costs a draw call.
    void emblem(Point at, double width, double alpha, double angle = 0) {
        // The height follows from the picture's own proportions, so only a width is asked for.
        // Without an emblem nothing is drawn.
        if (Texture* texture = _frame.look.emblem)
            stamp(*texture, at, {width, width * texture->height() / texture->width()}, WHITE, alpha, angle);
    }

    bool hasSign() const { return _frame.look.tier > 0; }

    // Takes its own time and size because other recipes end in it: a strike passes the share left
    // after its fall, a slash a smaller size.
    void impact(double t, double size) {
        constexpr int SPARKS = 7;
        const double out = easeOut(t) * size;
        light({}, 60 * size + 60 * out, 1 - t);
        dot(S::Ring, {}, 20 + 80 * out, _color, 0.8 * (1 - t));
        for (int n = 0; n < SPARKS; ++n) {
            // Each spark is scattered only within its own seventh of the circle, so they never all
            // fly to one side: n = 2 with a scatter of 0.5 goes to 2.5 / 7 of a turn, about 129
            // degrees.
            const double angle = (n + scatter(n)) * 2 * PI / SPARKS;
            draw(S::Streak, polar(angle, 14 + out * (34 + 26 * scatter(n + 9))),
                 Point{32, 9} * ((1 - t) * size), n % 2 ? WHITE : _color, 1, angle);
        }
        dot(S::Spark, {}, 84 * size * (1 - t), WHITE, 1 - t, scatter(0));
    }

    void slash() {
        // The blade starts somewhere from -0.9 to 0.3 radians, fixed by the seed, and swings 0.7
        // further.
        const double angle = scatter(1) * 1.2 - 0.9 + 0.7 * easeOut(_t);
        const Point size = Point{56, 124} * (0.8 + 0.35 * easeOut(_t));
        draw(S::Slash, {-6, 0}, size * 1.15, _color, 1.3 * (1 - _t), angle);
        draw(S::Slash, {-4, 0}, size, WHITE, 1.6 * (1 - _t), angle);
        impact(_t, 0.6);
    }

    /// The skill's sign comes down on its victim.
    void strike() {
        constexpr double FALL = 0.16;
        // `left` runs from 1 to 0 during the fall and `after` from 0 to 1 once it has landed. At a
        // _t of 0.58, `left` is 0 and `after` is 0.42 / 0.84 = 0.5.
        const double left = std::max(0.0, 1 - _t / FALL);
        const double after = std::max(0.0, (_t - FALL) / (1 - FALL));
        const Point at = Point{-70, -110} * left;
        // The angle of 1 radian lies along the fall from (-70, -110), and the streak is gone a
        // third of the way through `after`.
        draw(S::Streak, at + Point{-30, -47}, {130, 26}, _color, 1 - 3 * after, 1);
        // An exact comparison works here, since max() gives precisely 0 once the fall is over.
        if (left == 0)
            impact(after, 1.35);
        if (hasSign())
            emblem(at, 58 + 18 * easeOut(after), 2.2 * (1 - after) - 0.4);
    }

    void blast() {
        constexpr int EMBERS = 14;
        const double reach = _frame.reach, out = easeOut(_t), left = 1 - _t;
        draw(S::Glow, {}, {2.6 * reach, reach}, _color, left);
        groundRing(reach * (0.2 + 0.9 * out), _color, 1.4 * left);
        groundRing(reach * 0.8 * out, WHITE, left);
        dust(_t);
        for (int n = -2; n <= 2; ++n) {
            // The middle pillar is 250 high at its peak and the outermost 140, each starting a
            // little later the further out it is. The square root hurries the rise: the middle one
            // peaks at a _t of about 0.21.
            const double height = (250 - 55 * std::abs(n)) * swell(std::sqrt(_t) * 1.1 - 0.05 * std::abs(n));
            // Shapes are placed by their centre, so half the height is taken off to keep the foot
            // fixed at 12 while the pillar grows.
            const Point at{n * reach * 0.36, -height / 2 + 12};
            draw(S::Pillar, at, {reach * 0.5 + 30, height}, _color, 1.3 * left);
            draw(S::Pillar, at, {reach * 0.2 + 10, height}, WHITE, left);
        }
        for (int n = 0; n < EMBERS; ++n) {
            const Point at{(scatter(n) * 2 - 1) * reach * (0.3 + out),
                           -(60 + 130 * scatter(n + 20)) * swell(_t * 0.85)};
            dot(S::Spark, at, 30 * left, n % 2 ? WHITE : _color, 1, _t * 5);
        }
        light({0, -40}, 240 * left, left * left);
        if (hasSign())
            emblem({0, -70 - 50 * out}, 60 + 50 * out, 2.4 * left - 0.5);
    }

    void dust(double t) {
        constexpr int PUFFS = 8;
        for (int n = 0; n < PUFFS; ++n) {
            // Spreads the puffs evenly from -0.875 to 0.875, with none in the middle.
            const double side = (n + 0.5) / PUFFS * 2 - 1;
            const Point at{side * _frame.reach * (0.4 + 0.7 * easeOut(t)), 8 - 34 * t * scatter(n)};
            dot(S::Puff, at, 22 + 34 * easeOut(t), 0xEADFCB, 0.4 * (1 - t), scatter(n + 5) * 6);
        }
    }

    void blessing(S::Shape shape, Color color) {
        constexpr int MOTES = 6;
        groundRing(34 + 26 * easeOut(_t), color, 1.2 * (1 - _t));
        draw(S::Pillar, {0, -70}, {110, 170}, color, 0.7 * swell(_t));
        for (int n = 0; n < MOTES; ++n) {
            const Point at{(n - 2.5) * 16, -10 - (50 + 80 * scatter(n)) * easeOut(_t)};
            dot(shape, at, 15 + 10 * scatter(n + 9), color, 1.5 * swell(_t));
        }
    }

    /// The sign of the skill that a unit begins, so that its outcome can be traced back.
    void announcement() {
        const Point at{0, CROWN - 46 - 14 * _t};
        // The sign reaches full size in the first fifth of the time and stays opaque until the
        // last quarter.
        const double alpha = 4 * (1 - _t), size = 44 * easeOut(std::min(1.0, _t * 5));
        groundRing(30 + 30 * easeOut(_t), _color, 1 - _t);
        light(at, size * 2, alpha * 0.25);
        emblem(at, size, alpha);
    }

    void bolt() {
        const Texture* missile = _frame.look.emblem;
        // A picture more than twice as wide as it is high is taken for a missile and drawn as it
        // is, along the flight; 100 by 40 qualifies, 80 by 40 does not.
        if (missile && missile->width() > 2 * missile->height()) {
            draw(S::Streak, {-48, 0}, {80, 6}, WHITE, 0.5);
            return emblem({-10, 0}, 62, 1);
        }
        // The tail takes a seventh of a second to reach its full length behind the bolt, which
        // heads along positive x.
        const double size = hasSign() ? 46 : 26, tail = std::min(1.0, _age * 7);
        draw(S::Streak, {-size * 1.3 * tail, 0}, {size * 3.2 * tail, size * 0.9}, _color, 0.6);
        draw(S::Streak, {-size * 0.9 * tail, 0}, {size * 2.2 * tail, size * 0.35}, WHITE, 0.8);
        for (int n = 0; n < 4; ++n) {
            const double behind = std::fmod(_age * 3 + n / 4.0, 1);
            dot(S::Spark, {-behind * size * 3 * tail, (scatter(n) - 0.5) * size}, size * 0.5 * (1 - behind),
                _color, 1);
        }
        light({}, size * 2.3, 1);
        emblem({}, size, 1, hasSign() ? 0.25 * std::sin(_age * 14) : 0);
    }

    void flare() {
        const double pulse = 1 + 0.12 * std::sin(_age * 16);
        dot(S::Rays, {}, 110, _color, 0.8, _age * 2);
        light({}, 76 * pulse, 0.9);
        dot(S::Spark, {}, 46 * pulse, WHITE, 1, -_age * 3);
    }

    void beam() {
        // Opens within a tenth of a second, then flickers between 25 and 35 wide.
        const double length = _frame.reach, width = std::min(1.0, _age * 10) * (30 + 5 * std::sin(_age * 40));
        draw(S::Beam, {length / 2, 0}, {length, width}, _color, 0.85);
        draw(S::Beam, {length / 2, 0}, {length, width * 0.36}, WHITE, 1);
        for (int n = 0; n < 5; ++n)
            dot(S::Spark, {length * std::fmod(_age * 2 + n / 5.0, 1), (scatter(n) - 0.5) * 26}, 22, WHITE,
                0.9);
        light({}, 64, 1);
        light({length, 0}, 76, 1);
    }

    void chain() {
        constexpr double PITCH = 17;
        constexpr int MOST = 90;
        // A link is added while its start is short of the reach: 100 takes six, the last slot
        // ending at 102. MOST bounds the quads for a very long chain.
        for (int n = 0; n < MOST && n * PITCH < _frame.reach; ++n)
            draw(S::Link, {(n + 0.5) * PITCH, 0}, {23, n % 2 ? 8.0 : 14.0}, _color, 1);
    }

    void tether() {
        draw(S::Beam, {}, {2 * _frame.reach, 9}, _color, 0.6);
        for (const double side : {-1, 1})
            dot(S::Spark, {side * _frame.reach * std::sin(_age * 2), 0}, 20, WHITE, 0.9);
    }

    /// Opens with a flourish and then keeps quiet, since it may last the whole battle.
    void aura() {
        // Falls from 1 to 0 over the first 0.8 seconds. The extra light, the bulge of the ring and
        // the sign all hang on it, so they end together.
        const double fresh = std::max(0.0, 1 - _age / 0.8);
        draw(S::Pillar, {0, -76}, {130, 180}, _color, 0.15 + 0.7 * fresh);
        groundRing(_frame.reach * (0.85 + 0.04 * std::sin(_age * 4) + 0.3 * swell(fresh)), _color,
                   0.7 + fresh);
        rising(S::Spark, _color, 4, 16, 0.6);
        if (hasSign())
            emblem({0, CHEST - 40 * (1 - fresh)}, 56, 2 * fresh);
    }

    void wall() {
        // Even at a fill of 0 the wall keeps a strength of 0.35, so it stays visible while it
        // stands.
        const double strength = 0.35 + 0.45 * _frame.fill, height = 250 * easeOut(std::min(1.0, _age * 4));
        draw(S::Glow, {20, -60}, {110, height * 1.2}, _color, strength * 0.6);
        draw(S::Slash, {20, -60}, {64, height}, _color, strength);
        draw(S::Slash, {28, -60}, {40, height * 0.94}, WHITE, strength * 0.6);
    }

    /// Rocks across both rows, from the back to the front.
    void rampart() {
        constexpr int ROCKS = 7;
        for (int n = 0; n < ROCKS; ++n) {
            // The rocks come up one after another, 0.025 seconds apart: the first is full after
            // 0.25 seconds, the seventh after 0.4.
            const double height = (90 + 60 * scatter(n)) * easeOut(std::clamp(_age * 4 - n * 0.1, 0.0, 1.0));
            const Point foot{(n % 2 ? 26 : -26) + (scatter(n + 9) - 0.5) * 30, -20 + n * 21.0};
            draw(S::Shard, foot - Point{0, height / 2}, {62, height}, n % 2 ? 0xA08C68 : 0x84965A, 1,
                 (scatter(n + 18) - 0.4) * 0.4);
        }
        // Runs once, over the first second; from then on the time stays at 1, where the puffs have
        // no opacity and are skipped.
        dust(std::min(1.0, _age));
    }

    void whirlwind() {
        constexpr int TURNS = 9;
        const double grown = easeOut(std::min(1.0, _age * 2));
        draw(S::Pillar, {0, -130}, {240 * grown, 300}, _color, 0.9);
        for (int n = 0; n < TURNS; ++n) {
            const Point at{std::sin(_age * 6 + n * 0.7) * 14, -n * 28 * grown};
            const double width = (70 + n * 19) * grown;
            // Half the ring's width, flattened like the ring, keeps the flame on its edge as it
            // circles.
            const Point orbit = polar(_age * 9 + n * 2.4, width / 2);
            draw(S::Ring, at, {width, width * FLAT}, n % 2 ? 0xFFE070 : _color, 1);
            draw(S::Flame, at + Point{orbit.x, orbit.y * FLAT - 14}, {34, 52}, n % 2 ? _color : 0xFFE070,
                 grown);
        }
    }

    void pool() {
        constexpr Point MIDDLE{0, 40}, SIZE{460, 170};
        const double grown = easeOut(std::min(1.0, _age * 2));
        draw(S::Bubble, MIDDLE, SIZE * grown, _color, 0.7);
        for (int n = 0; n < 3; ++n) {
            const double t = std::fmod(_age * 0.5 + n / 3.0, 1);
            draw(S::Ring, MIDDLE, SIZE * (t * grown), WHITE, 0.7 * (1 - t));
            // The whole part of the time counts the passes, so each bubble rises in a new column
            // every time: n = 1 in pass 2 uses number 7. The jump is not seen, as the opacity is 0
            // at the turn of a pass.
            dot(S::Bubble, {(scatter(n + 3 * toInt32(_age * 0.5 + n / 3.0)) - 0.5) * 360, 40 - 150 * t}, 28,
                _color, 2 * swell(t));
        }
    }

    void gauge() {
        constexpr double WIDTH = 90;
        draw(S::Beam, {}, {WIDTH + 6, 22}, 0x14101C, 1);
        // Shifting the centre keeps the left end in place: a fill of 0.5 is 45 wide at -22.5 and
        // so spans -45 to 0. The fill has to lie between 0 and 1.
        draw(S::Beam, {(_frame.fill - 1) * WIDTH / 2, 0}, {WIDTH * _frame.fill, 14}, 0x9BF062, 1);
    }

    void shield() {
        const double size = 150 * easeOut(std::min(1.0, _age * 5)) + 4 * std::sin(_age * 5);
        draw(S::Bubble, {0, CHEST - 8}, {size * 0.88, size}, _color, 0.35 + 0.55 * _frame.fill);
    }

    void stars() {
        draw(S::Ring, {0, CROWN + 8}, {76, 24}, 0xFFF3A0, 0.7);
        for (int n = 0; n < 3; ++n) {
            const Point orbit = polar(_age * 5 + n * 2 * PI / 3, 1);
            // The orbit's y also sets the size, from 17 at the back to 27 in front, which gives
            // the circle depth.
            dot(S::Star, {34 * orbit.x, CROWN + 6 + 10 * orbit.y}, 22 + 5 * orbit.y, 0xFFE03C, 1, _age * 3);
        }
    }

    void frost() {
        const double grown = easeOut(std::min(1.0, _age * 6));
        // From the outside in, so that the tallest shard, in the middle, is painted over the
        // others.
        for (const int n : {-2, 2, -1, 1, 0}) {
            const double height = (104 - 22 * std::abs(n)) * grown;
            draw(S::Shard, {n * 21.0, 8 - height / 2}, {36, height}, 0xA8E4FF, 0.66, n * 0.17);
        }
    }

    void rising(S::Shape shape, Color color, int count, double size, double speed) {
        for (int n = 0; n < count; ++n) {
            // The whole part of `time` is the pass and the fraction how far this one has climbed;
            // n / count staggers them evenly.
            const double time = _age * speed + static_cast<double>(n) / count, t = std::fmod(time, 1);
            // The factor 7 keeps the scatter numbers of successive passes apart as long as `count`
            // is at most 7; a greater count would make some repeat columns.
            const Point at{(scatter(n + 7 * toInt32(time)) - 0.5) * 76, -14 - 96 * t};
            dot(shape, at, size * (0.6 + 0.6 * swell(t)), color, 1.6 * swell(t));
        }
    }

    void sign(S::Shape shape) {
        dot(shape, {-40, CROWN + 10 + 3 * std::sin(_age * 5)}, 32 * easeOut(std::min(1.0, _age * 5)), WHITE,
            1);
    }

    /// A `direction` of -1 is upwards.
    void arrows(Color color, double direction) {
        for (int n = 0; n < 2; ++n) {
            const double t = std::fmod(_age * 0.7 + n / 2.0, 1);
            // The direction also picks the side, upward arrows to the left and downward ones to
            // the right, so the two forms do not cover each other on one figure.
            dot(S::Arrow, {direction * (n ? 42 : 30), -44 + direction * (t - 0.5) * 48}, 19, color,
                1.4 * swell(t), direction > 0 ? PI : 0);
        }
    }

    const FxShapes& _shapes;
    QuadBatch& _batch;
    const FxFrame& _frame;
    const Color _color;
    const double _age;
    /// The elapsed share of a form that plays once.
    const double _t;
};

} // namespace

FxShapes::Textures FxShapes::texturesOf(const RsxGameAsset& asset) {
    // The names have to follow the numbering of the shapes, since each one's index is used as its
    // shape. A list that is too short still compiles and leaves empty names at its end.
    constexpr std::array<std::string_view, COUNT> NAMES{
        "glow",  "spark", "streak", "ring", "bubble", "rays", "slash", "beam",  "pillar", "puff",  "flame",
        "shard", "link",  "star",   "plus", "arrow",  "mute", "sleep", "heart", "blind",  "target"};
    Textures textures;
    for (int shape = 0; shape < COUNT; ++shape)
        textures[shape] = asset.getTexture(NAMES[shape]);
    return textures;
}

void FxShapes::paint(QuadBatch& batch, const FxFrame& frame) const {
    // Without this the quads of the previous frame would stay in the batch under the new ones.
    batch.reset();
    FxBrush(*this, batch, frame).paint();
}

double durationOf(FxForm form) {
    using enum FxForm;
    switch (form) {
    case Impact:
    case Slash: return 0.42;
    case Strike:
    case Sweep:
    case Dust: return 0.8;
    case Blast:
    case Blessing:
    case Heal:
    case Emblem: return 1.1;
    // Forms that last have no end of their own. A new form that plays once needs a case above, or
    // its _t stays at 0 and it never gets past its first moment.
    default: return Infinity;
    }
}

std::string_view soundOf(FxForm form) {
    using enum FxForm;
    switch (form) {
    case Impact:
    case Slash:
    case Strike: return "hit";
    case Blast: return "blast";
    case Heal: return "heal";
    case Blessing:
    case Emblem: return "magic";
    case Bolt: return "shot";
    // An empty name stands for no sound, as for a sweep, dust and the lasting forms other than a
    // bolt.
    default: return {};
    }
}

} // namespace velmora
