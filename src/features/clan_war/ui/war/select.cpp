#include "features/clan_war/ui/war/select.h"

#include "base/game_timer.h"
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
#include "game/markers/notify_icons.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/game_view.h"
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

struct SideView {
    std::string title;
    int points = 0;
};

/// The player's side first; both empty until the war's sides are known.
std::pair<std::optional<SideView>, std::optional<SideView>> sidesOf(const ClanWarType& type) {
    if (isGlobal(type)) {
        const ClanWarCurrentWar& war = *globalModel().currentWar;
        if (!war.defense->clan() || !war.attack->clan())
            return {};
        return {SideView{war.defense->clan()->title(), war.attack->points()},
                SideView{war.attack->clan()->title(), war.defense->points()}};
    }
    const PlayerClanWarCurrentInfo* war = localWar().currentWar();
    if (!war)
        return {};
    return {SideView{war->participant_us().info().title(), war->participant_us().pointsEarned()},
            SideView{war->participant_them().info().title(), war->participant_them().pointsEarned()}};
}

} // namespace

void ClanWarsSelectPopupMediator::navigate(const Navigation& request) {
    const PopupStashEventParams source = request.source;
    globalModel().briefInfo->ready().isReady(nullptr, [source] {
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
    const PlayerClanWarCurrentInfo* war = localWar().currentWar();
    return war && localWar().property_playerIsWarrior().value() ? war->myTries().value() : -1;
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

class ClanWarsSelectCardClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_no_war_header{this, "tf_no_war_header"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_us{this, "tf_us"};
    Child<ClipLabel> tf_us_points{this, "tf_us_points"};
    Child<ClipLabel> tf_them{this, "tf_them"};
    Child<ClipLabel> tf_them_points{this, "tf_them_points"};
    Child<ClipButtonLabeled> button_members_us{this, "button_members_us"};
    Child<ClipButtonLabeled> button_members_them{this, "button_members_them"};
    Child<ClipLabel> tf_attempts{this, "tf_attempts"};
    Child<ClipButtonLabeled> button_details{this, "button_details"};
    Child<GuiClipLayoutContainer> button_details_icon{this, "button_details_icon"};
    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
    Child<GuiClipLayoutContainer> button_attack_icon{this, "button_attack_icon"};
};

class ClanWarsSelectPopupClip : public PopupClipBase {
public:
    Children<ClanWarsSelectCardClip> card{this, "card"};
};

class ClanWarsSelectPopup : public ThemePopup<ClanWarsSelectPopupClip, ClanWarsSelectPopupMediator> {
public:
    explicit ClanWarsSelectPopup(ClanWarsSelectPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_wars_select", ClanWarsSelectPopupMediator::WINDOW_NAME) {}

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        ClanWarModel& global = globalModel();
        for (const ClanWarMap* map : {global.currentWar->defense.get(), global.currentWar->attack.get()})
            map->pointsUpdate.removeAll(this);
        global.currentWar->update.removeAll(this);
        global.briefInfo->hasCurrentWarChange.removeAll(this);
        global.briefInfo->myTriesUpdate.removeAll(this);
        localWar().hasActiveWarChange.removeAll(this);
        localWar().signal_myTriesUpdate.removeAll(this);
        for (const Ref<NotifyIconComponent>& dot : _dots)
            dot->dispose();
        ThemePopup::dispose();
    }

private:
    static const ClanWarType& typeOf(size_t card) {
        return card == 0 ? ClanWarType::LOCAL : ClanWarType::GLOBAL;
    }

    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_SELECT_TITLE"));
        for (size_t index = 0; index < clip->card.size(); ++index) {
            ClanWarsSelectCardClip& card = *clip->card[index];
            const ClanWarType* type = &typeOf(index);
            card.tf_label->setText(translate(concat("UI_", type->upperAlias(), "_CLAN_WAR_SELECT_CARD")));
            card.button_details->initialize(translate("UI_CLAN_WAR_SELECT_DETAILS"),
                                            {this, [this, type] { mediator->action_details(*type); }});
            card.button_attack->initialize(translate("UI_CLAN_WAR_ATTACK"),
                                           {this, [this, type] { mediator->action_attack(*type); }});
            card.button_members_us->initialize(
                translate("UI_CLAN_WAR_SELECT_OUR_CHAMPIONS"),
                {this, [this, type] { mediator->action_members(*type, true); }});
            card.button_members_them->initialize(
                translate("UI_CLAN_WAR_SELECT_THEIR_CHAMPIONS"),
                {this, [this, type] { mediator->action_members(*type, false); }});
            const auto details = make<NotifyIconComponent>(
                make<NotifyIconOwnerDefault>(card.button_details_icon->container()));
            const auto attack =
                make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(card.button_attack_icon->container()));
            if (isGlobal(*type)) {
                details->addController(make<ClanWarSetDefenderTeamsNotifyIconController>(*type));
                attack->addController(make<ClanWarHaveTriesNotifyIconController>(*type));
            } else {
                details->addController(make<ClanWarDefenceTeamsIconController>());
                attack->addController(make<ClanWarTriesIconController>());
            }
            _dots.push_back(details);
            _dots.push_back(attack);
        }
        ClanWarModel& global = globalModel();
        // Reading the war lets a stale copy come anew.
        ClanWarCurrentWar& war = global.getCurrentWar();
        for (const ClanWarMap* map : {war.defense.get(), war.attack.get()})
            map->pointsUpdate.add(this, &ClanWarsSelectPopup::show);
        war.update.add(this, &ClanWarsSelectPopup::show);
        global.briefInfo->hasCurrentWarChange.add(this, &ClanWarsSelectPopup::show);
        global.briefInfo->myTriesUpdate.add(this, &ClanWarsSelectPopup::show);
        localWar().hasActiveWarChange.add(this, &ClanWarsSelectPopup::show);
        localWar().signal_myTriesUpdate.add(this, &ClanWarsSelectPopup::show);
        GameTimer::instance().oneSecTimer.add(this, &ClanWarsSelectPopup::showTimers);
        show();
    }

    void show() {
        for (size_t index = 0; index < clip->card.size(); ++index) {
            ClanWarsSelectCardClip& card = *clip->card[index];
            const ClanWarType& type = typeOf(index);
            const bool runs = mediator->warRuns(type);
            card.tf_no_war_header->setText(
                translate(runs ? "UI_CLAN_WAR_SELECT_WAR_RUNS" : "UI_CLAN_WAR_SELECT_NO_WAR"));
            const auto [ours, theirs] = sidesOf(type);
            const bool sides = runs && ours && theirs;
            for (ClipLabel* label :
                 {card.tf_us.get(), card.tf_us_points.get(), card.tf_them.get(), card.tf_them_points.get()})
                label->setVisible(sides);
            for (ClipButtonLabeled* button : {card.button_members_us.get(), card.button_members_them.get()})
                button->graphics()->setVisible(sides);
            if (sides) {
                card.tf_us->setText(ours->title);
                card.tf_us_points->setText(translateArgs("UI_CLAN_WAR_MEMBERS_POINTS", ours->points));
                card.tf_them->setText(theirs->title);
                card.tf_them_points->setText(translateArgs("UI_CLAN_WAR_MEMBERS_POINTS", theirs->points));
            }
            const int tries = mediator->myTries(type);
            card.tf_attempts->setVisible(runs && tries >= 0);
            card.tf_attempts->setText(translateArgs("UI_CLAN_WAR_SELECT_TRIES", std::max(tries, 0)));
            card.button_attack->setEnabled(runs);
            card.button_attack->graphics()->setAlpha(runs ? 1.0 : 0.5);
        }
        showTimers();
    }

    void showTimers() {
        for (size_t index = 0; index < clip->card.size(); ++index) {
            const ClanWarType& type = typeOf(index);
            const int64_t target = mediator->timerTarget(type);
            clip->card[index]->tf_timer->setText(
                target > 0 ? translateArgs(mediator->warRuns(type) ? "UI_CLAN_WAR_SELECT_WAR_ENDS_IN"
                                                                   : "UI_CLAN_WAR_SELECT_NEXT_WAR_IN",
                                           clanWarTimeLeft(target))
                           : "");
        }
    }

    std::vector<Ref<NotifyIconComponent>> _dots;
};

} // namespace

Ref<PopupBase> ClanWarsSelectPopupMediator::createPopup() {
    return make<ClanWarsSelectPopup>(this);
}

} // namespace velmora::clan_war
