#pragma once

#include "controls/list_collection.h"
#include "game/data/image_data.h"
#include "game/ui/popups/popup_mediator.h"

#include <map>

namespace velmora {

class BundleModel;

class MissionDescription;
class PlayerMissionEntry;
struct QuestChainDescription;
class QuestDescription;
class RsxGameAsset;
class Texture;
class WorldMapDescription;
class WorldMapViewMediator;
class PlayerQuestEntry;

/// What the world map opens on.
struct WorldMapViewMediatorInitParams {
    /// The world of the next mission to play; once the campaign is won, the world last selected.
    static WorldMapViewMediatorInitParams createDefault(const Player& player);
    static WorldMapViewMediatorInitParams createWithMission(const MissionDescription& mission);
    static WorldMapViewMediatorInitParams createWithWorld(const WorldMapDescription& world) {
        return {&world};
    }

    const WorldMapDescription* world = nullptr;
    const MissionDescription* mission = nullptr;
};

/// The state of one mission's button, which the button only reads.
class WorldMapViewMissionValueObject : public Object {
public:
    Signal<WorldMapViewMissionValueObject&> signal_progressUpdate;
    Signal<WorldMapViewMissionValueObject&> signal_updateIfCurrent;
    Signal<> updateShowMarker;

    WorldMapViewMissionValueObject(const MissionDescription& mission, PlayerMissionEntry* entry,
                                   bool available);

    const MissionDescription* const mission;
    PlayerMissionEntry* playerEntry() const { return _entry; }
    bool available() const { return _available; }
    bool completed() const { return _completed; }
    int stars() const { return _stars; }
    bool isCurrent() const { return _isCurrent; }
    bool showMarker() const { return _showMarker; }
    bool isMajor() const;
    std::string marker_name() const;
    std::string name() const;
    /// Elite missions only: the last hero among the drops, and the frame of its first colour.
    const ImageDataRef& heroIcon() const { return _heroIcon; }
    Texture* heroIconBg() const { return _heroIconBg; }

    /// The bundle whose requirement names this mission, while it is the last active one; null otherwise.
    BundleModel* bundle() const { return _bundle.get(); }
    void setBundle(BundleModel* bundle);

    /// Fires `signal_updateIfCurrent` also when the value does not change.
    void setIsCurrent(bool current);
    void setShowMarker(bool show);

    // For the map's model.
    void internal_addNewPlayerEntry(PlayerMissionEntry& entry, bool available);
    void internal_updatePlayerProgress(PlayerMissionEntry& entry);
    void internal_setIsNewCurrent();

    void dispose() override;

private:
    void takeEntry(PlayerMissionEntry* entry);

    WeakRef<PlayerMissionEntry> _entry;
    WeakRef<BundleModel> _bundle;
    bool _available;
    bool _completed = false;
    int _stars = 0;
    bool _isCurrent = false;
    bool _showMarker = false;
    ImageDataRef _heroIcon;
    Texture* _heroIconBg = nullptr;
};

using WorldMapMissionList = std::vector<Ref<WorldMapViewMissionValueObject>>;

/// One world of the map, with the state of its missions.
class WorldMapListValueObject : public Object {
public:
    WorldMapListValueObject(const WorldMapDescription& world, WorldMapViewMediator& owner, Player& player);

    const WorldMapDescription* const desc;
    /// The packed clip file with the world's part of the map; null when the index lacks it.
    RsxGameAsset* asset() const;

    /// `index` counts from 1 among the missions of one kind; null past their end.
    WorldMapViewMissionValueObject* getValueObject(int index, bool isRepeatable) const;
    WorldMapViewMissionValueObject* getMissionDataById(int id) const;
    void action_selectMission(WorldMapViewMissionValueObject& vo);

    void updateMissionList(Player& player);
    /// Marks the mission of the last active bundle, if it is one of this world's.
    void updateMissionListBundles();
    void internal_updateCurrentMission(const MissionDescription* mission);
    void internal_handleNewPlayerMission(PlayerMissionEntry& entry);

    void dispose() override;

private:
    WeakRef<WorldMapViewMediator> _owner;
    WorldMapMissionList _major;
    WorldMapMissionList _minor;
    std::map<int, Ref<WorldMapViewMissionValueObject>> _byId;
};

/// The campaign's map: its worlds, the one that is selected, the current mission and the quest on the way.
class WorldMapViewMediator : public PopupMediator {
public:
    static constexpr const char* LAST_WORLD_SELECTED = "lastWorldMap";

    /// The view scrolls there.
    Signal<WorldMapListValueObject&> signal_worldSelect;
    /// The map has been dragged there.
    Signal<WorldMapListValueObject&> signal_worldChange;
    Signal<> updateQuest;

    using Worlds = ListCollection<Ref<WorldMapListValueObject>>;

    explicit WorldMapViewMediator(Player& player, std::optional<WorldMapViewMediatorInitParams> params = {});
    /// After a mission's battle: opens the map under the window on top, so that closing that window leads
    /// back to it. Nothing while the tutorial keeps the player from the map.
    /// On the mission's world, with its button in view, when one is given, else where the campaign goes on.
    static void returnUnderTop(Player& player, const PopupStashEventParams& source,
                               const MissionDescription* mission = nullptr);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    void action_selectMission(WorldMapViewMissionValueObject& vo);
    void action_navigateForward() { setWorld(nextWorld()); }
    void action_navigateBack() { setWorld(prevWorld()); }
    /// The world under the middle of the screen; it is shown but not remembered.
    void setCurrentWorld(WorldMapListValueObject& entry);

    WorldMapListValueObject* worldMap() const { return _worldMap; }
    const MissionDescription* currentMission() const { return _currentMission; }
    /// The mission whose button the opening brings into view: the one just fought on coming back, else the
    /// current one. A world's part is wider than a 4:3 screen, so a mission at its edge would be cut off.
    const MissionDescription* missionInView() const { return _inView ? _inView : _currentMission; }
    const Ref<Worlds>& listCollection() const { return _worlds; }
    const QuestDescription* currentQuest() const { return _currentQuest; }
    int getMapIndex(const WorldMapDescription* world) const;
    WorldMapListValueObject* getWorldDataById(int id) const;
    /// The mission that a chain quest asks for.
    static const MissionDescription* missionOf(const QuestDescription& quest);

    std::string title() const;
    WorldMapListValueObject* nextWorld() const;
    WorldMapListValueObject* prevWorld() const;

private:
    void setWorld(WorldMapListValueObject* world);
    void onNewMissionEntry(PlayerMissionEntry& entry);
    void onMissionProgress(PlayerMissionEntry& entry);
    void onQuest(PlayerQuestEntry& entry);
    void updateQuests();

    const MissionDescription* _currentMission = nullptr;
    const MissionDescription* _inView = nullptr;
    const QuestChainDescription* _questChain = nullptr;
    const QuestDescription* _currentQuest = nullptr;
    Ref<Worlds> _worlds = make<Worlds>();
    std::map<int, Ref<WorldMapListValueObject>> _byId;
    WeakRef<WorldMapListValueObject> _worldMap;
};

} // namespace velmora
