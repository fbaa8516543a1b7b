/*
 * Walks a figure towards its targets and shows it in perspective. Each advanceTime() first moves
 * the position, then derives the view's scale and place from it, so the position itself stays in
 * flat units. init() registers a usage of the asset, which dropAsset() or dispose() gives back.
 */
#include "features/battles/ui/scene/free_hero.h"

#include "base/numbers.h"
#include "battle/core/config.h"
#include "game/assets/hero_assets.h"

#include <cmath>

namespace velmora {
namespace {

/// Gives the step taken. Within one step of the target it stops, and takes the target to be reached.
double stepTowards(double& value, double& target, double step) {
    if (std::abs(target - value) <= step) {
        // The value stays and the target comes to it: at 10, with a target of 12 and a step of 3,
        // the target becomes 10. The 0 returned marks this axis as at rest.
        target = value;
        return 0;
    }
    const double taken = std::copysign(step, target - value);
    value += taken;
    return taken;
}

} // namespace

void FreeHero::construct() {
    speed = battle::BattleConfig().defaultHeroSpeed * getScale();
}

void FreeHero::init(HeroRsxAsset& asset, double scale) {
    if (!isSameAsset(&asset))
        dropAsset();
    view->applyAsset(*asset.getHeroData(getScale() * scale));
    _asset = &asset;
    asset.addUsage(this);
}

void FreeHero::dropAsset() {
    if (_asset)
        std::exchange(_asset, nullptr)->dropUsage(this);
}

void FreeHero::walk(double seconds) {
    const double across = stepTowards(position.x, xTarget, speed * seconds);
    const double inDepth = stepTowards(position.y, yTarget, speed * seconds * HeroViewContainer::isoScale);
    if (across != 0)
        view->position.direction = MathUtil::sign(across);
    _movement = across == 0 && inDepth == 0            ? HeroAnimationController::MOVING_NONE
                : std::abs(across) > std::abs(inDepth) ? HeroAnimationController::MOVING_X
                                                       : HeroAnimationController::MOVING_Y;
}

void FreeHero::advanceTime(double seconds) {
    constexpr double CHEER_CHANCE = 0.002;
    constexpr double VANISHING_X = 550;
    walk(seconds);
    if (!isMoving() && view->canStrafe() && randomUnit() < CHEER_CHANCE)
        view->win();

    HeroViewPositionValue& shown = view->position;
    // At a depth of 0 the scale is 0.85; at 400 it is 0.85 / 0.7, about 1.21. The depth must stay
    // below 1333, where the divisor reaches 0.
    shown.scale = 0.85 / (1 - position.y * 0.00075);
    shown.x = (position.x - VANISHING_X) * shown.scale + VANISHING_X;
    shown.y = shown.z = position.y;
    shown.movement = _movement;
    shown.isMoveable = true;
    view->updatePosition();
}

void FreeHero::setPosition(double x, double y) {
    position = {xTarget = x, yTarget = y};
}

void FreeHero::targetPosition(double x, double y) {
    if (!std::isnan(x))
        xTarget = x;
    if (!std::isnan(y))
        yTarget = y;
    view->stopAny();
}

void FreeHero::targetY(double y) {
    // NaN equals nothing, so a call without a depth gets through, keeps both targets and just
    // stops the view's action.
    if (y != yTarget)
        targetPosition(NaN, y);
}

double FreeHero::distanceTo(double x) const {
    return std::abs(xTarget - x);
}

void FreeHero::dispose() {
    view->dispose();
    dropAsset();
}

} // namespace velmora
