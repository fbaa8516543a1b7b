/*
 * Holds a battle's two teams and carries them between JSON and the running battle. The description
 * is read first, since a stored result is matched to its units by id; then skills are bound and
 * the battle runs. Input is appended to the team that received it, and the units' live states
 * become the result, which is written out, compared with the expected one or turned into stars.
 */
#include "battle/data/battle_data.h"

#include "base/strings.h"
#include "battle/core/exception.h"

#include <algorithm>

namespace velmora::battle {
namespace {

using Act = InputEventDescription::Act;

Json describeTeam(const BattleTeamDescription& team) {
    Json heroes = Json::array();
    for (const BattleHeroDescription* hero : team.heroes) {
        heroes.push(hero->toJSON());
    }
    return Json::object({{"input", InputParser::encode(team.input)}, {"heroes", heroes}});
}

Json teamResult(const BattleTeamDescription& team) {
    return Json::object({{"input", InputParser::encode(team.input)}, {"heroes", team.getStatesArray()}});
}

int countHeroes(const BattleTeamDescription& team, auto predicate) {
    return static_cast<int>(std::ranges::count_if(team.heroes, predicate));
}

} // namespace

// The unit is allocated on its own, so the reference stays valid while the team grows. `heroes`
// holds plain pointers and can be reordered without touching ownership.
BattleHeroDescription& BattleTeamDescription::addHero() {
    return *heroes.emplace_back(_ownHeroes.emplace_back(std::make_unique<BattleHeroDescription>()).get());
}

// Searches from the back, so if two units share an id the one added last is found.
BattleHeroDescription* BattleTeamDescription::getHeroById(int id) const {
    const auto found =
        std::find_if(heroes.rbegin(), heroes.rend(), [id](auto* hero) { return hero->id == id; });
    return found == heroes.rend() ? nullptr : *found;
}

// Units with equal `battleOrder` keep their present order, which makes the result repeatable.
void BattleTeamDescription::sortByOrder() {
    std::ranges::stable_sort(heroes, {}, &BattleHeroDescription::battleOrder);
}

void BattleTeamDescription::initialize(SkillFactory skillFactory) {
    if (initialized) {
        return;
    }
    // Units are bound from last to first, the same direction in which each unit binds its skills.
    for (auto hero = heroes.rbegin(); hero != heroes.rend(); ++hero) {
        (*hero)->initializeSkills(skillFactory);
    }
    // Set only after every unit succeeded: if binding throws, the team does not count as
    // initialized. Once set, it keeps attackers shared between waves from being bound again.
    initialized = true;
}

void BattleTeamDescription::setUserInput(bool manualOnStart) {
    if (manualOnStart) {
        autoCastOnStart = false;
        // A manual start is recorded as a toggle at time 0, so a replay of the input can switch
        // auto-cast at the same point.
        logAutoToggleEvent(0, 0);
    }
    logInput = true;
}

// This and the other log methods append without looking at `logInput`; whether to record is up to
// the caller. Events stand in the order of the calls.
void BattleTeamDescription::logCastEvent(const BattleHeroDescription& hero, double time, int eventIndex) {
    input.push_back({.time = time, .act = Act::cast, .hero = hero.id, .i = eventIndex});
}

void BattleTeamDescription::logCustomEvent(const BattleHeroDescription& hero, int id, double time,
                                           int eventIndex) {
    input.push_back({.time = time, .act = Act::custom, .hero = hero.id, .i = eventIndex, .id = id});
}

void BattleTeamDescription::logTeamInput(int actionId, double time, int eventIndex) {
    input.push_back({.time = time, .act = Act::teamCustom, .i = eventIndex, .id = actionId});
}

void BattleTeamDescription::logAutoToggleEvent(double time, int eventIndex) {
    input.push_back({.time = time, .act = Act::autoToggled, .i = eventIndex});
}

// Reads the state of every unit, so each must have one by now; a fresh unit has none until
// loading. Units that `doSerialize` rejects are left out, and `HeroState::equalRaw` later takes
// such a gap as the expected outcome.
Json BattleTeamDescription::getStatesArray() const {
    Json states = Json::object();
    for (auto hero = heroes.rbegin(); hero != heroes.rend(); ++hero) {
        if (const HeroState& state = *(*hero)->state; state.doSerialize()) {
            states.set(concat((*hero)->id), state.serialize());
        }
    }
    return states;
}

void BattleData::parseRawDescription(const Json& raw) {
    // Held back until the defenders are read too. If either side is malformed, the exception
    // leaves both old teams in place instead of pairing a new one with an old one.
    auto readAttackers = parseRawTeamDescription(raw["attackers"], 1);
    defenders = parseRawTeamDescription(raw["defenders"], -1);
    attackers = std::move(readAttackers);
    v = raw["v"].asInt();
    r = raw["r"].asString();
    seed = raw["seed"].asUint();
}

std::shared_ptr<BattleTeamDescription> BattleData::parseRawTeamDescription(const Json& rawTeam,
                                                                           int direction) {
    // Checked before the team is created. An empty array passes and gives a team without units; a
    // malformed unit throws from its own parser.
    if (!rawTeam["heroes"].isArray()) {
        throw Exception(ExceptionType::ArgumentError,
                        concat("battle description: the ", direction > 0 ? "attackers" : "defenders",
                               " have no \"heroes\""));
    }
    auto team = std::make_shared<BattleTeamDescription>();
    team->direction = direction;
    team->owner = rawTeam["owner"].asString();
    team->libver = rawTeam["libver"].asString();
    for (const Json& rawHero : rawTeam["heroes"].items()) {
        team->addHero().parseRawDescription(rawHero);
    }
    return team;
}

Json BattleData::serialize() const {
    return Json::object({{"v", v},
                         {"seed", seed},
                         {"attackers", describeTeam(*attackers)},
                         {"defenders", describeTeam(*defenders)}});
}

// The attackers are taken first, and if that fails the defenders are not touched. If only the
// defenders fail, the attackers have already taken their new input and expected states.
bool BattleData::parseRawResult(const Json& raw) {
    return parseRawTeamResult(attackers.get(), raw["attackers"]) &&
           parseRawTeamResult(defenders.get(), raw["defenders"]);
}

bool BattleData::parseRawTeamResult(BattleTeamDescription* team, const Json& rawTeamResult) {
    if (!team || !rawTeamResult.hasValue()) {
        return false;
    }
    // Input from an earlier run must go first, or a result without input would be replayed with
    // the old events.
    team->clearInput();
    if (const Json input = rawTeamResult["input"];
        input.hasValue() && !InputParser::parse(input, team->input)) {
        return false;
    }
    if (const Json states = rawTeamResult["heroes"]; states.hasValue()) {
        for (BattleHeroDescription* hero : team->heroes) {
            const Json state = states[concat(hero->id)];
            // A unit missing from the result gets null, so that no expectation from an earlier
            // result survives. If the result has no "heroes" at all, the expectations stay as they
            // were.
            hero->finalState = state.isAbsent() ? Json(nullptr) : state;
        }
    }
    return true;
}

Json BattleData::serializeResult() const {
    return Json::object({{"v", v},
                         {"seed", seed},
                         {"attackers", teamResult(*attackers)},
                         {"defenders", teamResult(*defenders)}});
}

// Compares live states with `finalState`, so it needs a finished run and a result read by
// `parseRawResult`. A team without units counts as matching.
bool BattleData::isValid() const {
    const auto asExpected = [](const BattleHeroDescription* hero) {
        return hero->state->equalRaw(hero->finalState);
    };
    return std::ranges::all_of(attackers->heroes, asExpected) &&
           std::ranges::all_of(defenders->heroes, asExpected);
}

// With five units, five alive give 3 stars, four give 2, three to one give 1 and none gives 0.
int BattleData::getStars() const {
    const int total = getTotalTeamMembersCount(*attackers);
    const int alive = getAliveTeamMembersCount(*attackers);
    if (alive == total) {
        return 3;
    }
    // Must come before the test for one loss: a single unit that died leaves 0 of 1, which would
    // otherwise earn 2 stars.
    if (alive == 0) {
        return 0;
    }
    return alive == total - 1 ? 2 : 1;
}

int BattleData::getTotalTeamMembersCount(const BattleTeamDescription& team) {
    // Units without hp, such as a pet whose state came from `getInitialHp`, do not raise the
    // total.
    return countHeroes(team, [](auto* hero) { return hero->state->hp != HeroState::NO_HP; });
}

int BattleData::getAliveTeamMembersCount(const BattleTeamDescription& team) {
    return countHeroes(team, [](auto* hero) { return !hero->state->isDead; });
}

void BattleData::clearInput() {
    attackers->clearInput();
    defenders->clearInput();
}

} // namespace velmora::battle
