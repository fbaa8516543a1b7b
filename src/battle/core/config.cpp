/*
 * Converts a BattleConfig from and to JSON through one table that pairs field names with pointers
 * to members. Reading starts from the defaults, looks up each JSON entry in the table and assigns
 * it by the member's type. Writing walks the same table, so both directions agree on the names.
 */
#include "battle/core/config.h"

#include "base/json.h"
#include "base/strings.h"
#include "battle/core/exception.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace velmora::battle {
namespace {

struct Field {
    std::string_view name;
    // The alternative held here carries the field's type, and through std::visit it selects the
    // matching assign overload at compile time.
    std::variant<double BattleConfig::*, int BattleConfig::*, bool BattleConfig::*,
                 std::vector<std::string> BattleConfig::*>
        member;
};

// A field added to BattleConfig needs a row here too: without one, fromJson rejects its name and
// toJson leaves it out.
constexpr Field FIELDS[] = {
    {"battleDuration", &BattleConfig::battleDuration},
    {"leftBattleBorder", &BattleConfig::leftBattleBorder},
    {"rightBattleBorder", &BattleConfig::rightBattleBorder},
    {"leftTeamStartPosition", &BattleConfig::leftTeamStartPosition},
    {"rightTeamStartPosition", &BattleConfig::rightTeamStartPosition},
    {"inTeamHeroInterval", &BattleConfig::inTeamHeroInterval},
    {"heroSize", &BattleConfig::heroSize},
    {"skillRangeOffset", &BattleConfig::skillRangeOffset},
    {"skillRangeRangedOffset", &BattleConfig::skillRangeRangedOffset},
    {"defaultHeroSpeed", &BattleConfig::defaultHeroSpeed},
    {"defaultAnimationDelay", &BattleConfig::defaultAnimationDelay},
    {"defaultCastCooldown", &BattleConfig::defaultCastCooldown},
    {"maxGlobalCooldown", &BattleConfig::maxGlobalCooldown},
    {"critMultiplier", &BattleConfig::critMultiplier},
    {"stunRate", &BattleConfig::stunRate},
    {"energyPerAttack", &BattleConfig::energyPerAttack},
    {"energyPerKill", &BattleConfig::energyPerKill},
    {"energyHurtMultiplyer", &BattleConfig::energyHurtMultiplyer},
    {"defaultMaxEnergy", &BattleConfig::defaultMaxEnergy},
    {"immediateAttackersUltimates", &BattleConfig::immediateAttackersUltimates},
    {"immediateDefendersUltimates", &BattleConfig::immediateDefendersUltimates},
    {"passiveHpBuffs", &BattleConfig::passiveHpBuffs},
    {"controllEffects", &BattleConfig::controllEffects},
};

double finiteNumber(const JsonMember& entry) {
    const double number = entry.value.asNumber();
    // NaN and infinities stop here, so toInt32 and the fields of type double receive finite
    // numbers only.
    if (!std::isfinite(number)) {
        throw Exception(ExceptionType::ArgumentError,
                        concat("battle configuration: \"", entry.key, "\" is not a number"));
    }
    return number;
}

void assign(double& field, const JsonMember& entry) {
    field = finiteNumber(entry);
}
void assign(int& field, const JsonMember& entry) {
    field = toInt32(finiteNumber(entry));
}
void assign(bool& field, const JsonMember& entry) {
    field = static_cast<bool>(entry.value);
}
void assign(std::vector<std::string>& field, const JsonMember& entry) {
    // The list replaces the default one and is not appended to it: giving passiveHpBuffs a single
    // name leaves just that name.
    field = entry.value.asStrings();
}

} // namespace

BattleConfig BattleConfig::fromJson(const Json& overrides) {
    BattleConfig config;
    for (const JsonMember& entry : overrides.members()) {
        const Field* field = std::ranges::find(FIELDS, entry.key, &Field::name);
        // Throwing on an unknown name keeps a misspelt key from silently leaving its default in
        // force. The half-filled config is local, so the caller never sees it.
        if (field == std::end(FIELDS)) {
            throw Exception(ExceptionType::ArgumentError,
                            concat("battle configuration: unknown field \"", entry.key, "\""));
        }
        // With {"critMultiplier": 3} the visit reaches the double overload and sets that field to
        // 3, while battleDuration keeps its 120.
        std::visit([&](auto member) { assign(config.*member, entry); }, field->member);
    }
    return config;
}

Json BattleConfig::toJson() const {
    Json fields = Json::object();
    for (const Field& field : FIELDS)
        std::visit([&](auto member) { fields.set(field.name, Json(this->*member)); }, field.member);
    return fields;
}

} // namespace velmora::battle
