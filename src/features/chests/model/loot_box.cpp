#include "features/chests/model/loot_box.h"

#include "base/collections.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_requirement.h"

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
    if (!free)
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

Ref<CommandLootBoxBuy> lootBoxBuy(const PlayerSpecialOfferLootBox& box, int offerId, bool free, bool pack,
                                  std::optional<ResourceListData> cost) {
    return sendCommand<CommandLootBoxBuy>(box, offerId, free, pack, std::move(cost));
}

} // namespace velmora
