#pragma once

// The static data of the war between servers, and what both kinds of war share of the battles' data.

#include "base/json.h"
#include "features/heroes/model/unit_description.h"
#include "game/data/resource_list.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora::battle {
struct BattleConfig;
}

namespace velmora::clan_war {

class ClanWarType;

/// Ids over one number, one instance each, so that they compare by address and serve as keys.
template <class Tag>
class ClanWarId {
public:
    static const ClanWarId* valueOf(int alias);
    /// The id that an object's key spells, as the server's answers and pushes name slots; null for a key that
    /// is no whole number.
    static const ClanWarId* fromKey(std::string_view key);

    int alias() const { return _alias; }
    std::string toString() const { return std::to_string(_alias); }

private:
    explicit ClanWarId(int alias) : _alias(alias) {}

    int _alias;
};

using ClanWarTier = ClanWarId<struct TierTag>;
using ClanWarFortificationId = ClanWarId<struct FortificationTag>;
using ClanWarSlotId = ClanWarId<struct SlotTag>;

class ClanWarSlotDescription {
public:
    explicit ClanWarSlotDescription(const Json& data);

    const ClanWarSlotId* id;
    const ClanWarFortificationId* fortificationId;
    UnitType unitType;
};

class ClanWarFortificationDescription {
public:
    ClanWarFortificationDescription(const Json& data, const ClanWarType& type);

    /// From 1 in id order; 0 for a slot of another fortification.
    int getSlotIndex(const ClanWarSlotDescription& slot) const;
    const std::vector<const ClanWarSlotDescription*>& getSlots() const { return _slots; }
    int slotsCount() const { return static_cast<int>(_slots.size()); }
    /// Translated on first use.
    const std::string& name() const;

    const ClanWarFortificationId* id;
    int pointReward;
    const ClanWarTier* tier;
    /// Null for none.
    const ClanWarTier* tierUnlock;

private:
    friend class ClanWarLib;

    std::vector<const ClanWarSlotDescription*> _slots;
    mutable std::optional<std::string> _name;
};

struct ClanWarDailyRewardDescription {
    int day = 0;
    int loseReward = 0;
    int winReward = 0;
};

/// The war between servers' rule, fortifications, slots and daily rewards.
class ClanWarLib {
public:
    ClanWarLib(std::string mechanicId, const ClanWarType& type)
        : mechanicId(std::move(mechanicId)), _type(type) {}

    /// The daily rewards may be absent.
    void parse(const Json& libData, const Json& ruleData, const Json& dailyRewardData);

    /// 1 for a unit type that the rule does not size.
    int getSlotSize(const UnitType& unitType) const;
    /// Null for an id that the lib lacks.
    const ClanWarSlotDescription* getSlotById(const ClanWarSlotId* id) const;
    const ClanWarFortificationDescription* getFortificationById(const ClanWarFortificationId* id) const;
    std::vector<const ClanWarFortificationDescription*> getFortifications() const;
    const std::vector<ClanWarDailyRewardDescription>& getDailyRewards() const { return _dailyRewards; }

    const std::string mechanicId;
    int personalAttackLimit = 0;
    int maxGuardsmen = 0;
    /// Seconds before a war that its defence locks.
    double lockNextWarDefenceDuration = 0;
    ResourceListData baseReward;
    int finalRate = 0;
    int buildingRate = 0;

private:
    const ClanWarType& _type;
    std::map<std::string, int> _slotSizes;
    std::map<const ClanWarFortificationId*, std::unique_ptr<ClanWarFortificationDescription>> _fortifications;
    std::map<const ClanWarSlotId*, std::unique_ptr<ClanWarSlotDescription>> _slots;
    std::vector<ClanWarDailyRewardDescription> _dailyRewards;
};

/// `lib` of `core().clanWar`: the war between servers' lib, and the battles' data of both kinds.
class ClanWarLibs {
public:
    static constexpr const char* BATTLE_TYPE = "clanWar";
    /// Taken off the server's battle end times.
    static constexpr double BATTLE_END_TIME_GAP = 5;

    ClanWarLibs();
    ~ClanWarLibs();

    void init(const Json& libData);
    /// Null for the war of one server, whose static data is its own.
    ClanWarLib* getLib(const ClanWarType& type) const;
    const battle::BattleConfig* getBattleConfig(const ClanWarType& warType, const UnitType& unitType) const;

private:
    std::unique_ptr<ClanWarLib> _global;
};

} // namespace velmora::clan_war

namespace velmora {
struct UnitSourceData;
}

namespace velmora::clan_war {

/// What both kinds of war read of a fought battle's record.
namespace ClanWarUtils {

/// The attackers, or the first wave's defenders, each with the state it ended the battle in. A unit that the
/// end state lacks died.
std::vector<UnitSourceData> getAttackersTeam(const Json& rawReplay);
std::vector<UnitSourceData> getDefendersTeam(const Json& rawReplay);
std::string getReplayId(const Json& rawReplay);
/// A slot's defending team that an attack has beaten already: every unit of it fell.
bool isBeaten(const std::vector<UnitSourceData>& team);

} // namespace ClanWarUtils

} // namespace velmora::clan_war
