/*
 * Joins a figure's animation, controller, fx and status bar, and steers them from the public
 * `position`. `applyAsset` builds the animation and its controller as a pair, so a check of one
 * pointer serves for both; before that, calls that play something return without effect. Changes
 * to `position` reach the sprite through `updatePosition`, while `advanceTime` moves the clip, the
 * fx, the flinch and the bars. The container below holds references to its figures, sorts them by
 * depth, advances them and drops each one when its dispose signal comes.
 */
#include "features/battles/ui/scene/hero_view.h"

#include "base/numbers.h"
#include "display/filters.h"
#include "features/battles/ui/scene/hero_fx.h"
#include "game/assets/hero_assets.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double FLINCH_TIME = 0.25;

} // namespace

HeroView::HeroView() : statusBar(make<HeroStatusOverlay>()), _graphics(make<ZSortedSprite>()) {}

void HeroView::applyAsset(HeroClipAssetDataProvider& provider, bool playSounds) {
    AnimationIdent playing = AnimationIdent::IDLE;
    bool looping = false;
    if (_animation) {
        // A movement is no action; it comes back with the position.
        if (!_controller->idlingOrMoving() || _animation->currentAnimation() == AnimationIdent::POSE)
            playing = _animation->currentAnimation();
        // Has to be read, like the current animation, before the old pair is disposed.
        looping = _animation->looping();
        _controller->dispose();
        _animation->dispose();
    }

    _animation = make<HeroAnimationRsx>(provider, playSounds);
    // A figure at scale 0.5 runs its clip twice as fast. The scale is read here, so set
    // `position.scale` before applying the asset.
    _animation->runPlaybackSpeed = 1 / position.scale;
    _animation->setShadowAlpha(_shadowAlpha);
    _graphics->addChild(_animation->graphics());
    _controller = make<HeroAnimationController>(*_animation);
    // The listeners are cleared after the dispatch, so each hears of one death at most.
    _controller->onDeath.add(this, [this] {
        onDeath.dispatch();
        onDeath.clear();
    });
    // The old fx were made for the previous provider, so they go before the new asset's own are
    // built.
    disposeFx();
    if (BattleAnimationParticleEmitter::assetHasFx(provider))
        _particleEmitter = make<BattleAnimationParticleEmitter>(*this, provider);
    if (BattleHeroPermanentFx::assetHasFx(provider))
        _permanentFx = make<BattleHeroPermanentFx>(*this, provider);
    if (playing != AnimationIdent::IDLE)
        _controller->setActiveAnimation(playing, looping);

    const double scale = provider.defaultScale;
    // Holds the asset's default scale but not `position.scale`, which `height` multiplies in
    // later.
    _initialBounds =
        Matrix::scaling(scale, scale).transformBounds(_animation->getStateBounds(AnimationIdent::IDLE));
    // Needs the bounds from above for the bar's height, and hands the stored movement to the new
    // controller.
    updatePosition();
    _animation->advanceTime(0);
}

// Adds the figure alone. The owner places the status bar's sprite itself, in a parent with the
// same coordinates, since `updatePosition` gives both the same place.
void HeroView::addToParent(Sprite& parent) {
    parent.addChild(_graphics);
}

void HeroView::removeFromParent() {
    _graphics->removeFromParent();
}

double HeroView::drawnScale() const {
    return battle::ASSET_SCALE * position.scale * (_animation ? _animation->provider().defaultScale : 1);
}

double HeroView::height() const {
    // The top of the bounds lies above the feet, where y is negative, hence the sign. Before an
    // asset is applied the height comes from empty bounds.
    return -_initialBounds.y * battle::ASSET_SCALE * position.scale;
}

bool HeroView::assetIsMirrored() const {
    return _animation && _animation->provider().mirrored;
}

Matrix HeroView::viewTransform() const {
    const double scale = drawnScale();
    // Two reversals cancel out: a mirrored asset that faces direction -1 is drawn unflipped, and
    // one that faces 1 is flipped.
    const bool mirrored = (position.direction < 0) != assetIsMirrored();
    return {mirrored ? -scale : scale, 0, 0, scale, position.x, position.y};
}

void HeroView::updatePosition(Point cameraOffset) {
    const Point place = Point{position.x, position.y} + cameraOffset;
    statusBar->graphics()->setPosition(std::trunc(place.x), std::trunc(place.y));
    statusBar->setHeight(height());

    const Matrix transform = viewTransform();
    _graphics->setPosition(place);
    _graphics->setScaleX(transform.a);
    _graphics->setScaleY(transform.d);
    // The bonus is added again here, or the next change of position would lose it.
    _graphics->z = position.z + _depthBonus;
    _graphics->setVisible(position.visible);
    setIsMoving(position.movement);
}

void HeroView::updateCurrentFrame() {
    if (_animation)
        _animation->updateCurrentFrame();
}

void HeroView::advanceTime(double seconds) {
    // A figure without a parent stands still in its clip and fx, but its flinch and status bar go
    // on.
    if (_animation && _graphics->parent()) {
        _animation->advanceTime(seconds);
        // The clip itself carries the body forward in a lunge, away from the figure's place.
        const std::optional<Matrix> body = getMarkerPosition("body", true);
        // The marker is in the parent's space, so a body at 340 on a figure at 300 leans by 40.
        // Without the marker the bars return to the middle.
        statusBar->setLean(body ? body->tx - position.x : 0);
        if (_permanentFx)
            _permanentFx->advanceTime(seconds);
        if (_particleEmitter) {
            _particleEmitter->doEmmit = position.visible;
            _particleEmitter->advanceTime(seconds);
        }
    }
    if (_flinch > 0) {
        _flinch = std::max(0.0, _flinch - seconds / FLINCH_TIME);
        // The sine is 0 at both ends and 1 halfway, so the figure swings out and comes back to its
        // place. The pivot is in the sprite's own units; dividing by the signed scale keeps the
        // push the same in size and direction when mirrored. With a push of 12 and a scale of -0.5
        // the pivot peaks at 24, which moves the figure by 12.
        _graphics->setPivotX(-_push * std::sin(_flinch * PI) / _graphics->scaleX());
        updateColor();
    }
    statusBar->advanceTime(seconds);
}

// A custom name goes before the other cases, and `looping` counts only for an ordinary action.
// Asking for `NONE` or `IDLE` stops what is playing.
void HeroView::setAnimation(const AnimationIdent& ident, std::string_view customName, bool looping) {
    if (!_controller)
        return;
    if (!customName.empty())
        _controller->setCustomAnimation(ident, customName);
    else if (ident == AnimationIdent::NONE || ident == AnimationIdent::IDLE)
        _controller->stopAny();
    else
        _controller->setActiveAnimation(ident, looping);
}

void HeroView::stopAnimation(const AnimationIdent& ident, bool onlyIfInLoop) {
    if (_controller)
        _controller->stopAnimation(ident, onlyIfInLoop);
}

void HeroView::attack(int tier) {
    if (_controller)
        _controller->setAttackAnimation(tier);
}

void HeroView::stopAny() {
    if (_controller)
        _controller->stopAny();
}

void HeroView::stopLoop() {
    if (_controller)
        _controller->stopActiveAnimationLoop();
}

void HeroView::stopOnFirstFrame(const AnimationIdent& ident) {
    if (!_controller)
        return;
    _controller->setActiveAnimation(ident);
    _animation->stop();
}

// The fx and bars go at once, while the controller lets the clip finish and then reports through
// `onDeath`. Without a controller this starts nothing that leads to that signal.
void HeroView::disableAndStopWhenCompleted() {
    disposeFx();
    statusBar->hide();
    if (_controller)
        _controller->disableAndStopWhenCompleted();
}

void HeroView::setIsMoving(int moving) {
    // Stored even without a controller, so that `applyAsset` can pass it on. The comparison below
    // avoids setting the same movement again on every update.
    position.movement = moving;
    if (_controller && _controller->moving() != moving)
        _controller->setMoving(moving);
}

void HeroView::setWeaponRotation(double rotation, double duration, int tweenStyle, double delay) {
    if (_animation)
        _animation->setWeaponRotation(rotation, duration, tweenStyle, delay);
}

double HeroView::getAnimationDuration(const AnimationIdent& ident) const {
    return _animation ? _animation->getAnimationDuration(ident) : NaN;
}

void HeroView::setTint(Color tint) {
    if (std::exchange(_tint, tint) != tint)
        updateColor();
}

// Shows from the next `advanceTime`; a second blow starts the flinch afresh with its own push.
void HeroView::flinch(double push) {
    _flinch = 1;
    _push = push;
}

void HeroView::updateColor() {
    // With neither flinch nor tint the filter comes off the sprite, but the object is kept for the
    // next use.
    if (_flinch == 0 && _tint == COLOR_WHITE) {
        _graphics->setFilter(nullptr);
        return;
    }
    if (!_filter)
        _filter = make<ColorMatrixFilter>();
    // The square makes the light fall off quickly: 0.3 at the blow, 0.075 when half the flinch is
    // over.
    _filter->setMatrix(
        ColorMatrix::multiplier(redOf(_tint) / 255.0, greenOf(_tint) / 255.0, blueOf(_tint) / 255.0)
            .adjustBrightness(0.3 * _flinch * _flinch));
    _graphics->setFilter(_filter);
}

void HeroView::disposeFx() {
    if (_particleEmitter)
        std::exchange(_particleEmitter, nullptr)->dispose();
    if (_permanentFx)
        std::exchange(_permanentFx, nullptr)->dispose();
}

void HeroView::setDepthBonus(double bonus) {
    _depthBonus = bonus;
    // Changes the depth at once, but the drawing order follows when the container is next sorted.
    _graphics->z = position.z + bonus;
}

void HeroView::tweenContainersAlpha(double alpha) {
    if (_animation)
        _animation->setContainersAlpha(alpha);
}

void HeroView::tweenShadowAlpha(double alpha) {
    _shadowAlpha = alpha;
    if (_animation)
        _animation->setShadowAlpha(alpha);
}

std::optional<Matrix> HeroView::getMarkerPosition(std::string_view name, bool onlyActualMarker) const {
    const std::optional<Matrix> local =
        _animation ? _animation->getMarkerPosition(name, onlyActualMarker) : std::nullopt;
    return local ? std::optional(local->then(viewTransform())) : std::nullopt;
}

void HeroView::setMarker(std::string_view name, DisplayObject* content) {
    if (_animation)
        _animation->setMarkerContent(name, content);
}

// Returns a member that the next call overwrites, so copy what must last. A missing marker falls
// back to half the figure's height: 95 above the feet for a height of 190.
const battle::HeroViewAnchors& HeroView::anchors() {
    _anchors.ground = {position.x, position.y, position.z};
    const auto anchorAt = [&](std::string_view marker) {
        const std::optional<Matrix> place = getMarkerPosition(marker, true);
        return place ? battle::ViewPosition{place->tx, place->ty, position.z}
                     : _anchors.ground + battle::ViewPosition{0, -height() / 2};
    };
    _anchors.chest = anchorAt("chest");
    _anchors.marker = anchorAt("muzzle");
    _anchors.scale = drawnScale();
    return _anchors;
}

void HeroView::dispose() {
    DisposableAnimation::dispose();
    _disposed = true;
    if (_animation) {
        // The controller works on the animation, so it is disposed first.
        std::exchange(_controller, nullptr)->dispose();
        std::exchange(_animation, nullptr)->dispose();
    }
    disposeFx();
    removeFromParent();
    // The bar's sprite has a parent of its own and would otherwise stay on the screen.
    statusBar->graphics()->removeFromParent();
}

HeroViewContainer::HeroViewContainer() : _graphics(make<ZSortedSprite>()) {}

void HeroViewContainer::addHero(HeroView& view) {
    view.addToParent(*_graphics);
    view.signal_dispose.add(this, &HeroViewContainer::handleRemovedChild);
    // A figure taken out with `removeHero` is still a child, so adding it again must not list it
    // twice, or it would advance twice a frame.
    if (std::ranges::count(_children, &view, &Ref<HeroView>::get) == 0)
        _children.emplace_back(&view);
}

void HeroViewContainer::handleRemovedChild(DisposableAnimation& view) {
    std::erase_if(_children, [&](const Ref<HeroView>& child) { return child.get() == &view; });
}

void HeroViewContainer::advanceHeroesTime(double seconds) {
    resortContainer();
    // A copy, since the end of one figure's animation may dispose any of them.
    const std::vector<Ref<HeroView>> views(_children.rbegin(), _children.rend());
    // The references in the copy keep a figure in memory after its disposal, which makes the check
    // below possible.
    for (const Ref<HeroView>& view : views)
        if (!view->isDisposed())
            view->advanceTime(seconds);
}

// Lets go of the figures without calling their `dispose`; that is left to whoever else holds them.
void HeroViewContainer::dispose() {
    _children.clear();
    _graphics->dispose();
}

} // namespace velmora
