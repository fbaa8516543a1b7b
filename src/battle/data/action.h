#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {
class Json;
}

namespace velmora::battle {

struct BattleStats;

/// The numbers are those of the battle log. `ANY` stands for every type in the filters of effects.
enum class DamageType : std::uint8_t {
    ANY,
    MAGIC,
    PHYSICAL,
    DOT,
    SILENT,
    ELEMENTAL,
    FIRE,
    WATER,
    EARTH,
    NONE = 255,
};

/// Both answer `DamageType::NONE` for what they do not know.
DamageType damageTypeByIdent(std::string_view name);
DamageType damageTypeById(int id);
std::string_view toString(DamageType type);

/// The value formula of a skill: K × base stat + scale × level + c.
struct Action {
    static constexpr const char* MISSING =
        "the skill lacks the prime or secondary action that its script uses";

    /// Hit points, magic power or physical attack.
    enum class Base : std::uint8_t { none, HP, MP, PA };

    Base base = Base::none;
    DamageType type = DamageType::NONE;
    double K = 1;
    double scale = 0;
    double c = 0;

    static Action create(const Json& raw);
    static Action createByParams(Base base, DamageType type, double K = 1, double scale = 0, double c = 0) {
        return {base, type, K, scale, c};
    }
    static Action createConst(double value, DamageType type = DamageType::NONE) {
        return {Base::none, type, 0, 0, value};
    }

    double getValue(const BattleStats& sourceStats, int level) const;
    /// The part of the value that does not depend on stats.
    double getValue(int level) const { return scale * level + c; }
    Base getBase() const { return base; }

    Json toJSON() const;

    bool operator==(const Action&) const = default;
};

} // namespace velmora::battle
