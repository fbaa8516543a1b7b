#pragma once

#include "game/data/reward.h"

namespace velmora {

class HeroDescription;
class IItemFilter;

/// One row of a list of rewards.
class RewardValueObject : public Object {
public:
    /// The number of a raid's own extra reward.
    static constexpr int EXTRA = -1;

    RewardValueObject(RewardData reward, int number) : _reward(std::move(reward)), _number(number) {}

    const RewardData& reward() const { return _reward; }
    RewardData itemReward() const { return _reward.clone(); }
    int gold() const { return _reward.gold; }
    int teamExp() const { return _reward.experience; }
    /// Counts from 1.
    int number() const { return _number; }

private:
    RewardData _reward;
    int _number;
};

struct RewardHeroExpValueObject {
    std::string name() const;

    const HeroDescription* hero;
    int xp;
};

/// Several rewards that one window shows, a row each.
class RewardValueObjectList : public Object {
public:
    explicit RewardValueObjectList(std::vector<RewardData> rewards);

    const std::vector<RewardData>& rewards() const { return _rewards; }
    const std::vector<Ref<RewardValueObject>>& rewardValueObjectList() const { return _rows; }
    virtual std::string caption(const RewardValueObject& row) const;

    bool hasShardedHeroes() const;
    bool hasHeroes() const;
    bool hasShardedTitans() const;
    bool hasTitans() const { return !rewardTitans().empty(); }
    // These three go reward by reward, and sum nothing up.
    InventoryItemList rewardList() const;
    std::vector<RewardTitan> rewardTitans() const;
    std::vector<RewardHeroExpValueObject> heroExperience() const;

protected:
    std::vector<Ref<RewardValueObject>> _rows;

private:
    std::vector<RewardData> _rewards;
};

/// The runs of a raid, with a last row for what the raid itself adds.
class RaidRewardValueObjectList : public RewardValueObjectList {
public:
    RaidRewardValueObjectList(std::vector<RewardData> rewards, RewardData raidReward);

    const RewardData& raidReward() const { return _rows.back()->reward(); }
    std::string caption(const RewardValueObject& row) const override;
};

/// What several letters held, each row under its letter's title where that is known.
class MailRewardValueObjectList : public RewardValueObjectList {
public:
    explicit MailRewardValueObjectList(std::vector<RewardData> rewards, std::vector<std::string> titles = {})
        : RewardValueObjectList(std::move(rewards)), _titles(std::move(titles)) {}

    std::string caption(const RewardValueObject& row) const override;

private:
    std::vector<std::string> _titles;
};

/// What several loot boxes of one kind held.
class LootBoxRewardValueObjectList : public RewardValueObjectList {
public:
    LootBoxRewardValueObjectList(std::vector<RewardData> rewards, const InventoryItemDescription& box)
        : RewardValueObjectList(std::move(rewards)), _box(box) {}

    std::string caption(const RewardValueObject& row) const override;

private:
    const InventoryItemDescription& _box;
};

/// A reward that is only a list of entries to display. A copy as a plain `RewardData` is empty.
class FakeRewardForOutput : public RewardData {
public:
    explicit FakeRewardForOutput(Ref<IItemFilter> itemFilter = nullptr) : _filter(std::move(itemFilter)) {}

    /// Shares the entry, if the filter takes it.
    void addItem(Ref<InventoryItem> item);
    void add(const ResourceListData& other) override { withReward(other); }
    FakeRewardForOutput& withReward(const ResourceListData& reward) {
        return withList(reward.outputDisplay());
    }
    FakeRewardForOutput& withList(const InventoryItemList& list);
    InventoryItemList getOutputDisplay(bool) const override { return _items; }

private:
    Ref<IItemFilter> _filter;
    InventoryItemList _items;
};

} // namespace velmora
