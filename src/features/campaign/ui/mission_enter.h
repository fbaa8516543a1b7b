#pragma once

#include "features/heroes/model/unit_value_object.h"
#include "features/refills/ui/refill_popup.h"
#include "features/teams/ui/gather_mediator.h"
#include "game/data/inventory.h"
#include "game/offers/external_style.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CommandMissionRaid;
class MissionDescription;
class PlayerEliteMissionEntry;
class PlayerEliteMissionRefillableEntry;
class PlayerMissionEntry;
class RaidMultiRewardGroupedPopup;

/// One entry of a mission's drop list.
class MissionDropValueObject : public Object {
public:
    /// Without a priority, heroes come first, then gear by colour and by the hero level that it needs.
    MissionDropValueObject(Ref<InventoryItem> item, std::string dropType,
                           std::optional<double> sortPriority = {});

    const Ref<InventoryItem>& item() const { return _item; }
    const std::string& dropType() const { return _dropType; }
    double sortPriority() const { return _sortPriority; }
    void setExternalStyleFactory(ExternalStyleFactory factory) { _styleFactory = std::move(factory); }
    /// Null without a factory.
    Ref<GuiElementExternalStyle> createExternalStyle() const;

private:
    Ref<InventoryItem> _item;
    std::string _dropType;
    double _sortPriority;
    ExternalStyleFactory _styleFactory;
};

/// What a mission may drop, the most precious first.
class MissionDropListProvider : public Object {
public:
    explicit MissionDropListProvider(const MissionDescription& mission);

    const std::vector<Ref<MissionDropValueObject>>& list() const { return _list; }

private:
    std::vector<Ref<MissionDropValueObject>> _list;
};

/// An enemy as the mission window lists it.
using MissionEnemyListValueObject = UnitEntryValueObject;

/// How many of a mission's enemies its windows show.
inline constexpr size_t MISSION_SHOWN_ENEMIES = 6;

/// The enemies of every wave, strongest first, each kind once at each power that it fights at.
std::vector<Ref<MissionEnemyListValueObject>> missionEnemyList(const MissionDescription& mission);
/// What fills a row of enemy slots: every kind of enemy at its strongest, then the others while slots are
/// left, all strongest first.
std::vector<Ref<MissionEnemyListValueObject>>
enemiesToShow(const std::vector<Ref<MissionEnemyListValueObject>>& byPower, size_t slots);

/// The team for a mission, shown against the enemies that the mission window shows.
class MissionGatherPopupMediator : public SingleTeamGatherWithEnemyPopupMediator {
public:
    MissionGatherPopupMediator(Player& player, const MissionDescription& mission);

    std::vector<Ref<UnitEntryValueObject>> enemyTeam() const override { return _enemies; }
    /// The power of the enemies shown.
    int enemyTeamPower() const override;
    std::string text_dialogCaption() const override;

private:
    const MissionDescription& _mission;
    std::vector<Ref<UnitEntryValueObject>> _enemies;
};

/// The window of a mission: its enemies and drops, the start, the raids and the elite tries.
class MissionEnterPopupMediator : public PopupMediator {
public:
    static constexpr int raidMultipleCount = 10;

    /// A start has been sent.
    Signal<> signal_startMission;
    /// Fires once, when the window closes.
    Signal<> signal_close;
    /// The energy or the tries have changed, so the raid counts may have as well.
    Signal<> signal_raidUpdate;
    Signal<> signal_eliteTriesUpdate;
    /// The mission has been fought again, so its stars and raids may have changed.
    Signal<> signal_progressUpdate;

    MissionEnterPopupMediator(Player& player, const MissionDescription& mission);
    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const MissionDescription& desc() const { return _desc; }
    /// The player's progress as it is now; null for a mission never fought.
    PlayerMissionEntry* mission() const;
    std::string name() const;
    std::string textDescription() const;
    const ResourceListData& staminaCost() const;
    int stars() const;
    int maxStars() const;
    bool isElite() const;
    int eliteTriesAvailable() const;
    int eliteTriesMax() const;
    int eliteRefillsLeft() const;
    bool canRaid() const;
    int raidMaxCount() const;
    const std::vector<Ref<MissionEnemyListValueObject>>& enemyList() const { return _enemyList; }
    const MissionDropListProvider& dropListProvider() const { return *_drops; }
    void setItemToLookFor(Ref<InventoryItem> item) { _itemToLookFor = std::move(item); }

    void action_startMission();
    void action_eliteRefill();
    void action_raid() { raid(1); }
    void action_raidMultuple() { raid(raidMultipleCount); }
    void action_raidMax() { raid(raidMaxCount()); }
    void raid(int count);
    void onRewardPopupClosed();

private:
    PlayerEliteMissionEntry* eliteEntry() const;
    void startMission(const PlayerHeroList& heroes);
    void onStarted();
    void onRaid(CommandMissionRaid& command);
    void onEliteTriesUpdate();
    void onMissionProgress(PlayerMissionEntry& entry);
    void followEliteTries();

    const MissionDescription& _desc;
    WeakRef<PlayerEliteMissionRefillableEntry> _followedTries;
    Ref<MissionDropListProvider> _drops;
    std::vector<Ref<MissionEnemyListValueObject>> _enemyList;
    Ref<InventoryItem> _itemToLookFor;
    Ref<CommandMissionRaid> _raid;
    WeakRef<RaidMultiRewardGroupedPopup> _rewardPopup;
    WeakRef<TeamGatherPopupMediator> _gather;
};

/// Sells back an elite mission's tries for today.
class EliteMissionTriesRefillPopupMediator : public RefillPopupMediator {
public:
    explicit EliteMissionTriesRefillPopupMediator(PlayerEliteMissionEntry& entry);

private:
    Ref<RPCCommandBase> sendPurchase() override;
    /// A purchase gives all the tries back: a second would find them back already.
    bool buysWhileWaiting() const override { return false; }

    Ref<PlayerEliteMissionEntry> _mission;
};

} // namespace velmora
