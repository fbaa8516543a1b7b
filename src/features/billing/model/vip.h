#pragma once

#include "game/data/description.h"
#include "game/data/reward.h"

#include <optional>

namespace velmora {

class RefillableDescription;
class RewardModifierDescription;
class ShopDescription;

/// What hiring out heroes brings, and how many a VIP level may hire out: the rule "mercenary".
class MercenaryRuleValueObject {
public:
    explicit MercenaryRuleValueObject(const Json& rule);

    int getHireProfit(double heroPower) const;
    int getGuardianProfit(double heroPower, double hoursOnGuard) const;
    /// The last entry for a level beyond the list.
    int getMercenariesCountPerVipLevel(int vipLevel) const;

private:
    double _log = 0;
    double _k = 0;
    double _pow = 0;
    double _minTime = 0;
    std::vector<int> _maxMercenaries;
};

/// A gift that a VIP player may give another.
class AdmirationDescription : public DescriptionBase {
public:
    explicit AdmirationDescription(const Json& record);

    int vipLevel = 0;
    std::optional<ResourceListData> payerCost;
    std::optional<RewardData> payerReward;
    std::optional<RewardData> receiverReward;
};

class AdmirationDescriptionStorage : public DescriptionStorage<AdmirationDescription> {
public:
    std::vector<const AdmirationDescription*> getAvailable(int vipLevel) const;
    std::vector<const AdmirationDescription*> getUnlockableAt(int vipLevel) const;
    const AdmirationDescription* getAdmirationById(int id) const { return getById(id); }
};

/// One line of what a VIP level brings.
struct VipBenefitValueObject {
    std::string text;
};

/// Words the lines. Each gives none for what is not worth a line.
class VipBenefitValueObjectFactory {
public:
    using Line = std::optional<VipBenefitValueObject>;

    Line billingGems(const RewardModifierDescription& modifier) const;
    Line raidGold(const RewardModifierDescription& modifier) const;
    Line towerGold(const RewardModifierDescription& modifier) const;
    Line admiration(const AdmirationDescription& gift) const;
    Line refillableMaxLevel(const RefillableDescription& refillable, int level) const;
    Line refillableMaxRefillCount(const RefillableDescription& refillable, int level) const;
    Line mercenaryRule(const MercenaryRuleValueObject& rule, int level) const;
    Line missionRaidAvailable() const;
    Line bigMissionRaidAvailable() const;
    Line tower3rdChest() const;
    Line enchantAvailable() const;
    Line dungeonAutofightAvailable() const;
    Line vipChatAvailable() const;
    /// The shop stays open for good from this level on.
    Line shopPermanent(const ShopDescription& shop) const;
};

/// The lines of a VIP level, from the static data, in a fixed order of sources.
class VipBenefitDataAggregator {
public:
    std::vector<VipBenefitValueObject> getBenefitsByLevel(int level) const;

private:
    VipBenefitValueObjectFactory _factory;
};

} // namespace velmora
