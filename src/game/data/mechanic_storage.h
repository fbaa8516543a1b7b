#pragma once

#include "game/data/level_storage.h"

namespace velmora {

class Requirements;

/// Names a mechanic by its type.
struct MechanicId {
    static MechanicId valueOf(std::string_view id) { return {std::string(id)}; }
    bool operator==(const MechanicId&) const = default;

    std::string alias;
};

/// A feature of the game: when it unlocks, and the teams and battles that it uses.
class MechanicDescription : public LevelRequirement {
public:
    explicit MechanicDescription(const Json& data);

    MechanicId mechanicId() const { return {type}; }

    std::string type;
    bool enabled;
    /// The least level of the heroes that its teams accept.
    int minHeroLevel;
    /// The key under which its team is saved.
    std::string teamType;
    std::string battleConfig;
    /// Met from `teamLevel` on.
    Ref<Requirements> requirements;
};

/// Stands for the description of a well-known mechanic, which is null when the static data lacks it.
struct MechanicSlot {
    const MechanicDescription* get() const;
    operator const MechanicDescription*() const { return get(); }
    const MechanicDescription* operator->() const { return get(); }

    std::string_view type;
};

class MechanicStorage : public DescriptionStorage<MechanicDescription> {
public:
    static constexpr MechanicSlot ADVENTURE{"adventure"};
    static constexpr MechanicSlot MISSION{"mission"};
    static constexpr MechanicSlot ARENA{"arena"};
    static constexpr MechanicSlot ARENA_LEAGUE{"arena_league"};
    static constexpr MechanicSlot GRAND{"grand"};
    static constexpr MechanicSlot CHEST{"chest"};
    static constexpr MechanicSlot SKILLS{"skills"};
    static constexpr MechanicSlot SOCIAL_GIFT{"social_gift"};
    static constexpr MechanicSlot CLAN{"clan"};
    static constexpr MechanicSlot ENCHANT{"enchant"};
    static constexpr MechanicSlot TOWER{"tower"};
    static constexpr MechanicSlot RATING{"rating"};
    static constexpr MechanicSlot NEWS_FEED{"newsFeed"};
    static constexpr MechanicSlot CHALLENGE{"challenge"};
    static constexpr MechanicSlot BOSS{"boss"};
    static constexpr MechanicSlot CHAT{"chat"};
    static constexpr MechanicSlot PERSONAL_MERCHANT{"personalMerchant"};
    static constexpr MechanicSlot CLAN_DUNGEON{"clan_dungeon"};
    static constexpr MechanicSlot CLAN_CHEST{"clan_chest"};
    static constexpr MechanicSlot TITAN_GIFT{"titan_gift"};
    static constexpr MechanicSlot CLAN_PVP{"clan_pvp"};
    static constexpr MechanicSlot ARTIFACT{"artifact"};
    static constexpr MechanicSlot ZEPPELIN{"zeppelin"};
    static constexpr MechanicSlot ARTIFACT_CHEST{"artifact_chest"};
    static constexpr MechanicSlot ARTIFACT_MERCHANT{"artifact_merchant"};
    static constexpr MechanicSlot EXPEDITIONS{"expeditions"};
    static constexpr MechanicSlot SUBSCRIPTION{"subscription"};
    static constexpr MechanicSlot NY2018_GIFTS{"ny2018_gifts"};
    static constexpr MechanicSlot NY2018_TREE{"ny2018_tree"};
    static constexpr MechanicSlot NY2018_WELCOME{"ny2018_welcome"};
    static constexpr MechanicSlot RAID{"raid"};

    void init(const Json& data) override;

    const MechanicDescription* getByType(std::string_view type) const;
    std::vector<const MechanicDescription*> getUnlockedByTeamLevel(int level) const;

protected:
    void parseItem(const Json& item) override;

private:
    friend struct MechanicSlot;
    using ByType = std::map<std::string, const MechanicDescription*, std::less<>>;

    ByType _byType;
    ByType _bySlot;
};

/// Finds mechanics for the features that know only an id.
class MechanicsManager : public Object {
public:
    const MechanicDescription* getById(const MechanicId& id) const;
};

} // namespace velmora
