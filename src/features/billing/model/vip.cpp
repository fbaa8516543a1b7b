/*
 * Turns the static VIP data into profits, hire limits and the text lines that describe a VIP
 * level. The aggregator walks the shops, modifiers, gifts, refillables, chat requirements and
 * rules in a fixed order and hands each candidate to the factory, which words it or returns
 * nothing. The aggregator keeps only what the factory worded, so the choice of what earns a line
 * is split between the two: the level checks on the rules sit in the aggregator, the comparison
 * with the level below in the factory.
 */
#include "features/billing/model/vip.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "features/chat/model/chat_manager.h"
#include "features/shops/model/shop_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/refillable_storage.h"
#include "game/data/reward_modifier.h"
#include "game/data/rule_storage.h"
#include "game/requirements/requirement_types.h"
#include "game/requirements/requirements.h"

#include <cmath>

namespace velmora {

namespace {

/// Stored as 32-bit integers: the fraction goes towards zero, and what is not finite counts as 0.
int wholeOrZero(double value) {
    // The finite check has to come before the cast, because casting an infinity or a NaN to int is
    // undefined. A hero power of 0 gets here as such a value, since its logarithm is minus
    // infinity, and yields 0.
    return std::isfinite(value) ? static_cast<int>(std::trunc(value)) : 0;
}

// Gives the bonus over the plain amount, so 1.5 becomes "50". Rounding matters: 1.15 less 1, times
// 100, comes out just under 15 in floating point, and cutting off the fraction would show 14.
std::string percentOf(double multiplier) {
    return toText(static_cast<int>(std::lround((multiplier - 1) * 100)));
}

VipBenefitValueObject line(std::string_view key, const std::vector<std::string>& arguments = {}) {
    return {Translate::translateArgs(key, arguments)};
}

/// None for a refillable whose benefit the texts do not word.
std::optional<VipBenefitValueObject> lineFor(const std::string& key,
                                             const std::vector<std::string>& arguments) {
    // The key is put together from the refillable's own ident, so a refillable can be in the data
    // before it has a text. Asking first drops its line and keeps a bare key off the screen.
    if (!Translate::has(key))
        return std::nullopt;
    return line(key, arguments);
}

} // namespace

MercenaryRuleValueObject::MercenaryRuleValueObject(const Json& rule)
    : _log(rule["log"].asNumber()),
      _k(rule["k"].asNumber()),
      _pow(rule["pow"].asNumber()),
      _minTime(rule["minTime"].asNumber()) {
    const Json counts = rule["maxMercenaries"];
    // The keys are VIP levels and may come in any order, as the list only grows. Levels that the
    // table skips stay at 0: entries 0 to 1 and 3 to 5 give the list 1, 0, 0, 5, so level 2 may
    // hire out none.
    for (const JsonMember& entry : tableEntries(counts)) {
        const int level = static_cast<int>(parseNumber(entry.key));
        if (level >= static_cast<int>(_maxMercenaries.size()))
            _maxMercenaries.resize(level + 1);
        _maxMercenaries[level] = entry.value.asInt();
    }
}

// `_pow` is a plain factor here, not an exponent. With `_log` 10, `_pow` 0.5 and `_k` 2, a power
// of 100 gives (4.605 * 10 + 50) * 2 = 192.1, which is returned as 192.
int MercenaryRuleValueObject::getHireProfit(double heroPower) const {
    return wholeOrZero((std::log(heroPower) * _log + heroPower * _pow) * _k);
}

// The same sum as for hiring, but scaled by the hours and not by `_k`. The fraction is cut only
// after the multiplication, so parts of an hour count: 96.05 a unit over 3 hours returns 288.
int MercenaryRuleValueObject::getGuardianProfit(double heroPower, double hoursOnGuard) const {
    return wholeOrZero((std::log(heroPower) * _log + heroPower * _pow) * hoursOnGuard);
}

int MercenaryRuleValueObject::getMercenariesCountPerVipLevel(int vipLevel) const {
    return entryOrLast(_maxMercenaries, vipLevel);
}

// `id` is a member of the base class and so cannot stand in the initializer list. A cost or reward
// that the record lacks stays an empty optional, which readers must test before use.
AdmirationDescription::AdmirationDescription(const Json& record) : vipLevel(record["vipLevel"].asInt()) {
    id = record["id"].asInt();
    if (record.has("payerCost"))
        payerCost.emplace(record["payerCost"]);
    if (record.has("payerReward"))
        payerReward.emplace(record["payerReward"]);
    if (record.has("receiverReward"))
        receiverReward.emplace(record["receiverReward"]);
}

std::vector<const AdmirationDescription*> AdmirationDescriptionStorage::getAvailable(int vipLevel) const {
    return filter([vipLevel](const AdmirationDescription& gift) { return gift.vipLevel <= vipLevel; });
}

// The exact match ties each gift to one level, so its line appears where it unlocks and is not
// repeated on the levels above, unlike `getAvailable`, which adds up.
std::vector<const AdmirationDescription*> AdmirationDescriptionStorage::getUnlockableAt(int vipLevel) const {
    return filter([vipLevel](const AdmirationDescription& gift) { return gift.vipLevel == vipLevel; });
}

using Line = VipBenefitValueObjectFactory::Line;

Line VipBenefitValueObjectFactory::billingGems(const RewardModifierDescription& modifier) const {
    return line("UI_VIP_BENEFIT_BILLING_GEMS", {percentOf(modifier.multiplier)});
}

Line VipBenefitValueObjectFactory::raidGold(const RewardModifierDescription& modifier) const {
    return line("UI_VIP_BENEFIT_RAID_GOLD", {percentOf(modifier.multiplier)});
}

Line VipBenefitValueObjectFactory::towerGold(const RewardModifierDescription& modifier) const {
    return line("UI_VIP_BENEFIT_TOWER_GOLD", {percentOf(modifier.multiplier)});
}

Line VipBenefitValueObjectFactory::admiration(const AdmirationDescription& gift) const {
    // Both checks must come before the first item is taken, as its amount and name are read at
    // once.
    if (!gift.receiverReward || gift.receiverReward->isEmpty())
        return std::nullopt;
    const Ref<InventoryItem> item = gift.receiverReward->outputDisplayFirst();
    return line("UI_VIP_BENEFIT_ADMIRATION", {NumberUtils::numberToString(item->amount()), item->name()});
}

Line VipBenefitValueObjectFactory::refillableMaxLevel(const RefillableDescription& refillable,
                                                      int level) const {
    const int value = refillable.maxValueByLevel(level);
    // A line appears only where the value changes. For maximums 100, 100, 120 that is level 0,
    // which has nothing below to compare with, and level 2.
    if (level > 0 && value == refillable.maxValueByLevel(level - 1))
        return std::nullopt;
    return lineFor(concat("UI_VIP_BENEFIT_MAX_", toUpper(refillable.ident)), {toText(value)});
}

Line VipBenefitValueObjectFactory::refillableMaxRefillCount(const RefillableDescription& refillable,
                                                            int level) const {
    const int count = refillable.maxRefillCountByLevel(level);
    // A count of 0 gets no line even at level 0. For counts 0, 1, 1, 3 the lines come at levels 1
    // and 3.
    if (count <= 0 || (level > 0 && count == refillable.maxRefillCountByLevel(level - 1)))
        return std::nullopt;
    return lineFor(concat("UI_VIP_BENEFIT_REFILLS_", toUpper(refillable.ident)), {toText(count)});
}

// There is no comparison with the level below, so the line is repeated on each level that may hire
// out at least one.
Line VipBenefitValueObjectFactory::mercenaryRule(const MercenaryRuleValueObject& rule, int level) const {
    const int count = rule.getMercenariesCountPerVipLevel(level);
    if (count <= 0)
        return std::nullopt;
    return line("UI_VIP_BENEFIT_MERCENARIES", {toText(count)});
}

Line VipBenefitValueObjectFactory::missionRaidAvailable() const {
    return line("UI_VIP_BENEFIT_MISSION_RAID");
}

Line VipBenefitValueObjectFactory::bigMissionRaidAvailable() const {
    return line("UI_VIP_BENEFIT_MISSION_MULTI_RAID");
}

Line VipBenefitValueObjectFactory::tower3rdChest() const {
    return line("UI_VIP_BENEFIT_TOWER_3RD_CHEST");
}

Line VipBenefitValueObjectFactory::enchantAvailable() const {
    return line("UI_VIP_BENEFIT_ENCHANT");
}

Line VipBenefitValueObjectFactory::shopPermanent(const ShopDescription& shop) const {
    return line("UI_VIP_BENEFIT_SHOP_PERMANENT", {shop.name()});
}

Line VipBenefitValueObjectFactory::dungeonAutofightAvailable() const {
    return line("UI_VIP_BENEFIT_DUNGEON_AUTOFIGHT");
}

Line VipBenefitValueObjectFactory::vipChatAvailable() const {
    return line("UI_VIP_BENEFIT_VIP_CHAT");
}

std::vector<VipBenefitValueObject> VipBenefitDataAggregator::getBenefitsByLevel(int level) const {
    std::vector<VipBenefitValueObject> lines;
    // Drops the empty results in one place, so the sources below can pass on whatever the factory
    // returns.
    const auto append = [&lines](Line entry) {
        if (entry)
            lines.push_back(std::move(*entry));
    };
    const ShopLib& shops = core().shop->lib;
    // Level 0 is left out on purpose of the match: a shop whose permanent level is 0 would
    // otherwise be listed as a benefit of having no VIP level.
    for (const std::string& type : shops.getShopsTypes())
        if (const ShopDescription* shop = shops.getShopByType(type);
            shop->vipLevelPermanent == level && level > 0)
            append(_factory.shopPermanent(*shop));

    // The chain gives a modifier one line at most, by the first kind that fits. A modifier of
    // another kind gets none.
    for (const RewardModifierDescription* modifier :
         DataStorage::rewardModifier().getByVipLevel(DataStorage::level().getVipLevel(level))) {
        if (modifier->isOnBilling())
            append(_factory.billingGems(*modifier));
        else if (modifier->isOnEndRaidBattle())
            append(_factory.raidGold(*modifier));
        else if (modifier->isOnTowerChest())
            append(_factory.towerGold(*modifier));
    }
    for (const AdmirationDescription* gift : DataStorage::admiration().getUnlockableAt(level))
        append(_factory.admiration(*gift));
    // A list with a single entry has nothing that could differ between levels, so only longer
    // lists are put to the factory.
    for (const RefillableDescription* refillable : DataStorage::refillable().getVipUpgradeable()) {
        if (refillable->maxValue.size() > 1)
            append(_factory.refillableMaxLevel(*refillable, level));
        if (refillable->maxRefillCount.size() > 1)
            append(_factory.refillableMaxRefillCount(*refillable, level));
    }
    // The comparison is "at most", so the chat line stays on the levels above the one that opens
    // the chat. Without requirements there is no line.
    if (const Requirements* chat = core().chat->lib().availableRequirements.get())
        for (const auto& requirement : chat->getByType(VipLevelRequirement::REQUIRE_TYPE))
            if (static_cast<const VipLevelRequirement&>(*requirement).level <= level)
                append(_factory.vipChatAvailable());

    const RuleStorage& rules = DataStorage::rule();
    if (rules.mercenaryRule)
        append(_factory.mercenaryRule(*rules.mercenaryRule, level));
    // This rule must be loaded before the call, as it is read for each level.
    const VipRuleValueObject& vip = *rules.vipRule;
    // The two raid lines exclude each other. With `missionRaid` 1 and `missionMultiRaid` 5, levels
    // 1 to 4 show the single raid and level 5 onwards the multiple one.
    if (vip.missionRaid <= level && level < vip.missionMultiRaid)
        append(_factory.missionRaidAvailable());
    if (level >= vip.missionMultiRaid)
        append(_factory.bigMissionRaidAvailable());
    if (level >= vip.tower3rdChest)
        append(_factory.tower3rdChest());
    if (level >= vip.enchant)
        append(_factory.enchantAvailable());
    if (level >= vip.dungeonAutofight)
        append(_factory.dungeonAutofightAvailable());
    return lines;
}

} // namespace velmora
