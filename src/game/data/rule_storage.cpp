/*
 * Loads the game-wide settings once the static data is there, turning raw JSON into plain fields
 * and typed rule objects. `init` stores the whole object first, and the lookups by key then read
 * from that copy. Rules fetched through `required` stop the loading when they are absent, while
 * the others are built from whatever is there. The feature headers are included because creating a
 * rule needs its complete type, which the class itself only forward-declares.
 */
#include "game/data/rule_storage.h"

#include "base/strings.h"
#include "features/arena/model/arena_description.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/vip.h"
#include "features/boss/model/boss_description.h"
#include "features/chat/model/chat_types.h"
#include "features/chests/model/artifact_chest.h"
#include "features/chests/model/town_chest.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/dungeon/model/dungeon_description.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/quiz/model/quiz_rule.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/tower/model/tower_description.h"
#include "game/data/description.h"

namespace velmora {

// A level that the data leaves out reads as 0, the same as the default.
VipRuleValueObject::VipRuleValueObject(const Json& rawData)
    : missionRaid(rawData["missionRaid"].asInt()),
      missionMultiRaid(rawData["missionMultiRaid"].asInt()),
      towerReset(rawData["towerReset"].asInt()),
      tower3rdChest(rawData["tower3rdChest"].asInt()),
      enchant(rawData["enchant"].asInt()),
      dungeonAutofight(rawData["dungeonAutofight"].asInt()) {}

void RuleStorage::init(const Json& data) {
    // Has to come first: `required` and `getValue` read `_values`, not `data`.
    _values = data;

    nicknameUpdate = data["nicknameUpdate"];
    socialQuest = data["socialQuest"];
    powerPerStat = data["powerPerStat"];
    titanPowerPerStat = data["titanPowerPerStat"];
    battleStatDataPriority = data["battleStatDataPriority"];
    // NaN marks a missing coefficient: it carries through any arithmetic, where a 0 would pass for
    // a real value.
    titanLevelPowerCoefficient = data["titanLevelPowerCoefficient"].asNumber(NaN);
    artifactWeaponPowerMultiplier = data["artifactWeaponPowerMultiplier"].asNumber(NaN);
    titanExperienceStarMoneyCost = data["titanExperienceStarMoneyCost"].asNumber(NaN);
    runeEnchantStarmoney = data["runeEnchantStarmoney"].asInt();

    // A missing rule throws from here on, and the fields assigned before it keep their new values.
    // Without "arena", for example, the tower rule is already set and the boss rule is not.
    chatRule = std::make_shared<ChatRuleValueObject>(required("chat"));

    clanRule = std::make_shared<ClanRuleValueObject>(required("clan"));

    clanWarRule = std::make_shared<ClanWarRuleValueObject>(required("clanWar"));

    mercenaryRule = std::make_shared<MercenaryRuleValueObject>(required("mercenary"));
    // Passed on without a check, so an absent "fbVAT" does not stop the loading; the same goes for
    // "vip" below.
    fbVATRule = std::make_shared<RuleFBVat>(data["fbVAT"]);

    vipRule = std::make_shared<VipRuleValueObject>(data["vip"]);

    towerRule = std::make_shared<TowerRuleValueObject>(required("tower"));

    arenaRule = std::make_shared<ArenaRuleValueObject>(required("arena"));
    titanArenaRule = std::make_shared<TitanArenaRule>(required("titanArena"));

    townChestRule = std::make_shared<TownChestRule>(required("townChest"));

    bossRule = std::make_shared<BossRule>(required("boss"));

    titanGiftResource = std::make_shared<TitanGiftResourceRule>(required("titanGiftResourceBase"));

    dungeonRule = std::make_shared<DungeonRuleValueObject>(required("dungeon"));

    artifactChestRule = std::make_shared<ArtifactChestRule>(required("artifactChest"),
                                                            required("artifactChest_rewardPresentation"));

    quizRule = std::make_shared<QuizRule>(required("quiz"));

    // Uses `getValue` because this rule may be absent; the constructor then receives a `Json`
    // without a value.
    ny2018TreeRule = std::make_shared<NY2018TreeRule>(getValue("ny_client"));
}

Json RuleStorage::required(std::string_view key) const {
    Json value = getValue(key);
    if (!value.hasValue())
        throw LibParseError(concat("the static data lacks the rule \"", key, "\""));
    return value;
}

// An empty result means that no quest is set, which keeps that case apart from a quest id of 0.
std::optional<int> RuleStorage::getSocialQuestId() const {
    const Json questId = getValue("fbConnectRewardQuestId")["questId"];
    return questId.hasValue() ? std::optional(questId.asInt()) : std::nullopt;
}

} // namespace velmora
