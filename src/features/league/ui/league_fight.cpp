/*
 * Opens and runs the windows around a league battle: choosing whom to attack, picking teams,
 * reading the result, and viewing or changing the defence. The selection window draws cards from
 * the league model's enemies and passes the selected one to the league service. The model's
 * battleComplete signal then closes that window and opens the result in its place. Team pickers
 * hand the chosen heroes to the service, and the windows redraw from the model or from player data
 * rather than from the picker. Listeners are registered with the window as owner, so that they can
 * be removed together.
 */
#include "base/formatters.h"
#include "controls/layout.h"
#include "features/arena/ui/arena_panels.h"
#include "features/arena/ui/arena_team_gather.h"
#include "features/battles/model/battle_statistics.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/model/teams_manager.h"
#include "game/assets/game_sounds.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/sound_player.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/game_view.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/touch_controllers.h"

#include <cmath>

namespace velmora {

using Translate::translate;

namespace {

constexpr double CLAN_ICON_SIZE = 44;

// Gives 0 when the mechanic has no description, and a minimum of 0 then blocks no hero of level 0
// or above.
int leagueMinLevel() {
    const MechanicDescription* mechanic = arena().lib().mechanic();
    return mechanic ? mechanic->minHeroLevel : 0;
}

/// The team of one league attack, under the enemy's defence. Confirming saves it as the league's team.
class ArenaLeagueAttackTeamGatherPopupMediator : public SingleTeamGatherWithEnemyPopupMediator {
public:
    // The mechanic goes to the base picker, while the enemy is kept here for the two overrides
    // below, which read it each time they are called.
    explicit ArenaLeagueAttackTeamGatherPopupMediator(Ref<ArenaLeagueEnemyData> enemy)
        : SingleTeamGatherWithEnemyPopupMediator(arena().lib().mechanic()), _enemy(std::move(enemy)) {}

    std::vector<Ref<UnitEntryValueObject>> enemyTeam() const override {
        return TeamsUtils::toUnitVO(_enemy->getTeam());
    }
    // This is the power stored in the enemy's entry. It is not computed from enemyTeam(), so the
    // two agree only as far as the entry itself does.
    int enemyTeamPower() const override { return _enemy->power; }

private:
    // Shared ownership keeps the entry alive while the picker is open, even if the model replaces
    // its list of enemies meanwhile.
    Ref<ArenaLeagueEnemyData> _enemy;
};

/// Tomorrow's league defence, starting from the one chosen before.
class ArenaLeagueDefenderTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    // The team is taken by value, so the picker works on its own list and the model's newDefence
    // stays as it was until the choice is confirmed. The block reason is built once here, with the
    // minimum level that its text needs.
    explicit ArenaLeagueDefenderTeamGatherPopupMediator(UnitList playerTeam)
        : TeamGatherPopupMediator(std::move(playerTeam)),
          _blockReason(TeamGatherHeroBlockReason::levelNeeded(leagueMinLevel())) {
        startButtonLabel = translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
    }

    std::optional<std::string> getWindowName() const override { return "team_gather:arena_league_defense"; }
    void action_pick(TeamGatherTile& tile, double animationDuration = ANIMATION_DURATION_SELECT) override {
        // A pick on an unavailable tile is dropped before the base class sees it, so a blocked
        // hero cannot enter the team this way.
        if (tile.isAvailable())
            TeamGatherPopupMediator::action_pick(tile, animationDuration);
    }

protected:
    // A default BlockReason means that the hero may be picked. With a minimum level of 10, a hero
    // of level 10 gets the default and one of level 9 gets _blockReason. An empty tile is tested
    // first, so its level is never read, and it is blocked too.
    BlockReason isHeroUnavailable(const TeamGatherTile& tile) const override {
        return !tile.isEmpty() && tile.level() >= leagueMinLevel() ? BlockReason() : _blockReason;
    }

private:
    TeamGatherHeroBlockReason _blockReason;
};

// The card of one offered enemy. setData fills it and chooses between the enemy's details and the
// empty-slot text; the window marks the chosen card through setSelected.
class ArenaEnemySelectorClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipSprite> selection{this, "selection"};
    Child<ClipLabel> tf_label_power{this, "tf_label_power"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_multiplier{this, "tf_multiplier"};
    Child<ClipSprite> multiplier_panel{this, "multiplier_panel"};
    // The portrait and the clan icon must stay declared before layout_icon. Members are
    // constructed in the order of declaration, and the layout receives both as arguments.
    Child<PlayerPortraitClip> player_portrait{this, "player_portrait"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<ClipSprite> icon_power{this, "icon_power"};
    Child<ClipLayout> layout_icon{this, "layout_icon",
                                  ClipLayout::horizontalMiddleCentered(2, player_portrait, clan_icon)};

    // These two texts are the same for any enemy, so they are set once for the card; setData only
    // shows or hides their labels.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        tf_label_power->setText(translate("ARENA_LEAGUE_POWER"));
        tf_empty->setText(translate("ARENA_LEAGUE_SELECT_ENEMY_EMPTY_SLOT"));
    }

    void setData(const ArenaLeagueEnemyData& enemy) {
        // An entry with a user id but no user is not empty: it keeps the normal look with a blank
        // nickname. For this reason the lines further down still test enemy.user.
        const bool empty = enemy.isEmptySlot();
        for (DisplayObject* part : std::initializer_list<DisplayObject*>{
                 tf_nickname->graphics(), player_portrait->graphics(), clan_icon->graphics(),
                 tf_label_power->graphics(), tf_power->graphics(), icon_power->graphics()})
            part->setVisible(!empty);
        tf_empty->graphics()->setVisible(empty);
        bg->graphics()->setAlpha(empty ? 0.5 : 1);
        // A multiplier of 2 shows the badge, while 1 or the default 0 hides it. This comes before
        // the early return, so an empty slot follows the same rule.
        const bool multiplied = enemy.pointsMultiplier > 1;
        tf_multiplier->graphics()->setVisible(multiplied);
        multiplier_panel->graphics()->setVisible(multiplied);
        tf_multiplier->setText(
            Translate::translateArgs("ARENA_LEAGUE_SELECT_ENEMY_POINTS_MULTIPLIER", enemy.pointsMultiplier));
        // The details of an empty slot are already hidden, so their old contents need no clearing.
        if (empty)
            return;
        tf_power->setText(NumberUtils::numberToString(enemy.power));
        tf_nickname->setText(enemy.user ? enemy.user->nickname() : "");
        player_portrait->setData(enemy.user.get());
        showClanIcon(*clan_icon, enemy.user.get(), CLAN_ICON_SIZE);
        // Without a clan the portrait stands alone in the middle of the card.
        clan_icon->graphics()->setVisible(enemy.user && enemy.user->clanInfo());
        // Hiding or showing the icon changes what layout_icon has to centre, so the change is
        // announced after the visibility is final.
        announceResize(*clan_icon->graphics());
    }

    void setSelected(bool selected) { selection->graphics()->setVisible(selected); }
};

// Used for both sides of the selection window: the player's own team, which the window reverses,
// and the selected enemy's.
class ArenaSelectEnemyTeamClip : public GuiClipNestedContainer {
public:
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipLabel> tf_label_team{this, "tf_label_team"};
    Child<ClipLabel> tf_power{this, "tf_power"};
};

class ArenaSelectEnemyPopupMiddleClip : public GuiClipNestedContainer {
public:
    // The template for the cards: updateEnemies creates a new card from it for each offered enemy.
    Child<ClipDataProvider> selector_clip_provider{this, "selector_clip_provider"};
    Child<ArenaSelectEnemyTeamClip> my_team{this, "my_team"};
    Child<ArenaSelectEnemyTeamClip> enemy_team{this, "enemy_team"};
    Child<ClipButtonLabeled> btn_select_team{this, "btn_select_team"};
    // Both attack buttons must stay declared before horizontal_layout, which takes them as
    // constructor arguments.
    Child<ClipButtonLabeled> btn_instant_attack{this, "btn_instant_attack"};
    Child<ClipButtonLabeled> btn_attack{this, "btn_attack"};
    // Serves two purposes: it is visible only when there is a real choice of enemies, but its y
    // marks the top of the whole block for placeMiddle even while it is hidden.
    Child<GuiClipScale9Image> atack_bg{this, "atack_bg"};
    Child<GuiClipLayoutContainer> selector_list_container{this, "selector_list_container"};
    /// The attack stands alone in the middle where the league fights no instant battles.
    Child<ClipLayout> horizontal_layout{
        this, "horizontal_layout", ClipLayout::horizontalMiddleCentered(10, btn_instant_attack, btn_attack)};
};

class ArenaSelectEnemyPopupClip : public PopupClipBase {
public:
    Child<ClanWarScreenTopClip> top{this, "top"};
    Child<ArenaSelectEnemyPopupMiddleClip> middle{this, "middle"};
};

// The number of offered enemies from which the window speaks of a choice. With 3 the choice title
// and the cards' background appear; with 1 or 2 the other title is used and the background is
// hidden.
constexpr int ENEMY_COUNT = 3;

/// Whom to attack: the offered enemies as cards, both teams, and the set-up, instant attack and attack. The
/// battle's result window replaces it.
class ArenaSelectEnemyWindow : public AsyncPopupBase {
public:
    ArenaSelectEnemyWindow()
        : AsyncPopupBase("dialog_arena_select_enemy.rsx", nullptr, true, ArenaSelectEnemyPopup::WINDOW_NAME) {
        setBgData(leagueBackground());
    }

    // The three signals belong to the player's team data and the league model, which live on after
    // the window. A listener left there would be called on a window that is gone. battleComplete
    // is included because attack() may have added a listener to it.
    void dispose() override {
        GameModel::player().heroes->teamData->updateTeam.removeAll(this);
        arena().model().enemiesChange.removeAll(this);
        arena().model().battleComplete.removeAll(this);
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        _clip = setupClip<ArenaSelectEnemyPopupClip>("dialog_arena_select_enemy");
        const FullScreenPopupParams screen = takeFullScreen();
        ArenaSelectEnemyPopupMiddleClip& middle = *_clip->middle;
        const DisplayObject& band = *_clip->top->header_bg->graphics();
        // The offset is added here and the current one is subtracted in placeMiddle, so the stored
        // value stays usable when a resize changes the offset. It must be set before the first
        // placeMiddle call.
        _barBottom = band.y() + band.height() + screen.uiOffsetY;
        placeMiddle();
        _clip->top->button_close->signal_click.add(this, [this] { close(); });
        _row = middle.selector_list_container->layoutGroup();
        _row->setLayout(Layout::horizontal(0).centered());
        // The league is looked up once, on loading. If the model has no known league, the instant
        // attack is hidden just as for a league without autoBattle.
        const ArenaLeagueDescription* league = arena().lib().byId(arena().model().leagueId());
        middle.btn_instant_attack->graphics()->setVisible(league && league->autoBattle);
        middle.btn_select_team->initialize(translate("ARENA_LEAGUE_SELECT_ENEMY_MY_TEAM_SETUP"),
                                           {this, &ArenaSelectEnemyWindow::setupTeam});
        middle.btn_instant_attack->initialize(translate("ARENA_LEAGUE_SELECT_ENEMY_INSTANT_ATTACK"),
                                              {this, [this] { attack(true); }});
        middle.btn_attack->initialize(translate("ARENA_LEAGUE_SELECT_ENEMY_ATTACK"),
                                      {this, [this] { attack(false); }});
        middle.my_team->tf_label_team->setText(translate("ARENA_LEAGUE_MY_TEAM"));
        middle.enemy_team->tf_label_team->setText(translate("ARENA_LEAGUE_ENEMY_TEAM"));
        middle.my_team->team->setReversed(true);
        // The signals report only later changes, so each listener is paired with one direct call
        // that draws the present state. The row, the buttons and the clip must be ready by then,
        // because updateEnemies ends by selecting an enemy.
        GameModel::player().heroes->teamData->updateTeam.add(this, [this] { updateMyTeam(); });
        updateMyTeam();
        arena().model().enemiesChange.add(this, &ArenaSelectEnemyWindow::updateEnemies);
        updateEnemies();
    }

    void onScreenResize() override {
        AsyncPopupBase::onScreenResize();
        // A resize can arrive before the asset has loaded, when there is no clip to place yet;
        // onAssetLoaded does the placing in that case.
        if (_clip)
            placeMiddle();
    }

    /// The cards, the teams and the buttons stand in the middle of the room that the bar leaves, however tall
    /// the screen is, rather than under the bar with the rest of a taller screen empty below them.
    void placeMiddle() {
        const FullScreenPopupParams screen;
        ArenaSelectEnemyPopupMiddleClip& middle = *_clip->middle;
        const double top = middle.atack_bg->graphics()->y();
        const DisplayObject& buttons = *middle.btn_select_team->graphics();
        // Measured from the top of atack_bg to the bottom of the set-up button, in the middle
        // clip's own coordinates. The clip's y is not part of it, so repeated calls do not add up.
        const double height = buttons.y() + buttons.height() - top;
        const double roomTop = _barBottom - screen.uiOffsetY;
        // Half of the spare room goes above the block, and top is subtracted because the block
        // starts that far down inside its clip. With roomTop 60, bottom 700, height 500 and top
        // 10, y is 60 + 140 / 2 - 10 = 120: the block spans 130 to 630, leaving 70 on either side.
        middle.graphics()->setY(std::round(roomTop + (screen.bottom() - roomTop - height) / 2 - top));
    }

    void updateMyTeam() {
        // The player's team is read from the teams model under the league's mechanic, and its
        // power is computed from his heroes as they are now, unlike the enemy's, which comes ready
        // in the entry.
        const UnitList team = core().teams->model.getTeam(MechanicId::valueOf(ArenaLib::MECHANIC_ID));
        const auto heroes = TeamsUtils::toPlayerHeroVO(team);
        _clip->middle->my_team->team->setTeam(heroes);
        _clip->middle->my_team->tf_power->setText(NumberUtils::numberToString(TeamsUtils::getPower(heroes)));
    }

    void updateEnemies() {
        // The row and _cards refer to the same cards and are emptied together; otherwise select()
        // would go on marking cards that are no longer shown.
        _row->removeChildren();
        _cards.clear();
        const ArenaLeagueEnemies& enemies = arena().model().getEnemies();
        for (const Ref<ArenaLeagueEnemyData>& enemy : enemies) {
            const Ref<ArenaEnemySelectorClip> card =
                _clip->middle->selector_clip_provider->create<ArenaEnemySelectorClip>();
            card->setData(*enemy);
            card->setSelected(false);
            // A card without a user takes no clicks. The listener captures its own Ref to the
            // enemy, so the entry stays valid for as long as the listener exists.
            if (enemy->user)
                TouchClickController::attachTo(*card->graphics()).onClick.add(this, [this, enemy] {
                    select(enemy);
                });
            _row->addChild(card->graphics());
            _cards.emplace_back(enemy, card);
        }
        const bool choice = static_cast<int>(enemies.size()) >= ENEMY_COUNT;
        _clip->top->setTitle(
            translate(choice ? "ARENA_LEAGUE_SELECT_ENEMY_TITLE" : "ARENA_LEAGUE_SELECT_ENEMY_TITLE_ALONE"));
        _clip->middle->atack_bg->graphics()->setVisible(choice);
        // A new offer drops the earlier selection, even if the same enemy is offered again, and
        // starts from the first card. With no enemies _selected stays null, and setupTeam() and
        // attack() then return without doing anything.
        _selected = nullptr;
        if (!enemies.empty())
            select(enemies.front());
    }

    // Also called for the first card when that is an empty slot. The enemy's team and power are
    // then shown as the entry holds them, and both attack buttons are disabled.
    void select(const Ref<ArenaLeagueEnemyData>& enemy) {
        _selected = enemy;
        for (const auto& [data, card] : _cards)
            card->setSelected(data == enemy);
        // Only a real enemy can be attacked: an empty slot, or one without a user id, cannot.
        const bool attackable = enemy->user && enemy->userId;
        _clip->middle->btn_attack->setEnabled(attackable);
        _clip->middle->btn_instant_attack->setEnabled(attackable);
        _clip->middle->enemy_team->tf_power->setText(NumberUtils::numberToString(enemy->power));
        _clip->middle->enemy_team->team->setTeam(TeamsUtils::toHeroVO(enemy->getTeam()));
    }

    void setupTeam() {
        // Setting up needs only a user to show, so it also works for an enemy without a user id,
        // who cannot be attacked.
        if (!_selected || !_selected->user)
            return;
        const auto gather = make<ArenaLeagueAttackTeamGatherPopupMediator>(_selected);
        // The chosen list must be read before the picker is closed. Nothing is redrawn here: the
        // player's team in this window follows the updateTeam signal.
        gather->signal_teamGatherComplete.add(this, [](TeamGatherPopupMediator& done) {
            arena().service().setTeam(done.descriptionList());
            done.close();
        });
        gather->open(stashParams());
    }

    void attack(bool instant) {
        // Repeats the condition that enables the buttons and adds the case of no selection, so a
        // call never reaches the service without a user id.
        if (!_selected || !_selected->user || !_selected->userId)
            return;
        // The listener is removed before it is added, so that a second attack from the same window
        // does not leave two and open the result twice. It is added before the battle starts, so
        // the outcome cannot be missed. Until the first attack the window ignores finished
        // battles.
        arena().model().battleComplete.removeAll(this);
        arena().model().battleComplete.add(this, &ArenaSelectEnemyWindow::onBattleComplete);
        instant ? arena().service().startInstantBattle(*_selected)
                : arena().service().startBattle(*_selected);
    }

    void onBattleComplete(ArenaLeagueBattleResultDTO& result) {
        // The stash parameters are taken and the result is held by a Ref before close(), since
        // closing removes this window's listeners and may end the window itself. After it only
        // local values are used.
        const PopupStashEventParams source = stashParams();
        const Ref<ArenaLeagueBattleResultDTO> held(&result);
        close();
        showLeagueBattleResult(held, source);
    }

    Ref<ArenaSelectEnemyPopupClip> _clip;
    double _barBottom = 0; ///< The bar's lower edge, as the bar keeps it: from the UI area's top.
    // Null until onAssetLoaded takes it from selector_list_container, so updateEnemies must not
    // run earlier.
    LayoutGroup* _row = nullptr;
    // Pairs each offered enemy with its card, in the order shown; select() searches it to move the
    // mark.
    std::vector<std::pair<Ref<ArenaLeagueEnemyData>, Ref<ArenaEnemySelectorClip>>> _cards;
    Ref<ArenaLeagueEnemyData> _selected;
};

class ArenaLeagueResultClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_points{this, "tf_label_points"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_points_delta{this, "tf_points_delta"};
    Child<ClipLabel> tf_label_place{this, "tf_label_place"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<RewardList> reward_list{this, "reward_list"};
    Child<ClipButtonLabeled> button_stats{this, "button_stats"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

/// A league battle's outcome, headed by whether it was won: the points after and their change, the place, the
/// reward and the statistics.
class ArenaLeagueResultWindow : public AssetPopup<ArenaLeagueResultClip> {
public:
    // The clip comes from the same asset file as the selection window's, under another clip name.
    explicit ArenaLeagueResultWindow(Ref<ArenaLeagueBattleResultDTO> result)
        : AssetPopup(nullptr, "dialog_arena_select_enemy.rsx", "dialog_arena_league_result",
                     "arenaLeagueResult"),
          _result(std::move(result)) {}

private:
    void build() override {
        // A result without battle data counts as not won, so it gets the defeat header and no
        // victory sound.
        const bool won = _result->battleResult && _result->battleResult->victory();
        clip->tf_header->setText(
            translate(won ? "ARENA_LEAGUE_RESULT_VICTORY" : "ARENA_LEAGUE_RESULT_DEFEAT"));
        clip->tf_label_points->setText(translate("ARENA_LEAGUE_RESULT_POINTS"));
        clip->tf_points->setText(NumberUtils::numberToString(_result->points));
        // A negative number brings its own sign, so only the others get a plus: 12 becomes "+12",
        // 0 becomes "+0" and -5 stays "-5".
        clip->tf_points_delta->setText(concat(_result->pointsDelta >= 0 ? "+" : "", _result->pointsDelta));
        clip->tf_label_place->setText(translate("ARENA_LEAGUE_RESULT_PLACE"));
        // Place 0 means that the answer gave none, and a dash stands for it.
        clip->tf_place->setText(_result->place > 0 ? NumberUtils::numberToString(_result->place) : "-");
        clip->tf_label_reward->setText(translate("UI_DIALOG_ARENA_VICTORY_BATTLE_REWARD"));
        clip->reward_list->setItems(_result->reward.outputDisplay());
        clip->button_stats->initialize(translate("UI_DIALOG_ARENA_VICTORY_STATS"),
                                       {this, [this] {
                                            const Player& player = GameModel::player();
                                            PopupList::instance().dialog_battle_statistics(
                                                BattleStatisticsValueObject::create(
                                                    *_result->battleResult, _result->battleResult->victory(),
                                                    player.getUserInfo(), nullptr));
                                        }});
        // The button's listener dereferences battleResult without a test, so the button must stay
        // hidden when there is none.
        clip->button_stats->graphics()->setVisible(_result->battleResult != nullptr);
        clip->button_ok->initialize(translate("UI_DIALOG_ARENA_VICTORY_OK"),
                                    {this, &ArenaLeagueResultWindow::close});
        // The sound waits until the window is displayed instead of playing while it is being
        // built.
        if (won)
            whenDisplayed({this, [] { AssetStorage::sound().battleWin()->play(); }});
    }

    Ref<ArenaLeagueBattleResultDTO> _result;
};

class ArenaTeamClip : public GuiClipNestedContainer {
public:
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipLabel> tf_label_team{this, "tf_label_team"};
    Child<ClipLabel> tf_label_power{this, "tf_label_power"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipSprite> icon_power{this, "icon_power"};

    // The caption and the direction are the same for today's and tomorrow's team, so they are set
    // here and the window fills in only the title, heroes and power.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        tf_label_power->setText(translate("UI_DIALOG_ARENA_POWER"));
        team->setReversed(true);
    }
};

class ArenaDefensePopupClip : public PopupClipBase {
public:
    Child<SpecialClipLabel> tf_description{this, "tf_description"};
    Child<ClipButtonLabeled> btn_ok{this, "btn_ok"};
    Child<ArenaTeamClip> todays_team{this, "todays_team"};
    Child<ClipLabel> tf_todays_team_description{this, "tf_todays_team_description"};
    Child<ArenaTeamClip> tomorrows_team{this, "tomorrows_team"};
    Child<ClipButtonLabeled> btn_select_team{this, "btn_select_team"};
};

/// Today's defence, which the others fight, and tomorrow's, which the player changes.
class ArenaDefenseWindow : public AssetPopup<ArenaDefensePopupClip> {
public:
    ArenaDefenseWindow()
        : AssetPopup(nullptr, "dialog_arena_defense.rsx", "dialog_arena_defense",
                     ArenaDefensePopup::WINDOW_NAME) {}

private:
    void build() override {
        ArenaModel& model = arena().model();
        clip->setTitle(translate("ARENA_LEAGUE_DEFENSE_TITLE"));
        clip->tf_description->setText(translate("ARENA_LEAGUE_DEFENSE_DESCRIPTION"));
        clip->todays_team->tf_label_team->setText(translate("ARENA_LEAGUE_DEFENSE_TODAY_TEAM"));
        clip->tf_todays_team_description->setText(translate("ARENA_LEAGUE_DEFENSE_TODAY_TEAM_DESCRIPTION"));
        clip->tomorrows_team->tf_label_team->setText(translate("ARENA_LEAGUE_DEFENSE_TOMORROW_TEAM"));
        clip->btn_select_team->initialize(translate("UI_DIALOG_ARENA_MY_TEAM_SETUP"),
                                          {this, &ArenaDefenseWindow::setupTeam});
        clip->btn_ok->initialize(translate("UI_COMMON_OK"), {this, &ArenaDefenseWindow::close});
        // Today's team and its power come from the model as two separate values and are drawn
        // once, because nothing in this window changes them.
        clip->todays_team->team->setTeam(TeamsUtils::toHeroVO(model.defence()));
        clip->todays_team->tf_power->setText(NumberUtils::numberToString(model.defencePower()));
        updateTomorrow();
    }

    // Called on building and again after a new defence has been set. It rereads the model each
    // time and computes the power from the player's own heroes.
    void updateTomorrow() {
        const auto heroes = TeamsUtils::toPlayerHeroVO(arena().model().newDefence());
        clip->tomorrows_team->team->setTeam(heroes);
        clip->tomorrows_team->tf_power->setText(NumberUtils::numberToString(TeamsUtils::getPower(heroes)));
    }

    void setupTeam() {
        const auto gather = make<ArenaLeagueDefenderTeamGatherPopupMediator>(arena().model().newDefence());
        // The picker is handed to its listener, which must not hold it: the picker keeps its listeners until
        // it is closed, and one left open when the client ends would keep itself, its tiles and their heroes.
        gather->signal_teamGatherComplete.add(this, [this](TeamGatherPopupMediator& done) {
            // The list is read from the picker before it closes. The picker does not wait for the
            // service; tomorrow's team is redrawn once the returned expectant is ready.
            arena()
                .service()
                .setNewDefence(done.descriptionList())
                .isReady(this, &ArenaDefenseWindow::updateTomorrow);
            done.close();
        });
        gather->open(stashParams());
    }
};

} // namespace

void ArenaSelectEnemyPopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaSelectEnemyWindow>(source);
}

void ArenaDefensePopup::show(const PopupStashEventParams& source) {
    openPopup<ArenaDefenseWindow>(source);
}

// The window keeps its own Ref to the result, so the caller may release his after this call.
void showLeagueBattleResult(const Ref<ArenaLeagueBattleResultDTO>& result,
                            const PopupStashEventParams& source) {
    openPopup<ArenaLeagueResultWindow>(source, result);
}

void registerLeagueWindows(KeyNavigator& keys) {
    // Wraps a show function as an executor that opens the window without a check. The function
    // pointer is captured by value, so the executor does not depend on this local lambda.
    auto plain = [](void (*show)(const PopupStashEventParams&)) {
        return [show](const Navigation& request) { show(request.source); };
    };
    // The windows that ask the league for the player's own standing wait for his level, as its hub does.
    auto gated = [](void (*show)(const PopupStashEventParams&)) {
        // The level is checked on each request and not at registration, so a player who reaches it
        // later gets in without registering again. When the check fails, the window is not opened.
        return [show](const Navigation& request) {
            if (ArenaMainPopup::checkLeagueOpen())
                show(request.source);
        };
    };
    keys.registerExecutor(ArenaMainPopup::WINDOW_NAME, ArenaMainPopup::getExecutor());
    keys.registerExecutor(ArenaSelectEnemyPopup::WINDOW_NAME, gated(&ArenaSelectEnemyPopup::show));
    keys.registerExecutor(ArenaDefensePopup::WINDOW_NAME, gated(&ArenaDefensePopup::show));
    // The rules, like the presentation below, open at any level.
    keys.registerExecutor(ArenaLeaguesRulesPopup::WINDOW_NAME, plain(&ArenaLeaguesRulesPopup::show));
    keys.registerExecutor(ArenaLeagueTablePopup::WINDOW_NAME, gated(&ArenaLeagueTablePopup::show));
    keys.registerExecutor(ArenaLeagueLogPopup::WINDOW_NAME, gated(&ArenaLeagueLogPopup::show));
    keys.registerExecutor(ArenaLeaguesPresentationPopup::WINDOW_NAME,
                          plain(&ArenaLeaguesPresentationPopup::show));
}

} // namespace velmora
