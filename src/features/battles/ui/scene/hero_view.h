#pragma once

#include "battle/view/view_position.h"
#include "clip/display/animation.h"
#include "features/battles/ui/scene/hero_animation.h"
#include "features/battles/ui/scene/hero_status_overlay.h"

namespace velmora {

class BattleAnimationParticleEmitter;
class BattleHeroPermanentFx;
class ColorMatrixFilter;

/// The debug console's switches for how units are shown; reach them with `global<BattleViewSwitches>()`.
struct BattleViewSwitches {
    /// Lists each unit's effects over its head.
    bool showEffects = false;
    /// Writes the inspector's log.
    bool inspector = false;
};

/// Where and how a figure stands; its owner fills this in and calls `updatePosition`.
struct HeroViewPositionValue {
    double x = 0;
    double y = 0;
    /// A larger depth is drawn in front.
    double z = 0;
    /// The figure's radius.
    double size = 0;
    double scale = 1;
    int direction = 1;
    /// One of `HeroAnimationController::Moving`.
    int movement = HeroAnimationController::MOVING_NONE;
    bool visible = true;
    bool isMoveable = false;
};

/// The figure of one hero, titan or creature. What plays an animation does nothing before `applyAsset`.
class HeroView : public DisposableAnimation {
public:
    /// Where numbers rise from, over a figure of the usual height.
    static constexpr Point hpTextSpawnPosition{0, -160};

    HeroViewPositionValue position;
    const Ref<HeroStatusOverlay> statusBar;
    /// A disabled figure has come to rest.
    Signal<> onDeath;

    HeroView();

    /// May be called again; the action under way carries on in the new figure.
    void applyAsset(HeroClipAssetDataProvider& provider, bool playSounds = true);
    HeroAnimationRsx* animation() const { return _animation; }
    ZSortedSprite* graphics() const { return _graphics; }
    void addToParent(Sprite& parent);
    void removeFromParent();

    void updatePosition(Point cameraOffset = {});
    void updateCurrentFrame();
    void advanceTime(double seconds) override;

    void setAnimation(const AnimationIdent& ident, std::string_view customName = {}, bool looping = false);
    void stopAnimation(const AnimationIdent& ident, bool onlyIfInLoop);
    void attack(int tier);
    void pose() { setAnimation(AnimationIdent::POSE, {}, true); }
    void win() { setAnimation(AnimationIdent::WIN); }
    void die() { setAnimation(AnimationIdent::DIE); }
    void stay() { setIsMoving(HeroAnimationController::MOVING_NONE); }
    void stopAny();
    void stopLoop();
    void stopOnFirstFrame(const AnimationIdent& ident);
    void disableAndStopWhenCompleted();
    void setIsMoving(int moving);
    void setWeaponRotation(double rotation, double duration, int tweenStyle, double delay);
    /// Not a number without a figure.
    double getAnimationDuration(const AnimationIdent& ident) const;

    bool isAttacking() const { return _controller && _controller->attacking(); }
    bool canStrafe() const { return _controller && _controller->idlingOrMoving(); }
    bool isDying() const { return _controller && _controller->isDisabled(); }
    bool isDisposed() const { return _disposed; }
    int direction() const { return position.direction; }
    bool assetIsMirrored() const;

    void setHp(double value, double maximum) { statusBar->setHpValue(value, maximum); }
    void hideStatusBar() { statusBar->hideHpBar(); }
    void say(const std::string& text) { statusBar->addSpeechText(text); }
    void setEffectsText(const std::string& text) { statusBar->setText(text); }

    /// Multiplies the figure's colours; white is no tint.
    void setTint(Color tint);
    /// Lights the figure up and pushes it `push` units aside, for a moment.
    void flinch(double push);
    /// Draws the figure this much nearer than its depth says.
    void setDepthBonus(double bonus);
    /// How visible the fx that sit on this figure are.
    double effectsAlpha() const { return _effectsAlpha; }
    void tweenEffectsAlpha(double alpha) { _effectsAlpha = alpha; }
    void tweenContainersAlpha(double alpha);
    void tweenShadowAlpha(double alpha);

    /// In the space of the figure's parent.
    std::optional<Matrix> getMarkerPosition(std::string_view name, bool onlyActualMarker = false) const;
    void setMarker(std::string_view name, DisplayObject* content);
    const battle::HeroViewAnchors& anchors();
    const Rect& initialBounds() const { return _initialBounds; }
    /// From the feet to the top of the head, as drawn.
    double height() const;
    /// From the units of the art to the figure's parent.
    Matrix viewTransform() const;

    void dispose() override;

private:
    double drawnScale() const;
    void updateColor();
    void disposeFx();

    Ref<ZSortedSprite> _graphics;
    Ref<HeroAnimationRsx> _animation;
    Ref<HeroAnimationController> _controller;
    Ref<ColorMatrixFilter> _filter;
    Ref<BattleAnimationParticleEmitter> _particleEmitter;
    Ref<BattleHeroPermanentFx> _permanentFx;
    battle::HeroViewAnchors _anchors;
    Rect _initialBounds;
    Color _tint = COLOR_WHITE;
    /// From 1 at a blow down to 0.
    double _flinch = 0;
    double _push = 0;
    double _depthBonus = 0;
    double _effectsAlpha = 1;
    double _shadowAlpha = 1;
    bool _disposed = false;
};

/// Holds figures in one depth-sorted sprite and advances them.
class HeroViewContainer : public Object {
public:
    static constexpr double scale = 1;
    static constexpr double isoScale = 0.5;

    HeroViewContainer();

    ZSortedSprite* graphics() const { return _graphics; }
    const std::vector<Ref<HeroView>>& children() const { return _children; }

    void addHero(HeroView& view);
    /// Takes the figure out of the picture; it stays a child until it is disposed.
    void removeHero(HeroView& view) { view.removeFromParent(); }
    void resortContainer() { _graphics->resortChildren(); }
    void advanceHeroesTime(double seconds);

    void dispose() override;

private:
    void handleRemovedChild(DisposableAnimation& view);

    Ref<ZSortedSprite> _graphics;
    std::vector<Ref<HeroView>> _children;
};

} // namespace velmora
