#include "features/chests/model/loot_box.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_requirement.h"

#include <algorithm>

namespace velmora {

LootBoxDescription::LootBoxDescription(const Json& data) : ident(data["ident"].asString()) {
    if (data.has("dropTable"))
        drop = mapped(data["dropTable"].items(),
                      [](const Json& raw) { return LootBoxDropItemDescription(raw); });
}

const LootBoxDescription* LootBoxStorage::getByIdent(std::string_view ident) const {
    return findIf([&](const LootBoxDescription& box) { return box.ident == ident; });
}

CommandLootBoxBuy::CommandLootBoxBuy(const PlayerSpecialOfferLootBox& opened, int offerId, bool isFree,
                                     bool isPack, std::optional<ResourceListData> price)
    : CostCommand(
          "lootBoxBuy",
          Json::object({{"box", opened.id}, {"offerId", offerId}, {"free", isFree}, {"x10", isPack}})),
      box(opened),
      free(isFree),
      pack(isPack) {
    if (free)
        softErrorExpectant().isReady(this, [this] { takeTheServersWord(); });
    else
        _cost = std::move(price);
}

CommandRequirement CommandLootBoxBuy::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    if (free) {
        const PlayerRefillableEntry* openings = player.refillable->getById(box.refillable);
        requirement.invalid = !openings || openings->value() <= 0 || !openings->canRefill();
    }
    return requirement;
}

// The server had no free opening: one sent just before has taken it, or the client's clock ran ahead of the
// wait. The wait runs from the server's time of the last opening, so the client takes the openings as the
// answer gives them: only a whole record of this box's own, as any other would reset what the refusal is not
// about. Without one, the opening is counted as taken now, so that the window offers it no more.
void CommandLootBoxBuy::takeTheServersWord() {
    PlayerRefillableData& refillables = *GameModel::player().refillable;
    const Json openings = softErrorBody()["refillable"];
    if (openings["id"].isNumber() && openings["id"].asInt() == box.refillable &&
        openings["amount"].isNumber() && openings["lastRefill"].isNumber())
        refillables.reset(Json::array({openings}));
    else if (const PlayerRefillableEntry* entry = refillables.getById(box.refillable);
             entry && entry->value() > 0)
        refillables.freeLootBoxOpen(box.refillable);
}

void CommandLootBoxBuy::successHandler() {
    _rewardList = mapped(body().items(), [](const Json& reward) { return RewardData(reward); });
    _reward = RewardData::merge(_rewardList);
    CostCommand::successHandler();
}

void CommandLootBoxBuy::clientExecute(Player& player) {
    if (free)
        player.refillable->freeLootBoxOpen(box.refillable);
    CostCommand::clientExecute(player);
}

InventoryItemList getDropByBox(std::string_view boxId) {
    InventoryItemList items;
    const LootBoxDescription* box = DataStorage::lootBox().getByIdent(boxId);
    if (!box || !box->drop)
        return items;
    for (const LootBoxDropItemDescription& drop : *box->drop)
        for (const Ref<InventoryItem>& item : drop.reward.outputDisplay())
            items.push_back(item);
    const auto rank = [](const Ref<InventoryItem>& item) {
        const InventoryItemType kind = item->item()->type;
        return std::pair(kind == InventoryItemType::HERO         ? 0
                         : kind == InventoryItemType::CONSUMABLE ? 1
                                                                 : 2,
                         item->id());
    };
    std::ranges::stable_sort(items, {}, rank);
    return items;
}

std::string getTitleByBox(const PlayerSpecialOfferLootBox& box) {
    // The id comes from the offer's data: a box that the texts do not know goes without a title.
    const std::string key = concat("LOOT_BOX_", toUpper(box.id));
    return Translate::has(key) ? Translate::translate(key) : "";
}

LootBoxFreeOpenings::LootBoxFreeOpenings(Player& player, const PlayerSpecialOfferLootBox& box)
    : _refill(player.refillable->getById(box.refillable)) {}

bool LootBoxFreeOpenings::availableNow() const {
    return _refill && _refill->canRefill() && _refill->value() > 0;
}

int LootBoxFreeOpenings::leftToday() const {
    return _refill ? _refill->maxRefillCount() - _refill->refillCount() : 0;
}

int64_t LootBoxFreeOpenings::nextFreeAt() const {
    if (_refill && leftToday() > 0)
        return _refill->lastRefill() + _refill->desc()->refillSeconds;
    return GameTimer::instance().nextDayTimestamp();
}

std::string LootBoxFreeOpenings::text() const {
    // A box that never opens free has no wait for a free opening to count down.
    if (!_refill)
        return "";
    if (availableNow()) {
        const int most = _refill->maxRefillCount();
        return most <= 1 ? Translate::translate("UI_POPUP_CHEST_FREE_NOW")
                         : Translate::translateArgs("UI_POPUP_CHEST_FREE_NOW_AMT", leftToday(), most);
    }
    if (const int64_t left = nextFreeAt() - serverNow(); left > 0)
        return Translate::translateArgs("UI_POPUP_CHEST_UNTIL_FREE", TimeFormatter::toMS2(left)) + "\n";
    return "";
}

bool getBoxAvailableFreeNowStatus(Player& player, const PlayerSpecialOfferLootBox* box) {
    return box && LootBoxFreeOpenings(player, *box).availableNow();
}

Ref<CommandLootBoxBuy> lootBoxBuy(const PlayerSpecialOfferLootBox& box, int offerId, bool free, bool pack,
                                  std::optional<ResourceListData> cost) {
    return sendCommand<CommandLootBoxBuy>(box, offerId, free, pack, std::move(cost));
}

} // namespace velmora
