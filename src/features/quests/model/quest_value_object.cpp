#include "features/quests/model/quest_value_object.h"

#include "base/strings.h"
#include "features/billing/model/subscription.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"

namespace velmora {

namespace {

constexpr int SORT_CAN_FARM = 100000;
constexpr int SORT_CAN_FARM_DAY_TIME = 30000;
constexpr int SORT_HAS_NAVIGATOR = 1000;

} // namespace

PlayerQuestValueObject::PlayerQuestValueObject(PlayerQuestEntry& entry, bool hasNavigator)
    : _entry(&entry), _hasNavigator(hasNavigator) {
    entry.signal_progressUpdate.add(this, &PlayerQuestValueObject::updateRewards);
    updateRewards();
}

void PlayerQuestValueObject::updateRewards() {
    if (const int subscription = _entry->reward().farmSubscription) {
        // An unknown subscription leaves the items as they were.
        if (const SubscriptionDescription* daily =
                DataStorage::subscription().getSubscriptionById(subscription))
            _rewards = daily->dailyReward.outputDisplay();
    } else {
        _rewards = _entry->reward().outputDisplay();
    }
    for (const auto& reward : _rewards)
        if (!reward->item()->as<PseudoResourceDescription>())
            _mainRewardIcon = reward->item()->icon;
    if (!_mainRewardIcon && !_rewards.empty())
        _mainRewardIcon = _rewards.front()->item()->icon;
}

ImageDataRef PlayerQuestValueObject::questIcon() const {
    if (const ImageDataRef& own = _entry->desc()->icon)
        return own;
    return _mainRewardIcon ? _mainRewardIcon : ImageData::rsx("dialog_basic", "missing_texture");
}

int PlayerQuestValueObject::mechanicLevel() const {
    const QuestConditionFunction* function = _entry->desc()->farmCondition.stateFunc;
    return function && function->mechanic ? function->mechanic->teamLevel : 0;
}

std::string PlayerQuestValueObject::debugTask() const {
    const QuestConditionDescription& condition = _entry->desc()->farmCondition;
    return condition.stateFunc ? concat(condition.stateFunc->ident, ' ', condition.functionArgs.dump()) : "-";
}

int PlayerQuestValueObject::sortValue() const {
    const int navigable = _hasNavigator ? SORT_HAS_NAVIGATOR : 0;
    if (const auto* timed = as<PlayerDayTimeQuestEntry>(_entry))
        return timed->sortValue() + navigable + (canFarm() ? SORT_CAN_FARM_DAY_TIME : 0);
    return id() + navigable + (canFarm() ? SORT_CAN_FARM : 0);
}

} // namespace velmora
