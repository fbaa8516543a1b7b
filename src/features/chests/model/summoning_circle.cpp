/*
 * Prices summons at the clan's circle, sends them and applies their results to the player. A
 * description holds the base costs, which the current player's offers may replace; the command
 * fixes its price from them when it is built. From the answer it takes the rewards, the dungeon
 * activity for the clan and the new total of gems spent.
 */
#include "features/chests/model/summoning_circle.h"

#include "base/collections.h"
#include "features/clan/model/player_clan.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

ClanSummoningCircleDescription::ClanSummoningCircleDescription(const Json& data)
    : cost_single(data["cost_single"]),
      cost_pack(data["cost_pack"]),
      cost_pack_x10(data["cost_pack_x10"]),
      pack_amount(data["pack_amount"].asInt()) {
    id = data["id"].asInt();
}

namespace {

// Goes through the global player, so the game model must have its player before a price is asked
// for.
const PlayerSpecialOfferCostReplaceData& offers() {
    return *GameModel::player().specialOffer->costReplace;
}

} // namespace

// The packs are offered by their summons, whatever "pack_amount" says.
ReplacedCost ClanSummoningCircleDescription::getCostSingle() const {
    // The single price is looked up by the circle's id, whereas the two packs below pass their
    // number of summons, 5 and 50.
    return offers().summoningCircleOpenSingle(cost_single, id);
}

ReplacedCost ClanSummoningCircleDescription::getCostPack() const {
    return offers().summoningCircleOpenPack(cost_pack, 5);
}

ReplacedCost ClanSummoningCircleDescription::getCostPackX10() const {
    return offers().summoningCircleOpenPack10(cost_pack_x10, 50);
}

// A paid summon with amount 1 costs the pack of 5; another amount costs the pack of 50, not
// multiplied. An unpaid one multiplies the single price after offers have replaced it: a price of
// 2 and amount 3 give 6. Zero or a negative amount is priced as one.
ReplacedCost ClanSummoningCircleDescription::summonCost(bool paid, int amount) const {
    if (paid)
        return amount == 1 ? getCostPack() : getCostPackX10();
    ReplacedCost price = getCostSingle();
    price.multiply(std::max(1, amount));
    return price;
}

void ClanSummoningCircleStorage::parseItem(const Json& item) {
    // Each parsed item takes over as the default, so with several circles the last one parsed
    // stays.
    defaultCircle = &add(std::make_unique<ClanSummoningCircleDescription>(item));
}

void PlayerTitanSummoningCircle::setStarmoneySpent(int value) {
    // An unchanged value is dropped without a signal, unlike in the artifact chest, whose setter
    // signals on every write.
    if (value == _starmoneySpent)
        return;
    _starmoneySpent = value;
    signal_starmoneySpent.dispatch();
}

namespace {

// Dereferences the default circle, so at least one circle must have been parsed before a command
// is built.
const ClanSummoningCircleDescription& circle() {
    return *DataStorage::clanSummoningCircle().defaultCircle;
}

} // namespace

CommandTitanUseSummoningCircle::CommandTitanUseSummoningCircle(bool paid, int amount)
    : CostCommand("titanUseSummonCircle",
                  Json::object({{"circleId", circle().id}, {"paid", paid}, {"amount", amount}})),
      _paid(paid),
      _amount(amount) {
    const ReplacedCost price = circle().summonCost(paid, amount);
    _cost = price;
    endWithSale(*this, price.offerId());
}

void CommandTitanUseSummoningCircle::successHandler() {
    // Kept in a member because the clan is updated in `clientExecute`, not here.
    _dungeonActivity = body()["dungeonActivity"].asInt();
    _rewardList = mapped(body()["rewards"].items(), [](const Json& raw) { return RewardData(raw); });
    _reward = RewardData::merge(_rewardList);
    takeCharged(body()["cost"]);
    CostCommand::successHandler();
}

void CommandTitanUseSummoningCircle::clientExecute(Player& player) {
    // The player may have left the clan while the summon was on its way.
    if (ClanPrivateInfoValueObject* clan = player.clan->clan())
        clan->updateDungeonActivityOnly(_dungeonActivity);
    CostCommand::clientExecute(player);
    if (_paid)
        Tutorial::events().triggerEvent_summoningCirclePack();
    else
        Tutorial::events().triggerEvent_summoningCircleOne();
    // Set last, so listeners to the gems spent run after the base class's work and the tutorial
    // event.
    player.titanSummoningCircle->setStarmoneySpent(body()["starmoneySpent"].asInt());
}

const CoinDescription* summonKey() {
    return DataStorage::coin().getByIdent(CoinDescription::SUMMON_KEY);
}

} // namespace velmora
