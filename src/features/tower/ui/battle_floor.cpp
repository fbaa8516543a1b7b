/*
 * Runs a battle floor's window and the team gathering that leads from it into a fight. A click on
 * an enemy's button goes through action_chooseDifficulty to action_gatherTeam, which opens the
 * picker; when the team is complete, onTeamGathered sends the start command and its callback
 * closes both windows. The picker's tiles take each hero's health, energy and death from the
 * player's tower, and fallen heroes are kept out. When the day's climb is renewed, both windows
 * are closed.
 */
#include "features/tower/ui/battle_floor.h"

#include "base/formatters.h"
#include "base/game_timer.h"

#include "features/battles/model/battle_storages.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/team_resolver.h"
#include "features/teams/ui/gather_lists.h"
#include "features/teams/ui/gather_popups.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/ui/skip_windows.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

using Translate::translate;

namespace {

double defaultMaxEnergy() {
    return DataStorage::battleConfig().pve()->defaultMaxEnergy;
}

// A unit for which no value object can be created is left out, so the list may be shorter than the
// enemy's own.
UnitValueObjects unitsOf(const PlayerTowerBattleEnemy& enemy) {
    UnitValueObjects units;
    for (const TowerEnemyUnit& unit : enemy.units)
        if (Ref<UnitEntryValueObject> shown =
                UnitUtils::createEntryValueObjectFromRawData(Json::object({{"id", unit.id},
                                                                           {"level", unit.level},
                                                                           {"star", unit.star},
                                                                           {"color", unit.color},
                                                                           {"power", unit.power}})))
            units.push_back(shown);
    return units;
}

std::string difficultyText(TowerBattleDifficulty difficulty) {
    return translate(difficulty == TowerBattleDifficulty::NORMAL ? "UI_TOWER_ENEMY_NORMAL"
                                                                 : "UI_TOWER_ENEMY_HARD");
}

class TowerTeamGatherPopup : public TeamGatherPopup {
public:
    explicit TowerTeamGatherPopup(TowerTeamGatherPopupMediator* owner)
        : TeamGatherPopup(owner, create_dialog_tower_team_gather), _tower(*owner) {}

protected:
    List::RendererFactory heroListItemRendererFactory() const override {
        return [] { return make<TowerTeamGatherHeroRenderer>(); };
    }

    void build() override {
        clip->setTitle(mediator->text_dialogCaption());
        const PlayerTowerBattleEnemy& enemy = _tower.enemy();
        showEnemy(concat(translate("UI_TOWER_ENEMY_TEAM"), " (", difficultyText(enemy.difficulty), ")"),
                  enemy.power, unitsOf(enemy));
    }

private:
    // The same object as the popup's mediator, kept under its own type because enemy() is declared
    // there and not in the general gathering mediator.
    TowerTeamGatherPopupMediator& _tower;
};

/// One of the two enemies: its owner, its team and what beating it brings.
class TowerEnemyCard : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_difficulty{this, "tf_difficulty"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_skulls{this, "tf_skulls"};
    Child<ClipButtonLabeled> button_fight{this, "button_fight"};
    Child<GuiClipScale9Image> chosen{this, "chosen"};
};

} // namespace

class TowerBattleFloorPopupClip : public PopupClipBase {
public:
    Children<TowerEnemyCard> enemy{this, "enemy"};
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    Child<ClipButtonLabeled> button_skip{this, "button_skip"};
    Child<ClipButtonLabeled> button_buy_skip{this, "button_buy_skip"};
    Child<ClipButtonLabeled> button_next{this, "button_next"};
};

Ref<TowerBattleFloorPopupClip> create_dialog_tower_battle_floor() {
    return popupTheme().create<TowerBattleFloorPopupClip>("dialog_tower_battle_floor");
}

namespace {

class TowerBattleFloorPopup : public ThemePopup<TowerBattleFloorPopupClip, TowerBattleFloorPopupMediator> {
public:
    explicit TowerBattleFloorPopup(TowerBattleFloorPopupMediator* owner)
        : ThemePopup(owner, create_dialog_tower_battle_floor, std::string(TowerWindowKeys::BATTLE_FLOOR)) {}

private:
    void build() override {
        clip->setTitle(mediator->floorLabel());
        const TowerBattleDifficulty difficulties[] = {TowerBattleDifficulty::NORMAL,
                                                      TowerBattleDifficulty::HARD};
        // Cards are paired with difficulties by position, the first with NORMAL and the second
        // with HARD. The loop ends at the shorter of the two, so a layout with one card shows just
        // the normal enemy and further cards are not filled.
        for (size_t n = 0; n < clip->enemy.size() && n < std::size(difficulties); ++n)
            showEnemy(*clip->enemy[n], difficulties[n]);
        clip->button_skip->initialize(translate("UI_TOWER_SKIP_BUTTON"),
                                      {mediator, &TowerBattleFloorPopupMediator::action_skip});
        clip->button_buy_skip->initialize(translate("UI_TOWER_BUY_SKIP_BUTTON"),
                                          {mediator, &TowerBattleFloorPopupMediator::action_buySkip});
        clip->button_next->initialize(translate("UI_TOWER_NEXT_FLOOR_BUTTON"),
                                      {mediator, &TowerBattleFloorPopupMediator::action_nextFloor});
        // Skip while the floor may be skipped, buy a skip while one can be bought, and move on once it is
        // won.
        clip->button_skip->graphics()->setVisible(mediator->canSkip());
        // canSkip() is false on a won floor too, so completed() has to be tested separately;
        // otherwise the purchase could be offered next to the button for the next floor.
        clip->button_buy_skip->graphics()->setVisible(!mediator->canSkip() && !mediator->completed() &&
                                                      mediator->mayBuySkip());
        clip->button_next->graphics()->setVisible(mediator->completed());
        clip->tf_hint->setText(translate(mediator->completed()            ? "UI_TOWER_FLOOR_COMPLETE"
                                         : mediator->difficultySelected() ? "UI_TOWER_ENEMY_CHOSEN"
                                                                          : "UI_TOWER_CHOOSE_ENEMY"));
    }

    void showEnemy(TowerEnemyCard& card, TowerBattleDifficulty difficulty) {
        const PlayerTowerBattleEnemy* enemy =
            difficulty == TowerBattleDifficulty::NORMAL ? mediator->enemyNormal() : mediator->enemyHard();
        // A floor may lack one of its enemies. The card is hidden then, and the return keeps the
        // lines below from reading a null enemy.
        card.graphics()->setVisible(enemy);
        if (!enemy)
            return;
        card.tf_difficulty->setText(difficultyText(difficulty));
        card.portrait->setData(enemy->owner);
        // The owner's name is shown as it was written, never as markup.
        card.tf_nickname->setText(enemy->owner ? enemy->owner->nickname() : std::string());
        card.tf_power->setText(NumberUtils::numberToString(enemy->power));
        card.team->setUnitTeam(unitsOf(*enemy));
        card.tf_points->setText(Translate::translateArgs("UI_TOWER_ENEMY_POINTS", mediator->pointRange()));
        card.tf_skulls->setText(
            Translate::translateArgs("UI_TOWER_ENEMY_SKULLS", mediator->skullRange(difficulty)));
        // While nothing is fixed, both cards are fully opaque and neither is marked. With HARD
        // fixed, the hard card is marked and opaque and the normal one fades to 0.55. Once the
        // floor is won, active is false for both, so a fixed choice leaves both faded, the chosen
        // one still marked.
        const bool fixed = mediator->difficultySelected();
        const bool active = !mediator->completed() && (!fixed || mediator->difficulty() == difficulty);
        card.chosen->graphics()->setVisible(fixed && mediator->difficulty() == difficulty);
        card.graphics()->setAlpha(active || !fixed ? 1 : 0.55);
        // The difficulty is captured by value because the click comes long after this call has
        // returned. The card is not captured; the mediator decides at the time of the click
        // whether the choice still holds.
        card.button_fight->initialize(
            translate("UI_TOWER_FIGHT_BUTTON"),
            {this, [this, difficulty] { mediator->action_chooseDifficulty(difficulty); }});
        card.button_fight->graphics()->setVisible(!mediator->completed());
    }
};

} // namespace

/// The health and energy bars under a hero, and the word for a fallen one.
class TowerTeamGatherPopupHeroRendererDeadLabelClip : public GuiClipNestedContainer {
public:
    Child<ClipProgressBar> bar_hp{this, "bar_hp"};
    Child<ClipProgressBar> bar_energy{this, "bar_energy"};
    Child<ClipLabel> tf_dead{this, "tf_dead"};
};

Ref<TowerTeamGatherPopupHeroRendererDeadLabelClip> tower_hero_dead_label() {
    return popupTheme().create<TowerTeamGatherPopupHeroRendererDeadLabelClip>("tower_hero_dead_label");
}

// The base builds the tile before the bars are added to it. The bars take no touches, so that a
// tap on them still reaches the tile and picks the hero.
void TowerTeamGatherHeroRenderer::initialize() {
    TeamGatherPopupHeroRenderer::initialize();
    _bars = tower_hero_dead_label();
    _bars->graphics()->setTouchable(false);
    addChild(_bars->graphics());
}

void TowerTeamGatherHeroRenderer::updateState() {
    TeamGatherPopupHeroRenderer::updateState();
    const auto* hero = as<TowerTeamGatherHeroValueObject>(data().get());
    // A tile that is empty or holds another kind of value object hides both bars and sets them to
    // zero, so a renderer that is used again does not show the previous hero's values.
    const bool filled = hero && !hero->isEmpty();
    _bars->bar_hp->graphics()->setVisible(filled);
    _bars->bar_energy->graphics()->setVisible(filled);
    _bars->bar_hp->setValue(filled ? hero->relativeHp() : 0);
    _bars->bar_energy->setValue(filled ? hero->relativeEnergy() : 0);
    _bars->tf_dead->setVisible(filled && hero->isDead());
    // The text is replaced only when there is a reason, so the label can keep an old one. That
    // does not show, because its visibility follows isDead() alone.
    if (filled && hero->blockReason())
        _bars->tf_dead->setText(hero->blockReason()->text);
}

// The state is copied, so the tile does not depend on the lifetime of the player's record. It also
// means that the tile keeps the values it was created with.
TowerTeamGatherHeroValueObject::TowerTeamGatherHeroValueObject(TeamGatherPopupMediator* picker,
                                                               Ref<UnitEntryValueObject> unit,
                                                               const TowerHeroState* state)
    : TeamGatherPopupHeroValueObject(picker, std::move(unit)),
      _state(state ? std::optional(*state) : std::nullopt) {}

// A hero without a state has not fought and counts as full, 1. Otherwise 300 of 1200 gives 0.25;
// the cast comes before the division, which would give 0 in whole numbers. A maximum of zero gives
// 0 instead of a division by zero.
double TowerTeamGatherHeroValueObject::relativeHp() const {
    if (isEmpty())
        return 0;
    if (!_state)
        return 1;
    return _state->maxHp > 0 ? static_cast<double>(_state->hp) / _state->maxHp : 0;
}

// Without a state the energy is 0, unlike the health, which is then full: a fresh hero starts
// uncharged. The scale is the default maximum of the PvE battle configuration, not a value of the
// hero's own; with a maximum of 1000, an energy of 250 would fill a quarter of the bar.
double TowerTeamGatherHeroValueObject::relativeEnergy() const {
    if (isEmpty() || !_state)
        return 0;
    return _state->energy / defaultMaxEnergy();
}

TowerTeamGatherPopupMediator::TowerTeamGatherPopupMediator(Player&, PlayerTowerBattleEnemy& enemy)
    : _enemy(&enemy) {}

Ref<PopupBase> TowerTeamGatherPopupMediator::createPopup() {
    return make<TowerTeamGatherPopup>(this);
}

std::string TowerTeamGatherPopupMediator::text_dialogCaption() const {
    return translate("UI_TOWER_TEAM_GATHER_TITLE");
}

// The living heroes of the saved team; each fallen one's place goes to the strongest hero still standing who
// is not in the team, so that the next floor is not fought a hero short unnoticed.
UnitList TowerTeamGatherPopupMediator::initialTeam() const {
    UnitList team = player.tower->getActiveHeroes();
    const std::optional<UnitList> saved = player.heroes->teamData->getByActivity(MechanicStorage::TOWER);
    // The number of places to fill. A saved team of five with three still active gives 2; no saved
    // team gives 0, and the active heroes are returned as they are. Sizes are unsigned, so the
    // comparison must come first, or a larger active team would wrap round to a huge number.
    size_t fallen = saved && saved->size() > team.size() ? saved->size() - team.size() : 0;
    // Candidates are taken in the order of getAllHeroes(), so the choice of the strongest rests on
    // that list's order. If too few qualify, the team stays smaller than the saved one.
    for (const UnitDescription* unit : getAllHeroes()) {
        if (fallen == 0)
            break;
        // No state means that the hero has not fought today, so it counts as standing.
        const TowerHeroState* state = player.tower->heroes().getHeroState(unit->id);
        if ((state && state->isDead) || contains(team, unit))
            continue;
        team.push_back(unit);
        --fallen;
    }
    return team;
}

UnitList TowerTeamGatherPopupMediator::getAllHeroes() const {
    return player.heroes->teamGathering->getTowerHeroesDescriptions();
}

Ref<TeamGatherTile> TowerTeamGatherPopupMediator::createTile(Ref<UnitEntryValueObject> unit) {
    // The state is looked up before the unit is moved into the tile, since the reference must not
    // be used after that. It is null for a hero that has not fought.
    const TowerHeroState* state = player.tower->heroes().getHeroState(unit->id());
    return make<TowerTeamGatherHeroValueObject>(this, std::move(unit), state);
}

BlockReason TowerTeamGatherPopupMediator::isHeroUnavailable(const TeamGatherTile& tile) const {
    // An empty tile has no description to take an id from, so it is sorted out before the lookup.
    // The reason returned here is what action_pick tests and what the renderer writes over a
    // fallen hero.
    const TowerHeroState* state =
        tile.isEmpty() ? nullptr : player.tower->heroes().getHeroState(tile.desc()->id);
    if (state && state->isDead)
        return TeamGatherHeroBlockReason{translate("UI_TOWER_HERO_DEAD_REASON")};
    return {};
}

void TowerTeamGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    // A fallen hero stays out, unless it is taken out of the team.
    if (tile.blockReason() && !tile.selected())
        return;
    TeamGatherPopupMediator::action_pick(tile, animationDuration);
}

// The end of the day is read once, when the window opens. Read again at the fight, after the turn
// of the day, it would belong to the new day while the window still holds the old floor.
TowerBattleFloorPopupMediator::TowerBattleFloorPopupMediator(Player& player, PlayerTowerBattleFloor& floor)
    : PopupMediator(player), _floor(&floor), _dayEnd(GameTimer::instance().nextDayTimestamp()) {
    player.tower->signal_climbRenewed.add(this, &TowerBattleFloorPopupMediator::onClimbRenewed);
}

Ref<PopupBase> TowerBattleFloorPopupMediator::createPopup() {
    return make<TowerBattleFloorPopup>(this);
}

std::string TowerBattleFloorPopupMediator::floorLabel() const {
    std::string text = Translate::translateArgs("UI_TOWER_FLOOR", floor());
    // The 7 is the length of "{color}": "Floor {color}12" becomes "Floor 12". Only the first
    // marker is removed, and a text without one is returned unchanged.
    if (const size_t marker = text.find("{color}"); marker != std::string::npos)
        text.erase(marker, 7);
    return text;
}

bool TowerBattleFloorPopupMediator::mayBuySkip() const {
    // The limit itself still counts: with a maxSkipFloor of 30, a skip may be bought on floor 30
    // but not on 31.
    return player.tower->mayBuySkip() && floor() <= towerRule().maxSkipFloor;
}

std::string TowerBattleFloorPopupMediator::pointRange() const {
    const TowerFloorDescription* desc = _floor->description();
    return towerRule().getPointReward(desc ? desc->pointReward : 0);
}

std::string TowerBattleFloorPopupMediator::skullRange(TowerBattleDifficulty difficulty) const {
    return towerRule().getDifficultySkullReward(difficulty);
}

void TowerBattleFloorPopupMediator::action_chooseDifficulty(TowerBattleDifficulty chosen) {
    // Once fixed, the difficulty changes only with a state from the server.
    if (const auto fixed = difficulty(); fixed && *fixed != chosen)
        return;
    action_gatherTeam(chosen);
}

void TowerBattleFloorPopupMediator::action_gatherTeam(TowerBattleDifficulty difficulty) {
    PlayerTowerBattleEnemy* enemy = _floor->enemy(difficulty);
    if (!enemy)
        return;
    // The picker is kept in a member so that onClimbRenewed can close it. The listener is added
    // before the window opens, so that no completed team is missed.
    _gathering = make<TowerTeamGatherPopupMediator>(player, *enemy);
    _gathering->signal_teamGatherComplete.add(this, &TowerBattleFloorPopupMediator::onTeamGathered);
    _gathering->open(stashClick("fight"));
}

void TowerBattleFloorPopupMediator::onTeamGathered(TeamGatherPopupMediator& gathering) {
    // The cast holds because this handler is connected in action_gatherTeam alone, to a picker
    // created there as a TowerTeamGatherPopupMediator.
    auto& tower = static_cast<TowerTeamGatherPopupMediator&>(gathering);
    const PlayerHeroList heroes = gathering.playerEntryTeamList();
    // The difficulty is sent only while the floor has none fixed; afterwards the plain start
    // command is enough. Both carry the day end that was stored when the window opened.
    const Ref<CommandTowerStartBattle> start =
        difficultySelected()
            ? towerCommands().towerStartBattle(heroes, _dayEnd)
            : towerCommands().towerStartBattleWithDifficulty(heroes, tower.enemyDifficulty(), _dayEnd);
    // This reference keeps the picker alive until the callback has run, even if _gathering has
    // been replaced by then. The windows are closed in the callback and not here, so they stay
    // open until the command executes on the client.
    const Ref<TowerTeamGatherPopupMediator> picker(&tower);
    start->onClientExecute(this, [this, picker] {
        close();
        picker->close();
    });
}

// Yesterday's floor is not offered for a fight once the new day's climb is in.
void TowerBattleFloorPopupMediator::onClimbRenewed() {
    // There is no picker if no enemy was chosen before the renewal.
    if (_gathering)
        _gathering->close();
    close();
}

void TowerBattleFloorPopupMediator::action_skip() {
    towerCommands().towerSkipFloor()->onClientExecute(this, &PopupMediator::close);
}

void TowerBattleFloorPopupMediator::action_nextFloor() {
    towerCommands().towerNextFloor()->onClientExecute(this, &PopupMediator::close);
}

void TowerBattleFloorPopupMediator::action_buySkip() {
    // Checked again at the click, because the floor may have become skippable since build() chose
    // the buttons. In that case it is skipped outright and no purchase is offered.
    if (canSkip()) {
        towerCommands().towerSkipFloor();
    } else {
        make<TowerBuySkipFloorPopupMediator>(player)->open(stashParams());
    }
    // Unlike action_skip, this closes at once in both cases, without waiting for the skip command
    // to execute.
    close();
}

} // namespace velmora
