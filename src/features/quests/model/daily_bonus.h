#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "game/data/description.h"
#include "game/server/cost_command.h"

namespace velmora {

class InventoryItem;

/// One day of the month's login bonus.
class DailyBonusDescription : public DescriptionBase {
public:
    explicit DailyBonusDescription(const Json& data);

    /// The day's reward as one item. A "hero" or "fragmentHero" given as `[amount]` is the hero of the month:
    /// the item is built again whenever that hero changes.
    Ref<InventoryItem> reward() const;

    int day;
    /// From this VIP level the reward can be taken twice; -1 for never.
    int vipLevelDouble;

private:
    Json _raw;
    mutable Ref<InventoryItem> _reward;
    mutable int _rewardHero = 0;
};

class DailyBonusDescriptionStorage {
public:
    /// In the order of the section, which starts at day 1 and goes up by one.
    void init(const Json& data);

    const std::vector<const DailyBonusDescription*>& getVector() const { return _days; }
    /// The month's days: the first `daysInMonth` of the list, whichever month it is.
    std::vector<const DailyBonusDescription*> getByMonth() const;
    /// Among the month's days.
    const DailyBonusDescription* getByYMD(int day) const;
    const DailyBonusDescription* getByDay(int day) const;

private:
    std::vector<std::unique_ptr<DailyBonusDescription>> _owned;
    std::vector<const DailyBonusDescription*> _days;
};

/// What the server keeps of the player's month: the day reached and what of it is still to be taken.
class PlayerDailyBonusData : public Object {
public:
    Signal<> signal_update;
    /// A part of today's bonus has been taken.
    Signal<> signal_farmed;

    explicit PlayerDailyBonusData(Player& player) : _player(player) {}

    /// From "dailyBonusGetInfo", at login and at each new server day.
    void init(const Json& raw);
    bool canFarm() const;
    void farmNormal();
    void farmVip();
    std::vector<const DailyBonusDescription*> getDescriptionVector() const;
    /// Today's entry; null when the list has none for the day.
    const DailyBonusDescription* today() const;
    int vipLevel() const;

    std::string year;
    std::string month;
    int day = 0;
    bool availableSingle = false;
    bool availableDouble = false;
    int heroId = 0;
    int daysInMonth = 0;

private:
    void onVipLevel();

    Player& _player;
    bool _watchingVip = false;
};

/// One tile of the month's calendar.
class DailyBonusValueObject : public Object {
public:
    Signal<> updateSignal;

    explicit DailyBonusValueObject(const DailyBonusDescription& desc);

    const DailyBonusDescription& desc() const { return _desc; }
    int day() const { return _desc.day; }
    Ref<InventoryItem> rewardItem() const { return _desc.reward(); }
    int vipLevelDouble() const { return _desc.vipLevelDouble; }
    bool vipHasDoubleReward() const { return _desc.vipLevelDouble > 0; }
    bool isGemReward() const;

    /// Fires `updateSignal` once when asked and something has changed.
    void update(bool available, bool availableDouble, bool farmed, bool isToday = false,
                bool dispatchUpdate = false);

    bool availableSingle = false;
    bool availableDouble = false;
    bool farmed = false;
    bool isToday = false;

private:
    const DailyBonusDescription& _desc;
    const InventoryItem* _shownReward = nullptr;
};

/// The calendar's days, kept in step with the player's month.
class DailyBonusMediator : public Object {
public:
    Signal<> signal_update;

    explicit DailyBonusMediator(Player& player);

    const std::vector<Ref<DailyBonusValueObject>>& getItems() const { return _items; }
    int activeItemIndex() const;
    int farmedThisMonthTimes() const;
    void dispose() override;

private:
    void refresh(bool notify);

    Player& _player;
    std::vector<Ref<DailyBonusValueObject>> _items;
};

/// Takes today's bonus, its VIP second take, or both.
class CommandDailyBonusFarm : public CostCommand {
public:
    static constexpr int FARM_NORMAL = 0;
    static constexpr int FARM_NORMAL_AND_VIP = 1;
    static constexpr int FARM_VIP_ONLY = 2;

    CommandDailyBonusFarm(int farmType, Ref<DailyBonusValueObject> vo);

    CommandRequirement prerequisiteCheck(Player& player) override;
    void clientExecute(Player& player) override;

    const int farmType;
    const Ref<DailyBonusValueObject> vo;

protected:
    void successHandler() override;
};

} // namespace velmora
