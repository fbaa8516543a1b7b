/*
 * Turns the static data of the New Year into objects: the gift boxes, and the rule of the clan's
 * tree with its toys, levels and fireworks. The constructors read the Json once, and the lookups
 * then search the vectors built from it. The sender's reward is the exception: it stays raw and is
 * worked out at each call, because it depends on the heroes that the player's NewYearData holds at
 * that moment.
 */
#include "features/new_year/model/new_year_lib.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/chests/model/loot_box.h"
#include "features/new_year/model/new_year_data.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

// Reads the first entry alone; an empty list gives 0, which senderReward takes as nothing to add.
int firstAmount(const Json& list) {
    return list.size() > 0 ? list[0]["amount"].asInt() : 0;
}

} // namespace

NYGiftDescription::NYGiftDescription(const Json& data)
    : PseudoResourceDescription(data),
      _asset(data["asset"].asString()),
      _sortIndex(data["sortIndex"].asInt()),
      _cost(data["cost"]),
      _senderReward(data["senderReward"]) {
    id = static_cast<int>(data["id"].asUint());
    const Json recipient = data["recipientReward"];
    if (recipient.has("reward"))
        _recipientReward.emplace(recipient["reward"]);
    if (recipient.has("randomSkin"))
        _skins = split(recipient["randomSkin"].asString(), ",");
    if (recipient.has("lootBox"))
        _lootBox = DataStorage::lootBox().getByIdent(recipient["lootBox"].asString());
    // Comes after id is set, since the key of the name is built from it: id 7 reads
    // LIB_EVENT_BOX_NAME_7.
    applyLocale();
}

void NYGiftDescription::applyLocale() {
    _name = Translate::translate(concat("LIB_EVENT_BOX_NAME_", id));
}

RewardData NYGiftDescription::senderReward() const {
    RewardData reward;
    const NewYearData& ny = *GameModel::player().ny;
    // An amount of 2 with day hero 14 adds 2 under "fragmentHero", key "14".
    if (const int amount = firstAmount(_senderReward["dailyHero"]); amount > 0)
        reward.addRawData(
            Json::object({{"fragmentHero", Json::object({{std::to_string(ny.dayHeroId()), amount}})}}));
    if (const int amount = firstAmount(_senderReward["eventHero"]); amount > 0)
        reward.addRawData(
            Json::object({{"fragmentHero", Json::object({{std::to_string(ny.eventHeroId()), amount}})}}));
    return reward;
}

NY2018TreeDecorateAction::NY2018TreeDecorateAction(int id, const Json& raw)
    : id(id), cost(raw["cost"]), reward(raw["reward"]), exp(raw["exp"].asNumber()) {}

NY2018TreeLevel::NY2018TreeLevel(const Json& raw)
    : id(static_cast<int>(raw["level"].asUint())),
      assetLevel(raw["assetLevel"].asInt()),
      giftIds(raw["giftId"].asInts()) {}

NY2018TreeRule::NY2018TreeRule(const Json& rule) {
    for (const auto& [key, raw] : rule["decorateActions"].members())
        decorateActions.emplace_back(Json(key).asInt(), raw);
    for (const Json& raw : rule["levels"].items())
        _levels.emplace_back(raw);
    const Json fireworksRaw = rule["fireworks"];
    // Looked up once the loop over the actions has ended: the pointer goes into decorateActions,
    // and a later emplace_back could move the elements and leave it dangling. An unknown id gives
    // null.
    fireworks.decorateAction = getDecorateActionById(fireworksRaw["decorateAction"].asInt());
    fireworks.randomPlayerGiftAmount = fireworksRaw["randomPlayersAmount"].asInt();
    fireworks.randomPlayerGiftReward = RewardData(fireworksRaw["randomPlayerReward"]);
}

const NY2018TreeDecorateAction* NY2018TreeRule::getDecorateActionById(int id) const {
    for (const NY2018TreeDecorateAction& action : decorateActions)
        if (action.id == id)
            return &action;
    return nullptr;
}

// The comparisons with front and back rely on levels in ascending order of id, and nothing here
// sorts them. With levels 1, 2 and 5, id 0 gives level 1, id 9 gives level 5 and id 3 gives null.
const NY2018TreeLevel* NY2018TreeRule::getLevelById(int id) const {
    if (_levels.empty())
        return nullptr;
    for (const NY2018TreeLevel& level : _levels)
        if (level.id == id)
            return &level;
    if (id < _levels.front().id)
        return &_levels.front();
    if (id > _levels.back().id)
        return &_levels.back();
    return nullptr;
}

int NY2018TreeRule::getAssetLevelByLevel(int currentLevel) const {
    if (_levels.empty())
        return 1;
    const NY2018TreeLevel* level = getLevelById(currentLevel);
    return level ? level->assetLevel : _levels.back().assetLevel;
}

} // namespace velmora
