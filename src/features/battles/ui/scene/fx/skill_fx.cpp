/*
 * Moves, ages and repaints the fx of a battle scene. Each step of `advanceTime` ages the shared
 * `frame`, lets the subclass change it in `update`, and then paints it. The subclasses differ in
 * what they watch: the effects on a unit, a projectile of the engine, or a transform that a script
 * supplies. Forms that go on have no end of their own, so they finish through `fadeOut`, which the
 * subclasses call when their source is gone and `endBattle` calls for whatever still has endless
 * time.
 */
#include "features/battles/ui/scene/fx/skill_fx.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "battle/data/skill_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/projectile.h"
#include "battle/skills/effect.h"
#include "battle/skills/script.h"
#include "battle/skills/skill_cast.h"
#include "battle/view/transform_provider.h"
#include "display/image.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

/// What lies on a figure is drawn this far in front of it.
constexpr double IN_FRONT = 30;
constexpr double CATCH_UP_DISTANCE = 320;
/// What scripts take an fx's picture to measure, when they stretch it from one place to another.
constexpr battle::ViewTransformProvider::Bounds PICTURE{0, -20, 200, 40};

bool sitsAtChest(FxForm form) {
    return form == FxForm::Impact || form == FxForm::Slash || form == FxForm::Strike;
}

} // namespace

SkillFx::SkillFx(FxShapes& shapes, FxForm form, FxLook look)
    : frame{.form = form, .look = std::move(look), .seed = toInt32(randomUnit() * 1000)},
      _shapes(&shapes),
      _graphics(make<ZSortedSprite>()),
      _batch(_graphics->add<QuadBatch>()) {}

void SkillFx::moveTo(const battle::ViewPosition& place) {
    _graphics->setPosition(place.x, place.y);
    _graphics->z = place.z;
}

// Size and facing are taken once, here; later steps only renew position and visibility. Forms at
// the chest are not mirrored or scaled.
void SkillFx::follow(HeroView& figure, int facing) {
    _figure = &figure;
    if (!sitsAtChest(frame.form))
        setFacing(facing, figure.position.scale);
}

void SkillFx::setFacing(double direction, double size) {
    _graphics->setScaleX(direction < 0 ? -size : size);
    _graphics->setScaleY(size);
}

// Turning a picture to the left would leave it upside down, so the y scale is negated: (-1, 0)
// rotates by half a turn and the flip puts its top up again.
void SkillFx::pointAlong(Point vector, double size) {
    _graphics->setRotation(std::atan2(vector.y, vector.x));
    _graphics->setScaleX(size);
    _graphics->setScaleY(vector.x < 0 ? -size : size);
}

// The nearer end counts: 0.2 s left of the form and 0.5 s of the fade give 0.2. Infinity means
// that nothing has ended the fx yet, which callers test for.
double SkillFx::timeLeft() const {
    return std::min(durationOf(frame.form) - frame.age, isFading() ? _fadeLeft : Infinity);
}

// The first call wins. Updates may ask again at each step, and restarting the fade would keep the
// fx alive.
void SkillFx::fadeOut(double seconds) {
    if (!isFading())
        _fadeTime = _fadeLeft = seconds;
}

void SkillFx::endBattle() {
    if (std::isinf(timeLeft()))
        fadeOut();
}

void SkillFx::sitOnFigure() {
    const HeroViewPositionValue& feet = _figure->position;
    const double height = sitsAtChest(frame.form) ? _figure->height() * 0.45 : 0;
    moveTo({feet.x, feet.y - height, _figure->graphics()->z + IN_FRONT});
    // The figure's visibility goes to the batch and the fade to the sprite around it, so neither
    // overwrites the other.
    _batch->setAlpha(feet.visible ? _figure->effectsAlpha() : 0);
}

void SkillFx::advanceTime(double seconds) {
    frame.age += seconds;
    // Counted down before `update`, so that a fade begun there starts at its full length.
    _fadeLeft -= seconds;
    update(seconds);
    if (_figure)
        sitOnFigure();
    if (isFading())
        _graphics->setAlpha(_fadeLeft / _fadeTime);
    _shapes->paint(*_batch, frame);
}

void SkillFx::dispose() {
    BattleSceneObject::dispose();
    _graphics->removeFromParent(true);
}

// False means that the fade has begun; a new effect does not undo it.
bool StatusFx::add(const battle::Effect& effect) {
    _effects.push_back(&effect);
    return !isFading();
}

void StatusFx::update(double) {
    // What is permanent and has no look of its own is shown only as it arrives.
    constexpr double PASSING_TIME = 1.4;
    const bool isGeneric = frame.form == FxForm::Buff || frame.form == FxForm::Debuff;
    std::erase_if(_effects, [&](const battle::Effect* effect) {
        return effect->disposed || (effect->target && effect->target->isDead()) ||
               (isGeneric && frame.age > PASSING_TIME && effect->getDurationLeft() <= 0);
    });
    if (_effects.empty())
        return fadeOut(0.2);

    // The effect added last sets the fill: progress 30 of 120 gives 0.25. A missing progress
    // counts as full, and a maximum of zero or less is kept out of the division.
    if (const battle::EffectScript* script = _effects.back()->execution) {
        const double most = script->getVisibleProgressMaxValue().value_or(1);
        frame.fill = most > 0 ? std::clamp(script->getVisibleProgress().value_or(most) / most, 0.0, 1.0) : 1;
    }
}

ProjectileFx::ProjectileFx(FxShapes& shapes, FxLook look, const battle::ProjectileEntity& projectile,
                           battle::ProjectileMovementIdent movement, BattleMediatorObjects& objects)
    : SkillFx(shapes, FxForm::Bolt, std::move(look)),
      _projectile(projectile),
      _objects(&objects),
      _line{0, -20, 40},
      _startX(projectile.position()),
      _size(frame.look.tier == battle::BattleSkillDescription::TIER_ULTIMATE ? 1.9 : 1) {
    if (const battle::Hero* caster = projectile.skillCast->hero)
        _line = caster->anchors().marker;
    else
        _line.x = _startX;
    // The logical x starts at the projectile, while the lag keeps the picture at the caster's
    // marker: marker 100 and projectile 150 give -50. A gap above 160 is dropped, and the picture
    // starts at the projectile.
    _lag = std::exchange(_line.x, _startX) - _startX;
    if (std::abs(_lag) > CATCH_UP_DISTANCE / 2)
        _lag = 0;
    const std::optional<battle::ViewPosition> target = nextTarget(_startX);
    if (target && movement == battle::ProjectileMovementIdent::DEFAULT)
        _arcLength = target->x - _startX;
    moveTo(place());
    pointAlong({projectile.body.vx(), 0}, _size);
}

std::optional<battle::ViewPosition> ProjectileFx::nextTarget(double x) const {
    const battle::Hero* nearest = nullptr;
    for (const battle::MovingBody* body : _projectile.range.objects()) {
        // The product is positive when offset and speed share a sign, so it works in both
        // directions; a body exactly at x is not ahead.
        const bool isAhead = (body->x() - x) * _projectile.body.vx() > 0;
        if (body->hero && isAhead && (!nearest || std::abs(body->x() - x) < nearest->distanceTo(x)))
            nearest = body->hero;
    }
    const BattleHero* shown = nearest ? _objects->getHeroByDescription(nearest->desc) : nullptr;
    return shown ? std::optional(shown->view->anchors().chest) : std::nullopt;
}

battle::ViewPosition ProjectileFx::place() const {
    constexpr double RISE = 0.35;
    // The arc peaks halfway: a length of 400 lifts the picture by 400 * 0.35 * 0.25 = 35. The lag
    // shrinks evenly, so -50 is -25 after 160 and gone after 320.
    const double share = _arcLength == 0 ? 0 : std::clamp((_line.x - _startX) / _arcLength, 0.0, 1.0);
    const double lag = _lag * std::max(0.0, 1 - std::abs(_line.x - _startX) / CATCH_UP_DISTANCE);
    return _line +
           battle::ViewPosition{lag, -std::abs(_arcLength) * RISE * share * (1 - share), 2 * IN_FRONT};
}

void ProjectileFx::update(double) {
    if (_projectile.disposed || _projectile.engine->complete)
        return fadeOut(0.06);
    const double x = _projectile.getVisualPosition();
    if (x == _line.x)
        return;
    const battle::ViewPosition before = place();
    if (const std::optional<battle::ViewPosition> target = nextTarget(_line.x)) {
        // Height and depth close in by the share of the way just flown: 20 of a distance of 230 is
        // 20 / 200 = 0.1. The floor of 90 prevents a jump when the target is near. The x set here
        // is replaced below.
        const double way = std::abs(target->x - _line.x) - IN_FRONT;
        _line.interpolateTo(*target, std::min(1.0, std::abs(x - _line.x) / std::max(way, 3 * IN_FRONT)));
    }
    _line.x = x;
    const battle::ViewPosition now = place();
    moveTo(now);
    pointAlong({now.x - before.x, now.y - before.y}, _size);
}

ProviderFx::ProviderFx(FxShapes& shapes, FxForm form, FxLook look, battle::ViewTransformProvider& provider)
    : SkillFx(shapes, form, std::move(look)), _provider(provider) {
    provider.init(PICTURE);
}

// Flare and aura are judged anew at each step; any other form, once chosen, stays. The tests run
// in order, so a stretched picture is a beam even if it also moves fast.
FxForm ProviderFx::chooseForm(const battle::ViewTransform& m, double speed) const {
    constexpr double FLYING_SPEED = 260;
    // Only the forms of something at rest are open to a better guess.
    if (frame.form != FxForm::Flare && frame.form != FxForm::Aura)
        return frame.form;
    if (_provider.isCentered())
        return FxForm::Tether;
    if (std::abs(std::hypot(m.a, m.b) / std::hypot(m.c, m.d) - 1) > 0.05)
        return FxForm::Beam;

    // A depth is the y of the ground below, unless it puts the fx before or behind everybody.
    const bool isLayered = std::abs(m.tz) > 200;
    // With ty 90 and tz 100 the fx is 10 above its ground and counts as on it; with ty 20 it is 80
    // above and in the air.
    const bool onGround = m.ty - (isLayered ? 0 : m.tz) > -40;
    if (_provider.hasProgress() && (onGround || isLayered))
        return isLayered ? FxForm::Wall : FxForm::Shield;
    if (!_last && _provider.isOneShot() && !_provider.hasDefinedDuration())
        return !onGround ? FxForm::Strike : frame.look.tier == 0 ? FxForm::Dust : FxForm::Blast;
    if (speed > FLYING_SPEED && (!onGround || m.b != 0))
        return FxForm::Bolt;
    return onGround ? FxForm::Aura : FxForm::Flare;
}

void ProviderFx::carryOutRequests() {
    // Requests are cleared as they are read, so each acts once. Ending outranks a restart, and a
    // restart outranks a set time.
    const std::string clip = std::exchange(_provider.switchAsset, {});
    if (std::exchange(_provider.setPlayingOnce, false) || toUpper(clip).ends_with("END"))
        fadeOut(0.4);
    else if (!clip.empty() || !_provider.playOnce.empty())
        frame.age = 0;
    else if (_provider.setTime >= 0)
        frame.age = _provider.setTime;
    _provider.playOnce.clear();
    _provider.setTime = -1;
}

void ProviderFx::update(double seconds) {
    // Scripts count on a clip's own end for many fx, so one that has long lain still is taken to be over.
    constexpr double LONGEST_REST = 10;
    const battle::ViewTransform* m = _ended ? nullptr : _provider.getTransform();
    if (!m) {
        // The end is final: the provider is not asked again. A form that plays once keeps its own
        // time instead of fading.
        _ended = true;
        graphics()->setVisible(_last.has_value());
        if (std::isinf(timeLeft()))
            fadeOut(frame.form == FxForm::Bolt ? 0.06 : 0.2);
        return;
    }
    carryOutRequests();

    const Point at{m->tx, m->ty}, step = at - _last.value_or(at);
    frame.form = chooseForm(*m, seconds > 0 ? step.length() / seconds : 0);
    const double size = MathUtil::clamp(std::hypot(m->c, m->d), 0.5, 2);
    if (frame.form == FxForm::Beam || frame.form == FxForm::Chain || frame.form == FxForm::Tether) {
        // The length goes into the reach, so the scale stays 1 or it would count twice. A centred
        // picture scaled by 3 reaches 3 * 200 * 0.5 = 300 to each side.
        frame.reach =
            std::hypot(m->a, m->b) * PICTURE.width * (_provider.isCentered() ? 0.5 : battle::ASSET_SCALE);
        pointAlong({m->a, m->b}, 1);
    } else if (frame.form != FxForm::Bolt) {
        setFacing(m->a, size);
    } else if (step != Point() || !_last) {
        // The first place has no step yet, so the transform's own axis gives the direction. A bolt
        // at rest keeps its last one.
        pointAlong(_last ? step : Point{m->a, m->b}, size);
    }
    const bool liesFlat = frame.form == FxForm::Pool || frame.form == FxForm::Sweep;
    moveTo({m->tx, m->ty, liesFlat ? ZSortedSprite::BACK_Z : m->tz + _provider.zBackOffset});
    _last = at;

    if (_provider.hasProgress())
        frame.fill = MathUtil::clamp(_provider.getProgress(), 0, 1);
    _stillTime = step == Point() ? _stillTime + seconds : 0;
    if (_stillTime > LONGEST_REST && !_provider.hasDefinedDuration() && !_provider.hasProgress() &&
        _provider.canApplyAlpha())
        fadeOut(1);
}

} // namespace velmora
