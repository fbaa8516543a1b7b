#pragma once

#include "base/signal.h"
#include "game/data/resource_list.h"

#include <string>

namespace velmora {

struct ExpeditionSlotDescription;
struct ExpeditionStoryDescription;
class ExpeditionValueObject;
class Player;
class PlayerExpeditionEntry;

/// What the window that shows an expedition does when it is started or farmed.
class IExpeditionValueObjectActions {
public:
    virtual ~IExpeditionValueObjectActions() = default;
    virtual void action_start(ExpeditionValueObject& expedition) = 0;
    virtual void action_farm(ExpeditionValueObject& expedition) = 0;
};

/// One expedition as its window shows it: status, lock reasons, countdown and actions.
class ExpeditionValueObject : public Object {
public:
    Signal<> signal_statusUpdate;
    /// Once a second, for the time left.
    Signal<> signal_timer;

    ExpeditionValueObject(PlayerExpeditionEntry& entry, Player& player,
                          IExpeditionValueObjectActions& actions);

    PlayerExpeditionEntry& entry() const { return *_entry; }
    /// Null when the static data has no such story.
    const ExpeditionStoryDescription* story() const;
    std::string name() const;
    int rarity() const;
    int power() const;
    std::string duration() const;
    std::string timeLeft() const;
    InventoryItemList reward() const;

    bool isInProgress() const;
    bool isReadyToFarm() const;
    bool isFarmed() const;
    bool isReadyToStart() const { return isNew() && !isLocked(); }

    bool attribute_vip() const;
    bool attribute_subscription() const;
    int teamLevel() const;
    int vipLevel() const;
    int storyDesc_unitId() const;
    double storyDesc_assetScale() const;

    bool isLockedByVipLevel() const;
    bool isLockedByTeamLevel() const;
    bool isLockedBySubscription() const;
    /// Only a new expedition can be locked.
    bool isLocked() const;
    /// The first lock reason, or the empty text.
    std::string requirementString() const;

    void action_start() { _actions->action_start(*this); }
    void action_farm() { _actions->action_farm(*this); }

    void dispose() override;

private:
    bool isNew() const;
    const ExpeditionSlotDescription* slot() const;
    void onStatus() { signal_statusUpdate.dispatch(); }
    void onSecond() { signal_timer.dispatch(); }

    Ref<PlayerExpeditionEntry> _entry;
    Player* _player;
    IExpeditionValueObjectActions* _actions;
};

} // namespace velmora
