/*
 * Builds a unit from a battle description or from the server's flat record, then prepares it for
 * battle. Skills are collected first, those from stats included, because `initializeSkills` sorts
 * and binds just the ones present when it runs. The starting hp is worked out from stats and
 * passive skills without changing either. Summoned units are derived from the description of their
 * summoner.
 */
#include "battle/data/hero_description.h"

#include "base/strings.h"
#include "battle/core/config.h"
#include "battle/core/context.h"
#include "battle/core/exception.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// Maps may arrive inside an object whose member "h" holds their entries.
Json unwrapped(const Json& value) {
    // Lets {"h": {"a": 1}} and {"a": 1} be read alike.
    return value["h"] ? value["h"] : value;
}

Json unwrappedSkill(const Json& raw) {
    // Cloned because the members are replaced below, and JSON values may share their object with
    // the caller's description.
    Json skill = unwrapped(raw).clone();
    for (const char* name : {"params", "calculatedParams"}) {
        skill.set(name, unwrapped(skill[name]));
    }
    return skill;
}

Json textOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

/// A unit has a few skills and some artifacts' skills; its lists start with room for them.
constexpr std::size_t FIRST_SKILLS = 8;

} // namespace

// The two required members are checked before any field is written. A bad skill entry is found
// later, when the fields and the skills before it are already set. Skills are appended, so a
// description should be read into a fresh unit.
void BattleHeroDescription::parseRawDescription(const Json& raw) {
    const auto malformed = [&](const char* fault) {
        // Takes the id from the raw data, since the unit's own id may not be set yet.
        return Exception(ExceptionType::ArgumentError, concat("battle description: unit ", raw["id"], fault));
    };
    if (!raw["stats"].isObject()) {
        throw malformed(" has no \"stats\"");
    }
    if (!raw["skills"].isArray()) {
        throw malformed(" has no \"skills\"");
    }
    id = raw["id"].asInt();
    heroId = raw["heroId"].asInt();
    name = raw["name"].asString();
    level = raw["level"].asInt();
    skin = raw["skin"].asInt();
    battleOrder = raw["battleOrder"].asInt();
    stats = HeroStats::fromRawData(raw["stats"]);
    for (const Json& entry : raw["skills"].items()) {
        // Checks the entry both as it arrives and without its wrapper, before `unwrappedSkill`
        // edits it as an object.
        if (!entry.isObject() || !unwrapped(entry).isObject()) {
            throw malformed(" has a skill that is not an object");
        }
        const Json skill = unwrappedSkill(entry);
        addSkill({skill["level"].asInt(), this, skill["tier"].asInt(), skill});
    }
    setState(raw["state"]);
}

// Stats lie beside the id and name in this record, so the whole record is passed on. `heroId`,
// `battleOrder`, skills and state keep their values.
void BattleHeroDescription::readDataObject(const Json& record) {
    id = record["id"].asInt();
    name = record["name"].asString();
    level = record["level"].asInt();
    skin = record["skin"].asInt();
    scale = BattleStats::readStat(record, "scale");
    stats = HeroStats::fromRawData(record);
    // A record without an element leaves `element` as it was, and its other element members are
    // not read.
    if (record["element"].hasValue()) {
        element = ElementStats{
            .element = record["element"].asString(),
            .elementAttack = BattleStats::readStat(record, "elementAttack"),
            .elementArmor = BattleStats::readStat(record, "elementArmor"),
            .elementSpiritPower = BattleStats::readStat(record, "elementSpiritPower"),
            .elementSpiritLevel = record["elementSpiritLevel"].asInt(),
        };
    }
}

void BattleHeroDescription::setState(const Json& rawState) {
    if (rawState.hasValue()) {
        state = HeroState::fromRawData(rawState);
    }
}

BattleSkillDescription& BattleHeroDescription::addSkill(BattleSkillDescription skill) {
    // True only before the first skill, so the room is reserved once. Past eight skills the lists
    // simply grow; references to skills stay valid because each is allocated separately.
    if (_ownSkills.capacity() == 0) {
        _ownSkills.reserve(FIRST_SKILLS);
        skills.reserve(FIRST_SKILLS);
    }
    auto& added = *_ownSkills.emplace_back(std::make_unique<BattleSkillDescription>(std::move(skill)));
    skills.push_back(&added);
    return added;
}

void BattleHeroDescription::createStatSkills() {
    // Call this before `initializeSkills`, or the added skill is left unsorted and without a
    // script. Each call adds another one.
    if (element && element->elementSpiritPower > 0) {
        addSkill(ArtifactSkillDescriptionFactory::createTitan(
            *this, element->element, element->elementSpiritPower, element->elementSpiritLevel));
    }
}

void BattleHeroDescription::initializeSkills(SkillFactory skillFactory) {
    // Skills of the same tier keep the order in which they were added. `getInitialHp` depends on
    // that order too, since each bonus can build on the one before.
    std::ranges::stable_sort(skills, {}, &BattleSkillDescription::tier);
    for (auto skill = skills.rbegin(); skill != skills.rend(); ++skill) {
        SkillScript* script = skillFactory((*skill)->behavior);
        // The exception stops the loop with the skills of later positions already bound and the
        // rest unbound.
        if (!script) {
            throw Exception(ExceptionType::ArgumentError,
                            concat("unknown skill behaviour \"", (*skill)->behavior, "\" in tier ",
                                   (*skill)->tier, " of unit ", id, " (hero ", heroId, ")"));
        }
        (*skill)->initialize(*script);
    }
}

HeroState BattleHeroDescription::getInitialState(const BattleConfig& config) const {
    return HeroState(getInitialHp(config));
}

// Raises a copy of the stats by the passive skills that the config lists, and leaves `stats` as it
// is. The result therefore changes if the skills are reordered. A unit that cannot take damage
// gets the marker `NO_HP` instead.
int BattleHeroDescription::getInitialHp(const BattleConfig& config) const {
    if (!canTakeDamage()) {
        return HeroState::NO_HP;
    }
    // Each bonus is computed from the stats that the skills after it have already raised.
    HeroStats raised = stats;
    for (auto entry = skills.rbegin(); entry != skills.rend(); ++entry) {
        const BattleSkillDescription& skill = **entry;
        // A skill whose behaviour is not in the config adds nothing here, even if it is one of
        // those handled below.
        if (std::ranges::find(config.passiveHpBuffs, skill.behavior) == config.passiveHpBuffs.end()) {
            continue;
        }
        if (skill.behavior == "PassiveSelfBuff" || skill.behavior == "PassiveAllyTeamBuff") {
            raised.addBuff(skill.effect, skill.prime->getValue(raised, skill.level));
        } else if (skill.behavior == "PveModifier") {
            // The formula gives a share of the full hp reached so far: 1000 hp and a value of 0.25
            // add 250. The product is made an integer before it is added.
            raised.addBuff("hp", toInt32(raised.getFullHp() * skill.prime->getValue(raised, skill.level)));
        }
    }
    return raised.getFullHp();
}

BattleHeroDescription& BattleHeroDescription::createSpawn(std::string_view namePostfix, int idOffset) const {
    auto& spawn = Context::make<BattleHeroDescription>();
    // Added as doubles, so that a large id cannot overflow `int` before the conversion. By default
    // unit 7 summons 1007; a second spawn with the same offset gets the same id.
    spawn.id = toInt32(static_cast<double>(id) + idOffset);
    spawn.heroId = heroId;
    spawn.name = concat(name, namePostfix);
    spawn.level = level;
    spawn.skin = skin;
    spawn.battleOrder = battleOrder;
    spawn.scale = scale;
    spawn.stats.mainStat = stats.mainStat;
    // Copies the numbers into the spawn's own stats, so later changes to either unit's description
    // do not reach the other. `type` stays empty, so a spawn can take damage even when its
    // summoner is a pet.
    spawn.stats.add(stats);
    return spawn;
}

bool BattleHeroDescription::inTeamSortFunction(const BattleHeroDescription& a,
                                               const BattleHeroDescription& b) {
    // The id decides only between equal orders: order 2 with id 9 stands before order 3 with id 1.
    // As ids are unique within a team, no two units tie.
    return std::tie(a.battleOrder, a.id) < std::tie(b.battleOrder, b.id);
}

// Optional parts that are absent are written as null, so every member is present in the output.
// Skills appear in their current order, which is by tier once they are initialized.
Json BattleHeroDescription::toJSON() const {
    Json skillList = Json::array();
    for (const BattleSkillDescription* skill : skills) {
        skillList.push(skill->toJSON());
    }
    return Json::object({
        {"id", id},
        {"heroId", heroId},
        {"name", name},
        {"level", level},
        {"skin", skin},
        {"battleOrder", battleOrder},
        {"type", textOrNull(type)},
        {"scale", scale},
        {"element", element ? element->toJSON() : Json(nullptr)},
        {"stats", stats.toJSON()},
        {"skills", skillList},
        {"state", state ? state->serialize() : Json(nullptr)},
        {"finalState", finalState},
    });
}

} // namespace velmora::battle
