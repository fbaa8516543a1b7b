#pragma once

#include "game/data/description.h"

#include <map>
#include <optional>

namespace velmora {

enum class DungeonFloorType {
    BATTLE_HERO,
    /// The player picks one of several enemy teams.
    BATTLE_TITAN_CHOICE,
    BATTLE_TITAN_SINGLE,
};
/// The server's "floorType".
std::string_view identOf(DungeonFloorType type);
inline bool isTitanBattle(DungeonFloorType type) {
    return type != DungeonFloorType::BATTLE_HERO;
}

enum class SaveInteractionType {
    /// Where a player comes back in, once it is captured.
    ENTRANCE,
    /// Pulled to save the progress.
    LEVER,
};
/// From "entrance" or "lever".
std::optional<SaveInteractionType> saveInteractionByIdent(std::string_view ident);

class DungeonFloorDescription : public DescriptionBase {
public:
    explicit DungeonFloorDescription(const Json& data);

    std::optional<DungeonFloorType> type;
    std::optional<SaveInteractionType> saveInteractionType;
    bool isStatic;
};

/// The endless dungeon: static floors that come once, then a block of dynamic ones that repeats.
class DungeonDescriptionStorage {
public:
    void init(const Json& section);

    /// From 1. Null where the data has no floor.
    const DungeonFloorDescription* getDescriptionByFloorNumber(int number) const;

private:
    struct Floors {
        std::map<int, std::unique_ptr<DungeonFloorDescription>> byId;
        int count = 0;
    };

    Floors _static;
    Floors _dynamic;
};

struct DungeonRuleValueObject {
    explicit DungeonRuleValueObject(const Json& rule);

    int titanBattlegroundAsset;
    int heroBattlegroundAsset;
    int heroBattlePowerOverwhelmingPercent;
};

} // namespace velmora
