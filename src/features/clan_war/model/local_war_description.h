#pragma once

// The static data of the war between the clans of one server.

#include "game/data/description.h"

namespace velmora {

class ClanWarSlotDescription;

class ClanWarFortificationDescription : public DescriptionBase {
public:
    explicit ClanWarFortificationDescription(const Json& data);
    void applyLocale() override;

    int pointReward;
    int tier;
    /// The tier that its fall opens.
    int tierUnlock;
    std::vector<const ClanWarSlotDescription*> teamSlots;
};

/// The place of one defending team in a fortification.
class ClanWarSlotDescription : public DescriptionBase {
public:
    static constexpr std::string_view TYPE_HERO = "hero";
    static constexpr std::string_view TYPE_TITAN = "titan";

    ClanWarSlotDescription(const Json& data, const ClanWarFortificationDescription& fortification);

    bool isHeroSlot;
    int fortificationId;
    /// Among the slots of its fortification, from 0.
    int index;
    const ClanWarFortificationDescription* fortificationDesc;
};

struct ClanWarLeagueDivisionDescription {
    int id = 0;
    /// Its rewards, as the static data has them.
    Json data;
};

struct ClanWarLeagueDescription {
    explicit ClanWarLeagueDescription(const Json& data);

    std::string name() const;

    int id;
    int divisionSize;
    int frameId;
    int promoCount;
    /// The `promoCount` of the league before it.
    int bestCount = 0;
    int maxChampions;
    int maxAttackAttempts;
    std::vector<ClanWarLeagueDivisionDescription> divisions;
};

class ClanWarStorage : public DescriptionStorage<ClanWarFortificationDescription> {
public:
    void init(const Json& data) override;

    const ClanWarFortificationDescription* getFortificationById(int id) const { return getById(id); }
    const ClanWarSlotDescription* getSlotById(int id) const;
    /// By id.
    std::vector<const ClanWarFortificationDescription*> getFortificationList() const;
    const std::vector<ClanWarLeagueDescription>& getLeaguesList() const { return _leagues; }
    /// The last league stands in for an unknown id.
    const ClanWarLeagueDescription* getLeagueById(int id) const;

private:
    std::vector<std::unique_ptr<ClanWarSlotDescription>> _slots;
    std::vector<ClanWarLeagueDescription> _leagues;
};

struct ClanWarRuleValueObject {
    explicit ClanWarRuleValueObject(const Json& rule);

    double warStartTime;
    int startHour;
    int matchmakingMinOccupiedSlots;
    int victoryPointsPerFortificationTeam;
    int personalAttackLimit;
    int clanAttackLimit;
    int maxWarriors;
    std::string firstSeason;
    int seasonPromoMatch;
    int heroBattlegroundAsset;
    int titanBattlegroundAsset;
};

} // namespace velmora
