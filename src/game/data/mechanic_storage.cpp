/*
 * Turns the rows of the mechanic table into descriptions and keeps two lookups over them. One map
 * is keyed by the type exactly as the row spells it, the other by the spelling of the matching
 * slot constant. The row parser fills both, and a slot constant holds no pointer of its own: it
 * looks itself up through the global storage each time it is used. A slot therefore answers null
 * until its row has been parsed.
 */
#include "game/data/mechanic_storage.h"

#include "base/collections.h"
#include "base/strings.h"
#include "game/core/error_reports.h"
#include "game/data/data_storage.h"
#include "game/requirements/requirement_types.h"

namespace velmora {

namespace {

// A row is matched against this list, so a slot constant that is declared in the class but left
// out here would stay null even when the data has its row.
constexpr MechanicSlot SLOTS[] = {MechanicStorage::ADVENTURE,
                                  MechanicStorage::MISSION,
                                  MechanicStorage::ARENA,
                                  MechanicStorage::ARENA_LEAGUE,
                                  MechanicStorage::GRAND,
                                  MechanicStorage::CHEST,
                                  MechanicStorage::SKILLS,
                                  MechanicStorage::SOCIAL_GIFT,
                                  MechanicStorage::CLAN,
                                  MechanicStorage::ENCHANT,
                                  MechanicStorage::TOWER,
                                  MechanicStorage::RATING,
                                  MechanicStorage::NEWS_FEED,
                                  MechanicStorage::CHALLENGE,
                                  MechanicStorage::BOSS,
                                  MechanicStorage::CHAT,
                                  MechanicStorage::PERSONAL_MERCHANT,
                                  MechanicStorage::CLAN_DUNGEON,
                                  MechanicStorage::CLAN_CHEST,
                                  MechanicStorage::TITAN_GIFT,
                                  MechanicStorage::CLAN_PVP,
                                  MechanicStorage::ARTIFACT,
                                  MechanicStorage::ZEPPELIN,
                                  MechanicStorage::ARTIFACT_CHEST,
                                  MechanicStorage::ARTIFACT_MERCHANT,
                                  MechanicStorage::EXPEDITIONS,
                                  MechanicStorage::SUBSCRIPTION,
                                  MechanicStorage::NY2018_GIFTS,
                                  MechanicStorage::NY2018_TREE,
                                  MechanicStorage::NY2018_WELCOME,
                                  MechanicStorage::RAID};
/// The mechanics that their features ask for by id.
constexpr std::string_view WITHOUT_SLOT[] = {"global_clan_pvp", "robber", "skin", "videoPlacement"};

} // namespace

MechanicDescription::MechanicDescription(const Json& data)
    : LevelRequirement(data),
      type(data["type"].asString()),
      enabled(data["enabled"].asInt() != 0),
      minHeroLevel(data["minHeroLevel"].asInt()),
      teamType(data["teamType"].asString()),
      battleConfig(data["battleConfig"].asString()),
      requirements(make<Requirements>()) {
    // The base class constructor has already read `teamLevel` by the time this body runs.
    requirements->add(make<TeamLevelRequirement>(teamLevel));
}

const MechanicDescription* MechanicSlot::get() const {
    const auto* found = findValue(DataStorage::mechanic()._bySlot, type);
    return found ? *found : nullptr;
}

void MechanicStorage::init(const Json& data) {
    // Only the "level" section holds the rows; the base class walks it and hands the entries to
    // parseItem.
    DescriptionStorage::init(data["level"]);
}

void MechanicStorage::parseItem(const Json& item) {
    const MechanicDescription& mechanic = add(std::make_unique<MechanicDescription>(item));
    // When two rows share a type, the later one takes over the entry, while the earlier
    // description stays in the list of the storage.
    _byType[mechanic.type] = &mechanic;

    const std::string upperCase = toUpper(mechanic.type);
    for (const MechanicSlot& slot : SLOTS) {
        // The comparison ignores case, so a row typed "newsfeed" still fills the slot "newsFeed".
        // It is stored under the slot's own spelling because MechanicSlot::get searches by that.
        // getByType, in contrast, needs the row's exact spelling.
        if (toUpper(slot.type) == upperCase) {
            _bySlot[std::string(slot.type)] = &mechanic;
            return;
        }
    }
    // Reached only when no slot matched. The mechanic stays registered by type, so the report does
    // not reject the row. This check is case-sensitive: "skin" passes, "Skin" is reported.
    if (!contains(WITHOUT_SLOT, mechanic.type))
        reportError("unknown mechanic", upperCase);
}

const MechanicDescription* MechanicStorage::getByType(std::string_view type) const {
    const auto* found = findValue(_byType, type);
    return found ? *found : nullptr;
}

std::vector<const MechanicDescription*> MechanicStorage::getUnlockedByTeamLevel(int level) const {
    return filter([&](const MechanicDescription& mechanic) {
        // Equality picks the mechanics that open exactly at this level, not those already open.
        // The second test drops a row that a later one of the same type has replaced, so a type
        // appears at most once.
        return mechanic.teamLevel == level && getByType(mechanic.type) == &mechanic;
    });
}

const MechanicDescription* MechanicsManager::getById(const MechanicId& id) const {
    return DataStorage::mechanic().getByType(id.alias);
}

} // namespace velmora
