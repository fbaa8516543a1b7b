#pragma once

#include "features/battles/ui/scene/hero_view.h"

namespace velmora {

class HeroRsxAsset;

/// A figure that walks about outside battles, in a simple perspective.
class FreeHero : public Object {
public:
    /// Across, and in depth.
    Point position;
    const Ref<HeroView> view = make<HeroView>();
    double xTarget = 0;
    double yTarget = 0;
    /// Units a second across; in depth it is half that.
    double speed = 0;

    /// The asset must be loaded.
    void init(HeroRsxAsset& asset, double scale = 1);
    bool isSameAsset(const HeroRsxAsset* asset) const { return _asset.get() == asset; }
    void dropAsset();

    virtual void advanceTime(double seconds);
    void setPosition(double x, double y);
    /// A coordinate that is not a number keeps its target.
    void targetPosition(double x, double y = std::numeric_limits<double>::quiet_NaN());
    void targetY(double y = std::numeric_limits<double>::quiet_NaN());
    double distanceTo(double x) const;
    bool isMoving() const { return _movement != HeroAnimationController::MOVING_NONE; }
    void setHappy() { view->win(); }
    /// What tells that a dying figure has come to rest; null for a living one.
    Signal<>* onDispose() const { return view->isDying() ? &view->onDeath : nullptr; }

    void dispose() override;

protected:
    void construct() override;
    virtual double getScale() const { return 1; }
    void walk(double seconds);

    int _movement = HeroAnimationController::MOVING_NONE;

private:
    Ref<HeroRsxAsset> _asset;
};

} // namespace velmora
