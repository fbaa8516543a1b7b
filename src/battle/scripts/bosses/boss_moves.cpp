/*
 * Supplies the steps that boss scripts combine: effects on the caster, blocks that hold it, and
 * the points and stats of summoned minions. Blocks belong to the cast and last until it stops;
 * occupyCaster schedules that stop itself, while standFast leaves it to its caller. SpawnPoints
 * keeps a queue in the cast's behavior, so begin must run before the first announce or take.
 * Points leave in the order they came, which fits minions that all appear after the same delay.
 */
#include "battle/scripts/bosses/boss_moves.h"

#include "battle/scripts/code_classes.h"

namespace velmora::battle {

Idents captureEffects(const Idents& more) {
    Idents idents{"levitation", "ultGlutton", "DreamDevourerUlt", "charm", "mcharm", "convert"};
    idents.insert(idents.end(), more.begin(), more.end());
    return idents;
}

void applyTrait(SkillCast& cast, std::string_view ident, EffectParams params) {
    cast.selfEffect(ident, params, Fx::NONE);
}

void stopCastAfter(SkillCast& cast, double delay) {
    cast.deferredAction(delay, [](SkillCast& cast) { cast.stop(); });
}

void occupyCaster(SkillCast& cast, double duration) {
    cast.block(cast.caster().skills->canCast);
    stopCastAfter(cast, duration);
}

void standFast(SkillCast& cast) {
    Hero& hero = cast.caster();
    cast.block(hero.skills->canCast, hero.canMove);
    hero.adjustToTarget();
}

void playSkillAnimation(const SkillCast& cast, std::string_view postfix, bool looping) {
    cast.caster().viewProxy->setAnimation(skillByTier(cast.skill->tier), postfix, looping);
}

double clampToField(const Hero& hero, double x) {
    const BattleConfig& config = hero.engine->config;
    return std::min(std::max(x, config.leftBattleBorder), config.rightBattleBorder);
}

void SpawnPoints::begin(SkillCast& cast, const CastStep& announce) {
    cast.behavior.emplace<SpawnPoints>();
    announce(cast);
    // One announcement has already run, so the sequence is asked for one fewer: 5 hits make 1 + 4.
    cast.deferredUninterruptedSequence(0.2, cast.skill->hits - 1.0, announce);
}

void SpawnPoints::announce(SkillCast& cast, Point point) {
    cast.behavior.get<SpawnPoints>()._points.push_back(point);
    cast.complexFx(makeFx<CustomTransformFx>(ViewTransform::at({point.x, point.y, point.y})), Fx::FX1);
}

SpawnPoints::Point SpawnPoints::take(SkillCast& cast) {
    std::deque<Point>& points = cast.behavior.get<SpawnPoints>()._points;
    // The front of an empty deque is undefined, so each take needs an announced point that is
    // still waiting.
    const Point oldest = points.front();
    points.pop_front();
    return oldest;
}

int minionHp(const SkillCast& cast) {
    // The product is formed as a double, so it is not bound by the integer range: 20000 hp at 15
    // percent gives 300000, then 3000.
    return skillInt(static_cast<double>(cast.caster().getMaxHp()) * cast.primeValueInt()) / 100;
}

double minionAttack(const SkillCast& cast) {
    return cast.caster().updatedStats().physicalAttack * cast.secondaryValueInt() / 100;
}

BattleSkillDescription& addMinionAttack(BattleHeroDescription& minion, std::string_view behavior, int range,
                                        double area) {
    BattleSkillDescription& skill = minion.addSkill({minion.level, &minion, 0});
    skill.behavior = behavior;
    skill.range = range;
    skill.cooldown = 2;
    skill.animationDelay = 0.45;
    skill.area = area;
    skill.prime = Action::createByParams(Action::Base::PA, DamageType::PHYSICAL);
    skill.modifyRangeByTeamPosition = false;
    skill.initialize(*CodeClasses::skillFactory(behavior));
    return skill;
}

} // namespace velmora::battle
