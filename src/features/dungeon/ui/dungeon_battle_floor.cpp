/*
 * Runs the way from a dungeon floor to its battle: a popup with a card for an enemy team, then a
 * gathering where the player picks units against it. The popup classes lay out what their
 * mediators return and hand clicks back to them. A card's button reaches action_gatherTeam, which
 * opens the gathering and listens to two signals, one for the normal start and one for the
 * automatic battle. Both handlers build a start routine through makeRoutine, unless one is already
 * starting. Once that routine reports the battle in progress, the floor popup and the gathering
 * close together.
 */
#include "features/dungeon/ui/dungeon_battle_floor.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "features/dungeon/model/dungeon_start_battle.h"
#include "features/dungeon/ui/dungeon_team_lists.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/ui/gather_lists.h"
#include "features/teams/ui/gather_popups.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "features/tower/ui/battle_floor.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/tutorial/actions.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/clip_label.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

// The key is put together from the element's ident, so an ident of "water" asks for
// "UI_DUNGEON_ELEMENT_WATER". An element added to the enum needs a text under its own key.
std::string elementName(DungeonFloorElement element) {
    return translate(concat("UI_DUNGEON_ELEMENT_", toUpper(identOf(element))));
}

// A player without a VIP level object counts as level 0, so onAuto can compare without a null
// test.
int vipLevelOf(const Player& player) {
    return player.vipLevel() ? player.vipLevel()->level : 0;
}

UnitValueObjects unitsOf(const PlayerDungeonBattleEnemy& enemy) {
    return UnitUtils::createUnitEntryVectorFromRawData(enemy.units);
}

class DungeonTeamGatherClip : public TeamGatherPopupGuiClip {
public:
    Child<ClipButtonLabeled> button_auto{this, "button_auto"};
};

/// The gathering under the enemy team, with the automatic battle beside it.
class DungeonTeamGatherPopup : public TeamGatherPopup {
public:
    // The owner is kept again under its own type, because build() and the automatic button need
    // members that this mediator adds. It is a reference, so the mediator has to outlive the
    // popup's use of it.
    explicit DungeonTeamGatherPopup(DungeonTeamGatherPopupMediator* owner)
        : TeamGatherPopup(owner, "dialog_dungeon_team_gather"), _dungeon(*owner) {}

protected:
    // Keeps the clip under its derived type, since build() reaches button_auto through _clip. This
    // therefore has to run before build().
    Ref<TeamGatherPopupGuiClip> createClip(const std::string& name) override {
        _clip = setupClip<DungeonTeamGatherClip>(name);
        return _clip;
    }

    List::RendererFactory heroListItemRendererFactory() const override {
        return [] { return make<TowerTeamGatherHeroRenderer>(); };
    }

    void build() override {
        clip->setTitle(_dungeon.text_dialogCaption());
        showEnemy(translate("UI_DUNGEON_GATHER_ENEMY"), _dungeon.enemyTeamPower(), _dungeon.enemyTeam());
        _clip->button_auto->initialize(translate("UI_DUNGEON_AUTO_BATTLE"),
                                       {&_dungeon, &DungeonTeamGatherPopupMediator::onAuto});
    }

private:
    DungeonTeamGatherPopupMediator& _dungeon;
    Ref<DungeonTeamGatherClip> _clip;
};

class DungeonEnemyCard : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_enemy{this, "tf_enemy"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipButtonLabeled> button_fight{this, "button_fight"};
};

class DungeonBattleFloorClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_hint{this, "tf_hint"};
    Children<DungeonEnemyCard> enemy{this, "enemy"};
};

class DungeonBattleFloorPopup : public ThemePopup<DungeonBattleFloorClip, DungeonBattleFloorPopupMediator>,
                                public IEscClosable,
                                public ITutorialNodePresenter {
public:
    explicit DungeonBattleFloorPopup(DungeonBattleFloorPopupMediator* owner)
        : ThemePopup(owner, "dialog_dungeon_battle_floor", DungeonBattleFloorPopupMediator::WINDOW_NAME) {}

    /// The tutorial points at the choice of a hero enemy or of a titan enemy.
    TutorialNode tutorialNode() const override {
        return mediator->isTitanFloor() ? TutorialNodes::CLAN_DUNGEON_SELECT_ENEMY_TITAN
                                        : TutorialNodes::CLAN_DUNGEON_SELECT_ENEMY_HERO;
    }

private:
    void build() override {
        clip->setTitle(mediator->floorLabel());
        clip->tf_hint->setText(translate(mediator->isTitanFloor() ? "UI_DUNGEON_CHOOSE_TITAN_ENEMY"
                                                                  : "UI_DUNGEON_CHOOSE_HERO_ENEMY"));
        // The second entry is null on a floor with one team. The label, the card's visibility and
        // the centring below all depend on that.
        const PlayerDungeonBattleEnemy* enemies[] = {mediator->enemy_1(), mediator->enemy_2()};
        // Goes by the cards that the art holds, not by the enemies. A card past the end of the
        // array gets a null enemy and is hidden like one whose team is missing.
        for (size_t n = 0; n < clip->enemy.size(); ++n) {
            DungeonEnemyCard& card = *clip->enemy[n];
            const PlayerDungeonBattleEnemy* enemy = n < std::size(enemies) ? enemies[n] : nullptr;
            card.graphics()->setVisible(enemy != nullptr);
            if (!enemy)
                continue;
            card.tf_enemy->setText(DungeonBattleFloorPopupMediator::enemyLabel(*enemy, !enemies[1]));
            // One line, shrunk where a language's heading is longer, so a short one leaves no blank under it.
            card.tf_enemy->adjustSizeToFitWidth();
            card.tf_power->setText(NumberUtils::numberToString(enemy->power));
            card.team->setUnitTeam(unitsOf(*enemy));
            // Counted from 1, as action_gatherTeam expects: card 0 sends 1 and opens enemy_1, card
            // 1 sends 2 and opens enemy_2.
            const int difficulty = static_cast<int>(n) + 1;
            card.button_fight->initialize(
                translate("UI_DUNGEON_FIGHT"),
                {this, [this, difficulty] { mediator->action_chooseDifficulty(difficulty); }});
        }
        // A floor of one enemy team shows its card in the middle, not in the first of two places.
        if (clip->enemy.size() == 2 && !enemies[1]) {
            // The hidden second card still has its position, so the midpoint can be taken from it:
            // cards at x 100 and 500 put the first at 300. The result overwrites the first card's
            // x, so a second run on the same clip would move it again.
            DisplayObject& first = *clip->enemy[0]->graphics();
            first.setX((first.x() + clip->enemy[1]->graphics()->x()) / 2);
        }
    }
};

class DungeonRulesClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_rules{this, "tf_rules"};
};

// Shows fixed texts and asks its mediator for nothing, so a plain PopupMediator is enough as
// owner.
class DungeonRulesPopup : public ThemePopup<DungeonRulesClip>, public IEscClosable {
public:
    explicit DungeonRulesPopup(PopupMediator* owner)
        : ThemePopup(owner, "dialog_dungeon_rules", "dungeon_rules") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DUNGEON_RULES_TITLE"));
        clip->tf_rules->setText(translate("UI_DUNGEON_RULES_TEXT"));
    }
};

} // namespace

// The enemy is copied into _enemy, so the gathering does not depend on the floor's own object
// staying alive.
DungeonTeamGatherPopupMediator::DungeonTeamGatherPopupMediator(Player&, const PlayerDungeonBattleEnemy& enemy)
    : SingleTeamGatherWithEnemyPopupMediator(MechanicStorage::CLAN_DUNGEON), _enemy(enemy) {}

Ref<PopupBase> DungeonTeamGatherPopupMediator::createPopup() {
    return make<DungeonTeamGatherPopup>(this);
}

std::string DungeonTeamGatherPopupMediator::text_dialogCaption() const {
    return translate(isTitanGathering() ? "UI_DUNGEON_TITAN_GATHER_TITLE" : "UI_DUNGEON_HERO_GATHER_TITLE");
}

std::vector<Ref<UnitEntryValueObject>> DungeonTeamGatherPopupMediator::enemyTeam() const {
    return unitsOf(_enemy);
}

// Heroes and titans have separate records of the fallen, so an id must be looked up in the record
// of its own kind.
const PlayerDungeonHeroTeamState& DungeonTeamGatherPopupMediator::states() const {
    return isTitanGathering() ? *player.dungeon->teamState_titans : *player.dungeon->teamState_heroes;
}

// The key under which teams are stored. getDefaultTeam reads with it and action_complete writes
// with it, so both must keep using this method or a saved team would not be found again.
std::string_view DungeonTeamGatherPopupMediator::teamElement() const {
    return isTitanGathering() ? identOf(_enemy.attackerType) : std::string_view();
}

/// The saved team of this kind, else the walking party, with its free places, as those of the fallen, taken
/// by the strongest others standing; those that may not fight this enemy are left out. So a team saved while
/// some lay fallen is fought in full once they stand again.
UnitList DungeonTeamGatherPopupMediator::getDefaultTeam() const {
    const UnitList offered = getAllHeroes();
    // Works on its own copy and keeps the order of the units that remain. A unit goes if it is not
    // offered against this enemy or if it has fallen.
    const auto usable = [&](UnitList team) {
        std::erase_if(team, [&](const UnitDescription* unit) {
            return !contains(offered, unit) || states().isDead(unit->id);
        });
        return team;
    };
    const PlayerDungeonData& dungeon = *player.dungeon;
    // With no saved team the result is empty, and so it is when all its members are fallen or not
    // offered. Either way the walking party is tried next, through the same filter.
    UnitList team = usable(player.heroes->teamData->getByDungeonElement(teamElement()).value_or(UnitList()));
    if (team.empty())
        team = usable(isTitanGathering() ? dungeon.getActiveTitans(player) : dungeon.getActiveHeroes(player));
    UnitList standing = usable(offered);
    // Strongest first. A unit without a player entry counts as power 0, and units of equal power
    // keep the order in which they were offered.
    std::ranges::stable_sort(standing, std::greater{}, [&](const UnitDescription* unit) {
        const UnitEntry* entry = UnitUtils::getPlayerUnitEntry(player, *unit);
        return entry ? entry->getSortPower() : 0;
    });
    // Adds to the end, so the units already chosen keep their places. If MAX_TEAM_SIZE were 5, a
    // saved team with two fallen would keep its three and gain the two strongest others. With too
    // few standing, the team stays short.
    for (const UnitDescription* unit : standing)
        if (team.size() < static_cast<size_t>(MAX_TEAM_SIZE) && !contains(team, unit))
            team.push_back(unit);
    return team;
}

/// The units that the gathering offers: those of the dungeon's lists.
UnitList DungeonTeamGatherPopupMediator::getAllHeroes() const {
    // Fallen units are still in this list; getDefaultTeam drops them itself. Heroes are not
    // narrowed by enemy, while titans must pass mayFight.
    UnitList units;
    if (!isTitanGathering()) {
        for (const Ref<PlayerHeroEntry>& hero : player.heroes->getList())
            units.push_back(hero->unit());
        return units;
    }
    for (const auto& titan : player.titans->getList())
        if (const auto* desc = static_cast<const TitanDescription*>(titan->unit()); mayFight(*desc, &_enemy))
            units.push_back(desc);
    return units;
}

/// The dungeon's own lists, with empty tiles to fill the grid, ordered by the gathering's rules.
TeamGatherTiles DungeonTeamGatherPopupMediator::createHeroList() {
    // The namespace is spelled out because this method has the same name as the free function and
    // hides it. Without it the call would resolve to the member.
    TeamGatherTiles tiles =
        isTitanGathering() ? createTitanList(this, &_enemy, player) : velmora::createHeroList(this, player);
    // A reason that a tile already carries is kept. The base class's check is named outright, so
    // the override below, with its test for the fallen, is not run here.
    for (const Ref<TeamGatherTile>& tile : tiles)
        if (!tile->blockReason())
            if (BlockReason reason = SingleTeamGatherWithEnemyPopupMediator::isHeroUnavailable(*tile))
                tile->setUnavailable(std::move(reason));
    // Fills at least one screen and then whole rows. With 20 tiles to a screen and 5 to a row, 12
    // tiles grow to 20 and 23 grow to 25. This comes before the sort, so sortTiles places the
    // empty tiles too.
    while (tiles.size() < HEROES_ON_THE_SCREEN || tiles.size() % HEROES_IN_A_ROW != 0)
        tiles.push_back(createEmptyHeroValueObject());
    std::ranges::stable_sort(tiles, [this](auto& a, auto& b) { return sortTiles(*a, *b); });
    return tiles;
}

// The empty test comes first, so desc() is not followed on a tile without a unit. Having fallen
// takes precedence over the reasons of the base class.
BlockReason DungeonTeamGatherPopupMediator::isHeroUnavailable(const TeamGatherTile& tile) const {
    if (!tile.isEmpty() && states().isDead(tile.desc()->id))
        return TeamGatherHeroBlockReason{
            translate(isTitanGathering() ? "UI_DUNGEON_TITAN_DEAD_REASON" : "UI_TOWER_HERO_DEAD_REASON")};
    return SingleTeamGatherWithEnemyPopupMediator::isHeroUnavailable(tile);
}

void DungeonTeamGatherPopupMediator::action_pick(TeamGatherTile& tile, double animationDuration) {
    // A fallen unit stays out, unless it is taken out of the team.
    if (tile.blockReason() && !tile.selected())
        return;
    SingleTeamGatherWithEnemyPopupMediator::action_pick(tile, animationDuration);
}

// An empty team neither saves nor completes. The team is saved before completing, so the store is
// up to date by the time the base class goes on. That last call names TeamGatherPopupMediator, and
// so passes over any override in the direct base.
void DungeonTeamGatherPopupMediator::action_complete() {
    if (isEmptyTeam())
        return;
    stashClick("go");
    player.heroes->teamData->saveTeamByDungeonElement(descriptionList(), teamElement());
    TeamGatherPopupMediator::action_complete();
}

// Passes the request on without closing the gathering. The floor's mediator checks the VIP level,
// and a refusal leaves the picked team on screen.
void DungeonTeamGatherPopupMediator::onAuto() {
    if (!isEmptyTeam())
        signal_auto.dispatch(*this);
}

DungeonBattleFloorPopupMediator::DungeonBattleFloorPopupMediator(Player& player,
                                                                 Ref<PlayerDungeonBattleFloor> battleFloor)
    : ClanPopupMediatorBase(player), _floor(std::move(battleFloor)) {}

Ref<PopupBase> DungeonBattleFloorPopupMediator::createPopup() {
    return make<DungeonBattleFloorPopup>(this);
}

int DungeonBattleFloorPopupMediator::floor() const {
    return player.dungeon->floor().value();
}

bool DungeonBattleFloorPopupMediator::canSkip() const {
    return player.dungeon->currentFloor_canSkip();
}

std::string DungeonBattleFloorPopupMediator::floorLabel() const {
    std::string text = translateArgs("UI_DUNGEON_FLOOR", floor());
    // The erase count is the length of "{color}", which is 7, so "Floor {color}12" becomes "Floor
    // 12". A text without the marker is left as it is.
    if (const size_t marker = text.find("{color}"); marker != std::string::npos)
        text.erase(marker, 7);
    return text;
}

std::string DungeonBattleFloorPopupMediator::enemyLabel(const PlayerDungeonBattleEnemy& enemy, bool alone) {
    // A floor's only team goes without a number.
    const std::string key =
        concat(isTitanBattle(enemy.floorType) ? "UI_DUNGEON_ENEMY_TITANS" : "UI_DUNGEON_ENEMY_HEROES",
               alone ? "_ALONE" : "");
    // All three values are passed whichever key was chosen, so the text decides which to show. An
    // enemy without a defender element is named as neutral.
    return translateArgs(key, enemy.teamNum, elementName(enemy.attackerType),
                         elementName(enemy.defenderType.value_or(DungeonFloorElement::NEUTRAL)));
}

// Does nothing if the floor lacks the chosen team. The listeners are added before the gathering
// opens, so neither signal can be missed.
void DungeonBattleFloorPopupMediator::action_gatherTeam(int difficulty) {
    const PlayerDungeonBattleEnemy* enemy = difficulty == 1 ? enemy_1() : enemy_2();
    if (!enemy)
        return;
    _gathering = make<DungeonTeamGatherPopupMediator>(player, *enemy);
    _gathering->signal_teamGatherComplete.add(this, &DungeonBattleFloorPopupMediator::onTeamGathered);
    _gathering->signal_auto.add(this, &DungeonBattleFloorPopupMediator::onAuto);
    _gathering->open(stashClick("fight"));
}

bool DungeonBattleFloorPopupMediator::isStarting() const {
    // Two taps can land before the start leaves and locks the screen; a second start would be sent too.
    return _routine && _routine->isStarting();
}

// Each attempt gets a new routine with the team as it is at that moment. The previous routine is
// detached first, so a late signal from it cannot close the popups. A gathering of another type
// has no enemy index and sends 0. The caller still has to start the routine.
Ref<DungeonStartBattleRoutine>
DungeonBattleFloorPopupMediator::makeRoutine(TeamGatherPopupMediator& gathering) {
    const auto* dungeon = as<DungeonTeamGatherPopupMediator>(&gathering);
    if (_routine)
        _routine->signal_battleIsInProgress.removeAll(this);
    _routine = make<DungeonStartBattleRoutine>(player, gathering.playerUnitEntryTeamList(),
                                               dungeon ? dungeon->enemyIndex() : 0);
    _routine->signal_battleIsInProgress.add(this, &DungeonBattleFloorPopupMediator::onBattleIsInProgress);
    return _routine;
}

void DungeonBattleFloorPopupMediator::onTeamGathered(TeamGatherPopupMediator& gathering) {
    if (!isStarting())
        makeRoutine(gathering)->start();
}

void DungeonBattleFloorPopupMediator::onAuto(TeamGatherPopupMediator& gathering) {
    if (isStarting())
        return;
    const int needed = DataStorage::rule().vipRule->dungeonAutofight;
    // Reaching the needed level is enough: if 5 is needed, level 4 gets the popup and level 5 goes
    // on. The check comes before makeRoutine, so a refusal leaves no routine behind.
    if (vipLevelOf(player) < needed) {
        PopupList::instance().popup_vip_needed(
            translateArgs("UI_POPUP_NOT_ENOUGH_VIP_DUNGEON_AUTOFIGHT", needed), needed);
        return;
    }
    makeRoutine(gathering)->autoBattle();
}

// Unsubscribes first, so the popups are closed once per routine. _routine itself is kept, as it is
// the object sending this signal, while _gathering is cleared so that gathering() returns null
// from here on.
void DungeonBattleFloorPopupMediator::onBattleIsInProgress() {
    _routine->signal_battleIsInProgress.removeAll(this);
    close();
    if (_gathering) {
        _gathering->close();
        _gathering = nullptr;
    }
}

Ref<PopupBase> DungeonRulesPopupMediator::createPopup() {
    return make<DungeonRulesPopup>(this);
}

} // namespace velmora
