/*
 * Runs the start screen of a clan war: the mediator answers clicks by opening other screens and
 * works out countdowns and membership, while the screen draws what the war model of its type
 * holds. Building waits for the assets; then the screen fills its buttons, subscribes to the
 * model's signals and draws each part once by hand. After that a signal or the one-second timer
 * calls the matching show method, which reads the model afresh instead of taking values from the
 * signal. The subscriptions are keyed by the screen, and dispose() takes them off the model again.
 */
#include "features/clan_war/ui/war/start.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/members.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/rewards.h"
#include "features/clan_war/ui/war/tables.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "features/shops/model/single_shop_data.h"
#include "features/shops/ui/single_shop_popup.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/markers/notify_icons.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/view_services.h"

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

UserId self() {
    return GameModel::player().getUserInfo()->uid();
}

/// The countdown to a time of the brief info; a time not set reads as nothing left.
std::string timeLeft(double target) {
    // NaN is how the brief info marks a time that is not set. It has to be caught before the cast,
    // because converting NaN to an integer is undefined behaviour in C++.
    return clanWarTimeLeft(std::isnan(target) ? 0 : static_cast<int64_t>(target));
}

} // namespace

// The request carries a pointer to the type and required() hands back a pointer to that parameter,
// hence the double dereference. If it is absent, nothing opens.
void ClanWarStartScreenMediator::navigate(const Navigation& request) {
    if (const auto* type = request.required<const ClanWarType*>("the kind of war"))
        make<ClanWarStartScreenMediator>(**type)->open(Stash::click("navigateToStartScreen", request.source));
}

ClanWarStartScreenMediator::ClanWarStartScreenMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {}

Ref<PopupBase> ClanWarStartScreenMediator::createPopup() {
    return make<ClanWarStartScreen>(this);
}

// Looked up through the core by type on each call and not kept, so the mediator's methods and the
// screen's all reach the same model through here.
ClanWarModel& ClanWarStartScreenMediator::model() const {
    return core().clanWar->getModel(type);
}

// Asks the current war, not the plan for the next one: being placed in the next defence does not
// by itself make the player a warrior here.
bool ClanWarStartScreenMediator::isWarrior() const {
    return model().currentWar->isUserMember(self());
}

std::string ClanWarStartScreenMediator::timeLeft_warEnd() const {
    return timeLeft(model().briefInfo->nearestWarEndTime());
}

// While a war is under way the next start is passed on as NaN, which timeLeft() turns into 0, so
// the countdown reads as finished whatever nextWarTime() holds.
std::string ClanWarStartScreenMediator::timeLeft_warStart() const {
    const ClanWarBriefInfo& brief = *model().briefInfo;
    return timeLeft(brief.hasCurrentWar() ? std::nan("") : brief.nextWarTime());
}

void ClanWarStartScreenMediator::action_navigateToPlan() {
    openPopup<ClanWarPlanScreen>(stashClick("plan"), type);
}

void ClanWarStartScreenMediator::action_navigateToWar() {
    // The attack button's handler is attached whether or not a war is on, so the check sits here:
    // without a current war the click does nothing.
    if (model().briefInfo->hasCurrentWar())
        openPopup<ClanWarScreen>(stashClick("attack"), type);
}

void ClanWarStartScreenMediator::action_navigateToLeagues() {
    make<ClanWarTablePopupMediator>(type)->open(stashClick("leagues"));
}

void ClanWarStartScreenMediator::action_navigateToLog() {
    make<ClanWarLogPopupMediator>(type)->open(stashClick("log"));
}

// The member list takes the clan's own map but the points from the opposite one, because a clan
// scores on the map it attacks. Our members stand in war.defense, and what they have won is
// war.attack->points(). The enemy's list below mirrors this.
void ClanWarStartScreenMediator::action_openMemberList_our() {
    ClanWarCurrentWar& war = model().getCurrentWar();
    make<ActiveClanWarMembersPopupMediator>(*war.defense, type, war.attack->points())
        ->open(stashClick("membersOurs"));
}

void ClanWarStartScreenMediator::action_openMemberList_enemy() {
    ClanWarCurrentWar& war = model().getCurrentWar();
    make<ActiveClanWarMembersPopupMediator>(*war.attack, type, war.defense->points())
        ->open(stashClick("membersEnemy"));
}

// Serves both gather buttons; the unit type picks the team to gather and also the name the click
// is recorded under. Anything other than HERO is recorded as titans.
void ClanWarStartScreenMediator::action_defence(const UnitType& unitType) {
    gatherDefenceTeam(type, unitType,
                      stashClick(unitType == UnitType::HERO ? "defence_heroes" : "defence_titans"));
}

void ClanWarStartScreenMediator::action_rewards() {
    make<ClanWarRewardPopupMediator>(type)->open(stashClick("rewards"));
}

// Each kind of war opens the same CLAN_WAR shop with the same dialog asset; only the background
// follows the type.
void ClanWarStartScreenMediator::onShop() {
    const Ref<SingleShopPopupData> shop = make<SingleShopPopupData>(std::string(ShopType::CLAN_WAR));
    shop->setBgData(clanWarBackground(type)).setAssetData("dialog_clan_war_shop.rsx", "dialog_single_shop");
    view().navigator->navigateTo(SingleShopPopup::WINDOW_NAME,
                                 Stash::click("guild_war_shop", PopupStashEventParams("clan_war_shop")),
                                 shop);
}

void ClanWarStartScreenMediator::action_rules() {
    // The rules text is chosen by key: a type whose upperAlias() is "X" reads
    // UI_X_CLAN_WAR_RULES_TEXT. A new kind of war therefore needs its own set of such keys, here
    // and in setupButtons().
    RulesPopupData rules{translate(concat("UI_", type.upperAlias(), "_CLAN_WAR_RULES_TEXT"))};
    rules.bgData = clanWarBackground(type);
    view().navigator->navigateTo(RulesPopup::WINDOW_NAME, stashClick("guild_war_rules"), rules);
}

// The screen.

ClanWarStartScreen::ClanWarStartScreen(ClanWarStartScreenMediator* mediator)
    : AsyncPopupBase(concat(mediator->type.alias(), "_dialog_clan_war_start_view.rsx"), mediator, true,
                     mediator->type.addPrefix("clanWarStart")),
      _mediator(mediator) {
    setBgData(clanWarBackground(mediator->type));
    // This condition has to match the one in addTutorial(), which fetches the asset by name once
    // the screen is built. Asking for it here, before loading starts, is what makes it available
    // by then.
    if (mediator->type != ClanWarType::GLOBAL)
        addRequiredAsset(OverlayTutorClip::ASSET);
    // Taken at construction and given up in dispose() outside the _built check, so a screen closed
    // before its assets arrive releases it too.
    _mapAsset = make<ClanWarMapAssetHold>();
}

ClanWarStartScreen::~ClanWarStartScreen() = default;

Texture* ClanWarStartScreen::backdrop() const {
    return backdropFrom(&popupTheme(), CLAN_WAR_BACKDROP);
}

// Once built: the war's field is opaque, and every resize spreads it over the screen again at once.
bool ClanWarStartScreen::hidesStage() const {
    return _clip && coversScreen(*this, *_clip->bg->graphics());
}

void ClanWarStartScreen::load() {
    view().memory->dispatchOutOfMemory(this);
    AsyncPopupBase::load();
}

void ClanWarStartScreen::onAssetLoaded() {
    // Loading is asynchronous, so the popup may have been closed in the meantime. Going on would
    // subscribe a disposed screen to the model, with no later dispose() to undo it.
    if (disposed())
        return;
    // Everything below writes into this clip, and most show methods use it without a check, so it
    // must exist before the first subscription or draw.
    _clip = addClanWarStartView(*this);
    setupButtons();

    ClanWarModel& model = _mediator->model();
    ClanWarBriefInfo& brief = *model.briefInfo;
    showDefenceState();
    ClanWarCurrentWar& war = model.getCurrentWar();
    // A member's attack takes one of the clan's tries as well as his own.
    war.updateTries.add(this, [this](const UserId&) { showAttack(); });
    addDots();
    brief.myTriesUpdate.add(this, &ClanWarStartScreen::showAttack);
    showAttack();
    GameTimer::instance().oneSecTimer.add(this, &ClanWarStartScreen::tick);
    // Called once by hand, otherwise both countdowns would stay unfilled until the timer's first
    // second has passed.
    tick();
    brief.hasCurrentWarChange.add(this, &ClanWarStartScreen::showWarState);
    showWarState();
    ClanWarNextWarDefence& plan = model.getNextWarDefence();
    plan.membersUpdate.add(this, &ClanWarStartScreen::showFighter);
    showFighter();
    plan.update.add(this, &ClanWarStartScreen::showTeams);
    // The signal names the team that changed, but both panels are redrawn from the plan, so the
    // argument is dropped.
    plan.updateTeam.add(this, [this](const ClanWarTeam&) { showTeams(); });
    // Both maps are watched because the score and the balance bar need the points of both sides; a
    // change on either redraws the pair.
    for (ClanWarMap* map : {war.defense.get(), war.attack.get()})
        map->pointsUpdate.add(this, &ClanWarStartScreen::showPoints);
    brief.nextWarDefenceEnableChange.add(this, &ClanWarStartScreen::showDefenceState);
    addTutorial();
    // Set last, once each subscription and dot is in place: dispose() relies on it to know that
    // there is something to take down, and onActivate() that there is something to refresh.
    _built = true;
}

// Hangs a notify icon on the defence button and one on the attack button, each driven by a
// controller for this type of war. They are kept in _dots because dispose() has to dispose of them
// one by one.
void ClanWarStartScreen::addDots() {
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    const auto defence =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(middle.button_defense_icon->container()));
    defence->addController(make<ClanWarSetDefenderTeamsNotifyIconController>(_mediator->type));
    const auto tries = make<NotifyIconComponent>(
        make<NotifyIconOwnerDefault>(middle.attack_block->button_attack_icon->container()));
    tries->addController(make<ClanWarHaveTriesNotifyIconController>(_mediator->type));
    _dots = {defence, tries};
}

void ClanWarStartScreen::addTutorial() {
    if (_mediator->type == ClanWarType::GLOBAL)
        return;
    RsxGameAsset* tutorAsset = AssetStorage::rsx().getByName(OverlayTutorClip::ASSET);
    _tutor = tutorAsset->create<ClanWarStartScreenTutorClip>(ClanWarStartScreenTutorClip::CLIP);
    _tutor->setStashParams(stashParams());
    addChild(_tutor->graphics());
}

// Sets the texts and click handlers that do not change while the screen is open. Apart from the
// close button, the handlers are registered under the mediator, not the screen, and showFlags()
// relies on that key when it clears its own.
void ClanWarStartScreen::setupButtons() {
    ClanWarStartScreenMediator* owner = _mediator.get();
    const std::string alias = owner->type.upperAlias();
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    _clip->top->setTitle(translate(concat("UI_", alias, "_CLANMENU_WAR")));
    _clip->top->button_close->signal_click.add(this, &PopupBase::close);
    middle.tf_defense_header->setText(translate("UI_CLAN_WAR_START_DEFENSE_PLAN"));
    middle.tf_defense_lock->setText(translate(concat("UI_", alias, "_CLAN_WAR_START_VIEW_TF_LOCK_TOOLTIP")));
    middle.tf_tries->setText(translate(concat("UI_", alias, "_CLAN_WAR_MAIN_WINDOW_TEAM_FIX_TEXT")));
    middle.tf_no_war_header->setText(
        translate(concat("UI_", alias, "_CLAN_WAR_START_VIEW_TF_NO_WAR_HEADER")));
    // Both plan buttons get the same label and action; showDefenceState() shows at most one of
    // them at a time.
    for (ClipButtonLabeled* plan : {middle.button_defense_blue.get(), middle.button_defense_green.get()})
        plan->initialize(translate("UI_CLAN_WAR_VIEW_LABEL_PLAN"),
                         {owner, &ClanWarStartScreenMediator::action_navigateToPlan});
    middle.attack_block->button_attack->signal_click.add(owner,
                                                         &ClanWarStartScreenMediator::action_navigateToWar);
    middle.button_leagues->initialize(translate(concat("UI_", alias, "_GLAN_WAR_TOURNAMENT")),
                                      {owner, &ClanWarStartScreenMediator::action_navigateToLeagues});
    middle.button_log->initialize(translate("UI_DIALOG_ARENA_LOGS"),
                                  {owner, &ClanWarStartScreenMediator::action_navigateToLog});
    middle.button_shop->initialize(translate("UI_DIALOG_ARENA_SHOP"),
                                   {owner, &ClanWarStartScreenMediator::onShop});
    middle.button_rules->initialize(translate("UI_CLAN_WAR_MAIN_WINDOW_RULES_BUTTON"),
                                    {owner, &ClanWarStartScreenMediator::action_rules});
    middle.button_rewards->initialize(translate("UI_CLAN_WAR_MAIN_WINDOW_REWARDS_BUTTON"),
                                      {owner, &ClanWarStartScreenMediator::action_rewards});
    // The player's own teams for the plan: the hero teams that a hero slot holds, and one titan team.
    for (const auto& [panel, unitType, label] :
         {std::tuple{middle.hero_team.get(), UnitType::HERO,
                     "UI_CLAN_WAR_START_VIEW_TF_LABEL_DEFENDERS_HEROES"},
          std::tuple{middle.titan_team.get(), UnitType::TITAN,
                     "UI_CLAN_WAR_START_VIEW_TF_LABEL_DEFENDERS_TITANS"}}) {
        panel->tf_label_defenders->setText(translate(label));
        // The click handler outlives this loop, while unitType refers into the temporary list
        // being walked. A named copy gives the lambda a value of its own, and C++17 does not let
        // it capture a structured binding directly.
        const UnitType kind = unitType;
        panel->button_gather->signal_click.add(owner, [owner, kind] { owner->action_defence(kind); });
    }
}

// Switches the middle of the screen between war and no war, once at build and again whenever
// hasCurrentWarChange fires. The flags are drawn only from the ready callback, since the clans of
// a war may not be known at the moment it begins.
void ClanWarStartScreen::showWarState() {
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    const bool war = _mediator->model().briefInfo->hasCurrentWar();
    middle.showWar(war);
    showAttack();
    // A war day that begins with the screen open brings its sides, its champions and the tries with it.
    if (war)
        _mediator->model().getCurrentWar().ready().isReady(this, [this] {
            showFlags();
            showFighter();
            showAttack();
        });
    // Which plan button shows depends on whether a war is on, so the defence panel has to be
    // redrawn along with the war state.
    showDefenceState();
}

void ClanWarStartScreen::showFlags() {
    if (!_clip)
        return;
    const ClanWarCurrentWar& war = *_mediator->model().currentWar;
    ClanWarStartScreenAttackBlockClip& attack = *_clip->middle->attack_block;
    // A clan that is not known yet leaves its flag as it was. Our clan stands in war.defense and
    // is shown with the points from war.attack, the enemy the other way round.
    if (war.defense->clan())
        attack.defender_info->setData(*war.defense->clan(), war.attack->points());
    if (war.attack->clan())
        attack.attacker_info->setData(*war.attack->clan(), war.defense->points());
    showPoints();
    ClanWarStartScreenMediator* owner = _mediator.get();
    // This method can run more than once, for instance when another war begins with the screen
    // open. Without removing the mediator's handlers first, one click would open the member list
    // several times. The casts bring two different clip types to a common base so that one list
    // can hold them.
    for (ClanWarFlagRenderer* flag : {static_cast<ClanWarFlagRenderer*>(attack.defender_info.get()),
                                      static_cast<ClanWarFlagRenderer*>(attack.attacker_info.get())})
        flag->button_list->signal_click.removeAll(owner);
    attack.defender_info->button_list->signal_click.add(
        owner, &ClanWarStartScreenMediator::action_openMemberList_our);
    attack.attacker_info->button_list->signal_click.add(
        owner, &ClanWarStartScreenMediator::action_openMemberList_enemy);
}

void ClanWarStartScreen::showPoints() {
    if (!_clip)
        return;
    const ClanWarCurrentWar& war = *_mediator->model().currentWar;
    // Points lie on the map where they were won, so ours come from the map we attack. With 120 on
    // war.attack and 80 on war.defense, our flag (defender_info) reads 120, the enemy's
    // (attacker_info) reads 80, and the bar gets clanWarBalance(120, 80).
    const int ours = war.attack->points();
    const int theirs = war.defense->points();
    ClanWarStartScreenAttackBlockClip& attack = *_clip->middle->attack_block;
    attack.attacker_info->tf_points->setText(toText(theirs));
    attack.defender_info->tf_points->setText(toText(ours));
    attack.progress->setValue(clanWarBalance(ours, theirs));
}

// Three cases: a locked plan shows the lock and neither plan button; an open plan shows the blue
// button during a war and the green one between wars. The teams are redrawn at the end because
// their gather buttons follow the same lock.
void ClanWarStartScreen::showDefenceState() {
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    const ClanWarBriefInfo& brief = *_mediator->model().briefInfo;
    const bool locked = !brief.nextWarDefenceEnable();
    middle.layout_defense_lock->setVisible(locked);
    middle.button_defense_icon->graphics()->setVisible(!locked);
    middle.button_defense_blue->graphics()->setVisible(!locked && brief.hasCurrentWar());
    middle.button_defense_green->graphics()->setVisible(!locked && !brief.hasCurrentWar());
    showTeams();
}

void ClanWarStartScreen::showTeams() {
    showTeam(*_clip->middle->hero_team, UnitType::HERO);
    showTeam(*_clip->middle->titan_team, UnitType::TITAN);
}

/// The teams of the kind as the plan holds them, the second where the panel has its row; a locked plan keeps
/// their gathering closed.
void ClanWarStartScreen::showTeam(ClanWarDefenderTeamClip& panel, const UnitType& unitType) {
    const ClanWarModel& model = _mediator->model();
    const ClanWarTeam& teams = model.nextWarDefence->getTeam(self(), unitType);
    const UnitValueObjects units = unitPortraits(teams.getTeamByOrder(0));
    panel.setUnitTeams(units, unitPortraits(teams.getTeamByOrder(1)));
    const bool open = model.briefInfo->nextWarDefenceEnable();
    // With the plan open the button is shown and enabled. With it locked, an empty panel still
    // shows the button but disabled, and a panel with a first team hides it. Only the first team
    // counts here, not the second.
    panel.button_gather->graphics()->setVisible(units.empty() || open);
    panel.button_gather->setEnabled(open);
}

// Words the player's own tries together with the clan's. Between wars the text is left untouched,
// since there is no current war to count for.
void ClanWarStartScreen::showTries() {
    const ClanWarModel& model = _mediator->model();
    if (model.briefInfo->hasCurrentWar())
        _clip->middle->attack_block->showTries(
            clanWarTriesText(model.briefInfo->myTries(), model.currentWar->clanTries()));
}

// The label depends on the player's tries and the counter on the clan's as well, so a change in
// either comes through here and the two stay in step.
void ClanWarStartScreen::showAttack() {
    showAttackLabel();
    showTries();
}

/// With no tries left the war is still there to watch.
void ClanWarStartScreen::showAttackLabel() {
    _clip->middle->attack_block->button_attack->setLabel(
        translate(_mediator->model().briefInfo->myTries() > 0 ? "UI_CLAN_WAR_ATTACK_BLOCK_ATTACK"
                                                              : "UI_CLAN_WAR_MAIN_WINDOW_LOOK_BUTTON"));
}

void ClanWarStartScreen::showFighter() {
    _clip->middle->attack_block->isPlayerWarrior(_mediator->isWarrior());
}

// Fills both countdowns each second, whichever panel is on show, so the right text is already
// there when showWarState() switches between them.
void ClanWarStartScreen::tick() {
    _clip->middle->panel_no_war->tf->setText(_mediator->timeLeft_warStart());
    _clip->middle->attack_block->tf_state->setText(
        translateArgs(concat("UI_", _mediator->type.upperAlias(), "_CLAN_WAR_ATTACK_BLOCK_TF_STATE"),
                      _mediator->timeLeft_warEnd()));
}

void ClanWarStartScreen::onActivate() {
    AsyncPopupBase::onActivate();
    // The popup can be activated before its assets have arrived, when there is no score to redraw
    // yet.
    if (_built)
        showPoints();
}

void ClanWarStartScreen::dispose() {
    ClanWarModel& model = _mediator->model();
    // The model is fetched from the core and is not the screen's own, so signals left connected
    // would go on calling a screen that is gone. Each subscription added in onAssetLoaded() needs
    // its counterpart here.
    if (_built) {
        ClanWarBriefInfo& brief = *model.briefInfo;
        // Only signals without arguments share the type Signal<> and fit in this list; updateTeam
        // and updateTries carry a value and are cleared separately below.
        for (Signal<>* signal :
             {&brief.hasCurrentWarChange, &brief.myTriesUpdate, &brief.nextWarDefenceEnableChange,
              &model.nextWarDefence->membersUpdate, &model.nextWarDefence->update,
              &model.currentWar->defense->pointsUpdate, &model.currentWar->attack->pointsUpdate})
            signal->removeAll(this);
        model.nextWarDefence->updateTeam.removeAll(this);
        model.currentWar->updateTries.removeAll(this);
        for (const Ref<NotifyIconComponent>& dot : _dots)
            dot->dispose();
    }
    model.currentWar->ready().isReady(this, &ClanWarStartScreen::showFlags, false);
    GameTimer::instance().oneSecTimer.removeAll(this);
    _mapAsset->dispose();
    // Stays null for the GLOBAL war, which has no tutorial, and for a screen closed before it was
    // built.
    if (_tutor)
        _tutor->dispose();
    AsyncPopupBase::dispose();
}

} // namespace velmora::clan_war
