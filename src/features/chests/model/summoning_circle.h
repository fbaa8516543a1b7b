#pragma once

#include "base/signal.h"
#include "game/data/description.h"
#include "game/data/reward.h"
#include "game/offers/cost_replace.h"
#include "game/server/cost_command.h"

namespace velmora {

class CoinDescription;

/// The clan's circle, where titans are summoned with keys or with gems.
class ClanSummoningCircleDescription : public DescriptionBase {
public:
    explicit ClanSummoningCircleDescription(const Json& data);

    // The prices, as the offers replace them.
    ReplacedCost getCostSingle() const;
    ReplacedCost getCostPack() const;
    ReplacedCost getCostPackX10() const;
    /// The price of a summon: `amount` packs with gems (`paid`), or `amount` summons with keys.
    ReplacedCost summonCost(bool paid, int amount) const;

    /// One summon, in keys.
    ResourceListData cost_single;
    /// One pack, in gems.
    ResourceListData cost_pack;
    ResourceListData cost_pack_x10;
    int pack_amount;
};

class ClanSummoningCircleStorage : public DescriptionStorage<ClanSummoningCircleDescription> {
public:
    /// The one that the game uses: the last in the data.
    const ClanSummoningCircleDescription* defaultCircle = nullptr;

protected:
    void parseItem(const Json& item) override;
};

/// The gems that the player has spent on the circle, which open the ten packs.
class PlayerTitanSummoningCircle : public Object {
public:
    /// Fires on a change only.
    Signal<> signal_starmoneySpent;

    /// Takes the answer of "titanGetSummoningCircle"; fires nothing.
    void initialize(const Json& raw) { _starmoneySpent = raw["starmoneySpent"].asInt(); }

    int starmoneySpent() const { return _starmoneySpent; }
    void setStarmoneySpent(int value);

private:
    int _starmoneySpent = 0;
};

/// Summons `amount` times with keys, or `amount` packs (1 or 10) with gems.
class CommandTitanUseSummoningCircle : public CostCommand {
public:
    CommandTitanUseSummoningCircle(bool paid, int amount);

    void clientExecute(Player& player) override;

    bool paid() const { return _paid; }
    int amount() const { return _amount; }
    /// The clan's dungeon activity after the summon.
    int dungeonActivity() const { return _dungeonActivity; }
    const std::vector<RewardData>& rewardList() const { return _rewardList; }

protected:
    void successHandler() override;

private:
    bool _paid;
    int _amount;
    int _dungeonActivity = 0;
    std::vector<RewardData> _rewardList;
};

/// The coin that pays for summons without gems.
const CoinDescription* summonKey();

} // namespace velmora
