#pragma once

#include "base/json.h"

#include <map>
#include <string>

namespace velmora {

/// One of the fixed places an expedition runs in, and what it takes to start one there.
struct ExpeditionSlotDescription {
    static constexpr const char* TYPE_PREMIUM = "premium";
    static constexpr const char* TYPE_NORMAL = "normal";

    explicit ExpeditionSlotDescription(const Json& record);

    bool unlockRequirementTeamLevel() const { return unlockTeamLevel > 0; }
    bool unlockRequirementVipLevel() const { return unlockVipLevel > 0; }

    int id = 0;
    bool isPremium = false;
    int unlockTeamLevel = 0;
    int unlockVipLevel = 0;
    bool unlockRequirementSubscription = false;
};

/// The tale an expedition tells, with the unit pictured beside it.
struct ExpeditionStoryDescription {
    explicit ExpeditionStoryDescription(const Json& record);

    std::string title() const;
    std::string name() const { return title(); }
    std::string desc_before() const;
    std::string desc_after() const;
    /// The place within the slot's land, then the land.
    std::string location() const;

    int id = 0;
    int unitId = 0;
    double assetScale = 1;
    int slotId = 0;
    bool isHero = false;
    bool isValkyrie = false;
};

class ExpeditionSlotStorage {
public:
    void init(const Json& slots);
    void initStories(const Json& stories);
    /// Null for an unknown id.
    const ExpeditionSlotDescription* getById(int id) const;
    const ExpeditionStoryDescription* getStoryById(int id) const;

private:
    std::map<int, ExpeditionSlotDescription> _slots;
    std::map<int, ExpeditionStoryDescription> _stories;
};

} // namespace velmora
