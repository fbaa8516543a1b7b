#pragma once

#include "base/json.h"
#include "base/numbers.h"

#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

/// The lowest VIP level at which each convenience is open.
struct VipRuleValueObject {
    VipRuleValueObject() = default;
    explicit VipRuleValueObject(const Json& rawData);

    int missionRaid = 0;
    int missionMultiRaid = 0;
    int towerReset = 0;
    int tower3rdChest = 0;
    int enchant = 0;
    int dungeonAutofight = 0;
};

/// The game-wide settings of the static data. A feature's typed rule takes one line here and one in `init`.
class RuleStorage {
public:
    template <class T>
    using Rule = std::shared_ptr<const T>;

    void init(const Json& data);

    /// The raw rule, absent when the static data has none.
    Json getValue(std::string_view key) const { return _values[key]; }
    /// The raw rule; throws a `LibParseError` that names it when the static data has none.
    Json required(std::string_view key) const;
    std::optional<int> getSocialQuestId() const;

    Json nicknameUpdate;
    Json socialQuest;
    /// By stat name: power per point, for heroes and for titans, and the order of display.
    Json powerPerStat;
    Json titanPowerPerStat;
    Json battleStatDataPriority;

    double titanLevelPowerCoefficient = NaN;
    double artifactWeaponPowerMultiplier = NaN;
    double titanExperienceStarMoneyCost = NaN;
    int runeEnchantStarmoney = 0;

    Rule<struct ArenaRuleValueObject> arenaRule;
    Rule<class ArtifactChestRule> artifactChestRule;
    Rule<struct BossRule> bossRule;
    Rule<struct ChatRuleValueObject> chatRule;
    Rule<struct ClanRuleValueObject> clanRule;
    Rule<struct ClanWarRuleValueObject> clanWarRule;
    Rule<struct DungeonRuleValueObject> dungeonRule;
    Rule<struct TitanGiftResourceRule> titanGiftResource;
    Rule<struct TitanArenaRule> titanArenaRule;
    Rule<class TowerRuleValueObject> towerRule;
    Rule<struct TownChestRule> townChestRule;
    Rule<VipRuleValueObject> vipRule = std::make_shared<VipRuleValueObject>();
    Rule<class MercenaryRuleValueObject> mercenaryRule;
    Rule<class RuleFBVat> fbVATRule;
    Rule<class QuizRule> quizRule;
    Rule<class NY2018TreeRule> ny2018TreeRule;

private:
    Json _values;
};

} // namespace velmora
