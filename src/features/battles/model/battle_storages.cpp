/*
 * Keeps battle configurations, prepared battles and particle effects from the static data for
 * lookup. The configuration and particle storages key their rows by `ident`, a later row replacing
 * an earlier one of the same name. Plain getters give null for what they don't find, while
 * `require` throws, as does `ofRecord` when its fallback is missing too.
 */
#include "features/battles/model/battle_storages.h"

#include "base/collections.h"
#include "base/logger.h"
#include "features/battles/model/battle_data_factory.h"

namespace velmora {
namespace {

constexpr Logger logger("features.battles::BattleConfigStorage");

/// A list of texts is the same only when the data gives those texts in that order; any other value is the
/// same as a number or as a value.
bool sameValue(const Json& builtIn, const Json& given) {
    // An empty list, or one that begins with an empty text, counts as changed even if both sides
    // are equal.
    if (builtIn.isArray())
        return given.isArray() && given.size() > 0 && !given[0].asString().empty() && given == builtIn;
    return given == builtIn || given.asNumber() == builtIn.asNumber();
}

std::string textOf(const Json& value) {
    return value.isString() ? value.asString() : value.dump();
}

/// A value that departs from the engine's own is allowed, but is as often a slip as a wish.
void alertOnChangedValues(const Json& fields) {
    // A default-constructed configuration supplies the engine's values. The loop walks the given
    // fields, so one that the data leaves out raises no alert.
    const Json builtIn = battle::BattleConfig().toJson();
    for (const JsonMember& field : fields.members())
        if (field.key != "immediateAttackersUltimates" && !sameValue(builtIn[field.key], field.value))
            logger.debug(concat("BattleConfigStorage::createEntry property: ", field.key,
                                " value alert! code:", textOf(builtIn[field.key]),
                                " lib:", textOf(field.value)));
}

} // namespace

void BattleConfigStorage::init(const Json& section) {
    for (const Json& entry : tableRows(section)) {
        const std::string ident = entry["ident"].asString();
        // `getByName` hands out pointers into this map. Its nodes stay in place, so reading a name
        // again changes the configuration behind such a pointer and leaves the pointer valid.
        _configs.insert_or_assign(ident, battle::BattleConfig::fromJson(entry["config"]));
        alertOnChangedValues(entry["config"]);
    }
}

BattleConfigStorage::Config BattleConfigStorage::getByName(std::string_view name) const {
    return findValue(_configs, name);
}

const battle::BattleConfig& BattleConfigStorage::ofRecord(const Json& record, std::string_view mode) const {
    // `mode` is looked up only after the record's own name has failed, so a record with a known
    // name is served even when the data lacks `mode`.
    const Config named = getByName(record["config"].asString());
    return named ? *named : require(mode);
}

const battle::BattleConfig& BattleConfigStorage::require(std::string_view name) const {
    if (const Config config = getByName(name))
        return *config;
    throw LibParseError(concat("the static data lacks the battle configuration \"", name, "\""));
}

// Only the raw `heroes` records are kept; `createBattleData` turns them into teams on each call.
BattleDescription::BattleDescription(const Json& data)
    : _teams(mapped(data["scenario"]["teams"].items(), [](const Json& team) { return team["heroes"]; })) {
    id = data["id"].asInt();
    _name = data["name"].asString();
}

std::shared_ptr<battle::BattleData> BattleDescription::createBattleData() const {
    // Guards `_teams[1]` below, which would read past the end of a shorter list. A third team is
    // ignored.
    if (_teams.size() < 2)
        return nullptr;
    auto data = std::make_shared<battle::BattleData>();
    data->seed = BattleDataFactory::randomSeed();
    data->attackers = BattleDataFactory::createTeam(_teams[0]);
    // `createTeam` is not told which side it builds, so the direction is set here: 1 for
    // attackers, -1 for defenders.
    data->attackers->direction = 1;
    data->defenders = BattleDataFactory::createTeam(_teams[1]);
    data->defenders->direction = -1;
    return data;
}

const BattleDescription* BattlePrototypeStorrage::getByIndex(int index) const {
    // With three battles, 0 to 2 give a battle, and -1 or 3 gives null.
    return index >= 0 && index < count() ? getList()[index] : nullptr;
}

const BattleDescription* BattlePrototypeStorrage::getByName(std::string_view name) const {
    const auto named = filter([name](const BattleDescription& battle) { return battle.name() == name; });
    // Names may repeat, so there can be several matches. The empty case comes first because
    // `back()` needs at least one.
    return named.empty() ? nullptr : named.back();
}

void ParticleDataStorage::init(const Json& section) {
    for (const Json& row : tableRows(section)) {
        const std::string ident = row["ident"].asString();
        // Replaces the whole entry when an ident repeats, so no field of the earlier row survives.
        _entries[ident] = {ident, row["pex"], row["textureName"].asString(),
                           row["textureRsxAsset"].asString()};
    }
}

const ParticleDataEntry* ParticleDataStorage::getByIdent(std::string_view ident) const {
    return findValue(_entries, ident);
}

} // namespace velmora
