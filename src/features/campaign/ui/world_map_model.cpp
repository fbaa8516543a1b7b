/*
 * Holds the state of the world map and keeps it in step with the player's missions, quests and
 * bundles. The mediator builds one value object for each world, and each world builds one for each
 * of its missions; changes come in by id, pass through the world to the mission, and leave as
 * signals. The current mission has to be chosen before the worlds are built, because each world
 * marks it while filling its list. Quest markers come last, since they are set on missions that
 * must already exist. Disposal first cuts the ties to the player and then goes down through worlds
 * to missions.
 */
#include "features/campaign/ui/world_map_model.h"

#include "base/translate.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/campaign/ui/world_map_view.h"
#include "features/heroes/model/hero_description.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/quest_entries.h"
#include "game/assets/asset_storage.h"
#include "game/assets/item_textures.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"

namespace velmora {

WorldMapViewMediatorInitParams WorldMapViewMediatorInitParams::createDefault(const Player& player) {
    const WorldMapDescription* world = player.missions->getCurrentWorldMap();
    // When the player has no current world, the last one selected is taken from the local
    // settings, or world 1 if none was saved. The result may still be null, which the mediator's
    // constructor handles.
    if (!world) {
        const int last = core().settings->local().get(WorldMapViewMediator::LAST_WORLD_SELECTED, 1).asInt();
        world = DataStorage::world().getById(last);
    }
    return {world};
}

WorldMapViewMediatorInitParams
WorldMapViewMediatorInitParams::createWithMission(const MissionDescription& mission) {
    // The mission travels with its world, so the mediator marks it as current in place of the next
    // playable one.
    return {DataStorage::world().getById(mission.world), &mission};
}

WorldMapViewMissionValueObject::WorldMapViewMissionValueObject(const MissionDescription& mission,
                                                               PlayerMissionEntry* entry, bool available)
    : mission(&mission), _available(available) {
    takeEntry(entry);
    // Only heroic missions look through their drop for a hero to show on the map.
    if (!mission.isHeroic)
        return;
    // The search doesn't stop at the first hero, so with several in the drop the last one gives
    // the icon and its frame.
    for (const Ref<InventoryItem>& drop : mission.consolidatedDrop.outputDisplay())
        if (const auto* hero = dynamic_cast<const HeroDescription*>(drop->item())) {
            _heroIcon = hero->icon;
            _heroIconBg = AssetStorageUtil::getItemDescFrameTexture(*hero);
        }
}

bool WorldMapViewMissionValueObject::isMajor() const {
    return mission->isHeroic;
}

std::string WorldMapViewMissionValueObject::marker_name() const {
    return mission->mapGuiMarker();
}

std::string WorldMapViewMissionValueObject::name() const {
    return mission->name();
}

// The one place where the entry changes hands, so the subscription, the stars and the completed
// mark stay in agreement. Null clears all three.
void WorldMapViewMissionValueObject::takeEntry(PlayerMissionEntry* entry) {
    // The old subscription goes even when the same entry is taken again; otherwise every progress
    // update would add one more listener.
    if (_entry)
        _entry->signal_updateProgress.removeAll(this);
    _entry = entry;
    // An entry with no stars means that the mission was begun or opened but not completed.
    _completed = entry && entry->stars() > 0;
    _stars = entry ? entry->stars() : 0;
    if (entry)
        entry->signal_updateProgress.add(this,
                                         &WorldMapViewMissionValueObject::internal_updatePlayerProgress);
}

// The signal goes out even when the mark stays the same.
void WorldMapViewMissionValueObject::setIsCurrent(bool current) {
    _isCurrent = current;
    signal_updateIfCurrent.dispatch(*this);
}

void WorldMapViewMissionValueObject::setBundle(BundleModel* bundle) {
    // Bundle updates reach every mission, so this check keeps those whose bundle is unchanged from
    // redrawing.
    if (_bundle.get() == bundle)
        return;
    _bundle = bundle;
    signal_progressUpdate.dispatch(*this);
}

void WorldMapViewMissionValueObject::setShowMarker(bool show) {
    // The new value is stored and compared with the old in one step, so setting the marker to true
    // twice sends one signal.
    if (std::exchange(_showMarker, show) != show)
        updateShowMarker.dispatch();
}

void WorldMapViewMissionValueObject::internal_addNewPlayerEntry(PlayerMissionEntry& entry, bool available) {
    // Availability is set before the signal, so listeners see it together with the new stars.
    _available = available;
    takeEntry(&entry);
    signal_progressUpdate.dispatch(*this);
}

void WorldMapViewMissionValueObject::internal_updatePlayerProgress(PlayerMissionEntry& entry) {
    // Runs inside the entry's own signal, and `takeEntry` removes and adds this listener during
    // that dispatch.
    takeEntry(&entry);
    signal_progressUpdate.dispatch(*this);
}

void WorldMapViewMissionValueObject::internal_setIsNewCurrent() {
    // Becoming current also opens the mission, without asking the player's data again.
    _available = true;
    setIsCurrent(true);
    signal_progressUpdate.dispatch(*this);
}

void WorldMapViewMissionValueObject::dispose() {
    updateShowMarker.clear();
    // Taking null drops the listener on the player's entry, which would otherwise still point to
    // this object.
    takeEntry(nullptr);
    Object::dispose();
}

WorldMapListValueObject::WorldMapListValueObject(const WorldMapDescription& world,
                                                 WorldMapViewMediator& owner, Player& player)
    : desc(&world), _owner(&owner) {
    // The owner is stored by now, which matters because filling the list asks it for the current
    // mission.
    updateMissionList(player);
}

RsxGameAsset* WorldMapListValueObject::asset() const {
    return AssetStorage::rsx().getByName(desc->assetFile);
}

// The index counts from 1 within its own list, heroic missions for repeatable and the others
// otherwise. Index 1 gives the first element, while 0 or one past the size gives null.
WorldMapViewMissionValueObject* WorldMapListValueObject::getValueObject(int index, bool isRepeatable) const {
    const WorldMapMissionList& list = isRepeatable ? _major : _minor;
    return index >= 1 && index <= static_cast<int>(list.size()) ? list[index - 1].get() : nullptr;
}

WorldMapViewMissionValueObject* WorldMapListValueObject::getMissionDataById(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second.get();
}

void WorldMapListValueObject::action_selectMission(WorldMapViewMissionValueObject& vo) {
    if (_owner)
        _owner->action_selectMission(vo);
}

void WorldMapListValueObject::updateMissionList(Player& player) {
    _major.clear();
    _minor.clear();
    _byId.clear();
    for (const MissionDescription* mission : DataStorage::mission().getByWorld(desc->id)) {
        const auto vo = make<WorldMapViewMissionValueObject>(*mission, player.missions->getByDesc(mission),
                                                             player.missions->isMissionAvailable(mission));
        if (_owner && mission == _owner->currentMission())
            vo->setIsCurrent(true);
        (mission->isHeroic ? _major : _minor).push_back(vo);
        // The same object stands in the map and in one of the two lists, so a change made through
        // the id shows in both.
        _byId[mission->id] = vo;
    }
    // Called once directly, because the subscription below reports only later changes.
    updateMissionListBundles();
    core().billing->bundle().model().update.add(this, &WorldMapListValueObject::updateMissionListBundles);
}

void WorldMapListValueObject::updateMissionListBundles() {
    BundleModel* bundle = core().billing->bundle().model().getLastActive();
    // With no active bundle, every mission is given null, which also takes away a bundle that has
    // ended.
    const int missionId = bundle && bundle->desc() ? bundle->desc()->requirementMissionId : 0;
    for (const auto& [id, vo] : _byId)
        vo->setBundle(id == missionId ? bundle : nullptr);
}

// Every other mission loses its mark, so calling this with a mission of another world simply
// clears this one.
void WorldMapListValueObject::internal_updateCurrentMission(const MissionDescription* mission) {
    for (const auto& [id, vo] : _byId) {
        if (vo->mission == mission)
            vo->internal_setIsNewCurrent();
        else
            vo->setIsCurrent(false);
    }
}

void WorldMapListValueObject::internal_handleNewPlayerMission(PlayerMissionEntry& entry) {
    // A mission that this world doesn't list is ignored.
    if (WorldMapViewMissionValueObject* vo = getMissionDataById(entry.id()))
        vo->internal_addNewPlayerEntry(entry, GameModel::player().missions->isMissionAvailable(entry.desc()));
}

void WorldMapListValueObject::dispose() {
    core().billing->bundle().model().update.removeAll(this);
    // The map holds each mission once, so going through it disposes of them all without visiting
    // the two lists.
    for (const auto& [id, vo] : _byId)
        vo->dispose();
    _byId.clear();
    _major.clear();
    _minor.clear();
    Object::dispose();
}

void WorldMapViewMediator::returnUnderTop(Player& player, const PopupStashEventParams& source,
                                          const MissionDescription* mission) {
    // When the tutorial forbids the return, no mediator is created at all.
    if (!Tutorial::flags().returnToMap())
        return;
    // A null mission or an unknown world falls back to the default opening.
    const WorldMapDescription* world = mission ? DataStorage::world().getById(mission->world) : nullptr;
    const auto opening = world ? WorldMapViewMediatorInitParams::createWithWorld(*world)
                               : WorldMapViewMediatorInitParams::createDefault(player);
    const auto mediator = make<WorldMapViewMediator>(player, opening);
    // The mission is only noted as the one to view; the opening is given just the world, so a
    // replay isn't passed on as the current mission.
    mediator->_inView = mission;
    // Opening comes first and the shift after it, so the map ends up beneath the window from which
    // it was called.
    GamePopupManager::instance().shiftModalPopupToBottom(mediator->open(source).get());
}

WorldMapViewMediator::WorldMapViewMediator(Player& player,
                                           std::optional<WorldMapViewMediatorInitParams> params)
    : PopupMediator(player) {
    const int chain = core().config->lib().getRule("worldMapQuestChainId").asInt();
    _questChain = DataStorage::quest().getChain(chain);
    player.missions->signal_newMissionEntry.add(this, &WorldMapViewMediator::onNewMissionEntry);
    player.missions->signal_missionProgress.add(this, &WorldMapViewMediator::onMissionProgress);
    const WorldMapViewMediatorInitParams opening =
        params ? *params : WorldMapViewMediatorInitParams::createDefault(player);
    // Must stay ahead of the loop below: each world reads this value as it is built, and would
    // otherwise mark no mission as current.
    _currentMission = opening.mission ? opening.mission : player.missions->getNextPlayableMission();
    for (const WorldMapDescription* world : DataStorage::world().getList()) {
        const auto entry = make<WorldMapListValueObject>(*world, *this, player);
        _worlds->addItem(entry);
        _byId[world->id] = entry;
    }
    // A world that the data lacks opens the first one instead.
    WorldMapListValueObject* first = _worlds->length() > 0 ? _worlds->getItemAt(0).get() : nullptr;
    WorldMapListValueObject* selected = opening.world ? getWorldDataById(opening.world->id) : nullptr;
    // With no worlds at all this passes null, which `setWorld` ignores.
    setWorld(selected ? selected : first);
    player.questData->progress.add(this, &WorldMapViewMediator::onQuest);
    player.questData->added.add(this, &WorldMapViewMediator::onQuest);
    // Needs the worlds in place, as the markers are set on their missions.
    updateQuests();
}

Ref<PopupBase> WorldMapViewMediator::createPopup() {
    return make<WorldMapView>(this);
}

void WorldMapViewMediator::dispose() {
    // The player's signals are released first, so no event can reach the worlds while they are
    // being taken apart.
    player.missions->signal_newMissionEntry.removeAll(this);
    player.missions->signal_missionProgress.removeAll(this);
    player.questData->progress.removeAll(this);
    player.questData->added.removeAll(this);
    signal_worldSelect.clear();
    signal_worldChange.clear();
    updateQuest.clear();
    for (const Ref<WorldMapListValueObject>& world : _worlds->items())
        world->dispose();
    _worlds->removeAll();
    _byId.clear();
    PopupMediator::dispose();
}

void WorldMapViewMediator::action_selectMission(WorldMapViewMissionValueObject& vo) {
    const WorldMapDescription* world = DataStorage::world().getById(vo.mission->world);
    // A team of level 9 gets only a message for a world that asks for 10. A mission whose world
    // isn't in the data skips this check.
    if (world && player.teamLevel() < world->teamLevel) {
        PopupList::instance().message(
            Translate::translateArgs("UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", world->teamLevel));
        return;
    }
    const auto enter = make<MissionEnterPopupMediator>(player, *vo.mission);
    // The map stays open behind the mission window and closes only when a mission is started from
    // there.
    enter->signal_startMission.addOnce(this, &WorldMapViewMediator::close);
    enter->open(stashClick("mission_enter"));
}

// Unlike `setWorld`, this neither saves the choice nor sends the selection signal, and it does
// nothing when the world is already shown.
void WorldMapViewMediator::setCurrentWorld(WorldMapListValueObject& entry) {
    if (_worldMap.get() == &entry)
        return;
    _worldMap = &entry;
    signal_worldChange.dispatch(entry);
}

// Counts from 0 in the order of the list, and gives -1 for a world that isn't in it.
int WorldMapViewMediator::getMapIndex(const WorldMapDescription* world) const {
    for (int index = 0; index < _worlds->length(); ++index)
        if (_worlds->getItemAt(index)->desc == world)
            return index;
    return -1;
}

WorldMapListValueObject* WorldMapViewMediator::getWorldDataById(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second.get();
}

const MissionDescription* WorldMapViewMediator::missionOf(const QuestDescription& quest) {
    // The mission's id is read from the arguments of the quest's condition; callers must be ready
    // for null.
    return DataStorage::mission().getMissionById(quest.farmCondition.functionArgs["id"].asInt());
}

std::string WorldMapViewMediator::title() const {
    return _worldMap ? _worldMap->desc->nameFull : std::string();
}

WorldMapListValueObject* WorldMapViewMediator::nextWorld() const {
    // Neighbours are found by id and not by place in the list, so a gap in the ids ends the way in
    // that direction, as the last world does.
    return _worldMap ? getWorldDataById(_worldMap->desc->id + 1) : nullptr;
}

WorldMapListValueObject* WorldMapViewMediator::prevWorld() const {
    return _worldMap ? getWorldDataById(_worldMap->desc->id - 1) : nullptr;
}

void WorldMapViewMediator::setWorld(WorldMapListValueObject* world) {
    if (!world)
        return;
    _worldMap = world;
    // Saved at each selection, so that a later default opening can come back to this world.
    core().settings->local().setValue(LAST_WORLD_SELECTED, world->desc->id);
    signal_worldSelect.dispatch(*world);
}

void WorldMapViewMediator::onNewMissionEntry(PlayerMissionEntry& entry) {
    if (WorldMapListValueObject* world = getWorldDataById(entry.desc()->world))
        world->internal_handleNewPlayerMission(entry);
}

// For example, when progress in world 1 makes a mission of world 2 the next one, world 2 marks it,
// world 1 drops its mark and the map turns to world 2.
void WorldMapViewMediator::onMissionProgress(PlayerMissionEntry& entry) {
    WorldMapListValueObject* oldWorld = getWorldDataById(entry.desc()->world);
    const MissionDescription* next = player.missions->getNextPlayableMission();
    // More progress on an old mission usually leaves the next one as it was, and then the map
    // doesn't move.
    if (!next || next == _currentMission)
        return;
    WorldMapListValueObject* newWorld = getWorldDataById(next->world);
    _currentMission = next;
    if (newWorld)
        newWorld->internal_updateCurrentMission(next);
    if (newWorld != oldWorld) {
        // The new world clears marks only among its own missions, so the old one has to be updated
        // separately.
        if (oldWorld)
            oldWorld->internal_updateCurrentMission(next);
        setWorld(newWorld);
    }
}

void WorldMapViewMediator::onQuest(PlayerQuestEntry& entry) {
    const auto* quest = dynamic_cast<const QuestNormalDescription*>(entry.desc());
    // Quests outside the configured chain have no bearing on the markers.
    if (quest && _questChain && quest->chain == _questChain)
        updateQuests();
}

void WorldMapViewMediator::updateQuests() {
    // The quest is worked out afresh each time; the previous one is kept only to tell whether
    // anything changed.
    const QuestDescription* previous = std::exchange(_currentQuest, nullptr);
    if (_questChain)
        for (const QuestNormalDescription* quest : _questChain->getQuests()) {
            const PlayerQuestEntry* entry = player.questData->getQuest(quest->questId());
            const bool active = entry && entry->available();
            // If several quests of the chain are active, the last in its order becomes the current
            // one.
            if (active)
                _currentQuest = quest;
            const MissionDescription* mission = missionOf(*quest);
            WorldMapListValueObject* world = mission ? getWorldDataById(mission->world) : nullptr;
            // Inactive quests are passed on too, since that is how the marker of a finished quest
            // is taken off the map.
            if (WorldMapViewMissionValueObject* vo = world ? world->getMissionDataById(mission->id) : nullptr)
                vo->setShowMarker(active);
        }
    if (_currentQuest != previous)
        updateQuest.dispatch();
}

} // namespace velmora
