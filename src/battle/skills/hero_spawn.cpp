/*
 * Puts a new unit into a running battle in two stages. The constructor picks a description and
 * copies defaults from the parent; until spawn runs, the caller may change the public fields and
 * add skills, which go both into the description and into a private list. Spawn then initializes
 * the listed skills, settles the health state, builds a Hero from the description, shows it and
 * starts its skills.
 */
#include "battle/skills/hero_spawn.h"

#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_set.h"
#include "battle/view/proxies.h"

namespace velmora::battle {

HeroSpawn::HeroSpawn(Hero& parent, std::string_view namePostfix, int idOffset, BattleHeroDescription* reused)
    : desc(reused ? reused : &parent.desc->createSpawn(namePostfix, idOffset)),
      x(parent.body.x()),
      y(parent.anchors().ground.y),
      energyPerKill(parent.engine->config.energyPerKill),
      speed(parent.engine->config.defaultHeroSpeed),
      _parent(parent) {}

BattleSkillDescription& HeroSpawn::newSkill(SkillScript& script, std::string_view behavior,
                                            const BattleSkillDescription& source, int tier) {
    BattleSkillDescription& skill = desc->addSkill(source);
    skill.hero = desc;
    skill.tier = tier;
    skill.behavior = behavior;
    skill.behaviorProvider = &script;
    // An ultimate with a cooldown of zero or less can be cast by hand; one with a positive
    // cooldown cannot.
    skill.manualCastAvailable = tier == BattleSkillDescription::TIER_ULTIMATE && !(skill.cooldown > 0);
    _newSkills.push_back(&skill);
    return skill;
}

BattleSkillDescription& HeroSpawn::newPassiveSkill(SkillScript& script, std::string_view behavior,
                                                   const BattleSkillDescription& source, int tier) {
    BattleSkillDescription& skill = newSkill(script, behavior, source, tier);
    // getSkillRange turns 0 into a radius of 0 without the offset, so applyInitialBehavior creates
    // no range.
    skill.range = 0;
    skill.cooldown = 0;
    skill.manualCastAvailable = false;
    return skill;
}

void HeroSpawn::clearSkills() {
    // Both lists are emptied together, so that spawn does not initialize skills the description no
    // longer holds.
    desc->skills.clear();
    _newSkills.clear();
}

Hero& HeroSpawn::spawn() {
    BattleEngine& engine = *_parent.engine;
    // Skills that a reused description already had are not in this list and are not initialized
    // here.
    for (BattleSkillDescription* skill : _newSkills)
        skill->initialize(scriptOf(*skill));
    desc->state = hp == HeroState::DEFAULT_HP ? desc->getInitialState(engine.config) : HeroState(hp);

    Hero& hero = Context::make<Hero>(*_parent.team, engine);
    hero.setPosition(x);
    hero.energyPerKill = energyPerKill;
    hero.loadData(*desc);
    hero.speed.setValue(speed);
    show(hero);
    hero.skills->applyInitialBehavior();
    hero.onStartListener();
    return hero;
}

void HeroSpawn::show(Hero& hero) const {
    Context::scene().addHero(hero);
    Context::scene().addBody(hero, *hero.team);
    if (assetPrefix)
        hero.viewProxy->setAsset({.prefix = assetPrefix}, true);
    hero.viewProxy->setYDefault(y);
    hero.viewProxy->setYPosition(y);
}

} // namespace velmora::battle
