#pragma once

#include "battle/view/proxies.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "features/battles/ui/scene/fx/fx_forms.h"

namespace velmora {

class BattleMediatorObjects;

/// One fx in the scene: a form in a skill's look, on a spot or on a figure.
class SkillFx : public BattleSceneObject {
public:
    FxFrame frame;

    SkillFx(FxShapes& shapes, FxForm form, FxLook look);

    void moveTo(const battle::ViewPosition& place);
    /// Sits on the figure from now on: at its chest or its feet, as the form needs. A form at the feet takes
    /// the figure's size, and a `facing` of -1 mirrors it.
    void follow(HeroView& figure, int facing = 1);
    void setFacing(double direction, double size = 1);
    /// Seconds until it is gone; infinite while it goes on.
    double timeLeft() const;

    ZSortedSprite* graphics() const override { return _graphics; }
    void advanceTime(double seconds) override;
    bool completed() const override { return timeLeft() <= 0; }
    void endBattle() override;
    void dispose() override;

protected:
    /// Places the fx for the frame that is about to be painted.
    virtual void update(double) {}
    void fadeOut(double seconds = 0.3);
    bool isFading() const { return _fadeTime > 0; }
    /// Points along the vector, and stays upright when that is to the left.
    void pointAlong(Point vector, double size);

private:
    void sitOnFigure();

    Ref<FxShapes> _shapes;
    Ref<ZSortedSprite> _graphics;
    Ref<QuadBatch> _batch;
    Ref<HeroView> _figure;
    double _fadeTime = 0;
    double _fadeLeft = 0;
};

/// Shows on a figure that it bears effects of one kind, for as long as any of them lasts.
class StatusFx : public SkillFx {
public:
    using SkillFx::SkillFx;

    /// False once it has begun to fade.
    bool add(const battle::Effect& effect);

protected:
    void update(double seconds) override;

private:
    std::vector<const battle::Effect*> _effects;
};

/// Follows a projectile along the line, and steers it across the field to whom it will hit.
class ProjectileFx : public SkillFx {
public:
    ProjectileFx(FxShapes& shapes, FxLook look, const battle::ProjectileEntity& projectile,
                 battle::ProjectileMovementIdent movement, BattleMediatorObjects& objects);

    battle::ViewPosition place() const;

protected:
    void update(double seconds) override;

private:
    std::optional<battle::ViewPosition> nextTarget(double x) const;

    const battle::ProjectileEntity& _projectile;
    Ref<BattleMediatorObjects> _objects;
    /// On the straight line; the arc comes on top.
    battle::ViewPosition _line;
    double _startX;
    double _arcLength = 0;
    /// From where the engine starts it to the weapon; the picture makes that up as it flies.
    double _lag = 0;
    double _size;
};

/// An fx that a script places. A `Flare` takes another form by how the script moves and stretches it.
class ProviderFx : public SkillFx {
public:
    ProviderFx(FxShapes& shapes, FxForm form, FxLook look, battle::ViewTransformProvider& provider);

protected:
    void update(double seconds) override;

private:
    FxForm chooseForm(const battle::ViewTransform& transform, double speed) const;
    void carryOutRequests();

    battle::ViewTransformProvider& _provider;
    std::optional<Point> _last;
    double _stillTime = 0;
    bool _ended = false;
};

} // namespace velmora
