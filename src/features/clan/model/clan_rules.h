#pragma once

#include "game/data/description.h"
#include "game/data/reward.h"

namespace velmora {

/// A rank in a clan, with what it allows. Its `id` is its code.
class ClanRole : public DescriptionBase {
public:
    static constexpr int CODE_MEMBER = 2;
    static constexpr int CODE_OFFICER = 3;
    static constexpr int CODE_WARLORD = 4;
    static constexpr int CODE_LEADER = 255;

    explicit ClanRole(const Json& data);

    /// The default name; a clan may have one of its own.
    std::string roleName() const;

    int code;
    bool permission_disband;
    bool permission_edit_banner;
    bool permission_edit_title;
    /// Always the same as `permission_edit_title`.
    bool permission_edit_settings;
    bool permission_edit_admin_rank;
    bool permission_dismiss_member;
    bool permission_edit_champion_status;
    bool permission_announcement;

private:
    std::string _localeCode;
};

class ClanRoleStorage : public DescriptionStorage<ClanRole> {
public:
    const ClanRole* getByCode(int code) const { return getById(code); }
};

/// The numbers and prices of the rule "clan".
struct ClanRuleValueObject {
    /// Throws a `LibParseError` without "paidActivityPoints" or "clanGift".
    explicit ClanRuleValueObject(const Json& data);

    int activityForRuneUpgrade;
    int sameClanCooldown;
    int minTitleLength;
    int maxTitleLength;
    /// Also for the news.
    int maxDescriptionLength;
    int itemsActivityDailyCap;
    /// The gold that each point earned by handing items in costs on top.
    int itemsActivityGoldPerPoint;
    int minContribution;
    int searchLimit;
    /// The days that a clan's `topActivity` covers.
    int topPeriod;
    ResourceListData changeRoleNamesCost;
    ResourceListData changeTitleCost;
    ResourceListData changeIconCost;
    int paidActivityPoints_amount;
    ResourceListData paidActivityPoints_cost;
    RewardData clanGiftReward;
};

} // namespace velmora
