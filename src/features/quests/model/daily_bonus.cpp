/*
 * Keeps the table of daily bonus days, the player's place in the current month and the take of a
 * day's reward. Server data enters through PlayerDailyBonusData::init, whose update signal makes
 * the mediator recompute its list of day objects. A take is checked against the same availability
 * flags and then clears them, which signals again and so reaches the list by the same path.
 * Rewards depend on the month's hero, so they are built on demand, not when the table is read.
 */
#include "features/quests/model/daily_bonus.h"

#include "base/collections.h"
#include "base/game_timer.h"

#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/reward.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

namespace velmora {

namespace {

/// "hero" and "fragmentHero" given as `[amount]` name the hero of the month.
Json withHeroOfMonth(const Json& reward, int heroId) {
    // The copy leaves the table's row as it was, so another hero can be filled in later. For hero
    // 7, "fragmentHero": [30] becomes {"7": 30}; a value that is not a non-empty array passes
    // unchanged.
    Json filled = reward.clone();
    for (const char* key : {"hero", "fragmentHero"})
        if (const Json amount = reward[key]; amount.isArray() && amount.size() > 0)
            filled.set(key, Json::object({{std::to_string(heroId), amount[0]}}));
    return filled;
}

} // namespace

DailyBonusDescription::DailyBonusDescription(const Json& data)
    : day(data["day"].asInt()), vipLevelDouble(data["vipLevelDouble"].asInt()), _raw(data["reward"]) {
    // At -1 the level test passes for a player without VIP, and the maximum taken in
    // prerequisiteCheck leaves the requirement as it is.
    if (vipLevelDouble == 0)
        vipLevelDouble = -1;
}

Ref<InventoryItem> DailyBonusDescription::reward() const {
    const int heroId = GameModel::player().dailyBonus->heroId;
    // While the hero stays the same, a built reward is returned as the same object.
    // DailyBonusValueObject::update relies on this, because it compares rewards by pointer.
    if (!_reward || heroId != _rewardHero) {
        _reward = RewardData(withHeroOfMonth(_raw, heroId)).outputDisplayFirst();
        _rewardHero = heroId;
    }
    return _reward;
}

// Rows are owned here and handed out as raw pointers, so a second init ends the life of every
// description given out before it.
void DailyBonusDescriptionStorage::init(const Json& data) {
    _owned.clear();
    _days.clear();
    for (const Json& row : tableRows(data)) {
        _owned.push_back(std::make_unique<DailyBonusDescription>(row));
        _days.push_back(_owned.back().get());
    }
}

// Takes rows by their position in the table, not by their day number. The count is held between 0
// and the table's size: 31 days over 30 rows gives 30.
std::vector<const DailyBonusDescription*> DailyBonusDescriptionStorage::getByMonth() const {
    const size_t days = static_cast<size_t>(std::max(GameModel::player().dailyBonus->daysInMonth, 0));
    return {_days.begin(), _days.begin() + static_cast<std::ptrdiff_t>(std::min(days, _days.size()))};
}

// Searches the current month's rows only: in a month of 30 days, day 31 gives null here even if
// getByDay finds it.
const DailyBonusDescription* DailyBonusDescriptionStorage::getByYMD(int day) const {
    for (const DailyBonusDescription* entry : getByMonth())
        if (entry->day == day)
            return entry;
    return nullptr;
}

const DailyBonusDescription* DailyBonusDescriptionStorage::getByDay(int day) const {
    for (const DailyBonusDescription* entry : _days)
        if (entry->day == day)
            return entry;
    return nullptr;
}

void PlayerDailyBonusData::init(const Json& raw) {
    // The old watch is dropped first, so repeated answers do not pile up listeners on the VIP
    // level.
    _watchingVip = false;
    _player.signal_update.vip_level.removeAll(this);
    year = raw["year"].asString();
    month = raw["month"].asString();
    day = raw["currentDay"].asInt();
    availableSingle = raw["availableToday"].asBool();
    availableDouble = raw["availableVip"].asBool();
    heroId = raw["heroId"].asInt();
    daysInMonth = raw["daysInMonth"].asInt();
    // Without today's entry there is nothing that a VIP level could open.
    if (const DailyBonusDescription* entry = DataStorage::dailyBonus().getByDay(day);
        entry && availableDouble && vipLevel() < entry->vipLevelDouble) {
        // With a double from VIP 3 and a player at VIP 1, nothing in this data changes when the
        // level rises, so the level itself is watched.
        _watchingVip = true;
        _player.signal_update.vip_level.add(this, &PlayerDailyBonusData::onVipLevel);
    }
    // Sent last, because listeners read the fields set above.
    signal_update.dispatch();
}

int PlayerDailyBonusData::vipLevel() const {
    return _player.vipLevel() ? _player.vipLevel()->level : 0;
}

const DailyBonusDescription* PlayerDailyBonusData::today() const {
    return DataStorage::dailyBonus().getByDay(day);
}

bool PlayerDailyBonusData::canFarm() const {
    const DailyBonusDescription* entry = today();
    return entry && (availableSingle || (availableDouble && vipLevel() >= entry->vipLevelDouble));
}

void PlayerDailyBonusData::farmNormal() {
    if (!availableSingle)
        return;
    // The flag falls before the signals, so listeners already see the day as taken, and a repeated
    // call returns early without signalling.
    availableSingle = false;
    signal_update.dispatch();
    signal_farmed.dispatch();
}

void PlayerDailyBonusData::farmVip() {
    if (!availableDouble)
        return;
    availableDouble = false;
    _watchingVip = false;
    _player.signal_update.vip_level.removeAll(this);
    signal_update.dispatch();
    signal_farmed.dispatch();
}

std::vector<const DailyBonusDescription*> PlayerDailyBonusData::getDescriptionVector() const {
    return DataStorage::dailyBonus().getByMonth();
}

void PlayerDailyBonusData::onVipLevel() {
    const DailyBonusDescription* entry = today();
    // A rise that still falls short keeps the watch on, so going from VIP 1 to 2 with 3 needed
    // waits for the next change.
    if (!_watchingVip || !entry || vipLevel() < entry->vipLevelDouble)
        return;
    _watchingVip = false;
    _player.signal_update.vip_level.removeAll(this);
    // No flag has changed, but canFarm() may now answer differently, so listeners have to ask
    // again.
    signal_update.dispatch();
}

DailyBonusValueObject::DailyBonusValueObject(const DailyBonusDescription& desc) : _desc(desc) {
    _shownReward = rewardItem().get();
}

bool DailyBonusValueObject::isGemReward() const {
    const Ref<InventoryItem> reward = rewardItem();
    return reward && reward->item() == DataStorage::pseudo().STARMONEY;
}

void DailyBonusValueObject::update(bool available, bool double_, bool farmed_, bool today,
                                   bool dispatchUpdate) {
    // A new hero of the month changes the reward of the days that give it.
    const InventoryItem* reward = rewardItem().get();
    // Compared before the fields are overwritten. A silent call still stores the new state, so a
    // later call with the same values sends nothing.
    const bool changed = available != availableSingle || double_ != availableDouble || farmed_ != farmed ||
                         today != isToday || reward != _shownReward;
    availableSingle = available;
    availableDouble = double_;
    farmed = farmed_;
    isToday = today;
    _shownReward = reward;
    if (changed && dispatchUpdate)
        updateSignal.dispatch();
}

DailyBonusMediator::DailyBonusMediator(Player& player) : _player(player) {
    player.dailyBonus->signal_update.add(this, [this] { refresh(true); });
    // The first fill is silent; later refreshes, run by the player's signal, notify.
    refresh(false);
}

void DailyBonusMediator::refresh(bool notify) {
    const PlayerDailyBonusData& month = *_player.dailyBonus;
    // The month's turn may bring a month of another length; the days are the first of one list.
    if (const auto days = month.getDescriptionVector(); days.size() != _items.size())
        _items =
            mapped(days, [](const DailyBonusDescription* day) { return make<DailyBonusValueObject>(*day); });
    // On day 12, days 1 to 11 count as farmed, and day 12 joins them once its single reward is
    // taken. An open double alone does not keep the day unfarmed.
    for (const Ref<DailyBonusValueObject>& item : _items) {
        const bool today = item->day() == month.day;
        item->update(today && month.availableSingle, today && month.availableDouble,
                     item->day() < month.day || (today && !month.availableSingle), today, notify);
    }
    if (notify)
        signal_update.dispatch();
}

int DailyBonusMediator::activeItemIndex() const {
    return _player.dailyBonus->day - 1;
}

int DailyBonusMediator::farmedThisMonthTimes() const {
    const PlayerDailyBonusData& month = *_player.dailyBonus;
    // On day 12 this gives 11 while the single reward is open and 12 after it is taken.
    return month.availableSingle ? month.day - 1 : month.day;
}

void DailyBonusMediator::dispose() {
    // The listener added in the constructor captures this object, so it must go before the object
    // does.
    _player.dailyBonus->signal_update.removeAll(this);
    Object::dispose();
}

CommandDailyBonusFarm::CommandDailyBonusFarm(int type, Ref<DailyBonusValueObject> day)
    : CostCommand("dailyBonusFarm", Json::object({{"vip", type}})), farmType(type), vo(std::move(day)) {
    // A day whose reward is taken gives way to the next one as the day turns, and the second take goes with
    // it; an untaken day stays open, so a first take may still reach the server later.
    if (farmType == FARM_VIP_ONLY)
        setDeadline({GameTimer::instance().nextDayTimestamp(), "UI_QUEST_DAY_GONE"});
}

CommandRequirement CommandDailyBonusFarm::prerequisiteCheck(Player& player) {
    CommandRequirement requirement = CostCommand::prerequisiteCheck(player);
    const PlayerDailyBonusData& month = *player.dailyBonus;
    const DailyBonusDescription* today = DataStorage::dailyBonus().getByYMD(month.day);
    bool open = false;
    if (farmType == FARM_NORMAL)
        open = month.availableSingle;
    else if (farmType == FARM_NORMAL_AND_VIP)
        open = month.availableSingle && month.availableDouble;
    else if (farmType == FARM_VIP_ONLY)
        open = month.availableDouble;
    // A refusal by the base check stands. The combined take needs both flags, so once the single
    // reward is gone only the VIP-only type can pass.
    requirement.invalid = requirement.invalid || !today || !open;
    if (today && farmType != FARM_NORMAL)
        requirement.vipLevel = std::max(requirement.vipLevel, today->vipLevelDouble);
    return requirement;
}

void CommandDailyBonusFarm::successHandler() {
    _reward.emplace(body());
    CostCommand::successHandler();
}

void CommandDailyBonusFarm::clientExecute(Player& player) {
    // The combined type passes both tests, so it clears both flags and, if both were set,
    // signal_farmed fires twice.
    if (farmType != FARM_VIP_ONLY)
        player.dailyBonus->farmNormal();
    if (farmType != FARM_NORMAL)
        player.dailyBonus->farmVip();
    CostCommand::clientExecute(player);
}

} // namespace velmora
