/*
 * Builds battle units and teams from records and static data, and works out the stats and power of
 * units. `init` has to run before units are made, because the engine tables, shared by all
 * factories, start out built from empty data. Each factory assembles one battle of its own: both
 * ways of adding a unit end in `append`, which has the tables read a unit record and then sets the
 * id and the name.
 */
#include "features/battles/model/battle_data_factory.h"

#include "base/logger.h"
#include "battle/headless/battle_tables.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/runes/model/rune_description.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/rule_storage.h"

#include <algorithm>
#include <climits>

namespace velmora {
namespace {

using battle::BattleHeroDescription;
using battle::BattleStats;
using Grade = BattleDataFactory::Grade;

constexpr Logger logger("features.battles::BattleDataFactory");

struct LoadedTables {
    battle::BattleTables tables{Json()};
};

const battle::BattleTables& tables() {
    return global<LoadedTables>().tables;
}

// The id must be known to the static data; the methods that add single units check this before
// they come here.
void giveName(BattleHeroDescription& unit) {
    unit.name = DataStorage::hero().getUnitById(unit.heroId)->name();
}

// The stats are merged in beside the id and level, not nested, which gives the same flat form of
// record that `addHero` accepts.
Json unitRecord(const UnitDescription& unit, int level, const BattleStats& stats, Json skills) {
    return Json::object(
               {{"id", unit.id}, {"level", level}, {"scale", unit.scale}, {"skills", std::move(skills)}})
        .merge(stats.serialize());
}

BattleHeroDescription& append(battle::BattleTeamDescription& team, const Json& record, size_t id) {
    BattleHeroDescription& unit = team.addHero();
    tables().createUnit(unit, record, battle::Version::last);
    // Set after `createUnit`, so the battle id given by the caller wins. The name is looked up by
    // `heroId`, and so also needs the record to have been read first.
    unit.id = static_cast<int>(id);
    giveName(unit);
    return unit;
}

const HeroColorData* colorOf(const HeroDescription& hero, const Grade& grade) {
    return hero.getColorData(DataStorage::enums().getById_HeroColor(grade.color));
}

const HeroStarEvolutionData* starOf(const HeroDescription& hero, int star) {
    return hero.getStarData(DataStorage::enums().getById_EvolutionStar(star));
}

/// What the colour, the star and the runes add to a hero's base stats. False for a star without data, which
/// adds no growth.
bool addGrade(BattleStats& stats, const HeroDescription& hero, const Grade& grade) {
    if (const HeroColorData* color = colorOf(hero, grade))
        stats.add(color->battleStatData);
    const HeroStarEvolutionData* star = starOf(hero, grade.star);
    // Growth is per level: 3 points of growth at level 20 add 60.
    if (star)
        stats.addMultiply(star->statGrowthData, grade.level);
    // All runes share one level, and empty rune slots are skipped.
    for (const RuneTypeDescription* rune : hero.getRunes())
        if (rune)
            stats.addBuff(rune->stat, rune->getValueByLevel(grade.rune));
    return star != nullptr;
}

// Takes the grade by value because the star may be raised. A hero whose data begins at star 3,
// asked for at star 1, is counted at star 3. If no star up to the maximum has data, growth is left
// out and the log notes it.
void addHeroStats(BattleStats& stats, const HeroDescription& hero, Grade grade) {
    while (!starOf(hero, grade.star) && grade.star < UnitDescription::MAX_STARS)
        ++grade.star;
    if (!addGrade(stats, hero, grade))
        logger.debug(concat("Hero ", hero.name(), " has no data for star ", grade.star));
    // Gear counts as a full set for the colour or not at all; empty slots in the set are skipped.
    if (const HeroColorData* color = colorOf(hero, grade); color && grade.gearIsEquipped)
        for (const GearItemDescription* gear : color->itemList)
            if (gear)
                stats.add(gear->battleStatData);
    // Gift level 0 means no gift, so nothing is looked up. The bonus depends on the hero's main
    // stat.
    const TitanGiftDescription* gift =
        grade.gift > 0 ? DataStorage::titanGift().getTitanGiftByLevel(grade.gift) : nullptr;
    if (const BattleStats* bonus = gift ? gift->getBattleStatByBaseStat(hero.mainStat) : nullptr)
        stats.add(*bonus);
}

void addTitanStats(BattleStats& stats, const TitanDescription& titan, const Grade& grade) {
    // The largest possible experience yields the highest level there is. If that is 120, a titan
    // asked for at level 130 gets the stats of 120, with a note in the log.
    const TitanLevel* top = DataStorage::level().getTitanLevelByExp(INT_MAX);
    const bool tooHigh = top && grade.level > top->level;
    if (tooHigh)
        logger.debug(
            concat("Level ", grade.level, " is above the highest possible titan level: ", top->level));
    stats.add(titan.getStatsByLevelAndStar(tooHigh ? top : DataStorage::level().getTitanLevel(grade.level),
                                           DataStorage::enums().getById_titanEvolutionStar(grade.star)));
}

} // namespace

void BattleDataFactory::init(const Json& staticData) {
    global<LoadedTables>().tables = battle::BattleTables(staticData);
}

std::shared_ptr<battle::BattleTeamDescription>
BattleDataFactory::createTeam(const Json& heroes, const Json& effects, int version) {
    auto team = tables().createTeam(heroes, effects, version);
    for (BattleHeroDescription* unit : team->heroes)
        giveName(*unit);
    return team;
}

std::uint32_t BattleDataFactory::randomSeed() {
    // For a random value between 0 and 1 the seed stays within 24 bits, at most 16777215.
    return toUint32(randomUnit() * 0xFFFFFF);
}

Json BattleDataFactory::createHeroByEntry(const HeroEntry& entry) {
    // An entry without a colour gets -1, which lifts the tier limit on its skills.
    const int tier = entry.color() ? entry.color()->skillTierAvailable() : -1;
    return unitRecord(*entry.unit(), entry.levelNumber(), entry.getBasicBattleStats(),
                      getSkillLevelsByColor(entry.id(), entry.levelNumber(), tier));
}

Json BattleDataFactory::getSkillLevelsByColor(int heroId, int skillLevel, int skillTierAvailable) {
    Json levels = Json::object();
    for (const SkillDescription* skill : DataStorage::skill().getByHero(heroId)) {
        const SkillTier* tier =
            skill->tier == 0 ? nullptr : DataStorage::enums().getbyId_SkillTier(skill->tier);
        // The minimum is exclusive: a tier with a minimum level of 20 opens at level 21. With 2 as
        // the highest available tier, a skill of tier 3 is dropped. Skills of tier 0, or of a tier
        // without data, never get in, and those that do all receive the same level.
        if (tier && tier->skillMinLevel < skillLevel &&
            (skillTierAvailable < 0 || skill->tier <= skillTierAvailable))
            levels.set(skill->id, skillLevel);
    }
    return levels;
}

battle::HeroStats BattleDataFactory::getTestUnitStats(int unitId, const Grade& grade) {
    const UnitDescription* unit = DataStorage::hero().getUnitById(unitId);
    ensure(unit, concat("the static data lacks unit ", unitId));
    // Works on a copy, so the additions below do not touch the static data. A unit that is not a
    // titan is taken to be a hero.
    battle::HeroStats stats = unit->baseStats;
    stats.mainStat = unit->mainStat;
    if (const auto* titan = unit->as<TitanDescription>())
        addTitanStats(stats, *titan, grade);
    else
        addHeroStats(stats, *unit->as<HeroDescription>(), grade);
    return stats;
}

double BattleDataFactory::getHeroStatsPower(const BattleStats& stats) {
    return statsPower(stats, DataStorage::rule().powerPerStat);
}

// A missing block adds nothing, so element stats can be rated alone by passing null for the
// others.
double BattleDataFactory::getTitanStatsPower(const BattleStats* stats, const battle::ElementStats* element) {
    const Json& weights = DataStorage::rule().titanPowerPerStat;
    double power = stats ? statsPower(*stats, weights) : 0;
    for (const auto& [name, value] : (element ? element->toJSON() : Json()).members())
        if (value.isNumber())
            power += value.asNumber() * weights[name].asNumber();
    return power;
}

// Levels and stars are matched to artifacts by position. For a titan with 3 artifacts the spirit
// is at index 3, so it counts only if both lists have a fourth value; the shortest list sets the
// end. An unknown titan leaves both blocks as they were.
void BattleDataFactory::addTitanArtifactStats(int titanId, const std::vector<int>& levels,
                                              const std::vector<int>& stars, BattleStats* unitStats,
                                              battle::ElementStats* elementStats) {
    const TitanDescription* titan = DataStorage::titan().getTitanById(titanId);
    if (!titan)
        return;
    std::vector<const TitanArtifactDescription*> artifacts = titan->getArtifacts();
    // Appended to a local copy of the list, and last, because its position decides which level and
    // star it takes.
    artifacts.push_back(DataStorage::titanArtifact().getSpiritByElement(titan->details.element));
    if (elementStats)
        elementStats->element = titan->details.element;
    for (size_t i = 0; i < std::min({artifacts.size(), levels.size(), stars.size()}); ++i) {
        // Each result is fed into the next step, so the bonuses add up on top of what the caller
        // passed in. A null artifact is skipped but keeps its position.
        if (artifacts[i] && elementStats)
            *elementStats = artifacts[i]->addElementStatsByStarAndLevel(stars[i], levels[i], *elementStats);
        if (artifacts[i] && unitStats)
            *unitStats = artifacts[i]->addUnitStatsByStarAndLevel(stars[i], levels[i], *unitStats);
    }
}

// The battle object stays the same while its teams are replaced by new ones. References and unit
// pointers taken from the old teams should not be used afterwards.
void BattleDataFactory::clear() {
    invalidMessage.clear();
    battleData->seed = randomSeed();
    clearAttackers();
    clearDefenders();
}

battle::BattleTeamDescription& BattleDataFactory::getTeamBySide(bool attackers) const {
    return attackers ? *battleData->attackers : *battleData->defenders;
}

BattleHeroDescription* BattleDataFactory::getUnit(bool attackers, int unitId) const {
    return getTeamBySide(attackers).getHeroById(unitId);
}

BattleHeroDescription* BattleDataFactory::addHero(bool toAttackers, const Json& record) {
    if (!DataStorage::hero().getUnitById(record["id"].asInt())) {
        // The message stays until `clear`; a later unit that is added successfully does not make
        // the battle valid again.
        invalidMessage = "unknown";
        return nullptr;
    }
    // Counted before the new unit joins: with 2 attackers and 1 defender, the next unit gets id 4.
    const size_t units = battleData->attackers->heroes.size() + battleData->defenders->heroes.size();
    return &append(getTeamBySide(toAttackers), record, units + 1);
}

BattleHeroDescription* BattleDataFactory::addHeroByColor(bool toAttackers, int heroId, const Grade& grade,
                                                         std::optional<UnitType> heroType, int skin) {
    const HeroDescription* hero = DataStorage::hero().findHero(heroId);
    const HeroColor* wanted = DataStorage::enums().getById_HeroColor(grade.color);
    if (!hero || !wanted) {
        invalidMessage = "unknown";
        return nullptr;
    }
    const HeroColorData* color = hero->getColorData(wanted);
    // Only a playable hero is refused for lacking the colour. Others go on without colour stats
    // and with no tier limit on their skills.
    if (!color && hero->isPlayable()) {
        invalidMessage = concat(wanted->name, wanted->minorIdentFraction(), " is not defined for hero `",
                                hero->name(), "`");
        return nullptr;
    }
    BattleStats stats = hero->baseStats;
    // Unlike `addHeroStats`, this does not search for a higher star: a star without data just adds
    // no growth, and the unit is still made.
    if (!addGrade(stats, *hero, grade))
        logger.debug("Not every hero has data for 1 or 2 stars");
    const Json skills =
        getSkillLevelsByColor(heroId, grade.skillLevel, color ? color->skillTierAvailable() : -1);
    battle::BattleTeamDescription& team = getTeamBySide(toAttackers);
    // The team size is read before `append` adds the unit, so the first one gets id 0.
    BattleHeroDescription& unit =
        append(team, unitRecord(*hero, grade.level, stats, skills).set("skin", skin), team.heroes.size());
    // Overrides the type that came from the record, and so must follow `append`.
    if (heroType)
        unit.type = heroType->alias;
    return &unit;
}

} // namespace velmora
