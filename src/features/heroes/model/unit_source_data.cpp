#include "features/heroes/model/unit_source_data.h"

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

UnitSourceData UnitSourceData::createFromUnitEntry(const UnitEntry& entry) {
    UnitSourceData record;
    record.id = entry.id();
    record.star = entry.starCount();
    record.power = entry.getPower();
    record.level = entry.levelNumber();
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
    if (rawData.has("state"))
        (state ? *state : state.emplace()).parse(rawData["state"], maxEnergy);
    else
        state.reset();
    return *this;
}

} // namespace velmora
