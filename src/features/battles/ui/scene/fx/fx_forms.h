#pragma once

#include "base/object.h"
#include "display/color.h"

#include <array>

namespace velmora {

class QuadBatch;
class RsxGameAsset;
class Texture;

/// The kinds of picture that every fx of every skill comes down to.
enum class FxForm {
    // These play once. At a chest:
    Impact,
    Slash,
    Strike,
    // And on the ground:
    Blast,
    Blessing,
    Heal,
    Emblem,
    Sweep,
    Dust,
    // These go on until they are ended. In the air:
    Bolt,
    Flare,
    Beam,
    Chain,
    Tether,
    // And on the ground:
    Aura,
    Wall,
    Rampart,
    Whirlwind,
    Pool,
    Gauge,
    Shield,
    Stun,
    Frost,
    Burn,
    Poison,
    Regeneration,
    Silence,
    Sleep,
    Charm,
    Blind,
    Mark,
    Buff,
    Debuff,
};

/// What tells one skill's fx from another's.
struct FxLook {
    Color color = COLOR_WHITE;
    /// The skill's sign, or the missile of an auto attack; may be null.
    Ref<Texture> emblem = nullptr;
    int tier = 0;
};

/// One moment of one fx. It is painted around the origin, facing right.
struct FxFrame {
    FxForm form;
    FxLook look;
    double age = 0;
    /// The radius of what covers the ground, the length of a beam or a chain, half that of a tether.
    double reach = 70;
    /// How much is left of a shield or a wall.
    double fill = 1;
    /// Tells apart the scatter of fx that are otherwise alike.
    int seed = 0;
};

/// The white shapes that fx are painted with.
class FxShapes : public Object {
public:
    enum Shape {
        Glow,
        Spark,
        Streak,
        Ring,
        Bubble,
        Rays,
        Slash,
        Beam,
        Pillar,
        Puff,
        Flame,
        Shard,
        Link,
        Star,
        Plus,
        Arrow,
        Mute,
        Sleep,
        Heart,
        Blind,
        Target,
        COUNT
    };

    using Textures = std::array<Ref<Texture>, COUNT>;

    /// The shapes of the common fx asset.
    static Textures texturesOf(const RsxGameAsset& asset);

    explicit FxShapes(Textures textures) : _textures(std::move(textures)) {}

    Texture& texture(Shape shape) const { return *_textures[shape]; }
    void paint(QuadBatch& batch, const FxFrame& frame) const;

private:
    Textures _textures;
};

/// Seconds; infinite for a form that goes on.
double durationOf(FxForm form);
/// The name of the common sound that it starts with; empty for none.
std::string_view soundOf(FxForm form);

} // namespace velmora
