/*
 * Turns raw JSON into the numbers of a skill, hands its parameters to the script that runs it, and
 * writes the skill out again. The constructor parses the raw data and keeps it, because a copy at
 * another level is made by parsing it again. Binding a script is a later, separate step, which
 * either computes the parameters from the level or passes on values that were computed before.
 * Artifact skills skip the parsing and have their fields set directly.
 */
#include "battle/data/skill_description.h"

#include "base/strings.h"
#include "battle/skills/script.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {
namespace {

double numberOrZero(const Json& value) {
    return value ? value.asNumber() : 0;
}

/// An absent value keeps a member out of the object that is being written.
Json ifNumber(double value) {
    // Only NaN is left out here, so a cooldown of 0 is still written; `ifSet` goes by whether the
    // value counts as true.
    return std::isnan(value) ? Json() : Json(value);
}
Json ifSet(const Json& value) {
    return value ? value : Json();
}
template <class T>
Json ifSet(const Checked<T>& value) {
    return value ? value->toJSON() : Json();
}

Tuning::Value tuningValue(const Json& value) {
    return value.isString() ? Tuning::Value(value.asString()) : Tuning::Value(value.asNumber());
}

// No raw data is given, so the fields not set here or by the caller keep their defaults. The
// negative hit rate makes the skill always land.
BattleSkillDescription artifactSkill(BattleHeroDescription& hero, int level, const char* behavior,
                                     std::string effect) {
    BattleSkillDescription skill(level, &hero, ArtifactSkillDescriptionFactory::ARTIFACT_TIER);
    skill.behavior = behavior;
    skill.effect = std::move(effect);
    skill.hitrate = -1;
    skill.area = 0;
    skill.delay = 0;
    return skill;
}

} // namespace

ProjectileParam ProjectileParam::fromRawData(const Json& raw) {
    return {{numberOrZero(raw["x"]), numberOrZero(raw["y"]), 0}, numberOrZero(raw["speed"])};
}

Json ProjectileParam::toJSON() const {
    return Json::object({{"x", x}, {"y", y}, {"z", z}, {"speed", speed}});
}

std::optional<SkillTag> skillTagByIdent(std::string_view ident) {
    if (ident == "curse") {
        return SkillTag::CURSE;
    }
    if (ident == "stun") {
        return SkillTag::STUN;
    }
    return std::nullopt;
}

// The raw data is parsed before `manualCastAvailable` is decided, because the cooldown comes from
// it.
BattleSkillDescription::BattleSkillDescription(int level, BattleHeroDescription* hero, int tier,
                                               const Json& raw, Form form)
    : level(level), hero(hero), tier(tier), rawDescription(raw), _form(form) {
    if (raw.hasValue()) {
        parseRawDescription(raw);
    }
    manualCastAvailable = tier == TIER_ULTIMATE && !(cooldown > 0);
}

void BattleSkillDescription::parseRawDescription(const Json& raw) {
    const bool staticData = _form == Form::staticData;
    // A time of -1.5 becomes 0 in static data but stays -1.5 in a battle description.
    const auto time = [&](const char* name) {
        const double seconds = numberOrZero(raw[name]);
        return staticData && !(seconds > 0) ? 0 : seconds;
    };
    // Static data keeps a written 0 as a real 0, while a battle description treats it as unset and
    // yields NaN.
    const auto numberOrUnset = [&](const char* name) {
        return staticData || raw[name] ? raw[name].asNumber(NaN) : NaN;
    };

    behavior = ifSet(raw["behavior"]).asString();
    effect = ifSet(raw["effect"]).asString();
    range = raw["range"].asInt();
    hitrate = raw["hitrate"].asInt();
    hits = raw["hits"].asInt();
    cooldown = time("cooldown");
    cooldownInitial = time("cooldownInitial");
    animationDelay = time("animationDelay");
    duration = numberOrUnset("duration");
    area = numberOrUnset("area");
    delay = numberOrUnset("delay");
    if (raw["prime"]) {
        prime = Action::create(raw["prime"]);
    }
    if (raw["secondary"]) {
        secondary = Action::create(raw["secondary"]);
    }
    if (raw["projectile"]) {
        projectile = ProjectileParam::fromRawData(raw["projectile"]);
    }
    // Tags with an unknown ident are dropped without an error.
    for (const std::string& ident : raw["tags"].asStrings()) {
        if (const auto tag = skillTagByIdent(ident)) {
            tags.push_back(*tag);
        }
    }
    // Static data gets a list even when it names no parameters, so `initialize` never turns to
    // `calculatedParams` for it. A parameter without a scale gets NaN, which means that it doesn't
    // grow.
    if (staticData || raw["params"]) {
        params.emplace();
        for (const Json& param : raw["params"].items()) {
            params->push_back({param["name"].asString(), param["value"], param["scale"].asNumber(NaN)});
        }
    }
    if (!staticData) {
        calculatedParams = ifSet(raw["calculatedParams"]);
    }
}

// The script receives its tuning values here, once; changing `level` or `params` afterwards
// doesn't reach it without another call.
void BattleSkillDescription::initialize(SkillScript& script) {
    behaviorProvider = &script;
    if (params) {
        for (const SkillParam& param : *params) {
            script.tune(param.name, tuningValue(getSkillParam(param)));
        }
    } else {
        setFromCalculatedParams(script);
    }
}

void BattleSkillDescription::setFromCalculatedParams(SkillScript& script) const {
    for (const auto& [name, value] : calculatedParams.members()) {
        script.tune(name, tuningValue(value));
    }
}

// With value 10, scale 2.5 and level 4 the growth is 10 and the result 20. A missing value counts
// as 0, a scale that isn't finite leaves the value as it is, and a text value gets the growth
// appended as text.
Json BattleSkillDescription::getSkillParam(const SkillParam& param) const {
    const Json value = param.value.hasValue() ? param.value : Json(0);
    if (!std::isfinite(param.scale)) {
        return value;
    }
    const double growth = level * param.scale;
    return value.isString() ? Json(concat(value.asString(), growth)) : Json(value.asNumber() + growth);
}

// Values read with the skill are returned as a clone, ahead of those computed from `params`; with
// neither, the result is an empty object.
Json BattleSkillDescription::getCalculatedParams() const {
    if (calculatedParams) {
        return calculatedParams.clone();
    }
    Json values = Json::object();
    if (params) {
        for (const SkillParam& param : *params) {
            values.set(param.name, getSkillParam(param));
        }
    }
    return values;
}

bool BattleSkillDescription::hasTag(SkillTag tag) const {
    return std::ranges::find(tags, tag) != tags.end();
}

// One shared tag is enough, and an empty `wanted` gives false.
bool BattleSkillDescription::hasTags(std::span<const SkillTag> wanted) const {
    return std::ranges::any_of(wanted, [this](SkillTag tag) { return hasTag(tag); });
}

// The whole object is copied first and then stripped, so a new member is carried over unless it is
// reset here. The cooldown plays no part in `manualCastAvailable` for the copy, unlike in the
// constructor.
BattleSkillDescription& BattleSkillDescription::clone(BattleHeroDescription* owner) const {
    auto& copy = Context::make<BattleSkillDescription>(*this);
    copy.hero = owner;
    copy.tags.clear();
    copy.params.reset();
    copy.calculatedParams = copy.rawDescription = Json();
    copy.modifyRangeByTeamPosition = true;
    copy.manualCastAvailable = tier == TIER_ULTIMATE;
    copy.behaviorProvider = nullptr;
    return copy;
}

// Everything is parsed again from `rawDescription`, so changes made to this skill's fields since
// its construction are lost, and a skill without raw data gives one with default numbers.
BattleSkillDescription& BattleSkillDescription::replicateWithLevel(int newLevel) const {
    return Context::make<BattleSkillDescription>(newLevel, hero, tier, rawDescription, _form);
}

Json BattleSkillDescription::toJSON() const {
    // A parsed battle description repeats its hit rate just as it was read, so an absent one stays
    // absent instead of turning into 0.
    const bool hitrateAsRead = _form == Form::battleDescription && rawDescription.hasValue();
    return Json::object({
        {"level", level},
        {"tier", tier},
        {"behavior", ifSet(behavior)},
        {"range", ifSet(range)},
        {"cooldown", ifNumber(cooldown)},
        {"cooldownInitial", ifSet(cooldownInitial)},
        {"animationDelay", ifNumber(animationDelay)},
        {"prime", ifSet(prime)},
        {"secondary", ifSet(secondary)},
        {"projectile", ifSet(projectile)},
        {"effect", ifSet(effect)},
        {"hitrate", hitrateAsRead ? rawDescription["hitrate"] : Json(hitrate)},
        {"duration", ifSet(duration)},
        {"hits", ifSet(hits)},
        {"area", ifSet(area)},
        {"delay", ifSet(delay)},
        {"calculatedParams", Json::object({{"h", getCalculatedParams()}})},
    });
}

// The script gets the bonus through `prime` and the chance through `secondary`, both as constants,
// so the level of 1 has no part in them.
BattleSkillDescription ArtifactSkillDescriptionFactory::create(BattleHeroDescription& hero, double chance,
                                                               double duration, std::string effect,
                                                               double value) {
    BattleSkillDescription skill = artifactSkill(hero, 1, "ArtifactStat", std::move(effect));
    skill.prime = Action::createConst(value);
    skill.secondary = Action::createConst(chance);
    skill.duration = duration;
    return skill;
}

BattleSkillDescription ArtifactSkillDescriptionFactory::createTitan(BattleHeroDescription& hero,
                                                                    std::string type, double value,
                                                                    int level) {
    BattleSkillDescription skill = artifactSkill(hero, level, "TitanArtifactElement", std::move(type));
    skill.prime = Action::createConst(value, DamageType::PHYSICAL);
    return skill;
}

} // namespace velmora::battle
