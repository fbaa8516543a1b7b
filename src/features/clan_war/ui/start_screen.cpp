/*
 * Runs the clan war's start screen through a mediator, which reads the player's war data and opens
 * the other windows, and a window, which draws the result and passes clicks back. The mediator
 * asks for the war's status as it is made; the answer fills its tries, starts a one-second tick
 * and raises a ready flag. The window builds its clip once its assets and that flag are both
 * there, and later signals redraw it part by part. Subscriptions are keyed by their subscriber, so
 * the methods that can run repeatedly drop their old ones before they add new ones.
 */
#include "features/clan_war/ui/start_screen.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/defender_gather.h"
#include "features/clan_war/ui/leagues.h"
#include "features/clan_war/ui/overlay_tutor.h"
#include "features/clan_war/ui/plan_screen.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_log.h"
#include "features/clan_war/ui/war_screen.h"
#include "features/dungeon/ui/dungeon_team_lists.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_type.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/view_services.h"

namespace velmora {

namespace {

using Translate::translate;

// Serves both as the period of the countdown tick and as the factor from seconds to the
// milliseconds that the timers take.
constexpr int64_t SECOND_MS = 1000;

} // namespace

// The mediator.

ClanWarStartScreenMediator::ClanWarStartScreenMediator(Player& player) : ClanPopupMediatorBase(player) {
    // Both signals are joined before the status is asked for, so the answer finds its listener
    // however early it comes.
    PlayerClanWarData& war = clanWarData();
    war.signal_currentWarGetInfo.add(this, &ClanWarStartScreenMediator::onCurrentWarInfo);
    war.signal_occupiedSlotsCountUpdate.add(this, [this] { signal_updateOccupiedSlotsCount.dispatch(); });
    war.action_getStatus();
}

Ref<PopupBase> ClanWarStartScreenMediator::createPopup() {
    return make<ClanWarStartScreen>(this);
}

// The war data and its defenders may outlive this mediator, and the handlers hold a bare pointer
// to it, so they are taken off here before the base is disposed.
void ClanWarStartScreenMediator::dispose() {
    for (const auto& defender : _placed)
        defender->signal_updateCurrentSlot.removeAll(this);
    _placed.clear();
    unfollowTries();
    _timer.stop();
    clanWarData().signal_currentWarGetInfo.removeAll(this);
    clanWarData().signal_occupiedSlotsCountUpdate.removeAll(this);
    ClanPopupMediatorBase::dispose();
}

ClanWarParticipantValueObject* ClanWarStartScreenMediator::participant_us() const {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war ? &war->participant_us() : nullptr;
}

ClanWarParticipantValueObject* ClanWarStartScreenMediator::participant_them() const {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war ? &war->participant_them() : nullptr;
}

/// The saved team from its last unit to its first, of the units that the player owns.
UnitValueObjects ClanWarStartScreenMediator::defenders(bool titans) const {
    const UnitList& team = player.heroes->teamData->getClanWarTeam(true, titans);
    UnitValueObjects units;
    // A unit without an entry among the player's own is skipped, so the result can be shorter than
    // the saved team: a saved A, B, C of which B is not owned gives C, A.
    for (auto unit = team.rbegin(); unit != team.rend(); ++unit)
        if (UnitEntry* entry = UnitUtils::getPlayerUnitEntry(player, **unit))
            units.push_back(UnitUtils::createEntryValueObject(*entry));
    return units;
}

// The flag runs the other way round from the one of defenders(): true means the heroes here and
// the titans there. The text for no position covers two cases, a player without such a team and a
// team that stands in no slot.
std::string ClanWarStartScreenMediator::positionOf(bool hero) const {
    const ClanWarDefenderValueObject* defender = clanWarData().getPlayerTeam(hero);
    const ClanWarSlotDescription* slot = defender ? defender->currentSlotDesc() : nullptr;
    return slot ? slot->fortificationDesc->name() : translate("UI_CLAN_WAR_POSITION_NONE");
}

int ClanWarStartScreenMediator::occupiedSlotCount_current() const {
    return clanWarData().countOccupiedDefenseSlots();
}

// The window asks for this on each tick, in peace as well, so a missing war has to give a plain
// zero time.
std::string ClanWarStartScreenMediator::timeLeft_warEnd() const {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war ? clanWarTimeLeft(war->endTime()) : "00:00:00";
}

std::string ClanWarStartScreenMediator::timeLeft_warStart() const {
    return clanWarTimeLeft(clanWarData().time_nextWar());
}

// Counts to the same moment as timeLeft_warStart and differs only in the helper that formats it.
std::string ClanWarStartScreenMediator::timeLeft_defenseLock() const {
    return clanWarClock(clanWarData().time_nextWar());
}

bool ClanWarStartScreenMediator::defenseLocked() const {
    return clanWarData().defenseLocked();
}

bool ClanWarStartScreenMediator::showClanTries() const {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war && war->showClanTries();
}

// Can run many times while the screen is open, with a war or without one, so each step has to bear
// repetition: the counts are made once, the timer is started once, and the follow methods let go
// of what they followed before.
void ClanWarStartScreenMediator::onCurrentWarInfo() {
    if (PlayerClanWarCurrentInfo* war = clanWarData().currentWar()) {
        // Once made, the two counts stay for the mediator's life, because the window subscribes to
        // these very objects; new ones would leave it listening to the old. Without a war in a
        // later answer they keep their last values.
        if (!_triesMe)
            _triesMe.emplace();
        if (!_triesClan)
            _triesClan.emplace();
        // Has to come after both counts are made and before the copy: copyTries writes through the
        // counts and reads _triesOf without a check.
        followTries(*war);
        // Copied by hand as well, since the subscriptions report later changes only and
        // followTries returns early for a war that it already follows.
        copyTries();
    }
    // Starts without a war too, for the time to the next war also has to count down.
    if (!_timer.running())
        _timer.startRepeating(SECOND_MS, {this, [this] { signal_timer.dispatch(); }});
    followPlacedDefenders();
    // Comes last because the window may be waiting for this flag, and its build() then reads the
    // tries and teams prepared above.
    _serverDataReady.setValue(true);
}

/// The war's pushes spend tries between status answers, so the copies follow the war's own counts.
void ClanWarStartScreenMediator::followTries(PlayerClanWarCurrentInfo& war) {
    // Later answers can bring the same war object again; joining its signals a second time would
    // run the copy twice for each change.
    if (_triesOf == &war)
        return;
    unfollowTries();
    // The reference keeps this war alive, so unfollowTries can still reach its signals after the
    // war data has gone on to another war.
    _triesOf = &war;
    war.myTries().signal_update.add(this, [this](int) { copyTries(); });
    war.participant_us().tries()->displayValue_triesLeft().signal_update.add(this,
                                                                             [this](int) { copyTries(); });
}

// Returns at once when no war is followed, which is the case when dispose runs before any war has
// come.
void ClanWarStartScreenMediator::unfollowTries() {
    if (!_triesOf)
        return;
    _triesOf->myTries().signal_update.removeAll(this);
    _triesOf->participant_us().tries()->displayValue_triesLeft().signal_update.removeAll(this);
    _triesOf = nullptr;
}

/// The clan's count is copied first, since the screen writes the tries text when the player's own count
/// changes, and reads the clan's then.
void ClanWarStartScreenMediator::copyTries() {
    _triesClan->setValue(_triesOf->participant_us().tries()->displayValue_triesLeft().value());
    _triesMe->setValue(_triesOf->myTries().value());
}

void ClanWarStartScreenMediator::followPlacedDefenders() {
    // The old defenders are left by way of the kept list, since the war data may by now return
    // other objects for the same two teams.
    for (const auto& defender : _placed)
        defender->signal_updateCurrentSlot.removeAll(this);
    _placed.clear();
    // A kind of team that the player does not have is passed over, so the list holds two defenders
    // at most and may be empty.
    for (const bool hero : {true, false})
        if (ClanWarDefenderValueObject* defender = clanWarData().getPlayerTeam(hero)) {
            defender->signal_updateCurrentSlot.add(
                this, [this](ClanWarDefenderValueObject&) { signal_updatePlayerSlotPosition.dispatch(); });
            _placed.push_back(defender);
        }
}

void ClanWarStartScreenMediator::openWarMap() {
    make<ClanWarScreenMediator>(player)->open(stashClick("guild_war_current_war"));
}

/// Between a war's start and its data the map has no sides yet: ask for them first.
void ClanWarStartScreenMediator::action_navigateToWar() {
    if (clanWarData().currentWar())
        return openWarMap();
    // The war is looked for again when the answer is in, as it may still bring none; the click
    // then opens nothing.
    clanWarData().action_getStatus()->onClientExecute(this, [this] {
        if (clanWarData().currentWar())
            openWarMap();
    });
}

void ClanWarStartScreenMediator::action_navigateToPlan() {
    openPopup<clan_war::ClanWarPlanScreen>(stashClick("guild_war_defence_plan"),
                                           clan_war::ClanWarType::LOCAL);
}

void ClanWarStartScreenMediator::action_openMemberList_our() {
    // Without a war there are no sides, so the click has no effect and is not noted in the stash
    // either.
    if (ClanWarParticipantValueObject* side = participant_us())
        make<ActiveClanWarMembersPopupMediator>(*side)->open(stashClick("members_our"));
}

void ClanWarStartScreenMediator::action_openMemberList_enemy() {
    if (ClanWarParticipantValueObject* side = participant_them())
        make<ActiveClanWarMembersPopupMediator>(*side)->open(stashClick("members_their"));
}

void ClanWarStartScreenMediator::gather(bool titans) {
    // Taken at the moment of the click and copied into the lambda, because for heroes the popup
    // may open later, once the dungeon's states are known.
    const PopupStashEventParams source = stashClick("action_gatherHeroTeam");
    const auto open = [this, titans, source] {
        // The saved team is read when the popup opens, not when the button is pressed, so a change
        // during the wait is taken in.
        auto gathering = make<ClanWarDefenderTeamGatherPopupMediator>(
            player, player.heroes->teamData->getClanWarTeam(true, titans), titans);
        gathering->signal_teamGatherComplete.add(this, &ClanWarStartScreenMediator::onGathered);
        gathering->open(source);
    };
    // The heroes that fell in the clan dungeon stay out of the defence.
    if (titans)
        open();
    else
        whenDungeonStatesKnown(player, {this, open});
}

// Only gather() connects this handler, and it does so to a ClanWarDefenderTeamGatherPopupMediator;
// the downcast below rests on that. Connecting another kind of gathering here would break it.
void ClanWarStartScreenMediator::onGathered(TeamGatherPopupMediator& gathering) {
    // The player may have a team now that getPlayerTeam did not return before, so the followed
    // defenders are collected anew.
    followPlacedDefenders();
    // The start screen sends the gathered team once more, and does not wait for the answer.
    const auto& defence = static_cast<ClanWarDefenderTeamGatherPopupMediator&>(gathering);
    clanWarCommands().clanWarSetDefenceTeam(gathering.descriptionList(), defence.isTitanTeam());
    // Sent right after the command, so the window redraws from what the player's team data holds
    // at this moment.
    signal_updateDefenseTeams.dispatch();
    gathering.close();
}

void ClanWarStartScreenMediator::action_navigateToLeagues() {
    const PopupStashEventParams source = stashClick("button_leagues");
    // The presence of the title's text decides which popup opens: with it the leagues alone,
    // without it the one that joins leagues and rewards.
    if (Translate::has("UI_DIALOG_CLAN_WAR_LEAGUES_TITLE"))
        make<ClanWarLeaguesPopupMediator>(player)->open(source);
    else
        make<ClanWarLeaguesAndRewardsPopupMediator>(player)->open(source);
}

void ClanWarStartScreenMediator::action_navigateToLog() {
    const PopupStashEventParams source = stashClick("guild_war_log");
    // The popup is made from the answer's logs and last season's result, so it can open only when
    // the command has run.
    clanWarCommands().clanWarGetAvailableHistory()->onClientExecute(
        this, [this, source](CommandClanWarGetAvailableHistory& history) {
            make<ClanWarLogPopupMediator>(player, history.logs(), history.lastSeasonResult())->open(source);
        });
}

void ClanWarStartScreenMediator::action_rules() {
    RulesPopupData rules{translate("UI_CLAN_WAR_RULES_TEXT")};
    rules.bgData = clan_war::clanWarBackground(clan_war::ClanWarType::LOCAL);
    view().navigator->navigateTo(RulesPopup::WINDOW_NAME, stashClick("guild_war_rules"), rules);
}

void ClanWarStartScreenMediator::action_rewards() {
    view().navigator->navigateTo(ClanWarRewardsPopup::WINDOW_NAME, stashClick("guild_war_rewards"));
}

// The clips.

ClanWarNoWarPanelClip::ClanWarNoWarPanelClip() = default;
ClanWarNoWarPanelClip::~ClanWarNoWarPanelClip() = default;

ClanWarStartScreenMiddleClip::ClanWarStartScreenMiddleClip() = default;
ClanWarStartScreenMiddleClip::~ClanWarStartScreenMiddleClip() = default;

// The base takes the node first; the font sizes and the touch setting below are then applied to
// children that have been set up.
void ClanWarStartScreenMiddleClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    button_defense_blue->setFontSize(30);
    button_defense_green->setFontSize(30);
    // An untouchable object is passed over in the search for a touch's target, so a tap on the
    // icon can go to what lies beneath it.
    button_defense_icon->graphics()->setTouchable(false);
}

void ClanWarStartScreenMiddleClip::showWar(bool war) {
    attack_block->graphics()->setVisible(war);
    // The peace parts get the exact opposite of the attack block, so one of the two groups shows
    // and they never overlap. The casts give the list a single element type, as the labels are
    // display objects themselves while the panel hands out its own.
    for (DisplayObject* peace : {static_cast<DisplayObject*>(tf_no_war_header.get()),
                                 panel_no_war->graphics(), static_cast<DisplayObject*>(tf_tries.get())})
        peace->setVisible(!war);
}

ClanWarStartScreenClip::ClanWarStartScreenClip() = default;
ClanWarStartScreenClip::~ClanWarStartScreenClip() = default;

Ref<ClanWarStartScreenClip> addClanWarStartView(AsyncClipBasedPopup& screen) {
    screen.takeFullScreen();
    const auto clip = screen.asset()->create<ClanWarStartScreenClip>("clan_war_start_view");
    screen.addChild(clip->graphics());
    fillScreen(*clip->bg->graphics());
    ClanWarStartScreenMiddleClip& middle = *clip->middle;
    // The maximum is set before the value, so that 50 is measured against 100. The bar keeps this
    // even balance until showPoints puts in the one of the real points.
    middle.attack_block->progress->setMaxValue(100);
    middle.attack_block->progress->setValue(50);
    // Without a clan the flag holder is left as it is.
    if (const ClanPrivateInfoValueObject* clan = clanWarData().playerClan())
        middle.defense_icon->setFlag(clan->icon(), 76);
    return clip;
}

// The window.

ClanWarStartScreen::ClanWarStartScreen(ClanWarStartScreenMediator* mediator)
    : AsyncPopupBase(ASSET, mediator, true, WINDOW_NAME), _mediator(mediator) {
    _mapAsset = make<ClanWarMapAssetHold>();
    // Makes the window wait for the tutor's file as well, since build() takes the asset by its
    // name and creates a clip from it without a check.
    addRequiredAsset(OverlayTutorClip::ASSET);
}

void ClanWarStartScreen::load() {
    view().memory->dispatchOutOfMemory(this);
    AsyncPopupBase::load();
}

ClanWarStartScreen::~ClanWarStartScreen() = default;

Texture* ClanWarStartScreen::backdrop() const {
    return backdropFrom(&popupTheme(), clan_war::CLAN_WAR_BACKDROP);
}

// Once built: the war's field is opaque, and every resize spreads it over the screen again at once.
bool ClanWarStartScreen::hidesStage() const {
    return _clip && coversScreen(*this, *_clip->bg->graphics());
}

NavigateExecutor ClanWarStartScreen::getExecutor() {
    return [](const Navigation& request) {
        gameNavigator().navigateToMechanic(MechanicStorage::CLAN_PVP, request.source);
    };
}

namespace {

/// The slot that the shop opens on: the one given, or the first that sells the item that the data names by
/// its "type" and "id".
Ref<ShopSlotValueObject> preselectedSlot(const Navigation& request) {
    // The request may carry either form of data. A ready slot wins and is returned as it is,
    // without asking whether the shop still sells it.
    if (const auto* slot = request.dataAs<Ref<ShopSlotValueObject>>())
        return *slot;
    const Json* named = request.dataAs<Json>();
    const ShopModel* shop = core().shop->model->getShopByType(ShopType::CLAN_WAR);
    if (!named || !shop)
        return nullptr;
    const InventoryItemDescription* item = findItem((*named)["type"].asString(), (*named)["id"].asInt());
    // An item that the data does not know and one that the shop does not sell end alike, in an
    // empty list and a null slot; the shop is still opened, only with no slot named.
    const ShopSlots slots = item ? shop->getSlotsByDescription(item) : ShopSlots();
    return slots.empty() ? nullptr : slots.front();
}

} // namespace

NavigateExecutor ClanWarStartScreen::getShopExecutor() {
    return [](const Navigation& request) {
        const ShopDescription* shop = core().shop->lib.getShopByType(ShopType::CLAN_WAR);
        const MechanicDescription* mechanic = shop ? shop->mechanic() : nullptr;
        // A shop without a mechanic has no level to check and opens directly. With one, a failed
        // check ends the request here.
        if (mechanic && !gameNavigator().mechanicHelper.checkTeamLevel(mechanic))
            return;
        gameNavigator().navigateToShop(std::string(ShopType::CLAN_WAR), request.source,
                                       preselectedSlot(request));
    };
}

// The assets and the status answer can come in either order. If the answer is already here the
// window is built now, otherwise on the flag's first change; the handler ignores the new value, as
// the mediator only sets it to true.
void ClanWarStartScreen::onAssetLoaded() {
    if (_mediator->property_serverDataReady().value())
        return build();
    _mediator->property_serverDataReady().signal_update.addOnce(this, [this](bool) { build(); });
}

void ClanWarStartScreen::labelButtons(ClanWarStartScreenMiddleClip& middle) {
    middle.button_shop->initialize(translate("UI_DIALOG_ARENA_SHOP"), {this, &ClanWarStartScreen::onShop});
    middle.button_log->initialize(translate("UI_DIALOG_ARENA_LOGS"),
                                  {_mediator, &ClanWarStartScreenMediator::action_navigateToLog});
    middle.button_leagues->initialize(translate("UI_CLAN_WAR_LEAGUES"),
                                      {_mediator, &ClanWarStartScreenMediator::action_navigateToLeagues});
    middle.button_rules->initialize(translate("UI_CLAN_WAR_MAIN_WINDOW_RULES_BUTTON"),
                                    {_mediator, &ClanWarStartScreenMediator::action_rules});
    middle.button_rewards->initialize(translate("UI_CLAN_WAR_MAIN_WINDOW_REWARDS_BUTTON"),
                                      {_mediator, &ClanWarStartScreenMediator::action_rewards});
    // Both buttons lead to the same plan; applyPlanButtons chooses which of them is seen.
    for (ClipButtonLabeled* plan : {middle.button_defense_blue.get(), middle.button_defense_green.get()})
        plan->initialize(translate("UI_CLAN_WAR_VIEW_LABEL_PLAN"),
                         {_mediator, &ClanWarStartScreenMediator::action_navigateToPlan});
    middle.tf_defense_lock->setText(translate("UI_CLAN_WAR_START_VIEW_TF_LOCK_TOOLTIP"));
    middle.tf_defense_header->setText(translate("UI_CLAN_WAR_START_DEFENSE_PLAN"));
    middle.tf_no_war_header->setText(translate("UI_CLAN_WAR_START_VIEW_TF_NO_WAR_HEADER"));
}

void ClanWarStartScreen::build() {
    // A status answer can arrive after a waiting window was closed, and must not build it then.
    // The other half of the guard keeps the signals below from being joined twice.
    if (_built || disposed())
        return;
    // Set before the work starts, so that dispose also cleans up after a build that stopped
    // halfway.
    _built = true;
    _clip = addClanWarStartView(*this);
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    ClanWarStartScreenAttackBlockClip& attack = *middle.attack_block;
    PlayerClanWarData& war = clanWarData();

    _clip->top->setTitle(translate("UI_CLANMENU_WAR_TITLE"));
    _clip->top->button_close->signal_click.add(this, &PopupBase::close);
    followTries();
    _mediator->signal_timer.add(this, &ClanWarStartScreen::showTimers);
    // Called once by hand, or the labels would stay unset until the next tick, up to a second
    // later.
    showTimers();

    labelButtons(middle);
    setupTeamRenderer(*middle.hero_team, true);
    setupTeamRenderer(*middle.titan_team, false);
    applyDefenceState();

    war.property_redMarkerClanTries().onValue(this, [this](int tries) { showAttackLabel(tries); });
    attack.button_attack->signal_click.add(_mediator.get(),
                                           &ClanWarStartScreenMediator::action_navigateToWar);
    _defenceDot =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(middle.button_defense_icon->container()));
    _defenceDot->addController(make<ClanWarDefenceTeamsIconController>());
    _attackDot =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(attack.button_attack_icon->container()));
    _attackDot->addController(make<ClanWarTriesIconController>());

    _mediator->signal_updateDefenseTeams.add(this, &ClanWarStartScreen::applyDefenceState);
    // A changed count of placed teams goes through the whole of applyWarState, since that is what
    // redraws the peace hint with the count in it.
    _mediator->signal_updateOccupiedSlotsCount.add(this, &ClanWarStartScreen::applyWarState);
    war.hasActiveWarChange.add(this, &ClanWarStartScreen::applyWarState);
    // A war that has begun by its timer gets its sides only with the next status answer.
    war.signal_currentWarGetInfo.add(this, &ClanWarStartScreen::applyWarState);
    // The signals tell of changes only, so the first state is drawn by a direct call.
    applyWarState();

    // Both times are in seconds and the timer takes milliseconds: a war that starts in 90 seconds
    // gives 90 * 1000 = 90000. A start that is now or past sets no timeout.
    const int64_t untilWar = war.time_nextWar() - serverNow();
    if (untilWar > 0)
        _statusTimeout.start(untilWar * SECOND_MS, {this, &ClanWarStartScreen::onNextWarStart});

    RsxGameAsset* tutor = AssetStorage::rsx().getByName(OverlayTutorClip::ASSET);
    _tutor = tutor->create<ClanWarStartScreenTutorClip>(ClanWarStartScreenTutorClip::CLIP);
    _tutor->setStashParams(_mediator->stashParams());
    // Added after the main clip, so the tutor is drawn above it.
    addChild(_tutor->graphics());
}

// A war that another answer has brought in the meantime needs no new request. Otherwise the answer
// comes back through signal_currentWarGetInfo, which refreshes the mediator and this window alike.
void ClanWarStartScreen::onNextWarStart() {
    if (!clanWarData().currentWar())
        clanWarData().action_getStatus();
}

void ClanWarStartScreen::onShop() {
    gameNavigator().navigateToShop(std::string(ShopType::CLAN_WAR),
                                   Stash::click("guild_war_shop", PopupStashEventParams("clan_war_shop")));
}

// Only the wording depends on the tries: 1 or more offers the attack, 0 a look at the war. The
// button itself stays usable and leads to the same action in both cases.
void ClanWarStartScreen::showAttackLabel(int tries) {
    _clip->middle->attack_block->button_attack->setLabel(
        translate(tries > 0 ? "UI_CLAN_WAR_ATTACK_BLOCK_ATTACK" : "UI_CLAN_WAR_MAIN_WINDOW_LOOK_BUTTON"));
}

/// The tries come with the first status answer that brings a war, which may follow the building. The clan's
/// tries are followed too: the companions' attacks spend them while the player's own stay.
void ClanWarStartScreen::followTries() {
    // The mediator returns null for a count that no war has filled yet, and such a count is
    // skipped; applyWarState calls this method again once the sides are known.
    for (const IntProperty* tries : {_mediator->tries_me(), _mediator->tries_clan()})
        if (tries) {
            // This method runs again with each applyWarState that has a war, so without the
            // removal every pass would add one more redraw for each change.
            tries->signal_update.removeAll(this);
            tries->signal_update.add(this, [this](int) { showTries(); });
        }
    showTries();
}

void ClanWarStartScreen::showTries() {
    const IntProperty* me = _mediator->tries_me();
    const IntProperty* clan = _mediator->tries_clan();
    // The text names both counts, so it is written only when both exist; until then the label
    // keeps what it had.
    if (me && clan)
        _clip->middle->attack_block->showTries(clanWarTriesText(me->value(), clan->value()));
}

// Writes both countdowns whatever the state, the hidden one included, so showWar has only to
// switch what is visible and never meets an old time.
void ClanWarStartScreen::showTimers() {
    _clip->middle->panel_no_war->tf->setText(_mediator->timeLeft_warStart());
    _clip->middle->attack_block->tf_state->setText(
        Translate::translateArgs("UI_CLAN_WAR_ATTACK_BLOCK_TF_STATE", _mediator->timeLeft_warEnd()));
}

void ClanWarStartScreen::applyWarState() {
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    // The war can be active before its sides are known. The attack block is then shown at once,
    // and its names, points and lists are filled when the next status answer calls this method
    // again.
    const bool war = clanWarData().hasActiveWar();
    middle.showWar(war);
    ClanWarParticipantValueObject* us = _mediator->participant_us();
    ClanWarParticipantValueObject* them = _mediator->participant_them();
    // A side is non-null only when the current war is, which is why the war's permission can be
    // read below without a check of its own.
    if (war && us && them) {
        ClanWarStartScreenAttackBlockClip& attack = *middle.attack_block;
        attack.attacker_info->setData(*them);
        attack.defender_info->setData(*us);
        // The method runs for several signals, so the old click handlers go first; otherwise one
        // click would open the same member list several times.
        attack.attacker_info->button_list->signal_click.removeAll(this);
        attack.defender_info->button_list->signal_click.removeAll(this);
        attack.attacker_info->button_list->signal_click.add(
            this, [this] { _mediator->action_openMemberList_enemy(); });
        attack.defender_info->button_list->signal_click.add(
            this, [this] { _mediator->action_openMemberList_our(); });
        // The war under way has the champions that it began with; the plan's are the next war's.
        attack.isPlayerWarrior(clanWarData().currentWar()->playerPermission_warrior());
        // The sides may belong to another war than at the last call, so the points are followed
        // afresh before they are drawn.
        followPoints();
        showPoints();
        followTries();
    }
    // Written during a war too, when showWar keeps the text hidden, so that it is already right
    // when peace returns.
    showPeaceHint();
    // The war's start lifts the plan's lock, so the lock's text and the gathering go with the buttons.
    applyDefenceState();
}

// The rival is drawn at the war's hour only for a clan with enough teams in its fortifications; until then
// the plan's count is what the player has to change.
void ClanWarStartScreen::showPeaceHint() {
    const int least = DataStorage::rule().clanWarRule->matchmakingMinOccupiedSlots;
    // Equality is enough: with a minimum of 10, for instance, 9 placed teams give the text with
    // "9" and "10" in it, while 10 teams give the general one.
    const int placed = _mediator->occupiedSlotCount_current();
    _clip->middle->tf_tries->setText(
        placed < least ? Translate::translateArgs("UI_CLAN_WAR_MAIN_WINDOW_TOO_FEW_TEAMS", placed, least)
                       : translate("UI_CLAN_WAR_MAIN_WINDOW_TEAM_FIX_TEXT"));
}

void ClanWarStartScreen::followPoints() {
    // The list holds references to the sides followed last, so their signals can be left even if
    // the war data now returns others.
    for (const auto& side : _followedSides)
        if (const IntProperty* points = side->property_points())
            points->signal_update.removeAll(this);
    // Needs both sides to be there, which the caller has checked, as the loop below reads them
    // directly. The points property itself may be null and is tested.
    _followedSides = {_mediator->participant_us(), _mediator->participant_them()};
    for (const auto& side : _followedSides)
        if (const IntProperty* points = side->property_points())
            points->signal_update.add(this, [this](int) { showPoints(); });
}

void ClanWarStartScreen::showPoints() {
    ClanWarParticipantValueObject* us = _mediator->participant_us();
    ClanWarParticipantValueObject* them = _mediator->participant_them();
    // Activation also leads here, in peace as well as at war, so missing sides are an ordinary
    // case and leave the labels alone.
    if (!_clip || !us || !them)
        return;
    ClanWarStartScreenAttackBlockClip& attack = *_clip->middle->attack_block;
    // The rival stands in the attacker's panel and the player's clan in the defender's, the same
    // placing that applyWarState uses for the names and member lists. The balance below takes the
    // own clan's points first.
    attack.attacker_info->tf_points->setText(toText(them->pointsEarned()));
    attack.defender_info->tf_points->setText(toText(us->pointsEarned()));
    attack.progress->setValue(clanWarBalance(us->pointsEarned(), them->pointsEarned()));
}

void ClanWarStartScreen::applyDefenceState() {
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    // One reading of the lock drives the notice, the icon and both team panels, so they cannot
    // disagree within a redraw.
    const bool locked = _mediator->defenseLocked();
    middle.layout_defense_lock->setVisible(locked);
    middle.button_defense_icon->graphics()->setVisible(!locked);
    setTeamRendererData(*middle.hero_team, _mediator->defenders_hero(), locked);
    setTeamRendererData(*middle.titan_team, _mediator->defenders_titan(), locked);
    applyPlanButtons();
}

void ClanWarStartScreen::applyPlanButtons() {
    ClanWarStartScreenMiddleClip& middle = *_clip->middle;
    const bool locked = _mediator->defenseLocked();
    const bool war = clanWarData().hasActiveWar();
    // A locked plan hides both buttons. An open one shows the blue button during a war and the
    // green one in peace, never the two together.
    middle.button_defense_blue->graphics()->setVisible(!locked && war);
    middle.button_defense_green->graphics()->setVisible(!locked && !war);
}

void ClanWarStartScreen::setupTeamRenderer(ClanWarDefenderTeamClip& panel, bool isHeroTeam) {
    panel.team->setReversed(true);
    panel.button_gather->signal_click.add(_mediator.get(),
                                          isHeroTeam ? &ClanWarStartScreenMediator::action_gatherHeroTeam
                                                     : &ClanWarStartScreenMediator::action_gatherTitanTeam);
    panel.tf_label_defenders->setText(translate(isHeroTeam
                                                    ? "UI_CLAN_WAR_START_VIEW_TF_LABEL_DEFENDERS_HEROES"
                                                    : "UI_CLAN_WAR_START_VIEW_TF_LABEL_DEFENDERS_TITANS"));
}

/// The team shows itself beside its gather button. A locked plan disables the button, and hides it beside a
/// saved team; an open plan keeps it there, as the gathering opens with the saved team to change it.
void ClanWarStartScreen::setTeamRendererData(ClanWarDefenderTeamClip& panel, const UnitValueObjects& team,
                                             bool defenseLocked) {
    panel.setUnitTeams(team);
    panel.button_gather->graphics()->setVisible(team.empty() || !defenseLocked);
    panel.button_gather->setEnabled(!defenseLocked);
}

void ClanWarStartScreen::onActivate() {
    AsyncPopupBase::onActivate();
    // The window can be activated before build() has made the clip, and there is nothing to draw
    // on then.
    if (_clip)
        showPoints();
}

void ClanWarStartScreen::dispose() {
    // Stopped whether or not the window was built, so the timeout cannot call into a disposed
    // window.
    _statusTimeout.stop();
    // The subscriptions to the war data are joined in build(), so a window closed while still
    // waiting has none of them to remove.
    if (_built) {
        PlayerClanWarData& war = clanWarData();
        war.hasActiveWarChange.removeAll(this);
        war.signal_currentWarGetInfo.removeAll(this);
        war.property_redMarkerClanTries().signal_update.removeAll(this);
        // A build that an error broke off leaves them unmade.
        if (_defenceDot)
            _defenceDot->dispose();
        if (_attackDot)
            _attackDot->dispose();
        // Goes through the kept sides, not the mediator's present ones, since those may have
        // changed or gone since the points were followed.
        for (const auto& side : _followedSides)
            if (const IntProperty* points = side->property_points())
                points->signal_update.removeAll(this);
    }
    // Made in the constructor, so it needs no check, unlike the tutor, which exists only after a
    // completed build.
    _mapAsset->dispose();
    if (_tutor)
        _tutor->dispose();
    AsyncPopupBase::dispose();
}

} // namespace velmora
