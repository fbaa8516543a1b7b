#include "features/dungeon/ui/dungeon_screen.h"

#include "base/scheduler.h"
#include "base/translate.h"
#include "display/easing.h"
#include "display/tween.h"
#include "features/clan/model/clan_activity_rewards.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/dungeon/ui/titanite_progress_bar.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_value_object.h"
#include "features/quests/ui/reward_popup.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_watcher.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/tutorial/actions.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

class DungeonEnemyRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_enemy{this, "tf_enemy"};
    Child<ClipButtonLabeled> button_fight{this, "button_fight"};
};

/// One room of the party's row: its floor, what it holds and whether the party has passed it.
class DungeonRoomClip : public GuiClipNestedContainer {
public:
    Child<GuiClipContainer> room_art{this, "room_art"};
    Child<ClipSprite> highlight{this, "highlight"};
    Child<ClipLabel> tf_number{this, "tf_number"};
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<ClipLabel> tf_save{this, "tf_save"};

    void show(const DungeonFloorValueObject& room) {
        showArt(room.createAsset());
        tf_number->setText(std::to_string(room.number));
        const bool current = room.property_isCurrent.value();
        const bool passed = room.state_battle.value() == DungeonFloorBattleState::BATTLE_FINISHED;
        highlight->graphics()->setVisible(current);
        tf_state->setText(translate(current  ? "UI_DUNGEON_ROOM_PARTY"
                                    : passed ? "UI_DUNGEON_ROOM_PASSED"
                                             : "UI_DUNGEON_ROOM_AHEAD"));
        graphics()->setAlpha(current || passed ? 1 : 0.6);
        tf_save->setText(saveText(room));
    }

private:
    /// The room's drawing from the dungeon's floor art, made anew only when the kind of room changes.
    void showArt(const std::string& clipName) {
        if (clipName == _artName)
            return;
        _artName = clipName;
        if (_art)
            _art->graphics()->removeFromParent();
        _art = AssetStorage::rsx().dungeon_floors()->create<ClipSprite>(clipName);
        room_art->container()->addChild(_art->graphics());
    }

    static std::string saveText(const DungeonFloorValueObject& room) {
        if (!room.saveInteractionType)
            return {};
        const bool entrance = room.saveInteractionType == SaveInteractionType::ENTRANCE;
        if (room.state_saveIsCaptured.value())
            return translate(entrance ? "UI_DUNGEON_ROOM_ENTRANCE_CAPTURED" : "UI_DUNGEON_ROOM_LEVER_PULLED");
        return translate(entrance ? "UI_DUNGEON_ROOM_ENTRANCE" : "UI_DUNGEON_ROOM_LEVER");
    }

    std::string _artName;
    Ref<ClipSprite> _art;
};

class DungeonScreenClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_floor{this, "tf_floor"};
    Child<ClipLabel> tf_save{this, "tf_save"};
    Child<ClipLabel> tf_titanite{this, "tf_titanite"};
    Child<ClipLabel> tf_party{this, "tf_party"};
    Children<DungeonEnemyRowClip> enemy{this, "enemy"};
    Child<ClipButtonLabeled> button_lever{this, "button_lever"};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    Child<ClipButtonLabeled> button_titans{this, "button_titans"};
    Child<ClipSprite> icon_new{this, "icon_new"};
    Children<DungeonRoomClip> room{this, "room"};
    Child<MiniHeroTeamRenderer> party{this, "party"};
    Child<ClipLabel> tf_titanite_yours{this, "tf_titanite_yours"};
    Child<TitaniteProgressBarClip> progress_titanite{this, "progress_titanite"};
    Child<RewardItemClip> reward_item{this, "reward_item"};
    Child<ClipLabel> tf_quest{this, "tf_quest"};
    Child<ClipLabel> tf_label_questReward{this, "tf_label_questReward"};
    Child<RewardItemClip> quest_reward{this, "quest_reward"};
    Child<ClipButtonLabeled> button_finish{this, "button_finish"};
};

bool isDungeonQuest(const PlayerQuestEntry& quest) {
    const QuestConditionFunction* function = quest.desc()->farmCondition.stateFunc;
    return function && function->ident == "dungeonMaxFloor";
}

/// "Name 40%" for a hurt unit, the bare name for a whole one.
std::string unitsText(const UnitList& units, const PlayerDungeonHeroTeamState& states) {
    std::vector<std::string> parts;
    for (const UnitDescription* unit : units) {
        const TowerHeroState* state = states.getHeroState(unit->id);
        if (!state || state->maxHp <= 0)
            parts.push_back(unit->name());
        else
            parts.push_back(
                translateArgs("UI_DUNGEON_UNIT_HEALTH", unit->name(), state->hp * 100 / state->maxHp));
    }
    return join(parts, ", ");
}

/// The party walks from room to room on the screen's own clock, which stands while the screen gets no
/// frames.
class DungeonScreen : public AssetPopup<DungeonScreenClip, DungeonScreenMediator>,
                      public ITutorialNodePresenter {
public:
    static constexpr double WALK_SECONDS = 1.2;
    static constexpr double PARTY_SLOT = 40;

    explicit DungeonScreen(DungeonScreenMediator* owner)
        : AssetPopup(owner, "dungeon_floors.rsx", "dialog_dungeon", DungeonScreenMediator::WINDOW_NAME) {}

    TutorialNode tutorialNode() const override { return TutorialNodes::CLAN_DUNGEON; }

    void dispose() override {
        Scheduler::instance().signal_frame.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("UI_DUNGEON_TITLE"));
        clip->button_lever->initialize(translate("UI_DUNGEON_PULL_LEVER"),
                                       {mediator, &DungeonScreenMediator::action_initiateSaving});
        clip->button_rules->initialize(translate("UI_DUNGEON_RULES"),
                                       {mediator, &DungeonScreenMediator::action_showGuide});
        clip->button_titans->initialize(translate("UI_DUNGEON_TITANS"),
                                        {mediator, &DungeonScreenMediator::action_showTitans});
        clip->icon_new->graphics()->setTouchable(false);
        clip->tf_label_questReward->setText(translate("UI_DIALOG_QUEST_REWARD"));
        clip->button_finish->initialize(translate("UI_DIALOG_QUEST_FARM"),
                                        {mediator, &DungeonScreenMediator::action_farmCurrentQuest});
        for (size_t n = 0; n < clip->enemy.size(); ++n)
            clip->enemy[n]->button_fight->initialize(translate("UI_DUNGEON_FIGHT"),
                                                     {mediator, &DungeonScreenMediator::action_selectFloor});
        mediator->signal_update.add(this, &DungeonScreen::update);
        mediator->signal_floorUpdate.add(this, &DungeonScreen::walk);
        Scheduler::instance().signal_frame.add(this,
                                               [this](double seconds) { _clock->advanceTime(seconds); });
        mediator->action_initUIValues();
        update();
        placeParty();
    }

    /// Under the room's middle, kept within the row.
    double partyX(int column) const {
        const double width = PARTY_SLOT * static_cast<double>(_partySize);
        const DisplayObject& first = *clip->room.front()->graphics();
        const DisplayObject& last = *clip->room.back()->graphics();
        const DisplayObject& room = *clip->room[static_cast<size_t>(std::clamp(column, 0, 4))]->graphics();
        return std::clamp(room.x() + room.width() / 2 - width / 2, first.x(),
                          last.x() + last.width() - width);
    }

    /// Where the party stands, at once.
    void placeParty() {
        _partyRow = mediator->state.rowVo;
        clip->party->graphics()->setX(partyX(mediator->state.columnIndex));
    }

    /// Along the row to the new room; a new row is entered at once.
    void walk() {
        _clock->removeTweens(clip->party->graphics());
        if (mediator->state.rowVo != _partyRow)
            return placeParty();
        _clock->tween(clip->party->graphics(), WALK_SECONDS, Ease::InOutQuad)
            ->xTo(partyX(mediator->state.columnIndex));
    }

    void showParty() {
        UnitValueObjects party;
        for (const UnitDescription* unit : mediator->party())
            if (Ref<UnitEntryValueObject> shown = UnitEntryValueObject::create(unit))
                party.push_back(shown);
        _partySize = party.size();
        clip->party->setUnitTeam(std::move(party));
        clip->party->graphics()->setVisible(mediator->dungeon().initialized());
        // The rows come with the first state.
        if (!_partyRow && mediator->state.rowVo)
            placeParty();
    }

    void showRow() {
        const DungeonFloorGroupValueObject* row = mediator->state.rowVo;
        for (size_t n = 0; n < clip->room.size(); ++n) {
            const bool shown = row && n < row->data.size();
            clip->room[n]->graphics()->setVisible(shown);
            if (shown)
                clip->room[n]->show(*row->data[n]);
        }
    }

    const Ref<AnimationClock> _clock = make<AnimationClock>();
    const DungeonFloorGroupValueObject* _partyRow = nullptr;
    size_t _partySize = 0;

    void showQuest() {
        const Ref<PlayerQuestValueObject>& quest = mediator->property_currentQuest.value();
        clip->tf_label_questReward->setVisible(quest != nullptr);
        clip->quest_reward->graphics()->setVisible(quest && !quest->rewards().empty());
        clip->button_finish->graphics()->setVisible(quest && quest->canFarm());
        if (!quest) {
            clip->tf_quest->setText(translate("UI_DUNGEON_VIEW_MAIN_TF_QUEST"));
            return;
        }
        clip->tf_quest->setText(
            concat(quest->taskDescription(), " (", quest->progressCurrent(), "/", quest->progressMax(), ")"));
        if (!quest->rewards().empty())
            clip->quest_reward->setData(quest->rewards().front());
    }

    void showTitanite() {
        clip->tf_titanite_yours->setText(
            translateArgs("UI_DUNGEON_VIEW_MAIN_TF_TITANITE_YOURS",
                          mediator->property_playerDungeonActivityPoints.value()));
        clip->progress_titanite->setMaxValue(mediator->property_dungeonMaxActivityPoints.value());
        clip->progress_titanite->setValue(mediator->property_dungeonActivityPoints.value());
        const Ref<InventoryItem>& reward = mediator->property_nextTitaniteReward.value();
        const bool hasReward = reward && reward->amount() > 0;
        clip->reward_item->graphics()->setVisible(hasReward);
        if (hasReward)
            clip->reward_item->setData(reward);
    }

    void update() {
        PlayerDungeonData& dungeon = mediator->dungeon();
        clip->tf_floor->setText(dungeon.initialized() ? mediator->floorLabel()
                                                      : translate("UI_DUNGEON_LOADING"));
        clip->tf_save->setText(dungeon.initialized() ? mediator->saveLabel() : std::string());
        clip->tf_titanite->setText(translate("UI_DUNGEON_VIEW_MAIN_TF_TITANITE"));
        showTitanite();
        showQuest();
        showRow();
        showParty();
        clip->icon_new->graphics()->setVisible(mediator->property_titanWatcherIconState.value());
        clip->tf_party->setText(dungeon.initialized() ? mediator->partyLabel() : std::string());
        const PlayerDungeonBattleFloor* floor = dungeon.currentFloor();
        const PlayerDungeonBattleEnemy* enemies[] = {floor ? floor->enemy_1() : nullptr,
                                                     floor ? floor->enemy_2() : nullptr};
        for (size_t n = 0; n < clip->enemy.size(); ++n) {
            DungeonEnemyRowClip& row = *clip->enemy[n];
            const PlayerDungeonBattleEnemy* enemy = n < 2 ? enemies[n] : nullptr;
            row.graphics()->setVisible(enemy != nullptr);
            if (!enemy)
                continue;
            row.tf_enemy->setText(DungeonScreenMediator::enemyLabel(*enemy));
            // Once the floor is won its enemies stand aside, until the lever is pulled.
            row.button_fight->graphics()->setVisible(floor->state_battle.value() !=
                                                     DungeonFloorBattleState::BATTLE_FINISHED);
        }
        clip->button_lever->graphics()->setVisible(mediator->leverIsUsable());
    }
};

} // namespace

DungeonScreenMediator::DungeonScreenMediator(Player& player) : ClanPopupMediatorBase(player) {
    const auto update = [this] { signal_update.dispatch(); };
    dungeon().signal_batlleEnd.add(this, update);
    dungeon().signal_saveLeverIsAvailable.add(this, update);
    if (auto* clan = player.clan->clan())
        clan->dungeonActivityPoints.signal_update.add(this, &DungeonScreenMediator::updateTitanite);
    player.questData->added.add(this, [this](PlayerQuestEntry& quest) {
        if (isDungeonQuest(quest))
            setCurrentQuest(&quest);
    });
    player.questData->removed.add(this, [this](PlayerQuestEntry& quest) {
        if (const auto& current = property_currentQuest.value(); current && &current->entry() == &quest)
            setCurrentQuest(nullptr);
    });
    updateQuest();
    const auto watchTitans = [this] {
        property_titanWatcherIconState.setValue(this->player.titans->watcher->hasAvailableTitanUpgrades());
    };
    player.titans->watcher->signal_update.add(this, [this, watchTitans] {
        watchTitans();
        signal_update.dispatch();
    });
    watchTitans();
    if (dungeon().initialized()) {
        buildList();
    } else {
        dungeon().signal_init.addOnce(this, [this] {
            buildList();
            signal_update.dispatch();
        });
        dungeon().initRequest({this, &DungeonScreenMediator::onNotOpen});
    }
}

/// From the first floor of the current row, or the uncaptured entrance below it, to the row under the
/// current one.
void DungeonScreenMediator::buildList() {
    const int floor = currentFloor();
    _firstFloor =
        (floor - 1) / DungeonScreenConfig::ROOMS_PER_FLOOR * DungeonScreenConfig::ROOMS_PER_FLOOR + 1;
    if (const int entrance = dungeon().getNextNotCapturedSaveEntrance();
        entrance > 0 && entrance < _firstFloor)
        _firstFloor = entrance;
    _lastFloor = _firstFloor - 1;
    while (_lastFloor <= floor + DungeonScreenConfig::ROOMS_PER_FLOOR)
        addRow();
    dungeon().floor().signal_update.add(this, &DungeonScreenMediator::onFloorChange);
}

void DungeonScreenMediator::addRow() {
    const auto row = make<DungeonFloorGroupValueObject>();
    const int lastSaved = dungeon().findLastCapturedSaveLeverFloor();
    const int floor = currentFloor();
    const int rooms = DungeonScreenConfig::ROOMS_PER_FLOOR;
    for (int i = 0; i < rooms; ++i) {
        const int number = _lastFloor + 1 + i;
        const auto room = make<DungeonFloorValueObject>(
            DataStorage::dungeon().getDescriptionByFloorNumber(number), number, i == 0, i == rooms - 1);
        const bool right = room->rightExit;
        if (number == floor) {
            room->setPlayerFloor(dungeon().currentFloor());
            state.setCurrentState(row, room, right ? i : rooms - 1 - i);
        } else {
            room->setFloorState(number < floor, number <= lastSaved);
        }
        // The rooms run left to right on the screen, whichever way the row is walked.
        row->data.insert(right ? row->data.end() : row->data.begin(), room);
    }
    _lastFloor += rooms;
    floorList.push_back(row);
}

void DungeonScreenMediator::onFloorChange(int floor) {
    _saving = false;
    if (floor + DungeonScreenConfig::ROOMS_PER_FLOOR > _lastFloor)
        addRow();
    const int lastSaved = dungeon().findLastCapturedSaveLeverFloor();
    for (const Ref<DungeonFloorGroupValueObject>& row : floorList)
        for (size_t column = 0; column < row->data.size(); ++column) {
            DungeonFloorValueObject& room = *row->data[column];
            if (room.number == floor) {
                room.setPlayerFloor(dungeon().currentFloor());
                state.setCurrentState(row, &room, static_cast<int>(column));
            } else {
                room.setPlayerFloor(nullptr);
                room.setFloorState(room.number < floor, room.number <= lastSaved);
            }
        }
    signal_floorUpdate.dispatch();
    signal_update.dispatch();
}

int DungeonScreenMediator::currentFloor() const {
    return dungeon().floor().value();
}

int DungeonScreenMediator::currentFloorGroupIndex() const {
    return (currentFloor() - _firstFloor) / DungeonScreenConfig::ROOMS_PER_FLOOR;
}

DungeonFloorValueObject* DungeonScreenMediator::findFloorValueObject(int floor) const {
    for (const Ref<DungeonFloorGroupValueObject>& row : floorList)
        for (const Ref<DungeonFloorValueObject>& room : row->data)
            if (room->number == floor)
                return room;
    return nullptr;
}

void DungeonScreenMediator::action_initUIValues() {
    if (disposed())
        return;
    const auto* clan = player.clan->clan();
    updateTitanite(clan ? clan->dungeonActivityPoints.value() : 0);
}

/// The next threshold above the clan's points, or the highest once all are passed, and its first reward.
void DungeonScreenMediator::updateTitanite(int clanPoints) {
    const auto* clan = player.clan->clan();
    property_playerDungeonActivityPoints.setValue(clan ? clan->stat.todayDungeonActivity.value() : 0);
    property_dungeonActivityPoints.setValue(clanPoints);
    const auto& thresholds = DataStorage::clanDungeonActivityReward();
    const int next = thresholds.getPointsForNextKey(clanPoints);
    if (property_dungeonMaxActivityPoints.value() != next || clanPoints > next) {
        property_dungeonMaxActivityPoints.setValue(next);
        Ref<InventoryItem> reward = thresholds.getNextRewardItem(clanPoints);
        property_nextTitaniteReward.setValue(reward ? reward : make<InventoryItem>(nullptr, 0));
    }
    signal_update.dispatch();
}

Ref<PopupBase> DungeonScreenMediator::createPopup() {
    return make<DungeonScreen>(this);
}

void DungeonScreenMediator::dispose() {
    for (const Ref<DungeonFloorGroupValueObject>& row : floorList)
        row->dispose();
    setCurrentQuest(nullptr);
    player.questData->added.removeAll(this);
    player.questData->removed.removeAll(this);
    player.titans->watcher->signal_update.removeAll(this);
    dungeon().signal_init.removeAll(this);
    dungeon().floor().signal_update.removeAll(this);
    dungeon().signal_batlleEnd.removeAll(this);
    dungeon().signal_saveLeverIsAvailable.removeAll(this);
    // The clan may be gone already: the screen closes when the player leaves it.
    if (auto* clan = player.clan->clan())
        clan->dungeonActivityPoints.signal_update.removeAll(this);
    ClanPopupMediatorBase::dispose();
}

namespace {

WeakRef<DungeonScreenMediator>& openScreen() {
    static WeakRef<DungeonScreenMediator> screen;
    return screen;
}

} // namespace

DungeonScreenMediator* DungeonScreenMediator::current() {
    DungeonScreenMediator* screen = openScreen().get();
    return screen && !screen->disposed() ? screen : nullptr;
}

/// One dungeon screen at a time: an open one is not opened again.
void DungeonScreenMediator::navigate(const PopupStashEventParams& source) {
    const MechanicNavigator& mechanics = gameNavigator().mechanicHelper;
    if (!mechanics.checkIfInClanAndSearchForClanIfNot(source) || !mechanics.checkTitansForDungeon(source) ||
        current())
        return;
    const auto screen = make<DungeonScreenMediator>(GameModel::player());
    openScreen() = screen;
    screen->open(source);
}

PlayerDungeonData& DungeonScreenMediator::dungeon() const {
    return *player.dungeon;
}

/// Rather than wait behind the loader for a state that never comes, the screen says so and closes.
void DungeonScreenMediator::onNotOpen() {
    close();
    PopupList::instance().message(translate("UI_DUNGEON_NOT_OPEN"));
}

std::string DungeonScreenMediator::floorLabel() const {
    return translateArgs("UI_DUNGEON_SCREEN_FLOOR", dungeon().floor().value());
}

std::string DungeonScreenMediator::saveLabel() const {
    const int lever = dungeon().findNextNotCapturedSaveLeverFloor();
    return lever > 0 ? translateArgs("UI_DUNGEON_SAVE_POINTS", lever) : std::string();
}

UnitList DungeonScreenMediator::party() const {
    return dungeon().currentFloorIsTitanBattle() ? dungeon().getActiveTitans(player)
                                                 : dungeon().getActiveHeroes(player);
}

std::string DungeonScreenMediator::partyLabel() const {
    const bool titans = dungeon().currentFloorIsTitanBattle();
    return translateArgs(
        titans ? "UI_DUNGEON_PARTY_TITANS" : "UI_DUNGEON_PARTY_HEROES",
        unitsText(party(), titans ? *dungeon().teamState_titans : *dungeon().teamState_heroes));
}

std::string DungeonScreenMediator::enemyLabel(const PlayerDungeonBattleEnemy& enemy) {
    return DungeonBattleFloorPopupMediator::enemyLabel(enemy);
}

bool DungeonScreenMediator::leverIsUsable() const {
    const PlayerDungeonBattleFloor* floor = dungeon().currentFloor();
    return !_saving && floor && floor->state_save.value() == DungeonFloorSaveState::CAN_SAVE;
}

void DungeonScreenMediator::action_selectFloor() {
    dungeon().action_openFloorPopup(stashClick("dungeon_floor"));
}

/// The lever's room and the entrance that it captures play their save, and the save is sent.
void DungeonScreenMediator::action_initiateSaving() {
    if (!leverIsUsable())
        return;
    for (int floor : {currentFloor(), dungeon().getNextNotCapturedSaveEntrance()})
        if (DungeonFloorValueObject* room = findFloorValueObject(floor))
            room->action_playSaveAnimation();
    action_save();
}

void DungeonScreenMediator::action_save() {
    _saving = true;
    signal_update.dispatch();
    const Ref<CommandDungeonSaveProgress> save = dungeon().action_saveProgress();
    save->onError(this, &DungeonScreenMediator::onSaveFailed);
    save->signal_soft_error.add(this, &DungeonScreenMediator::onSaveFailed);
}

/// The lever is usable again, and the next floor change is a walk, not the end of a save.
void DungeonScreenMediator::onSaveFailed() {
    _saving = false;
    if (PlayerDungeonBattleFloor* floor = dungeon().currentFloor())
        floor->setSaveState(DungeonFloorSaveState::CAN_SAVE);
    if (DungeonFloorValueObject* lever = findFloorValueObject(currentFloor()))
        lever->state_saveCanBeCaptured.setValue(true);
    signal_update.dispatch();
}

void DungeonScreenMediator::updateQuest() {
    PlayerQuestEntry* last = nullptr;
    for (const Ref<PlayerQuestEntry>& quest : player.questData->getByType(QuestType::NORMAL))
        if (isDungeonQuest(*quest))
            last = quest;
    setCurrentQuest(last);
}

void DungeonScreenMediator::setCurrentQuest(PlayerQuestEntry* entry) {
    const Ref<PlayerQuestValueObject> old = property_currentQuest.value();
    if (old && &old->entry() == entry)
        return;
    if (old) {
        old->signal_progressUpdate().removeAll(this);
        old->dispose();
    }
    Ref<PlayerQuestValueObject> quest = entry ? make<PlayerQuestValueObject>(*entry, false) : nullptr;
    if (quest)
        quest->signal_progressUpdate().add(this, [this] {
            signal_currentQuestProgressUpdate.dispatch();
            signal_update.dispatch();
        });
    property_currentQuest.setValue(std::move(quest));
    signal_update.dispatch();
}

void DungeonScreenMediator::action_farmCurrentQuest() {
    const Ref<PlayerQuestValueObject> quest = property_currentQuest.value();
    if (!quest || !quest->canFarm())
        return;
    const PopupStashEventParams click = stashClick(concat("get_reward:", quest->entry().desc()->id));
    const Ref<CommandQuestFarm> farm = core().commandManager->quest->questFarm(quest->entry());
    farm->stashClick = click;
    farm->onClientExecute(this, [click](CommandQuestFarm& farmed) {
        if (farmed.reward())
            openPopup<RewardPopup>(click, *farmed.reward(), farmed.entry);
    });
}

void DungeonScreenMediator::action_showGuide() {
    make<DungeonRulesPopupMediator>(player)->open(stashClick("rules"));
}

void DungeonScreenMediator::action_showTitans() {
    gameNavigator().navigateToTitans(stashClick("titans"));
}

} // namespace velmora
