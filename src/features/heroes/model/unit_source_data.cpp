/*
 * Fills the short unit records from a boss's level data, from a live entry or from a JSON record.
 * The create functions start from a fresh record, so whatever they do not set keeps its default,
 * while parse overwrites an existing record in place.
 */
#include "features/heroes/model/unit_source_data.h"

#include "features/boss/model/boss_description.h"
#include "features/heroes/model/hero_entry.h"
#include "game/data/enum_storage.h"

namespace velmora {

UnitStateData& UnitStateData::parse(const Json& rawData, int maximumEnergy) {
    maxEnergy = maximumEnergy;
    if (rawData.hasValue()) {
        hp = rawData["hp"].asInt();
        maxHp = rawData["maxHp"].asInt();
        energy = rawData["energy"].asInt();
        isDead = rawData["isDead"].asBool();
    }
    return *this;
}

UnitStateData UnitStateData::createFromBossLevelDescription(const BossLevelDescription& bossLevel) {
    // The fields left out keep their defaults: no energy, a maximum energy of 0, and not dead.
    return {.hp = bossLevel.hp, .maxHp = bossLevel.hp};
}

std::optional<UnitSourceData> UnitSourceData::createFromBossDescription(const BossDescription& boss,
                                                                        int level) {
    // A negative level is treated like 0.
    const BossLevelDescription* bossLevel =
        level > 0 ? boss.getBossEntry(level) : (boss.battleStats ? &*boss.battleStats : nullptr);
    if (!bossLevel)
        return std::nullopt;
    UnitSourceData record;
    record.id = boss.heroId;
    record.level = bossLevel->level;
    record.star = bossLevel->star;
    record.color = bossLevel->color;
    record.state = UnitStateData::createFromBossLevelDescription(*bossLevel);
    return record;
}

UnitSourceData UnitSourceData::createFromUnitEntry(const UnitEntry& entry) {
    UnitSourceData record;
    record.id = entry.id();
    record.star = entry.starCount();
    record.power = entry.getPower();
    record.level = entry.levelNumber();
    // A titan, or a hero without a colour, leaves the record's color at 0.
    if (const auto* hero = as<const HeroEntry>(&entry); hero && hero->color())
        record.color = hero->color()->color->id;
    return record;
}

UnitSourceData& UnitSourceData::parse(const Json& rawData, int maxEnergy) {
    id = rawData["id"].asInt();
    star = rawData["star"].asInt();
    slots = rawData["slots"];
    color = rawData["color"].asInt();
    power = rawData["power"].asInt();
    level = rawData["level"].asInt();
    // An existing state is parsed in place, because emplace would destroy the object that others
    // may point at. It runs only when there is no state yet.
    if (rawData.has("state"))
        (state ? *state : state.emplace()).parse(rawData["state"], maxEnergy);
    else
        state.reset();
    return *this;
}

} // namespace velmora
