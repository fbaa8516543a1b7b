/*
 * Turns the dungeon's data rows into floor descriptions and finds the one for a floor number.
 * Loading splits the rows into a static set, looked up directly by number, and a dynamic set that
 * repeats past the static count. A floor's kind is derived from its battle rolls and stays empty
 * where they tell none, so callers must test it.
 */
#include "features/dungeon/model/dungeon_description.h"

#include "base/collections.h"

namespace velmora {
namespace {

/// The first key of the first enemy roll tells who fights.
std::optional<DungeonFloorType> floorTypeOf(const Json& data) {
    const Json rolls = data["battleRollData"];
    const std::vector<std::string> keys = rolls[0].keys();
    if (data["type"] != "battle" || keys.empty())
        return {};
    if (keys[0] == "hero")
        return DungeonFloorType::BATTLE_HERO;
    // Each of these keys means titans, and the number of rolls then decides: two rolls give
    // BATTLE_TITAN_CHOICE, one gives BATTLE_TITAN_SINGLE.
    if (keys[0] == "neutral" || keys[0] == "nonprime" || keys[0] == "prime")
        return rolls.size() > 1 ? DungeonFloorType::BATTLE_TITAN_CHOICE
                                : DungeonFloorType::BATTLE_TITAN_SINGLE;
    return {};
}

} // namespace

std::string_view identOf(DungeonFloorType type) {
    constexpr std::string_view IDENTS[] = {"hero", "titanChoice", "titanSingle"};
    // Indexed by the enum's value, so the strings must keep the enum's order.
    return IDENTS[static_cast<int>(type)];
}

std::optional<SaveInteractionType> saveInteractionByIdent(std::string_view ident) {
    if (ident == "entrance")
        return SaveInteractionType::ENTRANCE;
    return ident == "lever" ? std::optional(SaveInteractionType::LEVER) : std::nullopt;
}

DungeonFloorDescription::DungeonFloorDescription(const Json& data)
    : type(floorTypeOf(data)),
      saveInteractionType(saveInteractionByIdent(data["savePointInteraction"].asString())),
      isStatic(data["isStatic"].asInt() == 1) {
    id = data["id"].asInt();
}

void DungeonDescriptionStorage::init(const Json& section) {
    for (const Json& row : tableRows(section["floor"])) {
        auto floor = std::make_unique<DungeonFloorDescription>(row);
        Floors& floors = floor->isStatic ? _static : _dynamic;
        const int id = floor->id;
        floors.byId[id] = std::move(floor);
        ++floors.count;
    }
}

const DungeonFloorDescription* DungeonDescriptionStorage::getDescriptionByFloorNumber(int number) const {
    const std::unique_ptr<DungeonFloorDescription>* found = nullptr;
    if (number <= _static.count)
        found = findValue(_static.byId, number);
    else if (_dynamic.count > 0)
        found = findValue(_dynamic.byId,
                          _dynamic.byId.begin()->first + (number - _static.count - 1) % _dynamic.count);
    return found ? found->get() : nullptr;
}

DungeonRuleValueObject::DungeonRuleValueObject(const Json& rule)
    : titanBattlegroundAsset(rule["titanBattlegroundAsset"].asInt()),
      heroBattlegroundAsset(rule["heroBattlegroundAsset"].asInt()),
      heroBattlePowerOverwhelmingPercent(rule["heroBattlePowerOverwhelmingPercent"].asInt()) {}

} // namespace velmora
