#include "features/clan_war/ui/war/select.h"

#include "base/expectant.h"
#include "base/game_timer.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_records.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/start_screen.h"
#include "features/clan_war/ui/war/members.h"
#include "features/clan_war/ui/war/start.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_screen.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/markers/notify_icons.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/images/spinner.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

bool isGlobal(const ClanWarType& type) {
    return type == ClanWarType::GLOBAL;
}

ClanWarModel& globalModel() {
    return core().clanWar->getModel(ClanWarType::GLOBAL);
}

PlayerClanWarData& localWar() {
    return *GameModel::player().clan->clanWarData;
}

/// A way in that waits for the war between servers to say whether it is on. Only its wait holds it, so it
/// goes with a client that goes before the answer.
class WaitingWayIn : public Object {};

WeakRef<WaitingWayIn>& waitingWayIn() {
    static WeakRef<WaitingWayIn> wayIn;
    return wayIn;
}

} // namespace

void ClanWarsSelectPopupMediator::navigate(const Navigation& request) {
    // A second way in while the first waits is the same one: one window opens, from the first.
    if (waitingWayIn().get())
        return;
    const PopupStashEventParams source = request.source;
    // The key may come from outside data, past the war's gate: its team level and a clan first.
    const MechanicNavigator& gate = gameNavigator().mechanicHelper;
    if (!gate.checkTeamLevel(MechanicStorage::CLAN_PVP) || !gate.checkIfInClanAndSearchForClanIfNot(source))
        return;
    const auto wayIn = make<WaitingWayIn>();
    waitingWayIn() = wayIn;
    globalModel().briefInfo->ready().isReady(nullptr, [source, wayIn] {
        waitingWayIn().reset();
        if (globalModel().briefInfo->clanWarEnable())
            return void(make<ClanWarsSelectPopupMediator>()->open(source));
        make<velmora::ClanWarStartScreenMediator>(GameModel::player())
            ->open(Stash::click("guild_war_main_window", source));
    });
}

ClanWarsSelectPopupMediator::ClanWarsSelectPopupMediator() : ClanPopupMediatorBase(GameModel::player()) {}

bool ClanWarsSelectPopupMediator::warRuns(const ClanWarType& type) const {
    return isGlobal(type) ? globalModel().briefInfo->hasCurrentWar()
                          : localWar().hasActiveWar() && localWar().currentWar();
}

int64_t ClanWarsSelectPopupMediator::timerTarget(const ClanWarType& type) const {
    if (isGlobal(type)) {
        const ClanWarBriefInfo& brief = *globalModel().briefInfo;
        const double target = warRuns(type) ? brief.nearestWarEndTime() : brief.nextWarTime();
        return std::isnan(target) ? 0 : static_cast<int64_t>(target);
    }
    const PlayerClanWarCurrentInfo* war = localWar().currentWar();
    return warRuns(type) && war ? war->endTime() : localWar().time_nextWar();
}

int ClanWarsSelectPopupMediator::myTries(const ClanWarType& type) const {
    if (isGlobal(type)) {
        const UserId self = GameModel::player().getUserInfo()->uid();
        return globalModel().currentWar->isUserMember(self) ? globalModel().briefInfo->myTries() : -1;
    }
    // The war under way has the champions that it began with; the plan's are the next war's.
    const PlayerClanWarCurrentInfo* war = localWar().currentWar();
    return war && war->playerPermission_warrior() ? war->myTries().value() : -1;
}

/// The player's tries, and the clan's that are left, as this server's start screen gives them.
std::string ClanWarsSelectPopupMediator::triesText(const ClanWarType& type) const {
    const int tries = std::max(myTries(type), 0);
    if (isGlobal(type))
        return clanWarTriesText(tries, globalModel().currentWar->clanTries());
    const PlayerClanWarCurrentInfo* war = localWar().currentWar();
    return clanWarTriesText(tries, war ? war->participant_us().tries()->displayValue_triesLeft().value() : 0);
}

std::optional<std::pair<ClanWarsSelectPopupMediator::Side, ClanWarsSelectPopupMediator::Side>>
ClanWarsSelectPopupMediator::sides(const ClanWarType& type) const {
    if (isGlobal(type)) {
        // The clan owns the defence map, and each map's points are what the other side has taken on it.
        const ClanWarCurrentWar& war = *globalModel().currentWar;
        if (!war.defense->clan() || !war.attack->clan())
            return std::nullopt;
        return std::pair{Side{war.defense->clan().get(), war.attack->points()},
                         Side{war.attack->clan().get(), war.defense->points()}};
    }
    const PlayerClanWarCurrentInfo* war = localWar().currentWar();
    if (!war)
        return std::nullopt;
    return std::pair{Side{&war->participant_us().info(), war->participant_us().pointsEarned()},
                     Side{&war->participant_them().info(), war->participant_them().pointsEarned()}};
}

void ClanWarsSelectPopupMediator::action_details(const ClanWarType& type) {
    if (!isGlobal(type))
        return void(make<velmora::ClanWarStartScreenMediator>(player)->open(stashClick("details")));
    view().navigator->navigateTo(ClanWarStartScreenMediator::WINDOW_NAME, stashClick("details"), &type);
}

void ClanWarsSelectPopupMediator::action_attack(const ClanWarType& type) {
    if (!warRuns(type))
        return;
    if (isGlobal(type))
        return void(openPopup<ClanWarScreen>(stashClick("attack"), ClanWarType::GLOBAL));
    make<ClanWarScreenMediator>(player)->open(stashClick("attack"));
}

void ClanWarsSelectPopupMediator::action_members(const ClanWarType& type, bool ours) {
    if (!warRuns(type))
        return;
    const char* click = ours ? "members_our" : "members_enemy";
    if (!isGlobal(type)) {
        PlayerClanWarCurrentInfo* war = localWar().currentWar();
        make<velmora::ActiveClanWarMembersPopupMediator>(ours ? war->participant_us()
                                                              : war->participant_them())
            ->open(stashClick(click));
        return;
    }
    ClanWarCurrentWar& war = globalModel().getCurrentWar();
    make<ActiveClanWarMembersPopupMediator>(ours ? *war.defense : *war.attack, type,
                                            ours ? war.attack->points() : war.defense->points())
        ->open(stashClick(click));
}

namespace {

/// A button of a card with the container of its red dot.
class ClanWarsSelectDetailsLayout : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button_details{this, "button_details"};
    Child<GuiClipLayoutContainer> button_details_icon{this, "button_details_icon"};
};

class ClanWarsSelectAttackLayout : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
    Child<GuiClipLayoutContainer> button_attack_icon{this, "button_attack_icon"};
};

/// One war's card: whether the war runs, the time to its end or to the next, both clans with their points,
/// the player's tries, and the ways to its start screen and its map. As it stands it serves the war between
/// servers, whose current war it waits for behind a spinner.
class ClanWarsSelectComponent : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_no_war_header{this, "tf_no_war_header"};
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<SpecialClipLabel> tf_attempts{this, "tf_attempts", make<SpecialClipLabel>()};
    Child<ClanWarNoWarPanelClip> panel_no_war{this, "panel_no_war"};
    Child<ClipSprite> icon_VP{this, "icon_VP"};
    Child<ClanWarRightFlagRenderer> defender_info{this, "defender_info"};
    Child<ClanWarLeftFlagRenderer> attacker_info{this, "attacker_info"};
    Child<ClanWarsSelectDetailsLayout> button_details_layout{this, "button_details_layout"};
    Child<ClanWarsSelectAttackLayout> button_attack_layout{this, "button_attack_layout"};
    /// Details stands alone in its middle while there is no war.
    Child<ClipLayout> layout_buttons{
        this, "layout_buttons",
        ClipLayout::horizontalMiddleCentered(-10, button_details_layout, button_attack_layout)};
    Child<GuiClipLayoutContainer> layout_spinner{this, "layout_spinner"};
    /// The countdown to the next war, inside its panel.
    ClipLabel* tf_war_start_in = nullptr;
    ClipButtonLabeled* button_details = nullptr;
    ClipButtonLabeled* button_attack = nullptr;

    explicit ClanWarsSelectComponent(const ClanWarType& type = ClanWarType::GLOBAL) : type(type) {}

    const ClanWarType& type;

    /// Binds the card to its window, whose clicks it records, and shows its war.
    void setup(ClanWarsSelectPopupMediator& owner) {
        _owner = &owner;
        tf_war_start_in = panel_no_war->tf.get();
        button_details = button_details_layout->button_details.get();
        button_attack = button_attack_layout->button_attack.get();
        tf_title->setText(translate(concat("UI_", type.upperAlias(), "_CLAN_WAR_SELECT_CARD")));
        button_details->signal_click.add(this, [this] { _owner->action_details(type); });
        button_attack->signal_click.add(this, [this] { _owner->action_attack(type); });
        defender_info->button_list->signal_click.add(this, [this] { _owner->action_members(type, true); });
        attacker_info->button_list->signal_click.add(this, [this] { _owner->action_members(type, false); });
        hideAll();
        testWar();
        GameTimer::instance().oneSecTimer.add(this, &ClanWarsSelectComponent::showTimer);
    }

    /// The war's data has come: the card shows it and follows its changes.
    virtual void onReady() {
        dropSpinner();
        showState();
        unsubscribe();
        subscribe();
    }

    void dispose() override {
        if (!_owner)
            return GuiClipNestedContainer::dispose();
        GameTimer::instance().oneSecTimer.removeAll(this);
        globalModel().briefInfo->hasCurrentWarChange.removeAll(this);
        readiness().isReady(this, &ClanWarsSelectComponent::onReady, false);
        unsubscribe();
        for (ClipButton* button : std::initializer_list<ClipButton*>{button_details, button_attack,
                                                                     defender_info->button_list.get(),
                                                                     attacker_info->button_list.get()})
            button->signal_click.removeAll(this);
        for (const Ref<NotifyIconComponent>& dot : {_detailsDot, _attackDot})
            if (dot)
                dot->dispose();
        dropSpinner();
        GuiClipNestedContainer::dispose();
    }

protected:
    /// Set once the war's data is there to show.
    virtual IExpectant readiness() const { return globalModel().currentWar->ready(); }

    virtual void testWar() {
        ClanWarBriefInfo& brief = *globalModel().briefInfo;
        brief.hasCurrentWarChange.removeAll(this);
        brief.hasCurrentWarChange.add(this, &ClanWarsSelectComponent::testWar);
        if (!brief.hasCurrentWar())
            return showState();
        if (!_spinner) {
            _spinner = SpinnerSprite::create();
            layout_spinner->container()->addChild(_spinner->graphics());
        }
        _spinner->play();
        hideAll();
        // Reading the war lets a stale copy come anew.
        globalModel().getCurrentWar().ready().isReady(this, &ClanWarsSelectComponent::onReady);
    }

    virtual void subscribe() {
        ClanWarModel& global = globalModel();
        for (const ClanWarMap* map : {global.currentWar->defense.get(), global.currentWar->attack.get()})
            map->pointsUpdate.add(this, &ClanWarsSelectComponent::showFlags);
        // A fresh answer, or the clan's new title or flag.
        global.currentWar->update.add(this, &ClanWarsSelectComponent::showFlags);
        global.briefInfo->myTriesUpdate.add(this, &ClanWarsSelectComponent::showLabels);
        // The clan's tries go down with each member's attack, which reaches the card as a push.
        global.currentWar->updateTries.add(this, [this](const UserId&) { showLabels(); });
    }

    virtual void unsubscribe() {
        ClanWarModel& global = globalModel();
        for (const ClanWarMap* map : {global.currentWar->defense.get(), global.currentWar->attack.get()})
            map->pointsUpdate.removeAll(this);
        global.currentWar->update.removeAll(this);
        global.briefInfo->myTriesUpdate.removeAll(this);
        global.currentWar->updateTries.removeAll(this);
    }

    virtual void addDots(NotifyIconComponent& details, NotifyIconComponent& attack) {
        details.addController(make<ClanWarSetDefenderTeamsNotifyIconController>(type));
        attack.addController(make<ClanWarHaveTriesNotifyIconController>(type));
    }

    void showState() {
        const bool war = _owner->warRuns(type);
        if (war)
            showFlags();
        if (!_detailsDot) {
            _detailsDot = make<NotifyIconComponent>(
                make<NotifyIconOwnerDefault>(button_details_layout->button_details_icon->container()));
            _attackDot = make<NotifyIconComponent>(
                make<NotifyIconOwnerDefault>(button_attack_layout->button_attack_icon->container()));
            addDots(*_detailsDot, *_attackDot);
        }
        button_details_layout->graphics()->setVisible(true);
        setShown({panel_no_war->graphics(), tf_no_war_header.get()}, !war);
        setShown({button_attack_layout->graphics(), defender_info->graphics(), attacker_info->graphics(),
                  tf_label.get(), tf_timer.get(), icon_VP->graphics()},
                 war);
        showLabels();
    }

    void showLabels() {
        const bool war = _owner->warRuns(type);
        const int tries = _owner->myTries(type);
        tf_attempts->setVisible(war && tries >= 0);
        tf_no_war_header->setText(translate(concat("UI_", prefix(), "CLAN_WAR_START_VIEW_TF_NO_WAR_HEADER")));
        tf_label->setText(translate(concat("UI_", prefix(), "CLAN_WAR_ATTACK_BLOCK_TF_STATE_HEADER")));
        button_details->setLabel(translate("UI_CLAN_WAR_DETAILS"));
        button_attack->setLabel(
            translate(tries > 0 ? "UI_CLAN_WAR_ATTACK_BLOCK_ATTACK" : "UI_CLAN_WAR_MAIN_WINDOW_LOOK_BUTTON"));
        if (war)
            tf_attempts->setText(_owner->triesText(type));
        showTimer();
    }

    void showTimer() {
        const std::string left = clanWarTimeLeft(_owner->timerTarget(type));
        if (_owner->warRuns(type))
            tf_timer->setText(
                translateArgs(concat("UI_", prefix(), "CLAN_WAR_ATTACK_BLOCK_TF_STATE_TIME"), left));
        else
            tf_war_start_in->setText(left);
    }

    /// A side that is not known yet leaves its flag as it was.
    void showFlags() {
        const auto sides = _owner->sides(type);
        if (!sides)
            return;
        defender_info->setData(*sides->first.clan, sides->first.points);
        attacker_info->setData(*sides->second.clan, sides->second.points);
    }

    ClanWarsSelectPopupMediator* _owner = nullptr;

private:
    /// The war of this server keeps plain keys.
    std::string prefix() const { return isGlobal(type) ? concat(type.upperAlias(), "_") : std::string(); }

    static void setShown(std::initializer_list<DisplayObject*> parts, bool shown) {
        for (DisplayObject* part : parts)
            part->setVisible(shown);
    }

    void hideAll() {
        setShown({panel_no_war->graphics(), tf_no_war_header.get(), button_attack_layout->graphics(),
                  defender_info->graphics(), attacker_info->graphics(), tf_label.get(), tf_timer.get(),
                  tf_attempts.get(), icon_VP->graphics(), button_details_layout->graphics()},
                 false);
    }

    void dropSpinner() {
        if (const Ref<SpinnerSprite> spinner = std::exchange(_spinner, nullptr)) {
            spinner->graphics()->removeFromParent();
            spinner->dispose();
        }
    }

    Ref<NotifyIconComponent> _detailsDot;
    Ref<NotifyIconComponent> _attackDot;
    Ref<SpinnerSprite> _spinner;
};

/// The card of this server's war: it asks for the war's status as it is made and shows the war once the
/// answer has come.
class StandartClanWarsSelectComponent : public ClanWarsSelectComponent {
public:
    StandartClanWarsSelectComponent() : ClanWarsSelectComponent(ClanWarType::LOCAL) {}

    void dispose() override {
        _statusTimer.stop();
        localWar().signal_currentWarGetInfo.removeAll(this);
        ClanWarsSelectComponent::dispose();
        _latch.destroy();
    }

protected:
    IExpectant readiness() const override { return _latch; }

    void testWar() override {
        // The server's war names no server.
        for (ClanWarFlagRenderer* flag : {static_cast<ClanWarFlagRenderer*>(defender_info.get()),
                                          static_cast<ClanWarFlagRenderer*>(attacker_info.get())})
            flag->tf_server->setVisible(false);
        localWar().signal_currentWarGetInfo.add(this, [this] {
            localWar().signal_currentWarGetInfo.removeAll(this);
            _latch.setReady();
        });
        localWar().action_getStatus();
        _latch.isReady(this, &ClanWarsSelectComponent::onReady);
    }

    /// While the next war is ahead, its status is asked for again as it starts.
    void onReady() override {
        ClanWarsSelectComponent::onReady();
        const int64_t ahead = localWar().time_nextWar() - serverNow();
        if (ahead > 0)
            _statusTimer.start(ahead * 1000, {this, &StandartClanWarsSelectComponent::askAtTheWarsStart});
    }

    void subscribe() override {
        PlayerClanWarData& war = localWar();
        for (Signal<>* trigger :
             {&war.signal_attackAvaliableForMeUpdate, &war.signal_myTriesUpdate, &war.hasActiveWarChange})
            trigger->add(this, &StandartClanWarsSelectComponent::showState);
        war.hasActiveWarChange.add(this, &StandartClanWarsSelectComponent::followPoints);
        war.signal_currentWarGetInfo.add(this, [this] {
            followPoints();
            showState();
        });
        followPoints();
    }

    void unsubscribe() override {
        PlayerClanWarData& war = localWar();
        for (Signal<>* trigger : {&war.signal_attackAvaliableForMeUpdate, &war.signal_myTriesUpdate,
                                  &war.hasActiveWarChange, &war.signal_currentWarGetInfo})
            trigger->removeAll(this);
        unfollowPoints();
    }

    void addDots(NotifyIconComponent& details, NotifyIconComponent& attack) override {
        details.addController(make<ClanWarDefenceTeamsIconController>());
        attack.addController(make<ClanWarTriesIconController>());
    }

private:
    /// The war's start has set the war running already, so the answer that brings the war changes none of
    /// the flags that the card follows: without showing it here, a card left open would count down to a
    /// start that has passed, at 00:00:00, for as long as it stays open. A clock a little ahead of the
    /// server's asks before the server has started the war, so an answer without it asks once more a
    /// minute later, and a war that another answer has brought by then is shown.
    void askAtTheWarsStart() {
        if (localWar().currentWar())
            return showWar();
        localWar().action_getStatus()->onClientExecute(this, [this](RPCCommandBase&) {
            showWar();
            if (!localWar().currentWar() && !std::exchange(_askedAgain, true))
                _statusTimer.start(60000, {this, &StandartClanWarsSelectComponent::askAtTheWarsStart});
        });
    }

    void showWar() {
        followPoints();
        showState();
    }

    /// The points that the war's windows take, or that a rival's attack takes, while the card waits under
    /// them; and the clan's tries, which a companion's attack spends with a push that changes none of the
    /// player's own.
    void followPoints() {
        unfollowPoints();
        if (const PlayerClanWarCurrentInfo* war = localWar().currentWar())
            _followedSides = {&war->participant_us(), &war->participant_them()};
        for (const Ref<ClanWarParticipantValueObject>& side : _followedSides)
            if (const IntProperty* points = side->property_points())
                points->signal_update.add(this, [this](int) { showFlags(); });
        if (const PlayerClanWarParticipantTries* tries = ourTries())
            tries->displayValue_triesLeft().signal_update.add(this, [this](int) { showLabels(); });
    }

    void unfollowPoints() {
        if (const PlayerClanWarParticipantTries* tries = ourTries())
            tries->displayValue_triesLeft().signal_update.removeAll(this);
        for (const Ref<ClanWarParticipantValueObject>& side : std::exchange(_followedSides, {}))
            if (const IntProperty* points = side->property_points())
                points->signal_update.removeAll(this);
    }

    /// The tries of the clan's side among the followed ones, which come ours first.
    const PlayerClanWarParticipantTries* ourTries() const {
        return _followedSides.empty() ? nullptr : _followedSides.front()->tries();
    }

    Expectant _latch;
    Timer _statusTimer;
    bool _askedAgain = false;
    std::vector<Ref<ClanWarParticipantValueObject>> _followedSides;
};

class ClanWarsSelectClip : public PopupClipBase {
public:
    Child<StandartClanWarsSelectComponent> clan_war{this, "clan_war"};
    Child<ClanWarsSelectComponent> global_clan_war{this, "global_clan_war"};
};

/// Both cards are made from the clip "war_renderer" of the window's own file.
class ClanWarsSelectPopup : public AssetPopup<ClanWarsSelectClip, ClanWarsSelectPopupMediator> {
public:
    explicit ClanWarsSelectPopup(ClanWarsSelectPopupMediator* owner)
        : AssetPopup(owner, "cross_server_war_select.rsx", "clanWarsSelect",
                     ClanWarsSelectPopupMediator::WINDOW_NAME) {}

    void dispose() override {
        globalModel().briefInfo->clanWarEnableChange.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_SELECT_TITLE"));
        clip->clan_war->setup(*mediator);
        clip->global_clan_war->setup(*mediator);
        globalModel().briefInfo->clanWarEnableChange.add(this, [this] {
            if (!globalModel().briefInfo->clanWarEnable())
                close();
        });
    }
};

} // namespace

Ref<PopupBase> ClanWarsSelectPopupMediator::createPopup() {
    return make<ClanWarsSelectPopup>(this);
}

} // namespace velmora::clan_war
