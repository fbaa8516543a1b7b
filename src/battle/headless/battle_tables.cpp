/*
 * Turns raw static data into lookup tables, and unit records into the team descriptions that the
 * engine fights with. The constructor fills the tables once; createTeam then calls createUnit for
 * each record, which looks up the unit, adds its skills and weapon artifacts and sets its state
 * last. Skills are chosen by engine version, so that an older battle can get the skill that was in
 * force then. The tables stay fixed after construction except for the parsed form of each skill,
 * which readOnce fills in at first use.
 */
#include "battle/headless/battle_tables.h"

#include "base/strings.h"
#include "battle/core/exception.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// Of each record only the fields that battles read, so that the rest of the static data can go once the
/// game's storages are built: whole unit records, with their stars and colours, are most of a megabyte.
std::map<int, Json> byId(const Json& section, std::initializer_list<const char*> fields) {
    std::map<int, Json> records;
    for (const Json& record : section.items()) {
        Json kept = record;
        // A record that is not an object is kept whole. Fields that the record lacks are not set,
        // so they still read as absent later. When an id occurs twice, the last record wins.
        if (record.isObject()) {
            kept = Json::object();
            for (const char* field : fields) {
                if (const Json value = record[field]; !value.isAbsent()) {
                    kept.set(field, value);
                }
            }
        }
        records.insert_or_assign(record["id"].asInt(), kept);
    }
    return records;
}

Json find(const std::map<int, Json>& records, int id) {
    const auto found = records.find(id);
    // An unknown id gives an absent value instead of an error, so callers can go on to index the
    // result and test what they get.
    return found == records.end() ? Json() : found->second;
}

Json findBy(const Json& section, const char* key, const Json& value) {
    for (const Json& record : section.items()) {
        // Both sides are compared as text, and the first match wins.
        if (record[key].asString() == value.asString()) {
            return record;
        }
    }
    return {};
}

} // namespace

BattleTables::BattleTables(const Json& staticData)
    : _units(byId(staticData["hero"], {"id", "mainStat", "battleOrder", "type", "artifacts"})),
      _artifacts(byId(staticData["artifact"]["id"], {"id", "type", "battleEffect", "effectDuration"})),
      _artifactEffects(byId(staticData["artifact"]["battleEffect"], {"id", "battleStatData"})),
      _weaponType(findBy(staticData["artifact"]["type"], "type", "weapon")) {
    for (const Json& star : _weaponType["evolution"].items()) {
        _weaponStars.try_emplace(star["star"].asString(), star);
    }
    for (const Json& entry : staticData["battleConfig"].items()) {
        _configs.insert_or_assign(entry["ident"].asString(), BattleConfig::fromJson(entry["config"]));
    }
    for (const Json& skill : staticData["skill"].items()) {
        const int id = skill["id"].asInt();
        const Json behavior = Json::object().merge(skill["behavior"]).set("tags", skill["tags"]);
        // An entry holds a std::once_flag, which can be neither copied nor moved, so it cannot be
        // assigned over. Erasing and building in place lets the last record of an id win.
        _skills.erase(id);
        _skills.try_emplace(id, skill["tier"].asInt(), skill["battleVersion"].asInt(),
                            skill["disabled"].asBool(), behavior);
        _skillsByHero[skill["hero"].asInt()].push_back(id);
    }
}

const BattleConfig& BattleTables::config(std::string_view kind) const {
    const auto found = _configs.find(kind);
    if (found == _configs.end()) {
        throw Exception(ExceptionType::ArgumentError, concat("no battle configuration \"", kind, "\""));
    }
    return found->second;
}

std::shared_ptr<BattleTeamDescription> BattleTables::createTeam(const Json& heroes, const Json& effects,
                                                                int version) const {
    auto team = std::make_shared<BattleTeamDescription>();
    for (const auto& [battleId, record] : heroes.members()) {
        BattleHeroDescription& hero = team->addHero();
        createUnit(hero, record, version);
        // Set after createUnit, so that the key of the record decides the battle id whatever
        // reading the record put there. The "id" inside the record names the kind of unit instead.
        hero.id = toInt32(parseNumber(battleId));
    }
    team->applyEffects(effects);
    return team;
}

void BattleTables::createUnit(BattleHeroDescription& hero, const Json& record, int version) const {
    // A record without an id and one with an unknown id end in the same error below.
    const Json unit = record.has("id") ? find(_units, record["id"].asInt()) : Json();
    if (unit.isAbsent()) {
        throw Exception(ExceptionType::ArgumentError,
                        concat("battle record: the static data has no unit ", record["id"]));
    }
    hero.readDataObject(record);
    // The record's own main stat takes precedence; the static data only fills the gap.
    if (hero.stats.mainStat == MainStat::none) {
        hero.stats.mainStat = mainStatFromString(unit["mainStat"].asString());
    }
    // addSkills reads heroId and type, so both must be set before it is called.
    hero.heroId = unit["id"].asInt();
    hero.battleOrder = unit["battleOrder"].asInt();
    hero.type = unit["type"].asString();

    addSkills(hero, record["skills"], version);
    hero.createStatSkills();
    if (hero.type == "hero") {
        addHeroArtifacts(hero, unit["artifacts"], record["artifacts"]);
    }
    hero.setState(record["state"]);
}

void BattleTables::addSkills(BattleHeroDescription& hero, const Json& skillLevels, int version) const {
    const auto add = [&](const SkillEntry& skill, int level) {
        const BattleSkillDescription* read = readOnce(skill);
        if (!read) {
            hero.addSkill(
                {level, &hero, skill.tier, skill.behavior, BattleSkillDescription::Form::staticData});
            return;
        }
        // The shared reading was made with level 0 and no hero, so each unit takes a copy and puts
        // in its own.
        BattleSkillDescription copy = *read;
        copy.level = level;
        copy.hero = &hero;
        hero.addSkill(std::move(copy));
    };
    // The tier 0 skill is given at level 0 whether or not the record lists it.
    if (const SkillEntry* autoAttack = skillByHeroAndTier(hero.heroId, 0, version)) {
        add(*autoAttack, 0);
    }
    int lastLevel = 0;
    for (const auto& [id, level] : skillLevels.members()) {
        const auto found = _skills.find(toInt32(parseNumber(id)));
        if (found == _skills.end()) {
            continue;
        }
        const SkillEntry& skill = found->second;
        // A battleVersion of 0 sets no limit. A skill of version 150 is too new for a battle of
        // version 149, which then gets whatever skillByHeroAndTier picks for the same tier; if
        // that finds nothing, the listed skill is used after all.
        const bool tooNew = !skill.disabled && skill.battleVersion != 0 && skill.battleVersion > version;
        const SkillEntry* older = tooNew ? skillByHeroAndTier(hero.heroId, skill.tier, version) : nullptr;
        lastLevel = level.asInt();
        add(older ? *older : skill, lastLevel);
    }
    // The skill takes the level of the last known skill in the record, or 0 when there was none.
    if (hero.type == "boss" && _skills.contains(BOSS_EFFECTS_IMMUNE_SKILL_ID)) {
        add(_skills.at(BOSS_EFFECTS_IMMUNE_SKILL_ID), lastLevel);
    }
}

const BattleSkillDescription* BattleTables::readOnce(const SkillEntry& skill) {
    // Several threads may ask for the same skill; one reads it and the others wait. The exception
    // has to be caught inside, because a call that throws leaves the flag unset and would be
    // repeated for every unit.
    std::call_once(skill.reading, [&] {
        // A behaviour that cannot be read is left to each unit to read, and to fail on, as before.
        try {
            skill.read.emplace(0, nullptr, skill.tier, skill.behavior,
                               BattleSkillDescription::Form::staticData);
        } catch (const std::exception&) {
            skill.read.reset();
        }
    });
    return skill.read ? &*skill.read : nullptr;
}

const BattleTables::SkillEntry* BattleTables::skillByHeroAndTier(int heroId, int tier, int version) const {
    const auto ids = _skillsByHero.find(heroId);
    if (ids == _skillsByHero.end()) {
        return nullptr;
    }
    const SkillEntry* enabled = nullptr;
    const SkillEntry* legacy = nullptr;
    // Picks the first enabled skill of the tier and, among the disabled ones below the given
    // version, the newest. With an enabled skill of version 150 and disabled ones of 120 and 140,
    // version 145 gets 140 and version 160 gets the enabled one. Without a disabled candidate the
    // enabled skill is returned even when it is too new.
    for (const int id : ids->second) {
        const SkillEntry& skill = _skills.at(id);
        if (skill.tier != tier) {
            continue;
        }
        if (!skill.disabled) {
            enabled = enabled ? enabled : &skill;
        } else if (skill.battleVersion < version &&
                   (!legacy || skill.battleVersion > legacy->battleVersion)) {
            legacy = &skill;
        }
    }
    const bool tooNew = enabled && enabled->battleVersion != 0 && enabled->battleVersion > version;
    return tooNew && legacy ? legacy : enabled;
}

void BattleTables::addHeroArtifacts(BattleHeroDescription& hero, const Json& slots,
                                    const Json& rawArtifacts) const {
    // The unit's artifact ids and the record's artifacts are matched by position, so the shorter
    // list sets the end.
    for (std::size_t slot = 0; slot < std::min(slots.size(), rawArtifacts.size()); ++slot) {
        const Json artifact = find(_artifacts, slots[slot].asInt());
        const auto evolution = _weaponStars.find(rawArtifacts[slot]["star"].asString());
        const int level = rawArtifacts[slot]["level"].asInt();
        // An id missing from the tables has no type and is skipped here too, as is a weapon
        // without a known star or with no level.
        if (artifact["type"].asString() != "weapon" || evolution == _weaponStars.end() || level <= 0) {
            continue;
        }
        const Json& star = evolution->second;
        BattleStats stats;
        for (const int effectId : artifact["battleEffect"].asInts()) {
            const Json atLevel = find(_artifactEffects, effectId)["battleStatData"]["levels"][level];
            stats.addMultiply(BattleStats::fromRawData(atLevel), star["battleEffectMultiplier"].asNumber());
        }
        // A weapon raises one stat.
        if (const auto raised = stats.firstNonZero()) {
            // The artifact's own duration comes first; that of the weapon type stands in when it
            // has none.
            const double duration =
                artifact["effectDuration"].asNumber(_weaponType["effectDuration"].asNumber());
            hero.addSkill(ArtifactSkillDescriptionFactory::create(hero, star["applyChancePercent"].asInt(),
                                                                  duration, std::string(raised->first),
                                                                  raised->second));
        }
    }
}

} // namespace velmora::battle
