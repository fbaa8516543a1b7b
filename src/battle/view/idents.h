#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::battle {

class BattleHeroDescription;

enum class HeroAnimationIdent {
    /// Ends any explicit animation: the hero stands or runs as its body moves.
    NONE,
    IDLE,
    RUN,
    DIE,
    WIN,
    POSE,
    HURT,
    ATTACK,
    ULT,
    SKILL1,
    SKILL2,
    SKILL3,
    /// What a hook answers to suppress a request: the view changes nothing.
    DEFAULT,
};

/// The highest skill tier that has an animation.
inline constexpr int ANIMATED_TIER = 4;

/// The animation of a skill's tier; `DEFAULT` for a tier that has none.
HeroAnimationIdent skillByTier(int tier);
/// The animation's name in a hero's asset.
std::string_view animationName(HeroAnimationIdent ident);

/// Names an animation inside an fx asset. A default-made ident asks for an effect's own animation.
class EffectAnimationIdent {
public:
    /// An effect applied with `NONE` is not shown at all.
    static const EffectAnimationIdent COMMON, NONE, FX1, FX2, FX3, FX4, FX5, FX6, FX7, FX8, FX9, BULLET,
        BULLET_HIT, HIT;

    constexpr EffectAnimationIdent() = default;
    /// An ident of a script's own, which never equals one of the constants. The battle keeps the name.
    static EffectAnimationIdent named(std::string name);

    std::string_view name() const { return _name; }
    explicit operator bool() const { return !_name.empty(); }
    bool operator==(const EffectAnimationIdent&) const = default;

private:
    constexpr explicit EffectAnimationIdent(std::string_view name, bool custom = false)
        : _name(name), _custom(custom) {}

    std::string_view _name;
    bool _custom = false;
};

inline constexpr EffectAnimationIdent EffectAnimationIdent::COMMON{"COMMON"},
    EffectAnimationIdent::NONE{"NONE"}, EffectAnimationIdent::FX1{"FX"}, EffectAnimationIdent::FX2{"FX2"},
    EffectAnimationIdent::FX3{"FX3"}, EffectAnimationIdent::FX4{"FX4"}, EffectAnimationIdent::FX5{"FX5"},
    EffectAnimationIdent::FX6{"FX6"}, EffectAnimationIdent::FX7{"FX7"}, EffectAnimationIdent::FX8{"FX8"},
    EffectAnimationIdent::FX9{"FX9"}, EffectAnimationIdent::BULLET{"BULLET"},
    EffectAnimationIdent::BULLET_HIT{"BULLET_HIT"}, EffectAnimationIdent::HIT{"HIT"};

/// How the view moves and turns a projectile's picture.
enum class ProjectileMovementIdent { DEFAULT, STRAIGHT, NO_ROTATION, NO_TRANSFORM };

/// A request to change a hero's picture.
struct SwitchHeroAssetIdent {
    /// The unit whose asset to wear; null keeps the hero's own.
    const BattleHeroDescription* hero = nullptr;
    /// The animation set within the asset: "" is the plain one, nothing keeps the current one.
    std::optional<std::string> prefix;
    bool doRemoveOnDeath = true;
    bool doRemoveOnEnemyTeamEmpty = true;
};

} // namespace velmora::battle
