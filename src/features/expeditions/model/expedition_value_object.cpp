/*
 * Presents one expedition entry to its window: it reads the entry, the static slot and story and
 * the player's levels afresh on each call, and keeps no copies. Changes of status, of readiness
 * and of the subscription are passed on as one status signal, the game timer's ticks as another.
 * Static data that isn't found gives neutral values, such as an empty name or no requirement.
 * dispose() undoes the constructor's connections.
 */
#include "features/expeditions/model/expedition_value_object.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/billing/model/subscription.h"
#include "features/expeditions/model/expedition_slots.h"
#include "features/expeditions/model/player_expedition.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/player/player.h"

namespace velmora {

ExpeditionValueObject::ExpeditionValueObject(PlayerExpeditionEntry& entry, Player& player,
                                             IExpeditionValueObjectActions& actions)
    : _entry(&entry), _player(&player), _actions(&actions) {
    // Each listener is added under this object, the key by which dispose() removes it again. A
    // connection added here needs its counterpart there.
    entry.status.signal_update.add(this, [this](const int&) { onStatus(); });
    entry.readyToFarm.signal_update.add(this, [this](const bool&) { onStatus(); });
    // The subscription can lock or open the slot without any change to the entry, so the window
    // has to refresh then as well.
    player.subscription->signal_updated.add(this, [this](PlayerSubscriptionData&) { onStatus(); });
    GameTimer::instance().oneSecTimer.add(this, &ExpeditionValueObject::onSecond);
}

void ExpeditionValueObject::dispose() {
    // The entry, the subscription and the timer can live on after this object; a listener left on
    // them would call into it once it is gone.
    _entry->status.signal_update.removeAll(this);
    _entry->readyToFarm.signal_update.removeAll(this);
    _player->subscription->signal_updated.removeAll(this);
    GameTimer::instance().oneSecTimer.removeAll(this);
    signal_statusUpdate.clear();
    signal_timer.clear();
}

const ExpeditionStoryDescription* ExpeditionValueObject::story() const {
    return DataStorage::expeditionSlot().getStoryById(_entry->storyId);
}

const ExpeditionSlotDescription* ExpeditionValueObject::slot() const {
    return DataStorage::expeditionSlot().getById(_entry->slotId);
}

std::string ExpeditionValueObject::name() const {
    const ExpeditionStoryDescription* description = story();
    return description ? description->title() : std::string();
}

int ExpeditionValueObject::rarity() const {
    return _entry->rarity;
}

int ExpeditionValueObject::power() const {
    return _entry->power;
}

std::string ExpeditionValueObject::duration() const {
    return TimeFormatter::toTypicalTime(_entry->duration, TimeFormatter::DHM);
}

std::string ExpeditionValueObject::timeLeft() const {
    // Worked out from the end time at each call, so the window has to ask again on signal_timer
    // for the countdown to move.
    return TimeFormatter::toDHorHMS(secondsUntil(_entry->endTime));
}

InventoryItemList ExpeditionValueObject::reward() const {
    return _entry->reward.outputDisplay();
}

bool ExpeditionValueObject::isNew() const {
    return _entry->isNew();
}

bool ExpeditionValueObject::isInProgress() const {
    return _entry->isInProgress();
}

bool ExpeditionValueObject::isReadyToFarm() const {
    return _entry->isReadyToFarm();
}

bool ExpeditionValueObject::isFarmed() const {
    return _entry->isFarmed();
}

bool ExpeditionValueObject::attribute_vip() const {
    const ExpeditionSlotDescription* description = slot();
    return description && description->unlockRequirementVipLevel();
}

bool ExpeditionValueObject::attribute_subscription() const {
    const ExpeditionSlotDescription* description = slot();
    return description && description->unlockRequirementSubscription;
}

int ExpeditionValueObject::teamLevel() const {
    const ExpeditionSlotDescription* description = slot();
    // Zero for an unknown slot as well as for one that asks for no level.
    return description ? description->unlockTeamLevel : 0;
}

int ExpeditionValueObject::vipLevel() const {
    const ExpeditionSlotDescription* description = slot();
    return description ? description->unlockVipLevel : 0;
}

int ExpeditionValueObject::storyDesc_unitId() const {
    const ExpeditionStoryDescription* description = story();
    return description ? description->unitId : 0;
}

double ExpeditionValueObject::storyDesc_assetScale() const {
    const ExpeditionStoryDescription* description = story();
    // A missing story gives 1, the same scale a record without one gets, so the picture keeps its
    // size instead of shrinking to nothing.
    return description ? description->assetScale : 1;
}

bool ExpeditionValueObject::isLockedByVipLevel() const {
    // The needed level itself is enough: a slot asking for 5 is locked at level 4 and open at 5.
    // The first test keeps a slot without the requirement open.
    return attribute_vip() && _player->vipLevel()->level < vipLevel();
}

bool ExpeditionValueObject::isLockedByTeamLevel() const {
    const ExpeditionSlotDescription* description = slot();
    return description && description->unlockRequirementTeamLevel() && _player->teamLevel() < teamLevel();
}

bool ExpeditionValueObject::isLockedBySubscription() const {
    return attribute_subscription() && !_player->subscription->subscriptionInfo().isActive();
}

bool ExpeditionValueObject::isLocked() const {
    // An expedition already under way or ready to farm isn't locked by a subscription that ends
    // meanwhile, so its team can still bring the reward home.
    return isNew() && (isLockedByVipLevel() || isLockedByTeamLevel() || isLockedBySubscription());
}

std::string ExpeditionValueObject::requirementString() const {
    if (!isLocked())
        return {};
    // Only one reason is given, in the order VIP level, team level, subscription: if both levels
    // fall short, the text names the VIP level, and the team level shows once that is reached.
    if (isLockedByVipLevel())
        return "vip level needed " + std::to_string(vipLevel());
    if (isLockedByTeamLevel())
        return "team level needed " + std::to_string(teamLevel());
    if (isLockedBySubscription())
        return "subscription needed";
    return "locked";
}

} // namespace velmora
