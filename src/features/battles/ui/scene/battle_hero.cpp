/*
 * Shows one unit of the engine as a figure: its place, clips, tint, bars, floating numbers and fx.
 * enterWave() binds the figure to a unit and a wave and has to come first, because placing the
 * figure reads _body without a check. After that, control arrives on two paths: the engine's
 * callbacks act at once, while advanceTime() polls the unit for its place and status. _wave is a
 * weak reference, so it is tested before anything reaches for the scene. The panel's controller
 * keeps its own pointer to the unit, which enterWave() moves along with the figure's.
 */
#include "features/battles/ui/scene/battle_hero.h"

#include "base/global.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/translate.h"
#include "battle/core/context.h"
#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/skills/effect.h"
#include "battle/skills/skill_cast.h"
#include "battle/skills/skill_set.h"
#include "battle/view/empty_proxies.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_hud.h"
#include "features/battles/ui/scene/battle_mediator.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/battle_texts.h"
#include "features/battles/ui/scene/fx/fx_rules.h"
#include "features/battles/ui/scene/fx/skill_fx.h"
#include "features/battles/ui/scene/scene_camera.h"
#include "features/heroes/model/hero_description.h"
#include "game/assets/hero_assets.h"
#include "game/data/data_storage.h"
#include "game/data/reward.h"
#include "game/tutorial/events.h"
#include "game/tutorial/tutorial.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

using battle::DamageType;
using Moving = HeroAnimationController::Moving;

constexpr Color HEAL_COLOR = 0x86F05A;
constexpr Color ENERGY_COLOR = 0xFFD84A;
constexpr Color NOTE_COLOR = 0xC8D4EE;
/// For another form of a unit whose figure has no clips for that form.
constexpr Color OTHER_FORM_TINT = 0xC4B4FF;
constexpr Color FALLEN_TINT = 0xB4B4C0;
/// A fallen unit lies behind the living of its row.
constexpr double FALLEN_DEPTH = -120;

// Only physical damage has a second colour for a critical hit. Damage over time falls under the
// default, as does every type not listed.
Color colorOf(const battle::DamageValue& damage) {
    switch (damage.type) {
    case DamageType::PHYSICAL: return damage.crited ? 0xFF4A32 : 0xFFF0DC;
    case DamageType::MAGIC: return 0xDC9CFF;
    case DamageType::FIRE: return 0xFF9446;
    case DamageType::WATER: return 0x78C8FF;
    default: return 0xFFC878;
    }
}

/// The record's scale, or else the one that the static data gives that kind of unit.
double scaleOf(const battle::BattleHeroDescription& desc) {
    // A record scale of exactly 1 counts as not set: with 1 in the record and 1.2 in the static
    // data the unit is drawn at 1.2, while a record of 1.5 wins over both. Zero and negative
    // scales are passed over in either source.
    if (desc.scale > 0 && desc.scale != 1)
        return desc.scale;
    const UnitDescription* unit = DataStorage::hero().getUnitById(desc.heroId);
    return unit && unit->scale > 0 ? unit->scale : 1;
}

// Gives 0 when the maximum is zero or less, so there is no division by it. 150 of 200 gives 0.75,
// and 250 of 200 is cut to 1.
double shareOf(double value, double most) {
    return most > 0 ? std::clamp(value / most, 0.0, 1.0) : 0;
}

} // namespace

BattleHeroControllerWithPanel::BattleHeroControllerWithPanel(battle::Hero& hero,
                                                             Ref<UnitEntryValueObject> unit,
                                                             bool isPlayerSide)
    : hero(&hero), unit(std::move(unit)), isPlayerSide(isPlayerSide) {}

double BattleHeroControllerWithPanel::health() const {
    return isDead() ? 0 : shareOf(hero->state->hp, hero->getVisibleMaxHp());
}

double BattleHeroControllerWithPanel::energy() const {
    // The energy is relative already, so shareOf() only clamps it here.
    return isDead() ? 0 : shareOf(hero->getRelativeEnergy(), 1);
}

bool BattleHeroControllerWithPanel::isDead() const {
    return hero->isDead();
}

bool BattleHeroControllerWithPanel::userActionAvailable() const {
    return !isDead() && !hero->engine->complete && hero->userActionAvailable();
}

void BattleHeroControllerWithPanel::action_userInput() {
    // Asked again at the moment of input, because the unit may have died or the battle ended since
    // the panel last looked.
    if (userActionAvailable())
        hero->actionUserInput();
}

void BattleHero::enterWave(battle::Hero& unit, BattleMediator& wave, BattleBodyEntry& body) {
    // Only a figure that already has an animation has stood anywhere, so a new one leaves
    // previousPlace() empty.
    if (view->animation())
        _previousPlace = Point{view->position.x, view->position.y};
    hero = &unit;
    _wave = &wave;
    _body = &body;
    _linked = true;
    _happy = false;
    // The panel outlives the wave. Without this it would go on reading the health of the last
    // wave's unit.
    if (currentController)
        currentController->hero = &unit;
    unit.setProxy(this);

    view->position.scale = scaleOf(*unit.desc);
    view->position.size = unit.body.size;
    view->position.direction = unit.team->direction;
    view->statusBar->setHostile(!wave.objects().isPlayerSideTeam(*unit.team));
    // Takes off a passing look left from the last wave. It needs hero and _wave from above: wear()
    // does nothing without a wave, and a look without a hero of its own uses the new unit's
    // description.
    wear(_defaultLook);
    view->stopAny();
}

bool BattleHero::isInCurrentWave() const {
    // The context is shared and its engine changes, so this turns false for a unit of a past wave
    // once the next engine has taken over.
    return hero->engine == hero->engine->context.engine;
}

void BattleHero::wear(const Look& look) {
    // A look that is already on is skipped, but only if there is an animation. _look and
    // _defaultLook start out equal, so without that test a new figure would never get its first
    // clips.
    if (!_wave || view->isDying() || (view->animation() && look == _look))
        return;
    _look = look;
    const battle::BattleHeroDescription& wearer = look.hero ? *look.hero : *hero->desc;
    if (HeroClipAssetDataProvider* figure = _wave->asset().getHeroAssetClipProvider(wearer, 1, look.prefix))
        view->applyAsset(*figure);
    updateTint();
}

void BattleHero::setAsset(const battle::SwitchHeroAssetIdent& asset, bool setDefault) {
    // A request without a prefix keeps the one now worn, so changing the hero alone does not lose
    // the form.
    const Look look{asset.hero, asset.prefix.value_or(_look.prefix)};
    if (setDefault)
        _defaultLook = look;
    else if (look != _look && _wave)
        _wave->show(FxForm::Dust, nullptr, *this);
    // Both flags follow the latest call, so a later change of look that asks for neither cancels
    // an earlier request.
    _dropLookOnDeath = asset.doRemoveOnDeath;
    _dropLookOnVictory = asset.doRemoveOnEnemyTeamEmpty;
    wear(look);
}

void BattleHero::setTint(Color tint) {
    _tint = tint;
    updateTint();
}

void BattleHero::updateTint() {
    const HeroAnimationRsx* animation = view->animation();
    // A form is missing if there is a prefix but no idle clip for it: for the prefix "X_" the clip
    // looked for is "X_IDLE".
    const bool lacksForm = animation && !_look.prefix.empty() &&
                           !animation->provider().getClipByName(concat(_look.prefix, "IDLE"));
    // A tint set from outside wins. The mark for a missing form shows only while _tint is white.
    view->setTint(_tint == COLOR_WHITE && lacksForm ? OTHER_FORM_TINT : _tint);
}

Point BattleHero::battlePlace() const {
    const battle::ViewPosition place = _body->getViewPosition();
    return {place.x, place.y};
}

void BattleHero::travelFrom(Point start, double seconds) {
    _travelStart = start;
    // With zero seconds no travel begins, since place() divides by _travelTime only while
    // _travelLeft is above zero.
    _travelTime = _travelLeft = seconds;
    place();
}

int BattleHero::movement() const {
    constexpr double STRAFE_SPEED = 25;
    // Comes before the test of the clock, so that a unit that runs in before the start still moves
    // its legs.
    if (_travelLeft > 0)
        return Moving::MOVING_X;
    // Before the start the clock stands still, whatever speed the body has.
    if (hero->engine->timeline.time == 0 || !hero->canWalk.isEnabled())
        return Moving::MOVING_NONE;
    // The product is positive only if the body moves the way the figure looks: a speed of -40 with
    // direction -1 gives 40. A body pushed backwards does not run.
    if (hero->body.vx() * view->direction() > 0)
        return Moving::MOVING_X;
    return std::abs(_body->ySpeed()) > STRAFE_SPEED ? Moving::MOVING_Y : Moving::MOVING_NONE;
}

void BattleHero::place() {
    HeroViewPositionValue& shown = view->position;
    if (hero->engine->complete)
        return view->stay();
    Point at = battlePlace();
    int direction = hero->getVisualDirection();
    if (_travelLeft > 0) {
        direction = MathUtil::sign(at.x - _travelStart.x);
        // The fraction falls from 1 to 0, and the goal is read anew each time, so the figure also
        // reaches a place that shifts meanwhile. From 100 to 500 with half the time left, x is 500
        // + (100 - 500) * 0.5 = 300.
        at = at + (_travelStart - at) * (_travelLeft / _travelTime);
    }
    shown.x = at.x;
    // Depth takes the same value as y, so the order of drawing follows the place across the field.
    shown.y = shown.z = at.y;
    if (direction != 0)
        shown.direction = direction;
    shown.movement = movement();
    view->updatePosition();
}

void BattleHero::updateStatus() {
    // With NO_HP, or once the battle is complete, the bar keeps its last value.
    if (hero->state->hp != battle::HeroState::NO_HP && !hero->engine->complete)
        view->setHp(hero->state->hp, hero->getVisibleMaxHp());
    // A unit so marked, such as a totem, goes without bars; the mark may come after the unit.
    if (hero->getEffect("NoHpBar"))
        view->hideStatusBar();
    if (hero->skills->getSkillByTier(battle::BattleSkillDescription::TIER_ULTIMATE))
        view->statusBar->setEnergy(hero->getRelativeEnergy());
    view->tweenShadowAlpha(hero->showShadow.isEnabled());
    view->tweenContainersAlpha(hero->showContainers.isEnabled());
    view->tweenEffectsAlpha(hero->showEffects.isEnabled());
    // Whom enemies cannot reach is seen as a ghost.
    view->graphics()->setAlpha(hero->canBeTargeted.isEnabled() || !hero->desc->canTakeDamage() ? 1 : 0.55);

    std::string effects;
    if (global<BattleViewSwitches>().showEffects)
        for (const battle::Effect* effect : hero->effects.effects)
            effects += concat(effect->ident, ' ');
    // Passed on even with the switch off, so that a list already shown is replaced by an empty
    // one.
    view->setEffectsText(effects);
}

void BattleHero::advanceTime(double seconds) {
    if (!_linked || view->isDying() || !isInCurrentWave())
        return;
    // A summoned unit may leave the battle without dying.
    if (hero->disposed)
        return onDie();
    // Counted down before place() reads it. The checks above come first, so a removed unit dies
    // before its place or status is shown again.
    _travelLeft = std::max(0.0, _travelLeft - seconds);
    place();
    updateStatus();
    // setHappy() only raises the flag. The win clip waits here until canStrafe() allows it.
    if (_happy && view->canStrafe())
        view->win();
}

void BattleHero::unlink() {
    _linked = false;
    // The engine goes on calling its proxy, so the shared empty one takes over. advanceTime() then
    // does nothing until enterWave() links the figure again.
    hero->setProxy(&battle::EmptyHeroProxy::instance());
    view->stay();
}

void BattleHero::setHappy() {
    if (view->isDying() || !_wave)
        return;
    _happy = true;
    if (_dropLookOnVictory)
        wear(_defaultLook);
    view->stopLoop();
    // The extra half second leaves room for the late start of the clip in advanceTime(): a clip of
    // 2 seconds books 2.5.
    _wave->objects().animationWaitor.addAnimation(0.5 + view->getAnimationDuration(AnimationIdent::WIN));
}

void BattleHero::setYPosition(double value) {
    _body->setYPosition(value);
}

void BattleHero::setYDefault(double value) {
    _body->setYDefault(value);
}

const battle::HeroViewAnchors& BattleHero::getAnchors() {
    // Events in mid-frame ask too, before the figure has caught up with its unit.
    if (!view->isDying() && isInCurrentWave())
        place();
    return view->anchors();
}

void BattleHero::setWeaponRotation(double rotation, double duration, int tweenStyle, double delay) {
    view->setWeaponRotation(rotation, duration, tweenStyle, delay);
}

void BattleHero::setAnimation(battle::HeroAnimationIdent ident, std::string_view postfix, bool looping) {
    const std::optional<AnimationIdent> animation = AnimationIdent::fromBattleAnimationIdent(ident);
    if (!animation || !view->animation() || view->isDying())
        return;
    // A variant is the clip's name plus the postfix, so "X" with "END" looks for "XEND". If it is
    // missing, an ending only stops the plain clip, and any other postfix goes on to play the
    // plain clip below.
    if (!postfix.empty()) {
        const std::string variant = concat(animation->clipName, postfix);
        if (view->animation()->provider().getClipByName(variant))
            return view->setAnimation(*animation, variant);
        // The plain animation stands for all its variants, so it is not begun again for its own ending.
        if (postfix.ends_with("END"))
            return view->stopAnimation(*animation, true);
    }
    view->setAnimation(*animation, {}, looping);

    const battle::SkillCast* cast = hero->skills->skillCast;
    // Only the plain clip that matches the tier of the cast under way begins the skill, so
    // variants do not repeat its emblem or sound.
    if (postfix.empty() && cast && cast->skill && battle::skillByTier(cast->skill->tier) == ident)
        beginSkill(*cast);
}

void BattleHero::beginSkill(const battle::SkillCast& cast) {
    if (!view->animation() || !_wave)
        return;
    view->animation()->strikeAfter(cast.skill->animationDelay);
    if (_wave->graphics().lookOf(cast.skill).tier > 0)
        _wave->show(FxForm::Emblem, cast.skill, *this);
    else if (!cast.skill->projectile)
        _wave->playCommonSound("swing");
}

void BattleHero::ultAnimation(const battle::SkillCast& cast) {
    view->setAnimation(AnimationIdent::ULT);
    // The clip was set on the view directly, past setAnimation(), so the skill has to be begun by
    // hand.
    beginSkill(cast);
    if (currentController)
        currentController->signal_ultCast.dispatch();
    if (_wave)
        _wave->presentUltimate(*this, cast);
}

void BattleHero::stopAnimation(battle::HeroAnimationIdent ident, bool onlyIfInLoop) {
    if (const std::optional<AnimationIdent> animation = AnimationIdent::fromBattleAnimationIdent(ident))
        view->stopAnimation(*animation, onlyIfInLoop);
}

void BattleHero::showText(std::string text, Color color, double size) {
    if (!_wave)
        return;
    // Must stay ahead of show(), which takes the text away by move.
    if (global<BattleViewSwitches>().inspector)
        _wave->objects().inspector.add(concat(toFixed(hero->now(), 2), ' ', hero->toString(), ' ', text));
    _wave->scene().textController->show(*view, std::move(text), color, size);
}

void BattleHero::onTakeDamage(const battle::DamageValue& damage) {
    // If several flags are set, dodged wins over missed and missed over immune. None of them shows
    // a number or a blow.
    if (damage.dodged || damage.missed || damage.immune) {
        const char* key = damage.dodged   ? "UI_BATTLE_TEXT_DODGE"
                          : damage.missed ? "UI_BATTLE_TEXT_MISS"
                                          : "UI_BATTLE_TEXT_IMMUNE";
        return showText(Translate::translate(key), NOTE_COLOR, 0.85);
    }
    if (damage.resultValue <= 0 || damage.type == DamageType::SILENT)
        return;
    const bool isOverTime = damage.type == DamageType::DOT;
    const bool isSkill = damage.source->skill && damage.source->skill->tier > 0;
    // The first match sets the size: a critical tick over time stays at 0.75, and a critical skill
    // gets 1.45, not 1.25.
    showText(concat(damage.resultValue, damage.crited ? "!" : ""), colorOf(damage),
             isOverTime      ? 0.75
             : damage.crited ? 1.45
             : isSkill       ? 1.25
                             : 1);
    if (!isOverTime && _wave)
        showBlow(damage);
}

void BattleHero::showBlow(const battle::DamageValue& damage) {
    constexpr double ARMS_REACH = 300;
    constexpr double HEAVY = 0.2;
    const battle::Hero* attacker = damage.source->hero;
    const battle::BattleSkillDescription* skill = damage.source->skill;
    // Only the sign gives the direction: an attacker at 300 and a unit at 200 give -100. Without
    // an attacker the unit is thrown against its own facing.
    const double away = attacker ? hero->position() - attacker->position() : -view->direction();
    const double weight = shareOf(damage.resultValue, hero->getVisibleMaxHp());
    // The attacker has to be tested, because without one away is a bare direction and would pass
    // as within reach.
    const bool isMelee = attacker && std::abs(away) < ARMS_REACH && damage.type == DamageType::PHYSICAL &&
                         skill && !skill->projectile;

    // A blow worth 10% of the maximum gives 5 + 50 * 0.1 = 10, and from 26% on the cap of 18
    // holds.
    view->flinch(std::copysign(std::min(18.0, 5 + 50 * weight), away));
    _wave->show(isMelee ? FxForm::Slash : FxForm::Impact, skill, *this)
        .setFacing(away, damage.crited ? 1.3 : 0.9);
    if (weight > HEAVY)
        _wave->scene().shakeController->shake(4);
}

void BattleHero::onTakeHeal(int value) {
    constexpr double NOTABLE = 0.05;
    if (value <= 0)
        return;
    showText(concat('+', value), HEAL_COLOR, 0.9);
    // Of 1000 health, a heal of 50 shows just its number, while 51 also brings the fx.
    if (_wave && shareOf(value, hero->getVisibleMaxHp()) > NOTABLE)
        _wave->show(FxForm::Heal, nullptr, *this);
}

void BattleHero::energyGenerated(int value) {
    if (value > 0)
        showText(Translate::translateArgs("UI_BATTLE_TEXT_ENERGY", concat('+', value)), ENERGY_COLOR, 0.8);
}

void BattleHero::energyBurned(int value) {
    // The minus is written by hand, so the value loses its own sign first: 30 and -30 both read
    // "-30".
    showText(Translate::translateArgs("UI_BATTLE_TEXT_ENERGY", concat('-', std::abs(value))), ENERGY_COLOR,
             0.8);
}

void BattleHero::energyBlocked(int) {
    showText(Translate::translate("UI_BATTLE_TEXT_ENERGY_BLOCKED"), NOTE_COLOR, 0.8);
}

void BattleHero::onDie() {
    // advanceTime() comes here too for a disposed unit. A second pass would repeat the sound, the
    // wait and the reward.
    if (view->isDying())
        return;
    // Has to precede die(), because wear() refuses a dying figure.
    if (_dropLookOnDeath)
        wear(_defaultLook);
    view->die();
    view->disableAndStopWhenCompleted();
    view->onDeath.add(this, [this] { view->setDepthBonus(FALLEN_DEPTH); });
    // Goes straight to the view, since updateTint() would bring back _tint.
    view->setTint(FALLEN_TINT);
    if (!_wave)
        return;

    // Gives the place up only if it still holds this figure, as another may have taken it under
    // the same description.
    if (_wave->scene().getHeroView(hero->desc) == view.get())
        _wave->scene().freeHeroView(hero->desc);
    _wave->objects().animationWaitor.addAnimation(view->getAnimationDuration(AnimationIdent::DIE));
    _wave->playCommonSound("death");
    Tutorial::events().triggerEvent_battle_heroDead(hero->desc->heroId);
    _wave->show(FxForm::Dust, nullptr, *this);
    if (const std::optional<RewardData> reward = _wave->objects().getReward(*this); reward && _wave->hud())
        _wave->hud()->addDroppedReward(*reward);
}

} // namespace velmora
