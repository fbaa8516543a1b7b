/*
 * Builds the grand arena's main window and its choice of an enemy on clips from the popup theme,
 * and decides when two of the main window's buttons glow. The windows own little state: place,
 * coins, teams and enemies are read through the mediators, and button presses go back to them.
 * After its first fill the main window is redrawn by the signals for coins, defenders and place,
 * and refreshes the coins on each tick as well. The choice of an enemy redraws its panels from the
 * mediator's list. The mediators' createPopup methods at the end are the way into both popup
 * classes.
 */
#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/ui/arena_panels.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/refillable_storage.h"
#include "game/data/rule_storage.h"
#include "game/markers/markers.h"
#include "game/player/game_model.h"
#include "game/player/refillables.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/tooltips/tooltip_view.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

using Translate::translate;

/// Glows while the coins ready to collect reach the rule's reminder.
class GrandAreaButtonNotifyController : public BaseGlowButtonNotifyController {
public:
    using BaseGlowButtonNotifyController::BaseGlowButtonNotifyController;

protected:
    void setupTriggers() override { watch(GameModel::player().grand->onCoinsUpdate); }
    // The limit is inclusive: with a reminder of 100, 99 coins do not count and 100 do.
    bool check() override {
        return GameModel::player().grand->currentCoins() >=
               DataStorage::rule().arenaRule->grandRewardNotifyPrize;
    }
};

/// Glows while a grand battle is left and no wait runs.
class GrandAreaFightButtonNotifyController : public BaseGlowButtonNotifyController {
public:
    using BaseGlowButtonNotifyController::BaseGlowButtonNotifyController;

protected:
    // The check reads two refillables, so both have to be watched. With only the battles as a
    // trigger, the end of the wait would not call for a new check.
    void setupTriggers() override {
        watch(entry(DataStorage::arena().grand.refillableBattleId).signal_update,
              entry(DataStorage::arena().grand.refillableCooldownId).signal_update);
    }
    // Both conditions must hold: 2 battles left with 30 still on the wait gives false, and so does
    // an ended wait with 0 battles.
    bool check() override {
        return entry(DataStorage::arena().grand.refillableBattleId).value() > 0 &&
               entry(DataStorage::arena().grand.refillableCooldownId).refillTimeLeft() == 0;
    }

private:
    // Both ids must be known to the player's refillables, as the result of the lookup is
    // dereferenced at once.
    static PlayerRefillableEntry& entry(int id) { return *GameModel::player().refillable->getById(id); }
};

// Binds the parts of the main window to members by their names in the clip. The order of
// declaration matters: members are constructed from top to bottom, and each layout is handed parts
// declared above it. A layout moved above its parts would receive members that are not constructed
// yet.
class GrandPopupClip : public PopupClipBase {
public:
    // The same renderers as team1 to team3, gathered so that loops can go by index. The entries
    // are set in setNode and must not be used before it.
    std::array<Ref<MiniHeroTeamRenderer>, 3> teams;
    // Numbered rows, one over the other: a short team keeps to the column of the full ones.
    Child<MiniHeroTeamRenderer> team1{this, "team1", MiniHeroTeamRenderer::atStart()};
    Child<MiniHeroTeamRenderer> team2{this, "team2", MiniHeroTeamRenderer::atStart()};
    Child<MiniHeroTeamRenderer> team3{this, "team3", MiniHeroTeamRenderer::atStart()};
    Child<ClipLabel> tf_label_1{this, "tf_label_1"};
    Child<ClipLabel> tf_label_2{this, "tf_label_2"};
    Child<ClipLabel> tf_label_3{this, "tf_label_3"};
    Child<ClipLabel> tf_label_defenders{this, "tf_label_defenders"};
    Child<GuiClipScale3Image> decorDivider_inst0{this, "decorDivider_inst0"};
    Child<GuiClipScale3Image> decorDivider_inst1{this, "decorDivider_inst1"};
    /// The heading of the defences, between its two dividers.
    Child<ClipLayout> layout_team_title{
        this, "layout_team_title",
        ClipLayout::horizontalMiddleCentered(4, decorDivider_inst0, tf_label_defenders, decorDivider_inst1)};
    Child<ClipLabel> tf_label_power{this, "tf_label_power"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipSprite> icon_power{this, "icon_power"};
    Child<ClipLabel> tf_label_place{this, "tf_label_place"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<ClipLabel> tf_amount{this, "tf_amount"};
    Child<GuiClipImage> icon_reward{this, "icon_reward"};
    Child<ClipSprite> icon_has_reward{this, "icon_has_reward"};
    Child<ClipButtonLabeledGlow> button_collect{this, "button_collect"};
    Child<ClipLabel> tf_label_placement_reward{this, "tf_label_placement_reward"};
    Child<ClipLabel> tf_placement_amount{this, "tf_placement_amount"};
    Child<GuiClipImage> icon_reward_placement{this, "icon_reward_placement"};
    Child<ArenaBattleCountClip> battle_count_panel{this, "battle_count_panel"};
    Child<ArenaCooldownsClip> cooldowns_panel{this, "cooldowns_panel"};
    /// The battles left over the wait; without the wait, they stand alone in the middle.
    Child<ClipLayout> layout_timer{this, "layout_timer",
                                   ClipLayout::verticalMiddleCenter(4, battle_count_panel, cooldowns_panel)};
    Child<ClipButtonLabeledGlow> button_start{this, "button_start"};
    Child<ClipButtonLabeled> button_defenders{this, "button_defenders"};
    Child<ClipButtonLabeled> button_logs{this, "button_logs"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    Child<ClipButtonLabeled> button_top{this, "button_top"};
    /// The row stays in the middle when a newcomer's Set the defence, which the empty defences offer, is
    /// hidden. Its log, shop and rules come in the classic arena's order.
    Child<ClipLayout> layout_buttons{this, "layout_buttons",
                                     ClipLayout::horizontalMiddleCentered(12, button_defenders, button_logs,
                                                                          button_shop, button_rules,
                                                                          button_top)};
    Child<ClipLabel> tf_label_no_defenders{this, "tf_label_no_defenders"};
    Child<ClipButtonLabeled> button_no_defenders{this, "button_no_defenders"};
    Child<GuiClipScale3Image> line{this, "line"};

    void setNode(const Node& node) override {
        PopupClipBase::setNode(node);
        // Filled after the base class has taken the node; updatePlace and updateDefenders walk
        // this array instead of the three members.
        teams = {team1, team2, team3};
    }

    /// The wait and its skip are in the timer's layout only while they matter, and come back at its end.
    void setSkipAvailable(bool available) {
        // The panel stays a member of the clip while it is out of the layout, so the same object
        // can be added again later.
        DisplayObject* panel = cooldowns_panel->graphics();
        // Whether the panel is in is read from its parent and not from a flag of its own. A
        // repeated call with the same value therefore matches neither branch below and changes
        // nothing, and the panel is never added twice.
        const bool in = panel->parent() == layout_timer->graphics();
        if (in && !available)
            layout_timer->removeChild(panel);
        else if (!in && available)
            layout_timer->addChild(panel);
    }
};

Ref<GrandPopupClip> create_dialog_grand_arena() {
    return popupTheme().create<GrandPopupClip>("dialog_grand_arena");
}

namespace {

/// The grand arena: three defences and their power, the place and its coins, the battles and the wait.
class GrandPopup : public ArenaMainWindow<GrandPopupClip, GrandPopupMediator> {
public:
    explicit GrandPopup(GrandPopupMediator* owner)
        : ArenaMainWindow(owner, create_dialog_grand_arena, "grandArena") {}

    // Forgets the collections still under way, so an answer that comes later finds no entry of its
    // own in collect's callback and animates nothing. The null test covers a window that is
    // deactivated before build has created the animations.
    void onDeactivate() override {
        ThemePopup::onDeactivate();
        _collections.clear();
        if (_rewardAnimations)
            _rewardAnimations->complete();
    }

    void dispose() override {
        // Deactivation comes first, so that the running animations are completed before they are
        // disposed of and the list of awaited collections is empty by then.
        onDeactivate();
        if (_rewardAnimations)
            _rewardAnimations->dispose();
        ThemePopup::dispose();
    }

private:
    // Runs in three stages: fixed texts and button handlers, then the subscriptions to the
    // mediator's signals, then a first fill by direct calls. The reward animations are created at
    // the start because collect uses them without a null test.
    void build() override {
        GrandPopupMediator& grand = *mediator;
        _rewardAnimations = make<RewardAnimations>();
        clip->setTitle(translate("UI_DIALOG_GRAND_TITLE"));
        clip->tf_label_defenders->setText(translate("UI_DIALOG_GRAND_ARENA_TF_LABEL_DEFENDERS"));
        clip->tf_label_reward->setText(translate("UI_DIALOG_GRAND_ARENA_TF_LABEL_REWARD"));
        clip->tf_label_placement_reward->setText(
            translate("UI_DIALOG_GRAND_ARENA_TF_LABEL_PLACEMENT_REWARD"));
        clip->tf_label_place->setText(translate("UI_DIALOG_GRAND_ARENA_TF_LABEL_PLACE"));
        clip->tf_label_power->setText(translate("UI_DIALOG_GRAND_ARENA_TF_LABEL_POWER"));
        clip->tf_label_no_defenders->setText(translate("UI_DIALOG_GRAND_ARENA_TF_LABEL_NO_DEFENDERS"));
        clip->tf_label_1->setText("1");
        clip->tf_label_2->setText("2");
        clip->tf_label_3->setText("3");

        clip->button_shop->initialize(translate("UI_DIALOG_ARENA_SHOP"),
                                      {&grand, &GrandPopupMediator::action_toShop});
        clip->button_rules->initialize(translate("UI_DIALOG_ARENA_RULES"),
                                       {&grand, &GrandPopupMediator::action_toRules});
        clip->button_logs->initialize(translate("UI_DIALOG_ARENA_LOGS"),
                                      {&grand, &GrandPopupMediator::action_toLogs});
        clip->button_top->initialize(translate("UI_DIALOG_GRAND_RATING"),
                                     {&grand, &GrandPopupMediator::action_toRating});
        clip->button_defenders->initialize(translate("UI_DIALOG_ARENA_MY_TEAM_SETUP"),
                                           {&grand, &GrandPopupMediator::action_setupTeam});
        clip->button_start->initialize(translate("UI_DIALOG_GRAND_ARENA_TO_BATTLE"),
                                       {&grand, &GrandPopupMediator::action_findEnemies});
        // The same action as behind button_defenders; updatePlace shows one of the two buttons at
        // a time, depending on the place.
        clip->button_no_defenders->initialize(translate("UI_DIALOG_GRAND_ARENA_SELECT_DEFENDERS"),
                                              {&grand, &GrandPopupMediator::action_setupTeam});
        clip->button_no_defenders->setFontSize(24);
        // Unlike the other buttons, this one is bound to the window itself: collect needs the
        // command back in order to animate its reward on this clip.
        clip->button_collect->initialize(translate("UI_DIALOG_ARENA_GET"), {this, &GrandPopup::collect});

        clip->icon_has_reward->graphics()->setVisible(false);
        // One texture serves both the coins waiting to be collected and the hourly income of the
        // place.
        Texture* coin = AssetStorageUtil::getItemGUIIcon(*grand.shopResource());
        clip->icon_reward->image()->setTexture(coin);
        clip->icon_reward_placement->image()->setTexture(coin);

        grand.onCoinsUpdate().add(this, &GrandPopup::updateCoins);
        grand.onDefendersUpdate().add(this, &GrandPopup::updateDefenders);
        grand.onPlaceUpdate().add(this, &GrandPopup::updatePlace);

        // The signals report changes only, so the first values are fetched here by hand. The coins
        // have no call of their own in this list, since tick ends in updateCoins.
        updatePlace();
        updateDefenders();
        buildTries();
        tick();
        // These markers read the player's model directly, so the glow does not depend on the
        // labels and enabled states set by this window.
        attachMarker<GrandAreaButtonNotifyController>(clip->button_collect);
        attachMarker<GrandAreaFightButtonNotifyController>(clip->button_start);
    }

    // Switches the window between its two looks. With a place, the teams, their power and the
    // defence button are visible and a battle can be started. At place 0 those are hidden, the
    // start and collect buttons are disabled and half transparent, and the invitation to choose
    // defenders appears instead.
    void updatePlace() {
        clip->tf_place->setText(placeText(mediator->place()));
        clip->tf_placement_amount->setText(
            Translate::translateArgs("UI_DIALOG_GRAND_PLACEMENT_REWARD", mediator->coinsByHour()));
        // Place 0 means that the player has none yet; any other value counts as placed.
        const bool placed = mediator->place() != 0;
        clip->button_start->setEnabled(placed);
        // The collect button depends on the place as well as on the coins, so it has to be set
        // again here even if the coins have not changed.
        updateCollect();
        // Without a place both are out of reach, and fade to half besides the disabled look.
        for (ClipButtonLabeled* button : {clip->button_start.get(), clip->button_collect.get()})
            button->graphics()->setAlpha(placed ? 1 : 0.5);
        for (ClipLabel* label : {clip->tf_label_1.get(), clip->tf_label_2.get(), clip->tf_label_3.get(),
                                 clip->tf_label_power.get(), clip->tf_power.get()})
            label->setVisible(placed);
        // Only the visibility changes here. The contents come from updateDefenders, which fills
        // the renderers with or without a place.
        for (const Ref<MiniHeroTeamRenderer>& team : clip->teams)
            team->graphics()->setVisible(placed);
        clip->icon_power->graphics()->setVisible(placed);
        clip->button_defenders->graphics()->setVisible(placed);
        clip->line->graphics()->setVisible(placed);
        // The exact opposite of the flag used above, so the invitation and the defences never show
        // together.
        clip->tf_label_no_defenders->setVisible(!placed);
        clip->button_no_defenders->graphics()->setVisible(!placed);
    }

    void updateDefenders() {
        // This call has to come before defendersPower is read below: the mediator sums up the
        // power while it builds the teams. In the reverse order the label would show the sum of
        // the previous call.
        const auto defenders = mediator->defenders();
        // Goes by the renderers and not by the teams received. If two teams arrive for the three
        // renderers, the third is given an empty team, which replaces whatever it showed before; a
        // team beyond the third would be left out.
        for (size_t team = 0; team < clip->teams.size(); ++team)
            clip->teams[team]->setTeam(team < defenders.size() ? defenders[team]
                                                               : std::vector<Ref<HeroEntryValueObject>>());
        clip->tf_power->setText(NumberUtils::numberToString(mediator->defendersPower()));
    }

    void updateCoins() {
        // Both the coins signal and tick lead here, and without a clip there is nothing to write
        // to.
        if (!clip)
            return;
        clip->icon_has_reward->graphics()->setVisible(false);
        clip->tf_amount->setText(NumberUtils::numberToString(mediator->farmableCoins()));
        // The button follows the amount: going from 0 to 1 coin enables it for a placed player,
        // and a collection that leaves 0 disables it.
        updateCollect();
    }

    /// Only a placed player with coins waiting has something to collect.
    void updateCollect() {
        // Reads both values afresh, so updatePlace and updateCoins may call it in any order.
        clip->button_collect->setEnabled(mediator->place() != 0 && mediator->farmableCoins() > 0);
    }

    // Refreshes the coins besides the signal, so the label also follows a change in the amount
    // that was not announced.
    void tick() override {
        ArenaMainWindow::tick();
        updateCoins();
    }

    // Sends the collection through the mediator and keeps the command until it is answered.
    // Without a place the mediator returns null, and nothing is recorded or animated.
    void collect() {
        const Ref<CommandGrandFarmCoins> farm = mediator->action_getCoins();
        if (!farm)
            return;
        // Recorded before the callback is attached, as the callback shows a reward only if it
        // still finds its command in the list.
        _collections.push_back(farm);
        farm->onClientExecute(this, [this](CommandGrandFarmCoins& done) {
            // A window that has been covered meanwhile waits for it no more.
            const bool awaited = std::erase(_collections, Ref<CommandGrandFarmCoins>(&done)) > 0;
            // The erase above counts 0 when onDeactivate has cleared the list in the meantime. The
            // test for an empty output protects the call to front below, which needs at least one
            // item.
            if (!awaited || !done.reward() || done.reward()->outputDisplay().empty())
                return;
            _rewardAnimations->showAndLockPanels(*done.reward());
            // Only the first item of the output is animated, even if the reward holds more.
            _rewardAnimations->animItem(*clip->icon_reward->graphics(),
                                        *done.reward()->outputDisplay().front(), *done.reward());
        });
    }

    // Null until build has run, which is why onDeactivate and dispose test it.
    Ref<RewardAnimations> _rewardAnimations;
    // Commands sent by collect whose answers are still awaited. There can be several if the button
    // is pressed again before the first answer, and each answer removes just its own entry.
    std::vector<Ref<CommandGrandFarmCoins>> _collections;
};

} // namespace

// The panels are gathered under one name, and the popup goes by their number, so no count of
// enemies is fixed in the code.
class GrandSelectEnemyPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_refresh{this, "button_refresh"};
    Children<ArenaEnemyPanelClip> enemy{this, "enemy"};
};

Ref<GrandSelectEnemyPopupClip> create_dialog_grand_select_enemy() {
    return popupTheme().create<GrandSelectEnemyPopupClip>("dialog_grand_select_enemy");
}

/// Why a rival shows fewer of his teams than he has.
class TooltipGrandEnemyTeamClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
};

Ref<TooltipGrandEnemyTeamClip> create_tooltip_grand_enemy_team() {
    return popupTheme().create<TooltipGrandEnemyTeamClip>("tooltip_grand_enemy_team");
}

namespace {

// Takes the finished message as its value; showEnemies has already settled which reason applies.
// The clip is created in initialize, which has to run before fill writes into it.
class GrandEnemyTeamTooltipView : public TooltipView<std::string> {
protected:
    void initialize() override {
        _clip = create_tooltip_grand_enemy_team();
        addChild(_clip->graphics());
    }

    void fill(const std::string& why) override { _clip->tf_message->setText(why); }

private:
    Ref<TooltipGrandEnemyTeamClip> _clip;
};

/// Three grand enemies to choose from; a rival's hidden teams are explained on his panel.
class GrandSelectEnemyPopup : public ThemePopup<GrandSelectEnemyPopupClip, GrandSelectEnemyPopupMediator>,
                              public IEscClosable {
public:
    explicit GrandSelectEnemyPopup(GrandSelectEnemyPopupMediator* owner)
        : ThemePopup(owner, create_dialog_grand_select_enemy) {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_GRAND_SELECT_ENEMY_TITLE"));
        clip->button_refresh->initialize(translate("UI_DIALOG_ARENA_REROLL"),
                                         {mediator, &GrandSelectEnemyPopupMediator::action_refresh});
        // The panels are reused for each new list, so they are connected once here. The signal
        // hands over the enemy itself, and no index has to be matched against a list that may have
        // changed.
        for (const Ref<ArenaEnemyPanelClip>& panel : clip->enemy)
            panel->signal_pick.add(
                this, [this](const Ref<PlayerArenaEnemy>& enemy) { mediator->action_select(enemy); });
        // A refresh needs no further wiring: the mediator sets a new list on the property, and the
        // same panels are filled again.
        mediator->enemyList().onValue(this, &GrandSelectEnemyPopup::showEnemies);
    }

    /// A rival who hides teams says why when his panel is pressed.
    void showEnemies(const ArenaEnemies& enemies) {
        for (size_t index = 0; index < clip->enemy.size(); ++index) {
            ArenaEnemyPanelClip& panel = *clip->enemy[index];
            // A panel without an enemy is given null: with 2 enemies and 3 panels, the third one
            // gets it.
            panel.setData(index < enemies.size() ? enemies[index] : nullptr);
            // The old hint goes first, because the panel may have shown another rival before.
            // Without this, a rival who hides nothing could keep the reason of his predecessor.
            TooltipHelper::removeTooltip(panel.graphics());
            // Skips only after the hint has been removed, so an emptied panel loses it too. It
            // also keeps the index below within the list.
            if (index >= enemies.size())
                continue;
            // The number of visible teams selects the message; without a message for it the panel
            // stays without a hint.
            if (const auto why =
                    DataStorage::rule().arenaRule->resolveGrandHideTopMessage(enemies[index]->visibleTeams()))
                TooltipHelper::setTooltip(panel.graphics(), TooltipVO::of<GrandEnemyTeamTooltipView>(*why));
        }
    }
};

} // namespace

// Defined beside the popup class, which is local to this source and cannot be named elsewhere. The
// same holds for the enemy choice below.
Ref<PopupBase> GrandPopupMediator::createPopup() {
    return make<GrandPopup>(this);
}

Ref<PopupBase> GrandSelectEnemyPopupMediator::createPopup() {
    return make<GrandSelectEnemyPopup>(this);
}

} // namespace velmora
