/*
 * Reads the chests and the town chest's hero rules from the game data, tells which chest a hero
 * comes from, and opens a chest through a server command. The storage keeps shortcuts to two
 * chests by constName, and the hero lookups answer with one of them after consulting the rule. An
 * opening starts in chestBuy: a paid one takes its price from the player's offers, a free one
 * draws on the refillable that the chest names. After the answer the command holds the separate
 * rewards and their sum.
 */
#include "features/chests/model/town_chest.h"

#include "base/collections.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/rule_storage.h"
#include "game/offers/cost_replace.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_requirement.h"
#include "game/tutorial/tutorial.h"

#include <algorithm>

namespace velmora {

namespace {

// The table is keyed by hero id, so the key itself is parsed to find the unit. An id that the item
// storage lacks is skipped, and the list is one hero shorter.
ChestRewardPresentation::List readPresentation(const Json& byHeroId, bool unique) {
    ChestRewardPresentation::List list;
    for (const auto& [id, entry] : tableEntries(byHeroId))
        if (const InventoryItemDescription* hero = findItem(InventoryItemType::HERO, Json(id).asInt()))
            list.push_back({hero, entry["priority"].asInt(), entry["is_new"].asBool(), unique});
    // Stable, so heroes of equal priority keep the table's order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.priority < b.priority; });
    return list;
}

} // namespace

ChestRewardPresentation::ChestRewardPresentation(const Json& data)
    : hero(readPresentation(data["hero"], false)),
      uniqueHero(readPresentation(data["unique_hero"], true)),
      misc_hero(readPresentation(data["hero_misc"], false)) {}

ChestDescription::ChestDescription(const Json& data)
    : constName(data["constName"].asString()),
      ident(data["ident"].asString()),
      cost(data["cost"]),
      packCost(data["packCost"]),
      packAmount(data["packAmount"].asInt()),
      freeRefill(data["freeRefill"].asInt()),
      publicRewardList(RewardData(data["publicRewards"]).outputDisplay()),
      rewardPresentation(data["rewardPresentationExtended"]) {}

// Sets the pack against packAmount single openings, by the first displayed resource of each price.
// With a single at 100, ten to a pack and the pack at 850, `before` is 1000 and the result 15. A
// pack dearer than its singles gives a negative number.
std::optional<int> ChestDescription::packDiscount() const {
    const Ref<InventoryItem> single = cost.outputDisplayFirst();
    const Ref<InventoryItem> pack = packCost.outputDisplayFirst();
    const double before = single ? double(single->amount()) * packAmount : 0;
    if (before <= 0 || !pack)
        return {};
    return toInt32(roundHalfUp((before - pack->amount()) / before * 100));
}

void ChestDescription::applyLocale() {
    _name = Translate::translate("LIB_CHEST_NAME_" + ident);
}

void ChestDescriptionStorage::parseItem(const Json& item) {
    // The storage owns the chest from here on; the shortcuts are plain pointers to it. A chest
    // with another constName gets none and is found by its ident.
    const ChestDescription& chest = add(std::make_unique<ChestDescription>(item));
    if (chest.constName == "CHEST_TOWN")
        CHEST_TOWN = &chest;
    else if (chest.constName == "CHEST_DIAMOND")
        CHEST_DIAMOND = &chest;
}

const ChestDescription* ChestDescriptionStorage::getByIdent(std::string_view ident) const {
    return findIf([&](const ChestDescription& chest) { return chest.ident == ident; });
}

const ChestDescription*
ChestDescriptionStorage::checkIfHeroIsInDropList(const InventoryItemDescription* hero) const {
    // The super prize counts even when its id is missing from the list. A hero with a requirement
    // stands in the other list, so it is not found here unless it is the super prize.
    const TownChestRule& rule = *DataStorage::rule().townChestRule;
    return hero && (contains(rule.chestHeroList, hero->id) || hero->id == rule.superPrizeId) ? CHEST_TOWN
                                                                                             : nullptr;
}

const ChestDescription*
ChestDescriptionStorage::checkIfHeroIsInUnlockableDropList(const InventoryItemDescription* hero) const {
    const TownChestRule& rule = *DataStorage::rule().townChestRule;
    return hero && contains(rule.chestHeroUnlockableList, hero->id) ? CHEST_TOWN : nullptr;
}

TownChestRule::TownChestRule(const Json& data)
    : superPrizeId(data["superPrize"]["id"].asInt()), coinSuperPrize(data["coinSuperPrize"]["reward"]) {
    // Each hero goes into one list: with a requirement into the unlockable one, without into the
    // plain one.
    for (const auto& [id, entry] : tableEntries(data["chestHeroList"]))
        (entry["requirement"] ? chestHeroUnlockableList : chestHeroList).push_back(Json(id).asInt());
}

CommandChestBuy::CommandChestBuy(const ChestDescription& opened, bool isFree, bool isPack)
    : CostCommand("chestBuy", Json::object({{"chest", opened.ident}, {"free", isFree}, {"pack", isPack}})),
      chest(&opened),
      free(isFree),
      pack(isPack) {
    if (!free) {
        // The price is settled when the command is built, from the offers of that moment; the same
        // price names the offer that is passed on.
        const PlayerSpecialOfferCostReplaceData& offers = *GameModel::player().specialOffer->costReplace;
        const ReplacedCost price = pack ? offers.chestPack(opened) : offers.chestOne(opened);
        _cost = price;
        endWithSale(*this, price.offerId());
    } else {
        softErrorExpectant().isReady(this, [this] { countFreeOpeningTaken(); });
    }
}

CommandRequirement CommandChestBuy::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    if (free) {
        const PlayerRefillableEntry* openings = player.refillable->getById(chest->freeRefill);
        // A free opening is refused when the refillable is missing, when its value is 0 or less,
        // or when canRefill says no.
        requirement.invalid = !openings || openings->value() <= 0 || !openings->canRefill();
    }
    return requirement;
}

// The server had no free opening left: one sent just before has taken it, or the client's clock brought it
// back a moment before the server's day turned. The window offers it no more.
void CommandChestBuy::countFreeOpeningTaken() {
    PlayerRefillableData& refillables = *GameModel::player().refillable;
    // The value is read again here: a refusal that comes when it is already 0 changes nothing.
    if (const PlayerRefillableEntry* openings = refillables.getById(chest->freeRefill);
        openings && openings->value() > 0)
        refillables.freeChestOpen(chest->freeRefill);
}

void CommandChestBuy::successHandler() {
    _rewardList = mapped(body()["rewards"].items(), [](const Json& reward) { return RewardData(reward); });
    _reward = RewardData::merge(_rewardList);
    takeCharged(body()["cost"]);
    // Added before the base handler runs, so the tutorial's callback is in place by then.
    onComplete(this, [this] { Tutorial::events().triggerEvent_chestBuy(chest, free, pack); });
    CostCommand::successHandler();
}

void CommandChestBuy::clientExecute(Player& player) {
    // The opening is taken on the client at once, so the window need not wait for the answer to
    // show one fewer.
    if (free)
        player.refillable->freeChestOpen(chest->freeRefill);
    CostCommand::clientExecute(player);
}

Ref<CommandChestBuy> chestBuy(const ChestDescription& chest, bool free, bool pack) {
    return sendCommand<CommandChestBuy>(chest, free, pack);
}

} // namespace velmora
