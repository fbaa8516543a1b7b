/*
 * Answers whether each of the basic requirements is met and tells a watch what could change that
 * answer. The player requirements compare a live value with the number from the data, then listen
 * both to that value's signal and to the one that a login raises. The date requirements compare
 * against the server's clock, where a starting date sets a timer and an end date has nothing to
 * wait for. A watch only asks again when something it was given here fires, so `isCompleted` and
 * `subscribe` must look at the same value.
 */
#include "game/requirements/requirement_types.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"

namespace velmora {

namespace {

Player& player() {
    return GameModel::player();
}

/// A login sets the player's resources without their own signals.
template <class... Args>
void watchPlayer(RequirementWatch& watch, const Signal<Args...>& signal) {
    watch.recheckOn(signal);
    watch.recheckOn(player().signal_update.initSignal);
}

} // namespace

bool TeamLevelRequirement::isCompleted() const {
    return player().teamLevel() >= level;
}

void TeamLevelRequirement::subscribe(RequirementWatch& watch) const {
    watchPlayer(watch, player().levelData().signal_levelUp);
}

bool VipLevelRequirement::isCompleted() const {
    return player().vipLevel()->level >= level;
}

void VipLevelRequirement::subscribe(RequirementWatch& watch) const {
    watchPlayer(watch, player().signal_update.vip_level);
}

bool StarmoneyRequirement::isCompleted() const {
    return player().starmoney() >= value;
}

void StarmoneyRequirement::subscribe(RequirementWatch& watch) const {
    watchPlayer(watch, player().signal_update.starmoney);
}

bool StarmoneyLessThanRequirement::isCompleted() const {
    return player().starmoney() < value;
}

void StarmoneyLessThanRequirement::subscribe(RequirementWatch& watch) const {
    watchPlayer(watch, player().signal_update.starmoney);
}

std::string InventoryItemCoinRequirement::parameters() const {
    // The separator keeps pairs apart: id 1 with amount 23 gives "1_23", id 12 with amount 3 gives
    // "12_3".
    return concat(id, "_", amount);
}

bool InventoryItemCoinRequirement::isCompleted() const {
    const CoinDescription* coin = DataStorage::coin().getCoinById(id);
    return coin && player().inventory->getItemCount(coin) >= amount;
}

void InventoryItemCoinRequirement::subscribe(RequirementWatch& watch) const {
    const auto counter = player().inventory->getItemCounterProxy(DataStorage::coin().getCoinById(id));
    // The signal belongs to the counter, so the watch holds the counter for as long as it listens.
    watch.keep(counter);
    watch.recheckOn(counter->signal_update);
}

bool FromDateRequirement::isCompleted() const {
    return serverNow() >= date;
}

void FromDateRequirement::subscribe(RequirementWatch& watch) const {
    // Completes without asking `isCompleted`, since `at` calls back only when the clock has
    // reached the date.
    watch.at(date, {&watch, &RequirementWatch::complete});
}

bool UntilDateRequirement::isCompleted() const {
    // The end is exclusive: for a date of 1000 this holds at 999 and fails at 1000, the moment
    // `FromDateRequirement` begins to hold.
    return serverNow() < date;
}

// A date that has passed never comes back.
void UntilDateRequirement::subscribe(RequirementWatch&) const {}

void registerCommonRequirements(RequirementsUtils& requirements) {
    requirements.registerType<InventoryItemCoinRequirement>();
    requirements.registerType<StarmoneyLessThanRequirement>();
    requirements.registerType<StarmoneyRequirement>();
    requirements.registerType<TeamLevelRequirement>();
    requirements.registerType<VipLevelRequirement>();
    requirements.registerType<FromDateRequirement>();
    requirements.registerType<UntilDateRequirement>();
}

} // namespace velmora
