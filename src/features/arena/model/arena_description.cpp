/*
 * Reads the arena tables of the game data and answers what a place earns and why an enemy hides
 * teams. ArenaDescriptionStorage::init fills both arena records and the reward rows, which
 * getRewardByPlace then searches. The rule structs take their values once, in their constructors.
 * A new init replaces the rows, so a row reference taken before it must not be kept.
 */
#include "features/arena/model/arena_description.h"

#include "base/logger.h"
#include "base/translate.h"
#include "game/data/description.h"

namespace velmora {
namespace {

constexpr int GRAND_COIN_ID = 2;

ArenaDescription readArena(const Json& raw) {
    return {raw["ident"].asString(), raw["refillableBattleId"].asInt(), raw["refillableCooldownId"].asInt()};
}

} // namespace

ArenaRewardDescription::ArenaRewardDescription(const Json& row)
    : placeFrom(row["placeFrom"].asInt()),
      placeTo(row["placeTo"].asInt()),
      arenaDailyReward(row["arenaPlaceDailyReward"]),
      grandHourlyReward(row["grandArenaPlaceHourlyReward"]["coin"][GRAND_COIN_ID].asInt()) {}

void ArenaDescriptionStorage::init(const Json& section) {
    const Json types = requiredSection(section, "type");
    arena = readArena(types["arena"]);
    grand = readArena(types["grand"]);
    _rewards.clear();
    for (const Json& row : tableRows(requiredSection(section, "reward"))) {
        ensure(row.hasValue(), "a row of the arena's rewards is missing");
        _rewards.emplace_back(row);
    }
}

const ArenaRewardDescription& ArenaDescriptionStorage::getRewardByPlace(int place) const {
    // The search runs from the end, so where ranges overlap the later row wins: with rows 1-10 and
    // 5-20, place 7 gets the second.
    for (auto row = _rewards.rbegin(); row != _rewards.rend(); ++row)
        if (row->placeFrom <= place && place <= row->placeTo)
            return *row;
    return _emptyReward;
}

ArenaRuleValueObject::ArenaRuleValueObject(const Json& rule)
    : grandHideTop(rule["grandHideTop"].asInts()),
      arenaBattlegroundAsset(rule["arenaBattlegroundAsset"].asInt()),
      grandBattlegroundAsset(rule["grandBattlegroundAsset"].asInt()),
      arenaEnemiesRerollCooldown(rule["arenaEnemiesRerollCooldown"].asNumber()),
      grandRewardNotifyPrize(rule["grandRewardNotifyPrize"].asInt()) {}

TitanArenaRule::TitanArenaRule(const Json& rule)
    : scorePerTitanAtk(rule["scorePerTitanAtk"].asInt()),
      scorePerTitanDef(rule["scorePerTitanDef"].asInt()) {}

std::optional<std::string> ArenaRuleValueObject::resolveGrandHideTopMessage(int shown) const {
    if (!entryAt(grandHideTop, shown))
        return {};
    // The range starts one place after the previous entry ends: with grandHideTop {10, 50}, one
    // shown team gives 11 and 50. Zero has no previous entry, so its text takes no numbers.
    const std::string key = concat("UI_TOOLTIP_GRAND_TEAM_HIDE_", shown);
    return shown == 0 ? Translate::translate(key)
                      : Translate::translateArgs(key, grandHideTop[shown - 1] + 1, grandHideTop[shown]);
}

} // namespace velmora
