#pragma once

#include "game/data/description.h"
#include "game/data/inventory.h"
#include "game/data/reward.h"
#include "game/offers/loot_box_offer.h"
#include "game/server/cost_command.h"
#include "game/server/stash_params.h"

#include <optional>

namespace velmora {

class PlayerRefillableEntry;

/// One possible drop of a loot box; only the order of chances is ever shown.
struct LootBoxDropItemDescription {
    explicit LootBoxDropItemDescription(const Json& raw)
        : chance(raw["chance"].asNumber()), reward(raw["reward"]) {}

    double chance;
    RewardData reward;
};

/// A box whose drop the server picks when it is opened.
class LootBoxDescription : public DescriptionBase {
public:
    explicit LootBoxDescription(const Json& data);

    std::string ident;
    /// Absent for a box without a drop table.
    std::optional<std::vector<LootBoxDropItemDescription>> drop;
};

class LootBoxStorage : public DescriptionStorage<LootBoxDescription> {
public:
    const LootBoxDescription* getByIdent(std::string_view ident) const;
};

/// Opens a box of a three-boxes offer once or ten times, for free or at the price that the caller gives.
class CommandLootBoxBuy : public CostCommand {
public:
    CommandLootBoxBuy(const PlayerSpecialOfferLootBox& box, int offerId, bool free, bool pack,
                      std::optional<ResourceListData> cost);

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

    const PlayerSpecialOfferLootBox box;
    const bool free;
    const bool pack;
    /// The click that asked for it, which the reward window passes on.
    PopupStashEventParams stashClick;
    /// One for each opening.
    const std::vector<RewardData>& rewardList() const { return _rewardList; }

protected:
    void successHandler() override;

private:
    /// Takes the box's free openings from a soft refusal of one, as the server has them.
    void takeTheServersWord();

    std::vector<RewardData> _rewardList;
};

/// The items that a box may give, drop after drop: heroes first, then consumables, then the rest, each kind
/// by ascending id. Empty for an unknown box or one without drops.
InventoryItemList getDropByBox(std::string_view boxId);

/// "LOOT_BOX_" and the box's id in capitals, translated; empty for a box that the texts lack.
std::string getTitleByBox(const PlayerSpecialOfferLootBox& box);

/// The free openings of a box, from its refillable; without one nothing is free.
struct LootBoxFreeOpenings {
    LootBoxFreeOpenings(Player& player, const PlayerSpecialOfferLootBox& box);

    bool availableNow() const;
    int leftToday() const;
    int64_t nextFreeAt() const;
    /// "Free now", the openings left, or the time until the next one; empty for a box that never opens free.
    std::string text() const;

private:
    const PlayerRefillableEntry* _refill;
};

/// A free opening of the box can be had now; false without a box or its refillable.
bool getBoxAvailableFreeNowStatus(Player& player, const PlayerSpecialOfferLootBox* box);

Ref<CommandLootBoxBuy> lootBoxBuy(const PlayerSpecialOfferLootBox& box, int offerId, bool free, bool pack,
                                  std::optional<ResourceListData> cost);

} // namespace velmora
