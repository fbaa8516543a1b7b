#pragma once

#include "base/property.h"
#include "features/billing/model/bank_entries.h"
#include "game/data/description.h"
#include "game/server/cost_command.h"

namespace velmora {

struct SubscriptionLevelDescription {
    int level = 0;
    RewardData dailyReward;
    RewardData levelUpReward;
};

/// A subscription of the static data: its days, its levels and their gifts.
class SubscriptionDescription : public DescriptionBase {
public:
    explicit SubscriptionDescription(const Json& record);

    /// Null for a level that it lacks.
    const SubscriptionLevelDescription* level(int number) const;

    std::string ident;
    /// The base daily reward; its gems are the bank's gems per day.
    RewardData dailyReward;
    /// In days.
    int duration = 0;
    /// In days before the end, from which it may be bought again.
    int renewDuration = 0;
    std::vector<std::string> networkIdent;
    std::vector<SubscriptionLevelDescription> levels;
};

class SubscriptionDescriptionStorage : public DescriptionStorage<SubscriptionDescription> {
public:
    const SubscriptionDescription* getSubscriptionById(int id) const { return getById(id); }
    /// Null when there is none.
    const SubscriptionDescription* theSubscription() const {
        return getList().empty() ? nullptr : getList().front();
    }
};

/// The player's subscription as the server tells it: {"id", "level", "endTime", "renewTime"}. Its state
/// changes with the clock as well, when the renewal comes and when the subscription ends: `signal_update`
/// fires then too.
class PlayerSubscriptionInfoValueObject : public Object {
public:
    Signal<> signal_update;

    explicit PlayerSubscriptionInfoValueObject(const Json& raw) { read(raw); }

    void update(const Json& raw);

    bool isActive() const;
    /// Server time in seconds; 0 while the player has never held one.
    int64_t endTime() const { return _endTime; }
    /// Null while the player holds none.
    const SubscriptionDescription* current() const { return _current; }
    bool hasCurrent() const { return _current && isActive(); }
    const IntProperty& currentLevel() const { return _currentLevel; }
    /// None is active, or the active one is near enough its end to be renewed.
    bool buyAvailable() const;
    /// The level that a purchase of `bought` reaches now, whose gift it pays: one up from the running one, as
    /// far as its levels go, or else the first. Null for a renewal at the top level, which keeps the level
    /// whose gift was paid when it was reached.
    const SubscriptionLevelDescription* levelGainedByPurchase(const SubscriptionDescription& bought) const;
    int hoursLeft() const;
    int secondsLeftToRenew() const;
    std::string localeTimeLeft() const;
    void action_VKResume() { _vkResumed = true; }

private:
    void read(const Json& raw);
    /// Wakes at the next of the renewal and the end that is still ahead.
    void armAlarm();
    void onAlarm();

    const SubscriptionDescription* _current = nullptr;
    IntProperty _currentLevel;
    int64_t _endTime = 0;
    int64_t _renewTime = 0;
    bool _vkResumed = false;
};

/// A daily gift: {"canFarm", "reward"}.
class PlayerSubscriptionGiftValueObject : public Object {
public:
    explicit PlayerSubscriptionGiftValueObject(const Json& raw) { update(raw); }

    /// An empty object leaves the gift as it was.
    void update(const Json& raw);
    void setCanFarm(bool canFarm) { _canFarm = canFarm; }
    bool canFarm() const { return _canFarm; }
    const RewardData& reward() const { return _reward; }

private:
    bool _canFarm = false;
    RewardData _reward;
};

using PlayerSubscriptionRewardValueObject = PlayerSubscriptionGiftValueObject;
using PlayerSubscriptionZeppelinGiftValueObject = PlayerSubscriptionGiftValueObject;

/// The player's subscription and its two daily gifts: `player.subscription`.
class PlayerSubscriptionData : public Object {
public:
    Signal<PlayerSubscriptionData&> signal_updated;

    PlayerSubscriptionData();

    void init(const Json& subscriptionData, const Json& zeppelinGiftData);
    void update(const Json& data);
    void action_markGiftsAsFarmed();
    /// The day's reward taken by a quest that names the subscription.
    void action_markDailyRewardFarmed();
    /// The day's turn brings both gifts back, which the day's reset does not fetch: they are asked for anew.
    void renewGifts();
    void action_markVKSubscriptionAsResumed() { _info->action_VKResume(); }

    PlayerSubscriptionRewardValueObject& dailyReward() const { return *_dailyReward; }
    PlayerSubscriptionInfoValueObject& subscriptionInfo() const { return *_info; }
    PlayerSubscriptionZeppelinGiftValueObject& currentZeppelinGift() const { return *_zeppelinGift; }
    /// Whether either gift can be collected now.
    bool canFarm() const { return _dailyReward->canFarm() || _zeppelinGift->canFarm(); }

private:
    void onInfoUpdate();
    void askForZeppelinGift();

    Ref<PlayerSubscriptionRewardValueObject> _dailyReward;
    Ref<PlayerSubscriptionInfoValueObject> _info;
    Ref<PlayerSubscriptionZeppelinGiftValueObject> _zeppelinGift;
    Ref<RPCCommandBase> _zeppelinGiftGet;
};

/// What the window that greets a purchase is told, as the data of the key "subscriptionActivated".
struct SubscriptionPurchase {
    /// The purchase reached a level and paid its gift; a renewal at the top level does not.
    bool levelGiftPaid = true;
};

/// After a purchase: the new state of the subscription, and the window that says it is on.
class CommandSubscriptionOnPurchaseGetInfo : public RPCCommandBase {
public:
    CommandSubscriptionOnPurchaseGetInfo() : RPCCommandBase("subscriptionGetInfo") {}

    void clientExecute(Player& player) override;
};

/// Collects both daily gifts in one call.
class CommandSubscriptionFarmGifts : public CostCommand {
public:
    /// Both gifts are asked for whatever `farmZeppelinGift` says: the server grants what there is.
    explicit CommandSubscriptionFarmGifts(bool farmZeppelinGift);

    void clientExecute(Player& player) override;

    std::optional<RewardData> subscriptionReward;
    std::optional<RewardData> zeppelinReward;

protected:
    void successHandler() override;
};

/// The bank's entry of the subscription, which shows the gems per day while one is on. Its tile follows the
/// clock: the time left, and the end of the subscription, which turns the tile back into the product.
class BillingPopupSubscriptionValueObject : public BillingPopupValueObject {
public:
    BillingPopupSubscriptionValueObject(const PlayerBillingDescription& desc, Player& player);

    /// "5 days", "3 hours" or "less than an hour", from whole hours.
    static std::string formatHours(int hours);

    std::string durationLeft() const;
    std::string toRewnewLeft() const;

    Signal<>* signal_updated() override { return &_updated; }
    int mainStarmoneyReward() const override;
    std::optional<std::string> orderDuration() const override;
    std::optional<std::string> rewardComment() const override;
    bool available() const override;
    bool showsBaseReward() const override;

private:
    PlayerSubscriptionInfoValueObject& info() const;
    /// Once a second: tells the tile when the time left that it shows has changed.
    void onSecond();
    void dispatchUpdated();

    Signal<> _updated;
    /// What the tile was last told to show.
    std::optional<std::string> _shownDuration;
};

} // namespace velmora
