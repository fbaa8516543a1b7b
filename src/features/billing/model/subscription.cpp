/*
 * Turns the server's JSON into the player's subscription state and feeds that state to the bank's
 * tile. An answer enters through the player's subscription data, which passes it to the daily gift
 * and then to the subscription info. The info's signal leads back to the data, whose own signal
 * tells the tile and other listeners. Clock alarms at the renewal and at the end take the same
 * path, so a change of time looks to listeners like a server update. The purchase and gift
 * commands act on that shared data too.
 */
#include "features/billing/model/subscription.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/billing/model/player_billing_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

SubscriptionDescription::SubscriptionDescription(const Json& record)
    : ident(record["ident"].asString()),
      dailyReward(record["reward"]),
      duration(record["duration"].asInt()),
      renewDuration(record["renewDuration"].asInt()),
      networkIdent(record["networkIdent"].asStrings()) {
    id = record["id"].asInt();
    // The key of each member is the level's number as text, so "2" becomes level 2. Lookups go by
    // that number and do not depend on the order of the members.
    for (const JsonMember& entry : record["levels"].members())
        levels.push_back({static_cast<int>(parseNumber(entry.key)), RewardData(entry.value["dailyReward"]),
                          RewardData(entry.value["levelUpReward"])});
}

// The pointer leads into `levels`, so it holds while the description lives and its list is not
// changed.
const SubscriptionLevelDescription* SubscriptionDescription::level(int number) const {
    for (const SubscriptionLevelDescription& entry : levels)
        if (entry.level == number)
            return &entry;
    return nullptr;
}

// Sends no signal, since the constructor runs it too. The alarm is armed last because it depends
// on the subscription and both times read above it.
void PlayerSubscriptionInfoValueObject::read(const Json& raw) {
    _current = DataStorage::subscription().getSubscriptionById(raw["id"].asInt());
    _currentLevel.setValue(raw["level"].asInt());
    _endTime = raw["endTime"].asInt64();
    _renewTime = raw["renewTime"].asInt64();
    armAlarm();
}

void PlayerSubscriptionInfoValueObject::armAlarm() {
    GameTimer& timer = GameTimer::instance();
    // The old alarm goes first, so a new reading cannot leave one set for outdated times, even
    // when nothing new is armed below.
    timer.removeAlarm(static_cast<const Object*>(this));
    if (!_current)
        return;
    const int64_t now = serverNow();
    int64_t next = 0;
    // Picks the earliest moment still ahead. With now 100, renewal 150 and end 200 it takes 150.
    // When that alarm fires at 150, the strict comparison passes over 150 and takes 200; after
    // 200, `next` stays 0 and no alarm is set.
    for (const int64_t moment : {_renewTime, _endTime})
        if (moment > now && (next == 0 || moment < next))
            next = moment;
    if (next != 0)
        timer.addAlarm(
            {static_cast<double>(next), this, {this, &PlayerSubscriptionInfoValueObject::onAlarm}});
}

// From the renewal on the subscription may be bought again; from its end the daily gift can no longer be
// collected, which the server would refuse.
void PlayerSubscriptionInfoValueObject::onAlarm() {
    // The next alarm is armed before the listeners run, so the end is still announced after the
    // renewal has been.
    armAlarm();
    signal_update.dispatch();
}

void PlayerSubscriptionInfoValueObject::update(const Json& raw) {
    read(raw);
    signal_update.dispatch();
}

bool PlayerSubscriptionInfoValueObject::isActive() const {
    // The end moment itself counts as ended, which matches the alarm: when it fires at the end,
    // this already answers false.
    return _current && _endTime > serverNow();
}

bool PlayerSubscriptionInfoValueObject::buyAvailable() const {
    return !isActive() || serverNow() >= _renewTime;
}

const SubscriptionLevelDescription*
PlayerSubscriptionInfoValueObject::levelGainedByPurchase(const SubscriptionDescription& bought) const {
    // Descriptions are compared by address, as both come from the same storage. A lapsed
    // subscription starts again at level 1, whatever level it had.
    if (!hasCurrent() || _current != &bought)
        return bought.level(1);
    const int level = _currentLevel.value();
    // Relies on levels numbered from 1 without gaps. With three levels, a player at 2 gains level
    // 3, and one at 3 gains null.
    return level < static_cast<int>(bought.levels.size()) ? bought.level(level + 1) : nullptr;
}

int PlayerSubscriptionInfoValueObject::hoursLeft() const {
    // Rounds down: 7199 seconds count as 1 hour, and 3599 as 0.
    return secondsUntil(_endTime) / 3600;
}

int PlayerSubscriptionInfoValueObject::secondsLeftToRenew() const {
    return secondsUntil(_renewTime);
}

std::string PlayerSubscriptionInfoValueObject::localeTimeLeft() const {
    // The whole days alone would read "29 d" a moment after a thirty-day purchase: the hours that the days
    // leave are shown beside them.
    const int hours = hoursLeft();
    // 49 hours read as 2 days and 1 hour. 48 hours leave no remainder and 24 are not above the
    // limit, so both go to the plain formatter, which gives 2 days and 24 hours.
    if (hours > 24 && hours % 24 > 0)
        return Translate::translateArgs("UI_DIALOG_SUBSCRIPTION_DAYS_HOURS", hours / 24, hours % 24);
    return BillingPopupSubscriptionValueObject::formatHours(hours);
}

void PlayerSubscriptionGiftValueObject::update(const Json& raw) {
    if (raw.empty())
        return;
    _canFarm = raw["canFarm"].asBool();
    _reward = RewardData(raw["reward"]);
}

// Placeholders fill the three references, because the accessors dereference them without a check
// and may be called before `init`.
PlayerSubscriptionData::PlayerSubscriptionData()
    : _dailyReward(make<PlayerSubscriptionRewardValueObject>(Json())),
      _info(make<PlayerSubscriptionInfoValueObject>(Json())),
      _zeppelinGift(make<PlayerSubscriptionZeppelinGiftValueObject>(Json())) {}

void PlayerSubscriptionData::init(const Json& subscriptionData, const Json& zeppelinGiftData) {
    // A gift request left from an earlier `init` is dropped, and the member cleared, before the
    // gift it would fill is replaced.
    if (_zeppelinGiftGet)
        std::exchange(_zeppelinGiftGet, nullptr)->dispose();
    _dailyReward = make<PlayerSubscriptionRewardValueObject>(subscriptionData["dailyReward"]);
    _info = make<PlayerSubscriptionInfoValueObject>(subscriptionData["subscription"]);
    _zeppelinGift = make<PlayerSubscriptionZeppelinGiftValueObject>(zeppelinGiftData);
    const Requirements& unlock = *MechanicStorage::ARTIFACT->requirements;
    // If the requirement is already met, the gift passed in stands as it is. Otherwise the gift is
    // asked for once the requirement becomes ready.
    if (!core().requirements->isMet(unlock))
        core().requirements->subscrube(unlock).isReady(this, &PlayerSubscriptionData::askForZeppelinGift);
    // The info object is new after each `init`, so the handler has to be attached again. Outside
    // listeners should hold to `signal_updated`, which outlives the replacement.
    _info->signal_update.add(this, &PlayerSubscriptionData::onInfoUpdate);
    signal_updated.dispatch(*this);
}

// The request stays in `_zeppelinGiftGet` until it is answered, which lets `init` and `renewGifts`
// drop one that is still under way.
void PlayerSubscriptionData::askForZeppelinGift() {
    _zeppelinGiftGet = core().commandManager->request("zeppelinGiftGet");
    _zeppelinGiftGet->onComplete(this, [this](RPCCommandBase& command) {
        _zeppelinGiftGet = nullptr;
        _zeppelinGift->update(command.body());
        signal_updated.dispatch(*this);
    });
}

void PlayerSubscriptionData::renewGifts() {
    core().commandManager->request("subscriptionGetInfo")->onComplete(this, [this](RPCCommandBase& command) {
        update(command.body());
    });
    if (_zeppelinGiftGet)
        std::exchange(_zeppelinGiftGet, nullptr)->dispose();
    askForZeppelinGift();
}

void PlayerSubscriptionData::update(const Json& data) {
    // The reward must come before the info: updating the info runs `onInfoUpdate`, which may
    // withdraw the reward and then tells the listeners. The other way round, they would see the
    // old reward, and a withdrawn one could be switched on again.
    _dailyReward->update(data["dailyReward"]);
    _info->update(data["subscription"]);
}

void PlayerSubscriptionData::onInfoUpdate() {
    // The other gift is left alone, as it does not hang on an active subscription.
    if (!_info->isActive())
        _dailyReward->setCanFarm(false);
    signal_updated.dispatch(*this);
}

void PlayerSubscriptionData::action_markGiftsAsFarmed() {
    _zeppelinGift->setCanFarm(false);
    _dailyReward->setCanFarm(false);
    signal_updated.dispatch(*this);
}

void PlayerSubscriptionData::action_markDailyRewardFarmed() {
    _dailyReward->setCanFarm(false);
    signal_updated.dispatch(*this);
}

void CommandSubscriptionOnPurchaseGetInfo::clientExecute(Player& player) {
    RPCCommandBase::clientExecute(player);
    // Until the update the info holds the subscription as the purchase found it.
    const SubscriptionDescription* bought =
        DataStorage::subscription().getSubscriptionById(body()["subscription"]["id"].asInt());
    // An id that the storage does not know gives a null description, and the window is then told
    // that no level gift was paid.
    const bool levelGiftPaid =
        bought && player.subscription->subscriptionInfo().levelGainedByPurchase(*bought);
    player.subscription->update(body());
    view().navigator->navigateTo("subscriptionActivated", {}, SubscriptionPurchase{levelGiftPaid});
}

CommandSubscriptionFarmGifts::CommandSubscriptionFarmGifts(bool) : CostCommand("subscriptionFarm") {
    rpcRequest.writeRequest(RpcRequest("zeppelinGiftFarm"));
}

void CommandSubscriptionFarmGifts::successHandler() {
    RewardData total;
    // Each optional stays empty when its answer carries no reward, so a caller can tell which
    // gifts were granted. The total is stored before the base handler runs.
    if (body().has("reward"))
        subscriptionReward.emplace(body()["reward"]);
    if (const Json zeppelin = result().data["zeppelinGiftFarm"]; zeppelin.has("reward"))
        zeppelinReward.emplace(zeppelin["reward"]);
    if (zeppelinReward)
        total.add(*zeppelinReward);
    if (subscriptionReward)
        total.add(*subscriptionReward);
    _reward = std::move(total);
    CostCommand::successHandler();
}

void CommandSubscriptionFarmGifts::clientExecute(Player& player) {
    player.subscription->action_markGiftsAsFarmed();
    CostCommand::clientExecute(player);
}

BillingPopupSubscriptionValueObject::BillingPopupSubscriptionValueObject(const PlayerBillingDescription& desc,
                                                                         Player& player)
    : BillingPopupValueObject(desc, player), _shownDuration(orderDuration()) {
    player.subscription->signal_updated.add(this, [this] { dispatchUpdated(); });
    GameTimer::instance().oneSecTimer.add(this, &BillingPopupSubscriptionValueObject::onSecond);
}

void BillingPopupSubscriptionValueObject::dispatchUpdated() {
    // The new text is remembered before the signal goes out, so the next second's check does not
    // report the same change again.
    _shownDuration = orderDuration();
    _updated.dispatch();
}

// The time left reads in whole hours, and changes at most once an hour. The end of the subscription, which
// brings back the product's own texts and gems, comes as an update of the subscription.
void BillingPopupSubscriptionValueObject::onSecond() {
    if (info().hasCurrent() && orderDuration() != _shownDuration)
        dispatchUpdated();
}

std::string BillingPopupSubscriptionValueObject::formatHours(int hours) {
    // 25 to 47 hours read as 1 day, 24 still as hours, and zero or less as under an hour.
    if (hours > 24)
        return Translate::translateArgs("UI_DIALOG_BILLING_SUBSCRIPTION_DAYS", hours / 24);
    if (hours > 0)
        return Translate::translateArgs("UI_DIALOG_BILLING_SUBSCRIPTION_HOURS", hours);
    return Translate::translate("UI_DIALOG_BILLING_SUBSCRIPTION_LESS_THAN_AN_HOUR");
}

// Looked up on each call, because `init` replaces the info object and a kept reference would go
// stale.
PlayerSubscriptionInfoValueObject& BillingPopupSubscriptionValueObject::info() const {
    return _player.subscription->subscriptionInfo();
}

// Gives whole days where `orderDuration` adds the remaining hours: 30 hours are 1 day here.
std::string BillingPopupSubscriptionValueObject::durationLeft() const {
    return formatHours(info().hoursLeft());
}

std::string BillingPopupSubscriptionValueObject::toRewnewLeft() const {
    // The time is kept in seconds, and the formatter counts whole hours.
    return formatHours(info().secondsLeftToRenew() / 3600);
}

int BillingPopupSubscriptionValueObject::mainStarmoneyReward() const {
    if (info().hasCurrent())
        return subscriptionRewardPerDay();
    // Without a subscription this is the whole yield of a purchase: 300 at once, a bonus of 50 and
    // 100 a day for 30 days make 3350.
    return reward().starmoney + vipBonusStarmoney() + subscriptionRewardPerDay() * subscriptionDuration();
}

std::optional<std::string> BillingPopupSubscriptionValueObject::orderDuration() const {
    return info().hasCurrent() ? std::optional(info().localeTimeLeft())
                               : BillingPopupValueObject::orderDuration();
}

std::optional<std::string> BillingPopupSubscriptionValueObject::rewardComment() const {
    return info().hasCurrent() ? std::optional(Translate::translate("UI_DIALOG_BILLING_IN_A_DAY"))
                               : BillingPopupValueObject::rewardComment();
}

// While a subscription runs the tile counts the gems of a day, which the one-off base amount would read as
// marked down from.
bool BillingPopupSubscriptionValueObject::showsBaseReward() const {
    return !info().hasCurrent() && BillingPopupValueObject::showsBaseReward();
}

bool BillingPopupSubscriptionValueObject::available() const {
    // Can be true while a subscription still runs, once its renewal time has come; the tile then
    // shows the time left and can be bought.
    return info().buyAvailable();
}

} // namespace velmora
