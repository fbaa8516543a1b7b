#include "features/clan_war/ui/war/start.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/war/members.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/rewards.h"
#include "features/clan_war/ui/war/tables.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/heroes/model/hero_description.h"
#include "features/shops/model/single_shop_data.h"
#include "features/shops/ui/single_shop_popup.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/titans/model/titan_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/markers/notify_icons.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

UserId self() {
    return GameModel::player().getUserInfo()->uid();
}

/// The player's defence teams of a kind as the plan holds them, for the gathering to start from.
std::vector<UnitList> currentTeams(const ClanWarNextWarDefence& defence, const UnitType& type, int count) {
    std::vector<UnitList> lists(static_cast<size_t>(count));
    const ClanWarTeams teams = defence.getTeam(self(), type).getTeams();
    for (size_t index = 0; index < teams.size() && index < lists.size(); ++index)
        for (const UnitSourceData& unit : teams[index])
            if (const UnitDescription* desc = DataStorage::hero().getUnitById(unit.id))
                lists[index].push_back(desc);
    return lists;
}

class ClanWarDefenceTitanGatherPopupMediator : public TeamGatherPopupMediator {
public:
    explicit ClanWarDefenceTitanGatherPopupMediator(UnitList team)
        : TeamGatherPopupMediator(std::move(team)) {
        startButtonLabel = translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
    }

protected:
    UnitList getAllHeroes() const override {
        const auto titans = DataStorage::hero().getPlayableTitans();
        return {titans.begin(), titans.end()};
    }
};

} // namespace

void ClanWarStartScreenMediator::navigate(const Navigation& request) {
    if (const auto* type = request.required<const ClanWarType*>("the kind of war"))
        make<ClanWarStartScreenMediator>(**type)->open(Stash::click("navigateToStartScreen", request.source));
}

ClanWarStartScreenMediator::ClanWarStartScreenMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {}

ClanWarModel& ClanWarStartScreenMediator::model() const {
    return core().clanWar->getModel(type);
}

bool ClanWarStartScreenMediator::isMember() const {
    return model().nextWarDefence->isUserMember(self());
}

void ClanWarStartScreenMediator::action_plan() {
    openPopup<ClanWarPlanScreen>(stashClick("plan"), type);
}

void ClanWarStartScreenMediator::action_champions() {
    make<ClanWarAssignChampionsPopupMediator>(type)->open(stashClick("members"));
}

void ClanWarStartScreenMediator::action_defence(const UnitType& unitType) {
    const ClanWarType* warType = &type;
    const UnitType kind = unitType;
    const auto send = [warType, kind](const std::vector<UnitList>& teams) {
        core().clanWar->getService(*warType).setDefenceTeam(teams, kind);
    };
    const int count = model().lib->getSlotSize(unitType);
    const std::vector<UnitList> teams = currentTeams(*model().nextWarDefence, unitType, count);
    if (unitType == UnitType::HERO) {
        auto gather = make<MultiTeamGatherPopupMediator>(teams);
        gather->signal_teamGatherComplete.add(this, [send, gather = gather.get()](TeamGatherPopupMediator&) {
            send(gather->descriptions());
            gather->close();
        });
        gather->open(stashClick("defence_heroes"));
        return;
    }
    auto gather = make<ClanWarDefenceTitanGatherPopupMediator>(teams.empty() ? UnitList() : teams.front());
    gather->signal_teamGatherComplete.add(this, [send](TeamGatherPopupMediator& done) {
        send({done.descriptionList()});
        done.close();
    });
    gather->open(stashClick("defence_titans"));
}

void ClanWarStartScreenMediator::action_rewards() {
    make<ClanWarRewardPopupMediator>(type)->open(stashClick("rewards"));
}

void ClanWarStartScreenMediator::onShop() {
    const Ref<SingleShopPopupData> shop = make<SingleShopPopupData>(std::string(ShopType::CLAN_WAR));
    shop->setBgData(clanWarBackground(type)).setAssetData("dialog_clan_war_shop.rsx", "dialog_single_shop");
    view().navigator->navigateTo(SingleShopPopup::WINDOW_NAME,
                                 Stash::click("guild_war_shop", PopupStashEventParams("clan_war_shop")),
                                 shop);
}

void ClanWarStartScreenMediator::action_rules() {
    RulesPopupData rules{translate(concat("UI_", type.upperAlias(), "_CLAN_WAR_RULES_TEXT"))};
    rules.bgData = clanWarBackground(type);
    view().navigator->navigateTo(RulesPopup::WINDOW_NAME, stashClick("guild_war_rules"), rules);
}

void ClanWarStartScreenMediator::action_attack() {
    if (model().briefInfo->hasCurrentWar())
        openPopup<ClanWarScreen>(stashClick("attack"), type);
}

void ClanWarStartScreenMediator::action_members(bool ours) {
    ClanWarCurrentWar& war = model().getCurrentWar();
    make<ActiveClanWarMembersPopupMediator>(ours ? *war.defense : *war.attack, type,
                                            ours ? war.attack->points() : war.defense->points())
        ->open(stashClick(ours ? "membersOurs" : "membersEnemy"));
}

namespace {

class ClanWarGlobalStartClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_us{this, "tf_us"};
    Child<ClipLabel> tf_them{this, "tf_them"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipLabel> tf_defence{this, "tf_defence"};
    Child<ClipButtonLabeled> button_plan{this, "button_plan"};
    Child<ClipButtonLabeled> button_champions{this, "button_champions"};
    Child<ClipButtonLabeled> button_heroes{this, "button_heroes"};
    Child<ClipButtonLabeled> button_titans{this, "button_titans"};
    Child<ClipButtonLabeled> button_rewards{this, "button_rewards"};
    Child<ClipButtonLabeled> button_table{this, "button_table"};
    Child<ClipButtonLabeled> button_log{this, "button_log"};
    Child<ClipButtonLabeled> button_shop{this, "button_shop"};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    Child<GuiClipLayoutContainer> button_defence_icon{this, "button_defence_icon"};
    Child<ClipButtonLabeled> button_members_us{this, "button_members_us"};
    Child<ClipButtonLabeled> button_members_them{this, "button_members_them"};
    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
    Child<GuiClipLayoutContainer> button_attack_icon{this, "button_attack_icon"};
};

class ClanWarGlobalStartScreen : public ThemePopup<ClanWarGlobalStartClip, ClanWarStartScreenMediator> {
public:
    explicit ClanWarGlobalStartScreen(ClanWarStartScreenMediator* owner)
        : ThemePopup(owner, "dialog_global_clan_war_start", owner->type.addPrefix("clanWarStart")) {}

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        ClanWarModel& model = mediator->model();
        model.briefInfo->hasCurrentWarChange.removeAll(this);
        model.briefInfo->myTriesUpdate.removeAll(this);
        model.briefInfo->nextWarDefenceEnableChange.removeAll(this);
        model.nextWarDefence->update.removeAll(this);
        model.nextWarDefence->membersUpdate.removeAll(this);
        model.nextWarDefence->updateTeam.removeAll(this);
        model.currentWar->update.removeAll(this);
        for (const Ref<NotifyIconComponent>& dot : _dots)
            dot->dispose();
        ThemePopup::dispose();
    }

private:
    /// Back from the plan or the war map, the points are as they are now.
    void onActivate() override {
        ThemePopup::onActivate();
        if (clip)
            show();
    }

    void build() override {
        clip->setTitle(translate(concat("UI_", mediator->type.upperAlias(), "_CLAN_WAR_SELECT_CARD")));
        ClanWarStartScreenMediator* owner = mediator;
        clip->button_plan->initialize(translate("UI_CLAN_WAR_VIEW_LABEL_PLAN"),
                                      {owner, &ClanWarStartScreenMediator::action_plan});
        clip->button_champions->initialize(translate("UI_CLAN_WAR_PLAN_CHAMPIONS"),
                                           {owner, &ClanWarStartScreenMediator::action_champions});
        clip->button_heroes->initialize(translate("UI_GLOBAL_CLAN_WAR_DEFENCE_HEROES"),
                                        {owner, [owner] { owner->action_defence(UnitType::HERO); }});
        clip->button_titans->initialize(translate("UI_GLOBAL_CLAN_WAR_DEFENCE_TITANS"),
                                        {owner, [owner] { owner->action_defence(UnitType::TITAN); }});
        clip->button_table->initialize(
            translate("UI_GLOBAL_CLAN_WAR_TABLE_BUTTON"),
            {owner,
             [owner] { make<ClanWarTablePopupMediator>(owner->type)->open(owner->stashClick("table")); }});
        clip->button_log->initialize(
            translate("UI_GLOBAL_CLAN_WAR_LOG_BUTTON"),
            {owner, [owner] { make<ClanWarLogPopupMediator>(owner->type)->open(owner->stashClick("log")); }});
        clip->button_rewards->initialize(translate("UI_GLOBAL_CLAN_WAR_REWARDS_BUTTON"),
                                         {owner, &ClanWarStartScreenMediator::action_rewards});
        clip->button_shop->initialize(translate("UI_DIALOG_ARENA_SHOP"),
                                      {owner, &ClanWarStartScreenMediator::onShop});
        clip->button_rules->initialize(translate("UI_CLAN_WAR_MAIN_WINDOW_RULES_BUTTON"),
                                       {owner, &ClanWarStartScreenMediator::action_rules});
        clip->button_attack->initialize({}, {owner, &ClanWarStartScreenMediator::action_attack});
        clip->button_members_us->initialize(translate("UI_CLAN_WAR_SELECT_OUR_CHAMPIONS"),
                                            {owner, [owner] { owner->action_members(true); }});
        clip->button_members_them->initialize(translate("UI_CLAN_WAR_SELECT_THEIR_CHAMPIONS"),
                                              {owner, [owner] { owner->action_members(false); }});
        const auto defence =
            make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(clip->button_defence_icon->container()));
        defence->addController(make<ClanWarSetDefenderTeamsNotifyIconController>(mediator->type));
        const auto attack =
            make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(clip->button_attack_icon->container()));
        attack->addController(make<ClanWarHaveTriesNotifyIconController>(mediator->type));
        _dots = {defence, attack};

        ClanWarModel& model = mediator->model();
        ClanWarNextWarDefence& plan = model.getNextWarDefence();
        ClanWarCurrentWar& war = model.getCurrentWar();
        for (const Signal<>* signal :
             {&model.briefInfo->hasCurrentWarChange, &model.briefInfo->myTriesUpdate,
              &model.briefInfo->nextWarDefenceEnableChange, &plan.update, &plan.membersUpdate, &war.update})
            signal->add(this, &ClanWarGlobalStartScreen::show);
        plan.updateTeam.add(this, [this](const ClanWarTeam&) { show(); });
        GameTimer::instance().oneSecTimer.add(this, &ClanWarGlobalStartScreen::showTimer);
        show();
    }

    void show() {
        ClanWarModel& model = mediator->model();
        const ClanWarBriefInfo& brief = *model.briefInfo;
        const ClanWarCurrentWar& war = *model.currentWar;
        const bool runs = brief.hasCurrentWar();
        clip->tf_state->setText(
            translate(runs ? "UI_CLAN_WAR_SELECT_WAR_RUNS" : "UI_CLAN_WAR_SELECT_NO_WAR"));
        const bool sides = runs && war.defense->clan() && war.attack->clan();
        if (sides) {
            clip->tf_us->setText(concat(war.defense->clan()->title(), "  ", war.attack->points()));
            clip->tf_them->setText(concat(war.defense->points(), "  ", war.attack->clan()->title()));
        }
        for (ClipLabel* label : {clip->tf_us.get(), clip->tf_them.get()})
            label->setVisible(sides);
        for (ClipButtonLabeled* button : {clip->button_members_us.get(), clip->button_members_them.get()})
            button->graphics()->setVisible(sides);
        clip->tf_tries->setText(
            translateArgs("UI_GLOBAL_CLAN_WAR_TRIES", brief.myTries(), model.lib->personalAttackLimit));
        clip->tf_tries->setVisible(runs && war.isUserMember(self()));
        const ClanWarNextWarDefence& plan = *model.nextWarDefence;
        const int placed = static_cast<int>(std::ranges::count_if(
            plan.getSlots(), [](const Ref<ClanWarSlot>& slot) { return slot->defenderId() == self(); }));
        clip->tf_defence->setText(brief.nextWarDefenceEnable()
                                      ? translateArgs("UI_GLOBAL_CLAN_WAR_DEFENCE_STATE",
                                                      plan.getMembersNumber(), model.lib->maxGuardsmen,
                                                      placed)
                                      : translate("UI_CLAN_WAR_START_VIEW_TF_LOCK_TOOLTIP"));
        for (ClipButtonLabeled* button : {clip->button_heroes.get(), clip->button_titans.get()}) {
            const bool open = brief.nextWarDefenceEnable();
            button->setEnabled(open);
            button->graphics()->setAlpha(open ? 1.0 : 0.5);
        }
        // With no tries left the war is still there to watch.
        clip->button_attack->setLabel(translate(brief.myTries() > 0 ? "UI_CLAN_WAR_ATTACK_BLOCK_ATTACK"
                                                                    : "UI_CLAN_WAR_MAIN_WINDOW_LOOK_BUTTON"));
        clip->button_plan->graphics()->setVisible(brief.nextWarDefenceEnable());
        clip->button_attack->setEnabled(runs);
        clip->button_attack->graphics()->setAlpha(runs ? 1.0 : 0.5);
        showTimer();
    }

    void showTimer() {
        const ClanWarBriefInfo& brief = *mediator->model().briefInfo;
        const bool runs = brief.hasCurrentWar();
        const double target = runs ? brief.nearestWarEndTime() : brief.nextWarTime();
        clip->tf_timer->setText(
            std::isnan(target)
                ? ""
                : translateArgs(runs ? "UI_CLAN_WAR_SELECT_WAR_ENDS_IN" : "UI_CLAN_WAR_SELECT_NEXT_WAR_IN",
                                clanWarTimeLeft(static_cast<int64_t>(target))));
    }

    std::vector<Ref<NotifyIconComponent>> _dots;
};

} // namespace

Ref<PopupBase> ClanWarStartScreenMediator::createPopup() {
    return make<ClanWarGlobalStartScreen>(this);
}

} // namespace velmora::clan_war
