#pragma once

#include "base/property.h"
#include "features/quests/model/quest_entries.h"

namespace velmora {

/// What a row shows of a quest, kept up to date with its entry.
class PlayerQuestValueObject : public Object {
public:
    /// `hasNavigator` says that the window knows where the quest can be done.
    PlayerQuestValueObject(PlayerQuestEntry& entry, bool hasNavigator);
    void dispose() override { _entry->signal_progressUpdate.removeAll(this); }

    PlayerQuestEntry& entry() const { return *_entry; }
    QuestId id() const { return _entry->id(); }
    bool hasNavigator() const { return _hasNavigator; }
    bool canFarm() const { return _entry->canFarm(); }
    ISignal<PlayerQuestEntry&>& signal_progressUpdate() const { return _entry->signal_progressUpdate; }

    int progressCurrent() const { return std::min(_entry->state().progress, progressMax()); }
    int progressMax() const { return _entry->desc()->farmCondition.amount; }
    const std::string& taskDescription() const { return _entry->desc()->localeTaskDescription(); }
    const InventoryItemList& rewards() const { return _rewards; }
    /// The quest's own picture, else that of its main reward. Never null.
    ImageDataRef questIcon() const;
    /// The team level at which the quest can be done; 0 for any.
    int mechanicLevel() const;
    std::string debugTask() const;
    /// The highest comes first. Day-time quests go by their hours, not by their ids.
    int sortValue() const;

    /// A window animates it from 0 to 1 while it takes the row away.
    NumberProperty removeAnimationProgress{0.0};

private:
    void updateRewards();

    Ref<PlayerQuestEntry> _entry;
    bool _hasNavigator;
    InventoryItemList _rewards;
    ImageDataRef _mainRewardIcon;
};

} // namespace velmora
