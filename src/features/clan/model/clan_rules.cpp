/*
 * Reads the clan roles and the clan rule from static data. A role takes its code as its storage
 * id, and that is how the lookup by code finds it.
 */
#include "features/clan/model/clan_rules.h"

#include "base/translate.h"

namespace velmora {

// `permission_edit_settings` has no key of its own and copies the title permission. Fields are
// initialized in the order of their declaration, so it must stay declared after
// `permission_edit_title`.
ClanRole::ClanRole(const Json& data)
    : code(data["code"].asInt()),
      permission_disband(data["permission_disband"].asBool()),
      permission_edit_banner(data["permission_edit_banner"].asBool()),
      permission_edit_title(data["permission_edit_title"].asBool()),
      permission_edit_settings(permission_edit_title),
      permission_edit_admin_rank(data["permission_edit_admin_rank"].asBool()),
      permission_dismiss_member(data["permission_dismiss_member"].asBool()),
      permission_edit_champion_status(data["permission_edit_champion_status"].asBool()),
      permission_announcement(data["permission_announcement"].asBool()),
      _localeCode(data["localeCode"].asString()) {
    // `getByCode` passes a code to `getById`, so the two must be equal: the leader is found under
    // 255.
    id = code;
}

std::string ClanRole::roleName() const {
    return Translate::translate(_localeCode);
}

// The amount is declared before the cost, so `requiredSection` has checked "paidActivityPoints" by
// the time the cost is read from it directly. Swapping the two declarations would lose that order.
ClanRuleValueObject::ClanRuleValueObject(const Json& data)
    : activityForRuneUpgrade(data["activityForRuneUpgrade"].asInt()),
      sameClanCooldown(data["sameClanCooldown"].asInt()),
      minTitleLength(data["minTitleLength"].asInt()),
      maxTitleLength(data["maxTitleLength"].asInt()),
      maxDescriptionLength(data["maxDescriptionLength"].asInt()),
      itemsActivityDailyCap(data["itemsActivityDailyCap"].asInt()),
      itemsActivityGoldPerPoint(data["itemsActivityGoldPerPoint"].asInt()),
      minContribution(data["minContribution"].asInt()),
      searchLimit(data["searchLimit"].asInt()),
      topPeriod(data["topPeriod"].asInt()),
      changeRoleNamesCost(data["changeRoleNamesCost"]),
      changeTitleCost(data["changeTitleCost"]),
      changeIconCost(data["changeIconCost"]),
      paidActivityPoints_amount(requiredSection(data, "paidActivityPoints")["activityPoints"].asInt()),
      paidActivityPoints_cost(data["paidActivityPoints"]["cost"]),
      clanGiftReward(requiredSection(data, "clanGift")["reward"]) {}

} // namespace velmora
