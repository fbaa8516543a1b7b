/*
 * Reads the artifact chest's rule from JSON, keeps the player's progress and carries out openings.
 * A price starts in the rule, passes through the player's offers and ends as the command's cost.
 * The answer to an opening is used twice: `successHandler` turns it into rewards, and
 * `clientExecute` hands it to `PlayerArtifactChest::update`, which signals the changes.
 */
#include "features/chests/model/artifact_chest.h"

#include "base/collections.h"
#include "game/data/data_storage.h"
#include "game/data/description.h"
#include "game/data/item_storages.h"
#include "game/data/rule_storage.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"

#include <algorithm>

namespace velmora {

namespace {

// Absence is judged by the section, not by the key: without the section there is no price, while
// an existing section yields a list from whatever stands under `key`.
std::optional<ResourceListData> priceAt(const Json& section, std::string_view key) {
    return section.hasValue() ? std::optional(ResourceListData(section[key])) : std::nullopt;
}

const ArtifactChestRule& rule() {
    return *DataStorage::rule().artifactChestRule;
}

/// An empty price where the data has none, so that it shows and checks as nothing.
ResourceListData orEmpty(const std::optional<ResourceListData>& price) {
    return price ? *price : ResourceListData();
}

const PlayerSpecialOfferCostReplaceData& offers(Player& player) {
    return *player.specialOffer->costReplace;
}

} // namespace

ArtifactChestLevel::ArtifactChestLevel(int number, const Json& raw)
    : level(number),
      chestExp(raw["chestExp"].asInt()),
      coreAmount(raw["coreAmount"]),
      coreChance(raw["coreChance"]),
      levelUpReward(raw["levelUpReward"]),
      levelUpClanReward(raw["levelUpClanReward"]) {
    // Table keys are text, so each goes through `Json` to become a number: the key "3" fills
    // `fragmentChance[3]`.
    for (const auto& [key, chance] : tableEntries(raw["fragmentChance"]))
        fragmentChance[static_cast<unsigned>(Json(key).asInt())] = chance.asInt();
}

// Keys pay for one or ten openings, gems for ten or a hundred. Ten thus has two prices, and
// `openCostX10` is the gem one.
ArtifactChestRule::ArtifactChestRule(const Json& data, const Json& rewardPresentation)
    : openCostX1(priceAt(data["openCost"]["free"], "x1")),
      openCostX10Free(priceAt(data["openCost"]["free"], "x10")),
      openCostX10(priceAt(data["openCost"]["paid"], "x10")),
      openCostX100(priceAt(data["openCost"]["paid"], "x100")),
      paidSlotsCount(static_cast<unsigned>(data["paidSlotsCount"].asInt())),
      weightMainOther(static_cast<unsigned>(data["weightMainOther"].asInt())),
      core(data["core"]) {
    for (const auto& [key, raw] : tableEntries(data["chestLevel"]))
        chestLevels.emplace_back(Json(key).asInt(), raw);
    for (const auto& [key, raw] : tableEntries(rewardPresentation["items"]))
        dropItems.emplace_back(raw);
    // Only these three types are read; another type in the data has no effect until it is added
    // here.
    for (const char* type : {"book", "ring", "weapon"})
        artifactTypeChance[type] = data["artifactTypeChance"][type].asNumber();
}

// Searches by the level's number, not its place in the list, and gives null for an unknown level,
// such as one past the last. The pointer leads into `chestLevels`, so it holds only while that
// vector is not changed.
const ArtifactChestLevel* ArtifactChestRule::getChestLelevById(int level) const {
    const auto found = std::ranges::find(chestLevels, level, &ArtifactChestLevel::level);
    return found == chestLevels.end() ? nullptr : &*found;
}

void PlayerArtifactChest::initialize(const Json& raw) {
    _starmoneySpent = raw["starmoneySpent"].asInt();
    _level = raw["level"].asInt();
    _experience = raw["xp"].asInt();
}

// A `newLevel` of zero or less leaves the level alone. Going from level 3 with 40 experience to
// level 4 with 55 fires `signal_experienceChange` twice: first with level 4 and still 40, then
// with 55 and 40 as the previous value. Listeners must cope with the state in between.
void PlayerArtifactChest::update(const Json& body) {
    setStarmoneySpent(body["starmoneySpent"].asInt());
    const int newLevel = body["newLevel"].asInt();
    if (newLevel > 0 && newLevel != _level) {
        _level = newLevel;
        signal_experienceChange.dispatch();
    }
    const int xp = body["xp"].asInt();
    if (xp != _experience) {
        // Saved before the overwrite, and only on a real change, so an answer with the same
        // experience keeps the earlier previous value.
        _prevExperience = _experience;
        _experience = xp;
        signal_experienceChange.dispatch();
    }
}

void PlayerArtifactChest::setStarmoneySpent(int value) {
    _starmoneySpent = value;
    signal_starmoneySpent.dispatch();
}

ReplacedCost PlayerArtifactChest::getOpenCostX1(Player& player) const {
    return offers(player).artifactChestX1(orEmpty(rule().openCostX1));
}

ReplacedCost PlayerArtifactChest::getOpenCostX10(Player& player) const {
    return offers(player).artifactChestX10(orEmpty(rule().openCostX10));
}

ReplacedCost PlayerArtifactChest::getOpenCostX100(Player& player) const {
    return offers(player).artifactChestX100(orEmpty(rule().openCostX100));
}

ReplacedCost PlayerArtifactChest::getOpenCostX10Free(Player& player) const {
    return offers(player).artifactChestX10Free(orEmpty(rule().openCostX10Free));
}

// Only 10 and 100 have prices of their own; another amount gets the price of one opening, not
// multiplied. `free` matters for 10 alone.
ReplacedCost PlayerArtifactChest::openCost(Player& player, int amount, bool free) const {
    if (amount == 100)
        return getOpenCostX100(player);
    if (amount == 10)
        return free ? getOpenCostX10Free(player) : getOpenCostX10(player);
    return getOpenCostX1(player);
}

CommandArtifactChestOpen::CommandArtifactChestOpen(Player& player, int amount, bool free)
    : CostCommand("artifactChestOpen", Json::object({{"amount", amount}, {"free", free}})),
      _amount(amount),
      _free(free) {
    // The price is worked out once, with the offers in force at construction; a later change of
    // offer does not alter this command's cost.
    const ReplacedCost price = player.artifactChest->openCost(player, amount, free);
    _cost = price;
    endWithSale(*this, price.offerId());
}

void CommandArtifactChestOpen::successHandler() {
    _rewardList = mapped(body()["chestReward"].items(), [](const Json& raw) { return RewardData(raw); });
    // `_rewardList` keeps the openings apart, while `reward` sums them and then also takes the
    // level-up rewards.
    RewardData reward = RewardData::merge(_rewardList);
    if (body()["newLevel"].asInt() > 0) {
        // Created before the loop, so a level gained without rewards gives a present but empty
        // list, distinct from no level gained.
        _levelUpRewards.emplace();
        for (const auto& [level, raw] : tableEntries(body()["levelUpReward"])) {
            _levelUpRewards->emplace_back(Json(level).asInt(), RewardData(raw));
            reward.add(_levelUpRewards->back().reward);
        }
    }
    _reward = std::move(reward);
    takeCharged(body()["cost"]);
    // Comes last, when `_reward` and the charged cost are already set for the base class.
    CostCommand::successHandler();
}

void CommandArtifactChestOpen::clientExecute(Player& player) {
    // The chest is updated first, so its signals fire before the base class does its part.
    player.artifactChest->update(body());
    CostCommand::clientExecute(player);
}

const ConsumableDescription* artifactChestKey() {
    // If the data has several keys of this type, the first one in the list is taken.
    const auto keys =
        DataStorage::consumable().getItemsByType(ConsumableDescriptionStorage::REWARD_ARTIFACT_CHEST_KEY);
    return keys.empty() ? nullptr : keys.front();
}

} // namespace velmora
