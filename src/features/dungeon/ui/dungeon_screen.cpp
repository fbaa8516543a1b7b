#include "features/dungeon/ui/dungeon_screen.h"

#include "base/translate.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/dungeon/ui/dungeon_battle_floor.h"
#include "features/titans/model/player_titan_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

class DungeonEnemyRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_enemy{this, "tf_enemy"};
    Child<ClipButtonLabeled> button_fight{this, "button_fight"};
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
};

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

class DungeonScreen : public ThemePopup<DungeonScreenClip, DungeonScreenMediator> {
public:
    explicit DungeonScreen(DungeonScreenMediator* owner)
        : ThemePopup(owner, "dialog_dungeon", DungeonScreenMediator::WINDOW_NAME) {}

private:
    void build() override {
        clip->setTitle(translate("UI_DUNGEON_TITLE"));
        clip->button_lever->initialize(translate("UI_DUNGEON_PULL_LEVER"),
                                       {mediator, &DungeonScreenMediator::action_initiateSaving});
        clip->button_rules->initialize(translate("UI_DUNGEON_RULES"),
                                       {mediator, &DungeonScreenMediator::action_showGuide});
        clip->button_titans->initialize(translate("UI_DUNGEON_TITANS"),
                                        {mediator, &DungeonScreenMediator::action_showTitans});
        for (size_t n = 0; n < clip->enemy.size(); ++n)
            clip->enemy[n]->button_fight->initialize(translate("UI_DUNGEON_FIGHT"),
                                                     {mediator, &DungeonScreenMediator::action_selectFloor});
        mediator->signal_update.add(this, &DungeonScreen::update);
        update();
    }

    void update() {
        PlayerDungeonData& dungeon = mediator->dungeon();
        clip->tf_floor->setText(dungeon.initialized() ? mediator->floorLabel()
                                                      : translate("UI_DUNGEON_LOADING"));
        clip->tf_save->setText(dungeon.initialized() ? mediator->saveLabel() : std::string());
        clip->tf_titanite->setText(mediator->titaniteLabel());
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
    dungeon().signal_init.add(this, update);
    dungeon().floor().signal_update.add(this, [this](const int&) { onFloorChange(); });
    dungeon().signal_batlleEnd.add(this, update);
    dungeon().signal_saveLeverIsAvailable.add(this, update);
    if (auto* clan = player.clan->clan())
        clan->dungeonActivityPoints.signal_update.add(this, [this](const int&) { signal_update.dispatch(); });
    if (!dungeon().initialized())
        dungeon().initRequest({this, &DungeonScreenMediator::onNotOpen});
}

Ref<PopupBase> DungeonScreenMediator::createPopup() {
    return make<DungeonScreen>(this);
}

void DungeonScreenMediator::dispose() {
    dungeon().signal_init.removeAll(this);
    dungeon().floor().signal_update.removeAll(this);
    dungeon().signal_batlleEnd.removeAll(this);
    dungeon().signal_saveLeverIsAvailable.removeAll(this);
    // The clan may be gone already: the screen closes when the player leaves it.
    if (auto* clan = player.clan->clan())
        clan->dungeonActivityPoints.signal_update.removeAll(this);
    ClanPopupMediatorBase::dispose();
}

void DungeonScreenMediator::navigate(const PopupStashEventParams& source) {
    const MechanicNavigator& mechanics = gameNavigator().mechanicHelper;
    if (mechanics.checkIfInClanAndSearchForClanIfNot(source) && mechanics.checkTitansForDungeon(source))
        make<DungeonScreenMediator>(GameModel::player())->open(source);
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

std::string DungeonScreenMediator::titaniteLabel() const {
    const auto* clan = player.clan->clan();
    return clan ? translateArgs("UI_DUNGEON_TITANITE", clan->dungeonActivityPoints.value()) : std::string();
}

std::string DungeonScreenMediator::partyLabel() const {
    const PlayerDungeonBattleFloor* floor = dungeon().currentFloor();
    if (floor && floor->type() && isTitanBattle(*floor->type()))
        return translateArgs("UI_DUNGEON_PARTY_TITANS",
                             unitsText(dungeon().getActiveTitans(player), *dungeon().teamState_titans));
    return translateArgs("UI_DUNGEON_PARTY_HEROES",
                         unitsText(dungeon().getActiveHeroes(player), *dungeon().teamState_heroes));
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

void DungeonScreenMediator::action_initiateSaving() {
    if (leverIsUsable())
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
    signal_update.dispatch();
}

void DungeonScreenMediator::onFloorChange() {
    _saving = false;
    signal_update.dispatch();
}

void DungeonScreenMediator::action_showGuide() {
    make<DungeonRulesPopupMediator>(player)->open(stashClick("rules"));
}

void DungeonScreenMediator::action_showTitans() {
    gameNavigator().navigateToTitans(stashClick("titans"));
}

} // namespace velmora
