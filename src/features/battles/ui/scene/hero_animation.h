#pragma once

#include "base/signal.h"
#include "battle/view/idents.h"
#include "clip/model/clip_asset.h"

#include <array>
#include <optional>

namespace velmora {

class DisplayObject;
class EffectGraphicsProvider;
class HeroClipAssetDataProvider;
class Sprite;

/// Something that a figure can be seen doing. A window may make one of its own, which has no clip name.
struct AnimationIdent {
    static const AnimationIdent NONE, IDLE, RUN, STRAFE, HURT, DIE, ATTACK, SKILL1, SKILL2, SKILL3, ULT, WIN,
        POSE, RUN_END;
    /// By skill tier.
    static const std::array<AnimationIdent, 5> attacks;

    static std::optional<AnimationIdent> fromBattleAnimationIdent(battle::HeroAnimationIdent ident);

    bool isAttack() const;
    bool operator==(const AnimationIdent&) const = default;

    std::string_view name;
    std::string_view clipName = {};
};

inline constexpr AnimationIdent AnimationIdent::NONE{"NONE"}, AnimationIdent::IDLE{"IDLE", "IDLE"},
    AnimationIdent::RUN{"RUN", "RUN"}, AnimationIdent::STRAFE{"STRAFE", "STRAFE"},
    AnimationIdent::HURT{"HURT", "HIT"}, AnimationIdent::DIE{"DIE", "DEATH"},
    AnimationIdent::ATTACK{"ATTACK", "ATTACK"}, AnimationIdent::SKILL1{"SKILL1", "SKILL1"},
    AnimationIdent::SKILL2{"SKILL2", "SKILL2"}, AnimationIdent::SKILL3{"SKILL3", "SKILL3"},
    AnimationIdent::ULT{"ULT", "ULT"}, AnimationIdent::WIN{"WIN", "WIN"},
    AnimationIdent::POSE{"POSE", "POSE"}, AnimationIdent::RUN_END{"RUN_END", "RUN_END"};
inline constexpr std::array<AnimationIdent, 5> AnimationIdent::attacks{ATTACK, ULT, SKILL1, SKILL2, SKILL3};

/// Plays the clips of one figure, in the units of its art.
///
/// A marker "marker_N" of a clip shows the figure's clip "part_N", so figures can share their animations.
class HeroAnimationRsx : public Object {
public:
    /// When the blow of an attack's clip lands, in seconds.
    static constexpr double STRIKE_TIME = 0.4;

    Signal<> onAnimationComplete;
    double runPlaybackSpeed = 1;
    double idlePlaybackSpeed = 1;
    double globalPlaybackSpeed = 1;

    HeroAnimationRsx(HeroClipAssetDataProvider& provider, bool playSounds);
    ~HeroAnimationRsx() override;

    Sprite* graphics() const { return _graphics; }
    HeroClipAssetDataProvider& provider() const { return *_provider; }
    bool assetIsMirrored() const;
    const std::string& assetPrefix() const;
    Ref<EffectGraphicsProvider> createEffectGraphicsProvider(const AnimationIdent& effect) const;

    const AnimationIdent& currentAnimation() const { return _current; }
    bool looping() const { return _looping; }
    void setCurrentAnimation(const AnimationIdent& ident, bool looping);
    /// Plays once; without such a clip, the ident's own.
    void setCustomAnimation(const AnimationIdent& ident, std::string_view clipName);
    /// Stretches the wind-up of the attack that has just begun, so that its blow lands after `seconds`.
    void strikeAfter(double seconds);

    void advanceTime(double seconds);
    void updateCurrentFrame();
    void stop() { _stopped = true; }
    void goToLastFrame();

    double getAnimationDuration(const AnimationIdent& ident) const;
    Rect getStateBounds(const AnimationIdent& ident) const;
    /// A marker that the frame lacks stands at the origin, unless only the actual one will do.
    std::optional<Matrix> getMarkerPosition(std::string_view name, bool onlyActualMarker) const;
    void setMarkerContent(std::string_view name, DisplayObject* content);

    void setWeaponRotation(double rotation, double duration, int tweenStyle, double delay);
    void setShadowAlpha(double alpha);
    void setContainersAlpha(double alpha);

    void dispose() override;

private:
    class Player;
    struct WeaponTurn {
        double from = 0;
        double to = 0;
        double duration = 0;
        /// Negative during the delay.
        double time = 0;
        bool eased = false;
    };

    void play(const AnimationIdent& ident, const Clip* clip, bool looping);
    void dress(const Clip& clip);
    const Clip* partFor(const Clip& marker) const;
    double framesAfter(double seconds) const;
    void turnWeapon(double seconds);

    Ref<HeroClipAssetDataProvider> _provider;
    Ref<Sprite> _graphics;
    Ref<Sprite> _shadow;
    Ref<Sprite> _weapon;
    Ref<Player> _player;
    std::vector<const Clip*> _dressed;
    std::vector<Ref<DisplayObject>> _contents;
    AnimationIdent _current = AnimationIdent::NONE;
    double _frame = 0;
    double _windUpSpeed = 1;
    WeaponTurn _turn;
    bool _playSounds;
    bool _looping = false;
    bool _stopped = false;
};

/// Chooses what a figure plays: its movement as the base, and one action at a time over it.
class HeroAnimationController : public Object {
public:
    enum Moving { MOVING_UNDEFIEND = -1, MOVING_NONE, MOVING_X, MOVING_Y };

    /// A disabled figure has come to rest. It fires once.
    Signal<> onDeath;

    explicit HeroAnimationController(HeroAnimationRsx& animation);

    int moving() const;
    void setMoving(int moving);

    bool attacking() const { return _active && _active->isAttack(); }
    bool idlingOrMoving() const { return !_active || _active == AnimationIdent::POSE; }
    bool isDisabled() const { return _disabled; }
    bool dying() const { return _active == AnimationIdent::DIE; }

    void setActiveAnimation(const AnimationIdent& ident, bool looping = false);
    void setCustomAnimation(const AnimationIdent& ident, std::string_view clipName);
    void setAttackAnimation(int tier);
    void stopAny();
    void stopActiveAnimationLoop();
    void stopAnimation(const AnimationIdent& ident, bool onlyIfInLoop);
    /// Ignores all that is asked from now on, and halts at the end of what is playing.
    void disableAndStopWhenCompleted();

    void dispose() override;

private:
    void playDefault();
    void onAnimationComplete();

    Ref<HeroAnimationRsx> _animation;
    std::optional<AnimationIdent> _active;
    std::optional<AnimationIdent> _default;
    bool _disabled = false;
};

} // namespace velmora
