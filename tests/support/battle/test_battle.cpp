/*
 * Lets a test assemble a small battle by hand, script its rolls and step it in time. Units and
 * their settings are gathered first; start() then initialises the teams, loads the engine and ties
 * each unit to its hero. It runs once, on the first call that needs the battle, such as hero() or
 * engine(). After that, casts, effects and hits act on the live engine, and run() moves time on
 * while the recording scene reads each frame.
 */
#include "support/battle/test_battle.h"

#include "base/json.h"
#include "base/strings.h"
#include "battle/scripts/code_classes.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::test {

using namespace battle;

namespace {

constexpr double FRAME = 1.0 / 30;

BattleSkillDescription describeSkill(BattleHeroDescription& owner, int tier, std::string_view behavior,
                                     std::string_view data, int level) {
    Json raw = Json::parse(data);
    raw.set("behavior", behavior);
    // Data that gives no hit rate gets -1; a test that wants another must name it.
    if (!raw["hitrate"].hasValue())
        raw.set("hitrate", -1);
    return {level, &owner, tier, raw};
}

// The battle's own script table is asked first, so a test can register a script under a name that
// the game also uses.
SkillScript* makeSkillScript(std::string_view behavior) {
    SkillScript* script = Context::local<ScriptTable>().createSkill(behavior);
    return script ? script : CodeClasses::skillFactory(behavior);
}

// The other way round from skills: the game's factory goes first, and the table is asked only if
// that left the effect without an execution.
void bindEffectScript(Effect& effect) {
    CodeClasses::effectFactory(effect);
    if (!effect.execution)
        effect.execution = Context::local<ScriptTable>().createEffect(effect.ident, effect);
}

} // namespace

TestUnit& TestUnit::skill(int tier, std::string_view behavior, std::string_view data, int level) {
    desc.addSkill(describeSkill(desc, tier, behavior, data, level));
    return *this;
}

// Before the start the position is kept for start() to apply; afterwards the hero is moved at once
// as well.
TestUnit& TestUnit::at(double x) {
    _x = x;
    if (_hero)
        _hero->body.setX(x);
    return *this;
}

// Read only by start(), so it has no effect on a battle already under way.
TestUnit& TestUnit::startHp(int hp) {
    _hp = hp;
    return *this;
}

TestUnit& TestUnit::startEnergy(double energy) {
    _energy = energy;
    return *this;
}

// Asking for the hero starts the battle, so units and their starting state must be set up before
// the first call.
Hero& TestUnit::hero() const {
    _owner.start();
    if (!_hero)
        throw std::logic_error("the unit was added after the battle had started");
    return *_hero;
}

TestBattle::TestBattle(int version) {
    _context.version = data.v = version;
    data.attackers = std::make_shared<BattleTeamDescription>();
    data.attackers->direction = 1;
    data.defenders = std::make_shared<BattleTeamDescription>();
    data.defenders->direction = -1;
}

TestUnit& TestBattle::addUnit(BattleTeamDescription& team, std::string_view stats) {
    Json raw = Json::parse(stats);
    if (!raw["hp"].hasValue())
        raw.set("hp", 10000);

    BattleHeroDescription& desc = team.addHero();
    // Ids count from 1 within each team, so both teams have a unit 1.
    desc.id = desc.battleOrder = static_cast<int>(team.heroes.size());
    desc.level = 10;
    desc.stats = HeroStats::fromRawData(raw);
    return _units.emplace_back(*this, desc);
}

// Notes every range asked for, then answers from rolls while any are left. A scripted roll is
// returned as it is, unchecked against the range, and does not advance _random.
int TestBattle::draw(int min, int max) {
    draws.emplace_back(min, max);
    if (rolls.empty())
        return _random.generateInt(min, max);
    const int roll = rolls.front();
    rolls.pop_front();
    return roll;
}

void TestBattle::start() {
    if (_engine)
        return;
    for (TestUnit& unit : _units) {
        // A unit with neither setting keeps the state it would have anyway. With energy alone, its
        // hit points come from getInitialHp.
        if (unit._hp || unit._energy > 0) {
            unit.desc.state = HeroState(unit._hp.value_or(unit.desc.getInitialHp(config)), unit._energy);
        }
    }
    data.attackers->initialize(makeSkillScript);
    data.defenders->initialize(makeSkillScript);
    // The seed is read here, so a test may change data.seed until the battle starts.
    _random.setSeed(data.seed);

    _engine = &Context::make<BattleEngine>(&scene);
    _engine->doNotInterruptTimeAdvancement = true;
    _engine->load(data, config, bindEffectScript, [this](int min, int max) { return draw(min, max); });

    for (const Team* team : _engine->objects.teams) {
        for (Hero* hero : team->heroes) {
            // Heroes are matched to units by the address of their description, since ids repeat
            // across the teams.
            const auto unit =
                std::ranges::find(_units, hero->desc, [](TestUnit& each) { return &each.desc; });
            if (unit == _units.end())
                continue;
            unit->_hero = hero;
            if (unit->_x)
                hero->body.setX(*unit->_x);
        }
    }
}

BattleEngine& TestBattle::engine() {
    start();
    return *_engine;
}

void TestBattle::run(double seconds) {
    // A hair beyond, so that a sum of delays that was meant to end here is not missed by a rounding.
    const double end = now() + seconds + 1e-10;
    while (now() < end) {
        // The last step is cut short to land on the end: 0.05 seconds make one frame of 1/30 and
        // one of about 1/60. Even run(0) plays one tiny step, which lets what is due now happen.
        _engine->advanceTime(std::min(FRAME, end - now()));
        scene.drawFrame();
    }
    _engine->movement.update(_engine->timeline);
}

SkillCast& TestBattle::cast(Hero& hero, int tier) {
    Skill* skill = hero.skills->getSkillByTier(tier);
    if (!skill)
        throw std::logic_error(concat(hero.toString(), " has no skill of tier ", tier));
    // Filled up so that a lack of energy does not stop a skill that is cast by hand.
    if (skill->desc->manualCastAvailable)
        hero.state->energy = HeroStats::DEFAULT_MAX_ENERGY;

    const SkillCast* previous = hero.skills->skillCast;
    hero.skills->castSkill(*skill);
    // The cast in progress is compared with the one from before: if it is the same, no new cast
    // began, and the test fails here with the reasons instead of going on with the old cast.
    if (hero.skills->skillCast == previous) {
        throw std::logic_error(concat(skill->desc->behavior, " cannot be cast: ",
                                      hero.skills->isInCast ? "in a cast, " : "", skill->conditionsString()));
    }
    return *hero.skills->skillCast;
}

SkillCast& TestBattle::castAndApply(Hero& hero, int tier) {
    SkillCast& started = cast(hero, tier);
    const BattleSkillDescription& skill = *started.unitSkill->desc;
    // A skill with an animation delay of 0.5 runs for 0.5 seconds. Manual skills of a team with
    // immediate ultimates need only the tiny step of run(0).
    run(skill.manualCastAvailable && hero.team->immediateUltimates ? 0 : skill.animationDelay);
    return started;
}

// Makes a cast that belongs to no skill of the hero: the skill is null and only a level 1
// description is attached. Effects and damage can thus be applied without a cooldown, an animation
// or a prior cast.
SkillCast& TestBattle::looseCast(Hero& hero, std::string_view skillData) {
    SkillCast& loose = SkillCast::create(nullptr, hero);
    loose.skill = &Context::make<BattleSkillDescription>(
        describeSkill(*hero.desc, BattleSkillDescription::TIER_ARTIFACT, "Loose", skillData, 1));
    return loose;
}

Effect* TestBattle::applyEffect(Hero& from, Hero& to, std::string_view ident, double duration,
                                EffectParams params) {
    return looseCast(from).targetEffect(to, ident, duration, -1, params);
}

// Returns what typeDamage reports, which need not be the amount passed in.
int TestBattle::hit(Hero& from, Hero& to, double amount, DamageType type) {
    return to.typeDamage(amount, looseCast(from), type);
}

} // namespace velmora::test
