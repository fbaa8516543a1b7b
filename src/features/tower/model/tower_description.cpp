/*
 * Reads the tower's static data into descriptions of buffs, floors and rewards, and answers
 * lookups on them. TowerStorage::init must run before the lookups, whose pointers lead into the
 * storage itself. TowerRuleValueObject keeps the general rule and turns base rewards into the
 * ranges and maximums shown for a battle.
 */
#include "features/tower/model/tower_description.h"

#include "base/collections.h"
#include "base/translate.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"

#include <algorithm>

namespace velmora {

TowerFloorType towerFloorTypeByIdent(std::string_view ident) {
    return ident == "battle" ? TowerFloorType::BATTLE
           : ident == "buff" ? TowerFloorType::BUFF
                             : TowerFloorType::CHEST;
}

std::string_view towerFloorIdent(TowerFloorType type) {
    // With no default label, a compiler can warn when a new floor type is not handled here.
    switch (type) {
    case TowerFloorType::BATTLE: return "battle";
    case TowerFloorType::BUFF: return "buff";
    case TowerFloorType::CHEST: break;
    }
    return "chest";
}

TowerBuffDescription::TowerBuffDescription(const Json& data)
    : effect{data["effect"]["value"].asNumber(), data["effect"]["effect"].asString(),
             data["effect"]["isStateEffect"].asBool()},
      cost(data["cost"]),
      type(data["type"].asString()),
      assetAtlas(data["assetAtlas"].asInt()),
      assetTexture(data["assetTexture"].asString()),
      icon(data["icon"].hasValue() ? ImageData::data(data["icon"]) : nullptr) {
    // Set in the body because id belongs to the base class, and a derived constructor's
    // initializer list cannot name it.
    id = data["id"].asInt();
}

std::string TowerBuffDescription::name() const {
    return Translate::translate(concat("LIB_TOWERBUFF_NAME_", id));
}

std::string TowerBuffDescription::descText() const {
    return Translate::translateArgs(concat("LIB_TOWERBUFF_DESC_", id), toInt32(effect.value));
}

std::string TowerBuffDescription::message() const {
    return Translate::translateArgs(concat("LIB_TOWERBUFF_MESSAGE_", id), toInt32(effect.value));
}

// The test for pointReward reads the member type, which must stay declared before pointReward so
// that it is initialized first.
TowerFloorDescription::TowerFloorDescription(const Json& data)
    : floor(data["floor"].asInt()),
      type(towerFloorTypeByIdent(data["type"].asString())),
      pointReward(type == TowerFloorType::BATTLE ? data["pointReward"].asInt() : 0) {
    for (const auto& [number, cost] : data["floorData"]["cost"].members())
        _chestCosts.emplace(Json(number).asInt(), cost);
}

// With 2 chests opened the next is the third, so the price under key 3 is returned.
const ResourceListData* TowerFloorDescription::getChestCost(int chestsAlreadyOpened) const {
    return findValue(_chestCosts, chestsAlreadyOpened + 1);
}

void TowerStorage::init(const Json& data) {
    DescriptionStorage::init(data["buff"]);
    // maxFloorNumber() is just the count of these rows, so it matches the top floor only while
    // floors are numbered from 1 without gaps.
    for (const Json& row : tableRows(data["floor"]))
        _floors.emplace_back(row);
    for (const Json& row : tableRows(data["reward"]))
        _rewards.push_back({row["id"].asInt(), row["pointsEarned"].asInt(), RewardData(row["reward"])});
    // Sorts by points, highest first; rewards with equal points keep their table order.
    std::ranges::stable_sort(_rewards, std::greater(), &TowerRewardDescription::pointsEarned);
}

// The second condition keeps a buff only if its id resolves to that very object, so a duplicate id
// cannot yield two entries.
std::vector<const TowerBuffDescription*> TowerStorage::getBuffListByEffect(std::string_view effect) const {
    return filter([&](const TowerBuffDescription& buff) {
        return buff.effect.effect == effect && getById(buff.id) == &buff;
    });
}

const TowerFloorDescription* TowerStorage::getFloor(int floorId) const {
    const auto found = std::ranges::find(_floors, floorId, &TowerFloorDescription::floor);
    return found == _floors.end() ? nullptr : &*found;
}

// The given floor is not counted: with battle floors 1, 2, 4 and 5, asking for 5 gives 3.
int TowerStorage::countBattleFloorsTill(int floorNumber) const {
    return static_cast<int>(std::ranges::count_if(_floors, [floorNumber](const TowerFloorDescription& floor) {
        return floor.floor < floorNumber && floor.type == TowerFloorType::BATTLE;
    }));
}

TowerRuleValueObject::TowerRuleValueObject(const Json& rule)
    : buffCoinId(rule["buffCoinId"].asInt()),
      battlegroundAsset(rule["battlegroundAsset"].asInt()),
      maxSkipFloor(rule["maxSkipFloor"].asInt()),
      skipCost(rule["skipCost"]),
      _buffCoinReward(rule["buffCoinReward"].asNumber()),
      _rewardMultiplier(rule["rewardMultiplier"].asNumbers()) {}

int TowerRuleValueObject::most(double base) const {
    return _rewardMultiplier.empty() ? 0 : toInt32(base * _rewardMultiplier.back());
}

// The low end uses the multiplier at index 1, the high end the last one. With multipliers 0, 1, 2,
// 3 and a base of 2 the text is "2-6".
std::string TowerRuleValueObject::range(double base) const {
    return concat(toInt32(base * entryOrLast(_rewardMultiplier, 1)), '-', most(base));
}

// Normal and hard give the same range; only a missing difficulty changes the text, to "0".
std::string
TowerRuleValueObject::getDifficultySkullReward(std::optional<TowerBattleDifficulty> difficulty) const {
    return difficulty ? range(_buffCoinReward) : "0";
}

std::string TowerRuleValueObject::getPointReward(int basePointReward) const {
    return basePointReward == 0 ? "0" : range(basePointReward);
}

const TowerRuleValueObject& towerRule() {
    return *DataStorage::rule().towerRule;
}

} // namespace velmora
