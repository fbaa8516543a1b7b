/*
 * Carries out what the engine asks to see and hear in one wave: figures for units, fx for skills
 * and effects, sounds and camera moves. For an fx, a rule picks the form, the graphics provider
 * gives the look, and show() plays the sound, books the duration and hands the fx to the scene.
 * Figures are found through the unit's viewProxy, and a search may find none. The proxies given to
 * the engine last as long as its context, so those for fx hold weak references and must cope with
 * a picture that is already gone.
 */
#include "features/battles/ui/scene/battle_mediator.h"

#include "base/strings.h"
#include "base/translate.h"
#include "battle/core/context.h"
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/projectile.h"
#include "battle/engine/team.h"
#include "battle/skills/effect.h"
#include "battle/skills/script.h"
#include "battle/skills/skill_cast.h"
#include "battle/view/display_events.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_hud.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/battle_sounds.h"
#include "features/battles/ui/scene/battle_texts.h"
#include "features/battles/ui/scene/fx/fx_rules.h"
#include "features/battles/ui/scene/fx/skill_fx.h"
#include "features/battles/ui/scene/scene_camera.h"
#include "features/battles/ui/scene/ult_animation.h"
#include "features/heroes/model/skill_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/hero_assets.h"
#include "game/assets/sound_player.h"
#include "game/data/data_storage.h"

#include <cmath>

// Whatever the engine keeps a pointer to is made in its context, so that it lasts as long as the engine.
namespace velmora {
namespace {

using battle::BattleSkillDescription;
using battle::Context;
using battle::EffectAnimationIdent;
using battle::Hero;
using battle::ViewPosition;

// The lift is in y alone, so a raised impact keeps the depth of its spot.
constexpr ViewPosition CHEST_HEIGHT{0, -58, 0};
/// An fx on the ground covers the feet of both rows.
constexpr double BEFORE_THE_ROWS = 60;

class SoundProxy : public battle::ISoundProxy {
public:
    // Holds a share of the source, so the engine can still reach the sound through this proxy
    // after others have let it go.
    explicit SoundProxy(Ref<SoundSource> source) : _source(std::move(source)) {}

    void stopWithFade(double duration) override {
        // Set before the fade begins, so that the source stops on reaching zero and does not play
        // on unheard.
        _source->stopWhenVolumeZero();
        _source->volume.tweenTo(0, duration);
    }
    void stop() override { _source->stop(); }
    void play() override { _source->play(); }

private:
    Ref<SoundSource> _source;
};

/// A status has one picture for all its stages, so a change of stage starts that picture again.
class EffectProxy : public battle::IEffectProxy {
public:
    explicit EffectProxy(StatusFx& fx) : _fx(&fx) {}

    void switchAsset(std::string_view ident) override { playOnce(ident); }
    void playOnce(std::string_view ident) override {
        // An ending is no new start: a name such as "XEND" leaves the age of the picture alone,
        // while any other sets it back to 0.
        if (!ident.ends_with("END"))
            setTime(0);
    }
    void setTime(double time) override {
        // The picture may be gone before the effect is, and then the call is dropped.
        if (_fx)
            _fx->frame.age = time;
    }

private:
    WeakRef<StatusFx> _fx;
};

} // namespace

// Links a projectile of the engine with its fx. Either the wave or the fx may go first, so both
// are weak, and _last still answers for the place afterwards.
class BattleMediator::ProjectileProxy : public battle::IProjectileProxy {
public:
    // The place is read through _fx, not the argument, which may have been moved from by then.
    // This relies on _fx being declared before _last.
    ProjectileProxy(BattleMediator& wave, Ref<ProjectileFx> fx, const BattleSkillDescription* skill)
        : _wave(&wave), _fx(std::move(fx)), _skill(skill), _last(_fx->place()) {}

    void projectileHit() override {
        // A plain shot of tier 0, or one without a skill, gets no burst from here.
        if (_wave && _skill && _skill->tier > 0)
            _wave->show(FxForm::Impact, _skill, getViewPosition()).setFacing(1, 1.4);
    }
    void switchAsset(EffectAnimationIdent) override {}
    // Each call renews _last while the fx lives and repeats it afterwards, which is why a const
    // method has to write it.
    ViewPosition getViewPosition() const override { return _last = _fx ? _fx->place() : _last; }

private:
    WeakRef<BattleMediator> _wave;
    WeakRef<ProjectileFx> _fx;
    const BattleSkillDescription* _skill;
    mutable ViewPosition _last;
};

// The visitor behind displayEvent(). std::visit needs an overload for each type in the variant, so
// a new kind of event must be handled here before the code builds.
struct BattleMediator::EventHandler {
    BattleMediator& wave;
    IBattleHud* hud;

    void operator()(const battle::AlterGuiEvent& event) const {
        tellHud(&IBattleHud::alterGuiElement, event);
    }
    void operator()(const battle::CustomManualActionEvent& event) const {
        tellHud(&IBattleHud::addCustomManualActionEvent, event);
    }
    void operator()(const battle::CustomAbilityEvent& event) const {
        tellHud(&IBattleHud::addTeamSkill, *event.ability);
    }
    void operator()(const battle::TitanArtifactGuiFxEvent& event) const {
        tellHud(&IBattleHud::addTitanArtifactFx, event);
    }

    void operator()(const battle::TeamEffectEvent& event) const {
        tellHud(&IBattleHud::addTeamEffect, event);
        // The controls hear of every team effect, but figures are lit only if the effect names a
        // team.
        if (event.effect->targetTeam)
            bless(*event.effect->targetTeam, event.effect->skillCast->skill);
    }

    void operator()(const battle::TeamUltAnimationEvent& event) const {
        wave.playCommonSound("ult");
        wave.scene().shakeController->shake(5, 6, 0.6);
        bless(*event.team, event.skillCast->skill);
    }

    void operator()(const battle::SmashGroundEvent& event) const {
        // The sign of the width is dropped and half of it goes to each side: -300 gives a reach of
        // 150.
        wave.show(FxForm::Dust, nullptr, wave.spotAt(event.x)).frame.reach = std::abs(event.width) / 2;
    }

    void operator()(const battle::BattleTextEvent& event) const {
        const BattleHero* hero = event.hero ? wave.mediatorOf(*event.hero) : nullptr;
        if (!hero)
            return;
        // The text doubles as a key: "stun" looks for "UI_BATTLE_TEXT_STUN", and if there is no
        // such entry, "stun" itself is shown.
        const std::string key = concat("UI_BATTLE_TEXT_", toUpper(event.text));
        wave.scene().textController->show(
            *hero->view, Translate::has(key) ? Translate::translate(key) : event.text, 0xC8E6FF, 0.9);
    }

    void operator()(const battle::SimpleFxEvent& event) const {
        const BattleHero* hero = event.targetHero ? wave.mediatorOf(*event.targetHero) : nullptr;
        SkillFx& fx = hero ? wave.show(FxForm::Blessing, nullptr, *hero)
                           : wave.show(FxForm::Blast, nullptr, wave.spotAt(event.position));
        // Neither call above has a skill, so the look is put in afterwards, by the name of the fx.
        // The sound is unaffected, since show() picks it by form alone.
        fx.frame.look = wave.graphics().lookOf(nullptr, event.fx.name());
    }

    void operator()(const battle::CameraControlEvent& event) const {
        wave.scene().camera->zoomTo(event.scale, {event.x, event.y}, event.duration);
    }

    // Takes a pointer to a member so that the test for a missing HUD stands in one place for all
    // events.
    template <class Method, class Argument>
    void tellHud(Method method, Argument& argument) const {
        if (hud)
            (hud->*method)(argument);
    }

    void bless(const battle::Team& team, const BattleSkillDescription* skill) const {
        // The dead and those without a figure are passed over.
        for (const Hero* unit : team.heroes)
            if (const BattleHero* hero = wave.mediatorOf(*unit); hero && !unit->isDead())
                wave.show(FxForm::Blessing, skill, *hero);
    }
};

BattleMediator::BattleMediator(BattleMediatorObjects& objects, BattleAsset& asset, BattleScene& scene,
                               IBattleHud* hud)
    : _objects(&objects),
      _asset(&asset),
      _scene(&scene),
      _graphics(make<BattleGraphicsProvider>(asset)),
      _hud(hud) {}

BattleHero* BattleMediator::mediatorOf(const Hero& hero) const {
    // Gives null for an empty viewProxy as well as for a proxy of another kind, so the result has
    // to be checked.
    return dynamic_cast<BattleHero*>(hero.viewProxy);
}

ViewPosition BattleMediator::spotAt(double x, const Hero* row) const {
    // With a row whose ground is at 80 the spot gets y 80 and z 140. Without one it lies at half
    // the units' initial offset.
    const double y = row ? row->anchors().ground.y : battle::BattleEngine::UNIT_INITIAL_OFFSET_Y / 2;
    return {x, y, y + BEFORE_THE_ROWS};
}

void BattleMediator::addHero(Hero& hero) {
    // Made and registered ahead of the figure, because enterWave() needs the entry and the figure
    // reads its place from it.
    auto& body = Context::make<BattleBodyEntry>(hero, *hero.team, true);
    _objects->addBodyEntry(body);

    Ref<BattleHero> mediator = _objects->getHeroByDescription(hero.desc);
    // A figure goes on only if it comes from an earlier wave and is not dying. One that is already
    // in the current wave belongs to another unit with the same description, so this unit gets a
    // figure of its own.
    const bool isSurvivor = mediator && !mediator->isInCurrentWave() && !mediator->view->isDying();
    if (!isSurvivor) {
        mediator = make<BattleHero>(hero);
        _objects->addHero(mediator);
        // The engine holds a bare pointer to the figure as its proxy, so the context keeps a
        // reference of its own.
        Context::make<Ref<BattleHero>>(mediator);
    }
    mediator->enterWave(hero, *this, body);
    _scene->addHeroView(hero.desc, *mediator->view);
    // A clock above zero means that the unit joins a battle under way, and only such an arrival
    // raises dust.
    if (hero.now() > 0)
        show(FxForm::Dust, nullptr, *mediator);

    // A survivor keeps its panel, which enterWave() has already pointed at the new unit.
    if (!isSurvivor && _objects->isHeroWithPanel(hero)) {
        mediator->currentController = make<BattleHeroControllerWithPanel>(
            hero, _objects->getUnitEntryValueObject(hero), _objects->isPlayerSideTeam(*hero.team));
        if (_hud)
            _hud->attachHeroPanel(*mediator->currentController);
    }
}

battle::IBattleBodyProxy* BattleMediator::addBody(const battle::BattleBody& body, const battle::Team& team) {
    // The body may be registered already, as a unit's is by addHero(). A second entry would give
    // it two places.
    if (BattleBodyEntry* known = _objects->getBody(body))
        return known;
    auto& entry = Context::make<BattleBodyEntry>(body, team, false);
    // A figure gets its default through BattleHero::setYDefault(), but a bare body has no such
    // proxy and is placed here.
    entry.setYDefault(spotAt(0).y);
    return _objects->addBodyEntry(entry);
}

battle::IBattleBodyProxy* BattleMediator::getBodyProxy(const battle::BattleBody& body) {
    return _objects->getBody(body);
}

void BattleMediator::addHpBar(BattleHero& hero) {
    // The bar over the figure is hidden only when the HUD takes its place. Without a HUD it has to
    // stay.
    if (!_hud)
        return;
    _hud->addBossHpBar(hero);
    hero.view->hideStatusBar();
}

void BattleMediator::addBossHpBar(const Hero& hero) {
    if (BattleHero* mediator = mediatorOf(hero))
        addHpBar(*mediator);
}

void BattleMediator::presentUltimate(BattleHero& caster, const battle::SkillCast& cast) {
    const Hero& hero = *caster.hero;
    playCommonSound("ult");
    // With immediate ultimates the controller presents the caster, otherwise a blessing on the
    // figure has to do.
    if (hero.team->immediateUltimates)
        _scene->ultController->present(*caster.view, _graphics->shapes(),
                                       _graphics->lookOf(cast.skill).color);
    else
        show(FxForm::Blessing, cast.skill, caster);

    const SkillDescription* skill =
        DataStorage::skill().getByHeroAndTier(hero.desc->heroId, cast.skill->tier);
    // The texts make room only if a title is really shown, which takes both a HUD and a
    // description for this hero and tier.
    if (_hud && skill) {
        _hud->startUlt(skill->name());
        _scene->textController->keepBelowBanner();
    }
}

void BattleMediator::show(Ref<SkillFx> fx) {
    playCommonSound(soundOf(fx->frame.form));
    // An endless fx reports an infinite time and must not be booked, or the wait for it would
    // never end. The time is read before the fx is moved into the scene.
    if (std::isfinite(fx->timeLeft()))
        _objects->animationWaitor.addAnimation(fx->timeLeft());
    _scene->addFx(std::move(fx));
}

SkillFx& BattleMediator::show(FxForm form, const BattleSkillDescription* skill, const BattleHero& on) {
    SkillFx& fx = show(form, skill, ViewPosition());
    // Ties the fx to the figure, so the zero point given above is only a start.
    fx.follow(*on.view);
    return fx;
}

SkillFx& BattleMediator::show(FxForm form, const BattleSkillDescription* skill, const ViewPosition& at) {
    const Ref<SkillFx> fx = make<SkillFx>(_graphics->shapes(), form, _graphics->lookOf(skill));
    // Moved before it goes to the scene, so it is not added at a wrong place. The reference
    // returned is for settings made right after the call, such as facing or reach, while the scene
    // takes charge of the fx.
    fx->moveTo(at);
    show(fx);
    return *fx;
}

void BattleMediator::addFx(const Hero& hero, EffectAnimationIdent ident, const battle::SkillCast& cast,
                           const BattleSkillDescription* customSkill) {
    const BattleHero* target = mediatorOf(hero);
    if (!target)
        return;
    const BattleSkillDescription* skill = customSkill ? customSkill : cast.skill;
    // Without a caster the fx counts as not coming from an ally.
    const FxForm form =
        formOnUnit(ident.name(), _graphics->lookOf(skill), cast.hero && cast.hero->team == hero.team);
    SkillFx& fx = show(form, skill, *target);
    // Turned from the caster towards the target: a caster at 100 and a target at 400 give 300, so
    // it faces larger x.
    if (form == FxForm::Strike && cast.hero)
        fx.setFacing(hero.position() - cast.hero->position());
}

void BattleMediator::addSceneFx(double position, EffectAnimationIdent ident,
                                const BattleSkillDescription* skill, const Hero* yTarget, int direction,
                                double dz) {
    const FxForm form = formOnGround(ident.name(), skill);
    // An impact goes to chest height and ignores dz. Other forms stay on the ground, and dz shifts
    // only their depth.
    const ViewPosition lift = form == FxForm::Impact ? CHEST_HEIGHT : ViewPosition{0, 0, dz};
    SkillFx& fx = show(form, skill, spotAt(position, yTarget) + lift);
    fx.frame.reach = reachOf(skill);
    fx.setFacing(direction);
    if (form == FxForm::Blast && fx.frame.look.tier == BattleSkillDescription::TIER_ULTIMATE)
        _scene->shakeController->shake(8, 4, 0.5);
}

void BattleMediator::area(double left, double right, const battle::SkillCast& cast) {
    constexpr double NARROWEST = 120, WIDEST = 700;
    // The width must lie strictly between the two limits. As the test is negated, a width that is
    // not a number is refused as well.
    if (!cast.skill || cast.skill->tier == 0 || !(right - left > NARROWEST && right - left < WIDEST))
        return;
    ViewPosition spot = spotAt((left + right) / 2);
    // Replaces the depth from spotAt(), which would put the sweep before the rows.
    spot.z = ZSortedSprite::BACK_Z;
    // An area from 100 to 500 is centred on 300 and reaches 200 to each side.
    show(FxForm::Sweep, cast.skill, spot).frame.reach = (right - left) / 2;
}

void BattleMediator::addProjectile(battle::ProjectileEntity& projectile, const BattleSkillDescription* skill,
                                   battle::ProjectileMovementIdent movement, EffectAnimationIdent) {
    const Ref<ProjectileFx> fx =
        make<ProjectileFx>(_graphics->shapes(), _graphics->lookOf(skill), projectile, movement, *_objects);
    // The proxy reads the place of the fx on construction, so the fx has to exist first.
    projectile.viewProxy = &Context::make<ProjectileProxy>(*this, fx, skill);
    show(fx);
}

void BattleMediator::addProjectileHitFx(const battle::ProjectileEntity&, const Hero& target,
                                        const BattleSkillDescription* skill) {
    if (const BattleHero* hero = mediatorOf(target))
        show(formOnUnit({}, _graphics->lookOf(skill), false), skill, *hero);
}

void BattleMediator::addProjectileFx(const battle::ProjectileEntity& projectile, EffectAnimationIdent ident,
                                     const BattleSkillDescription* skill, double dz) {
    // Only a negative speed turns the fx round, so a projectile at rest faces forward. Without a
    // current target the spot falls back to the default row.
    addSceneFx(projectile.position(), ident, skill, projectile.getCurrentTarget(),
               projectile.body.vx() < 0 ? -1 : 1, dz);
}

void BattleMediator::addComplexFx(battle::ViewTransformProvider& provider,
                                  const BattleSkillDescription* skill, EffectAnimationIdent ident,
                                  std::string_view key) {
    // The look goes by ident and key together, so parts of one skill can differ.
    const Ref<ProviderFx> fx =
        make<ProviderFx>(_graphics->shapes(), formOfPlaced(ident.name(), key),
                         _graphics->lookOf(skill, concat(ident.name(), key)), provider);
    fx->frame.reach = reachOf(skill);
    show(fx);
}

void BattleMediator::addTiledFx(battle::ViewTransformProvider& provider, const BattleSkillDescription* skill,
                                EffectAnimationIdent, std::string_view key) {
    // A tiled fx is a chain whatever its ident, and the key alone picks its look.
    show(make<ProviderFx>(_graphics->shapes(), FxForm::Chain, _graphics->lookOf(skill, key), provider));
}

void BattleMediator::addEffect(battle::Effect& effect, const Hero& target, EffectAnimationIdent ident) {
    const BattleHero* bearer = mediatorOf(target);
    // What a unit enters the battle with is part of it, unless its script asks for a picture.
    if (!bearer || effect.disposed || effect.environmental || (!ident && target.now() == 0))
        return;
    const Hero* caster = effect.skillCast->hero;
    const bool fromAlly = caster && caster->team == target.team;
    // A form known for the ident wins. Otherwise the caster's side decides, and an effect without
    // a caster counts as a debuff.
    const FxForm form = formOfEffect(effect.ident).value_or(fromAlly ? FxForm::Buff : FxForm::Debuff);

    // An effect that turns its picture is shown apart from those that do not.
    const battle::ViewTransform* turned = effect.execution ? effect.execution->getViewTransform() : nullptr;
    const int facing = turned && turned->a < 0 ? -1 : 1;
    // Effects with the same target, form and facing share one picture. A new key makes an empty
    // entry, and the reference lets the code below fill it. A second buff joins the first one's fx
    // through add(), but if that fx is gone or refuses it, a new one is made and replaces it here.
    WeakRef<StatusFx>& status = _statuses[{&target, form, facing}];
    if (!status || !status->add(effect)) {
        const Ref<StatusFx> fx =
            make<StatusFx>(_graphics->shapes(), form, _graphics->lookOf(effect.skillCast->skill));
        fx->add(effect);
        fx->follow(*bearer->view, facing);
        show(fx);
        status = fx;
    }
    // Each effect gets its own proxy even if the picture is shared, so a restart asked for by one
    // shows for all of them.
    effect.viewProxy = &Context::make<EffectProxy>(*status);
}

void BattleMediator::displayEvent(const battle::BattleDisplayEvent& event) {
    std::visit(EventHandler{*this, _hud}, static_cast<const battle::BattleDisplayEvent::variant&>(event));
}

void BattleMediator::shakeScreen(double intensity, double hits, double duration) {
    _scene->shakeController->shake(intensity, hits, duration);
}

void BattleMediator::freezeScreen(double duration) {
    _scene->freezeScreen(duration);
}

void BattleMediator::setHeroCameraTracking(const Hero& hero, bool doTrackThisHero) {
    // Looked up by description in the scene, so a unit without a view there is not tracked.
    if (HeroView* view = _scene->getHeroView(hero.desc))
        _scene->setHeroCameraTracking(*view, doTrackThisHero);
}

void BattleMediator::playCommonSound(std::string_view name) {
    _scene->sounds->play(_graphics->commonSound(name));
}

battle::ISoundProxy* BattleMediator::playSound(const Hero& assetProvider, std::string_view ident,
                                               double volume, bool loop) {
    const HeroClipAssetDataProvider* figure = _asset->getHeroAssetClipProvider(*assetProvider.desc);
    ClipSound* own = figure ? figure->soundAsset()->getSoundByName(ident) : nullptr;
    // The common stand-in would be tiresome as a loop.
    const Ref<SoundSource> source =
        _scene->sounds->play(own ? own : _graphics->commonSound("magic"), volume, own && loop);
    // Null tells the engine that nothing plays and there is nothing to stop later.
    return source ? &Context::make<SoundProxy>(source) : nullptr;
}

} // namespace velmora
