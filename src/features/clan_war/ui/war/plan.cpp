#include "features/clan_war/ui/war/plan.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/chat/ui/clan_screen_chat_menu.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/fortification_map.h"
#include "features/clan_war/ui/plan_screen.h"
#include "features/clan_war/ui/war/members.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/titans/model/titan_description.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/markers/notify_icons.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

ClanWarModel& modelOf(const ClanWarType& type) {
    return core().clanWar->getModel(type);
}

UserId self() {
    return GameModel::player().getUserInfo()->uid();
}

std::string nameOf(const UserId& id) {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    const ClanMemberValueObject* member = clan ? clan->getMemberById(id.alias()) : nullptr;
    return member ? member->nickname() : id.alias();
}

std::string kindOf(const UnitType& type) {
    return translate(type == UnitType::HERO ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN");
}

std::vector<ClanWarSlot*> planSlots(const ClanWarType& type,
                                    const ClanWarFortificationDescription& fortification) {
    std::vector<ClanWarSlot*> slots;
    for (const ClanWarSlotDescription* desc : fortification.getSlots())
        slots.push_back(&modelOf(type).nextWarDefence->getSlot(desc->id));
    return slots;
}

bool planOpen(const ClanWarType& type) {
    return modelOf(type).briefInfo->nextWarDefenceEnable();
}

/// The champions whose team of the slot's kind may stand there.
class ClanWarGlobalDefenderSelectPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarGlobalDefenderSelectPopupMediator(const ClanWarType& type, ClanWarSlot& slot)
        : ClanPopupMediatorBase(GameModel::player()), type(type), slot(&slot) {}
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    const Ref<ClanWarSlot> slot;

    const ClanWarTeam& teamOf(const UserId& id) const {
        return modelOf(type).nextWarDefence->getTeam(id, slot->desc.unitType);
    }

    /// The champions with a team of the slot's kind, those not placed elsewhere first.
    std::vector<UserId> defenders() const {
        std::vector<UserId> ids;
        for (const UserId& id : modelOf(type).nextWarDefence->members())
            if (teamOf(id).size() > 0)
                ids.push_back(id);
        std::ranges::stable_partition(ids, [this](const UserId& id) { return !teamOf(id).slotId(); });
        return ids;
    }

    void action_select(const UserId& id) {
        core().clanWar->getService(type).fillSlot(slot->desc.id, id);
        close();
    }
};

class ClanWarDefenderRowRenderer : public ListItemRenderer<UserId> {
public:
    explicit ClanWarDefenderRowRenderer(ClanWarGlobalDefenderSelectPopupMediator* owner)
        : _owner(owner), _clip(popupTheme().create<ClanWarDefenderRowClip>("clan_war_defender_row")) {
        addChild(_clip->graphics());
        _clip->setSelect({this, [this] { _owner->action_select(data()); }});
    }

private:
    void commitData() override {
        const ClanWarTeam& team = _owner->teamOf(data());
        _clip->setDefender(nameOf(team.userId()), team.power(),
                           team.slotId() ? translateArgs("UI_GLOBAL_CLAN_WAR_PLACED", team.slotId()->alias())
                                         : "");
        _clip->team->setUnitTeam(unitPortraits(team.getTeamByOrder(0)));
    }

    Ref<ClanWarGlobalDefenderSelectPopupMediator> _owner;
    Ref<ClanWarDefenderRowClip> _clip;
};

class ClanWarDefenderSelectPopup
    : public ThemePopup<ClanWarDefenderSelectPopupClip, ClanWarGlobalDefenderSelectPopupMediator> {
public:
    explicit ClanWarDefenderSelectPopup(ClanWarGlobalDefenderSelectPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_defender_select",
                     owner->type.addPrefix("clanWarDefenderSelect")) {}

private:
    void build() override {
        ClanWarGlobalDefenderSelectPopupMediator* owner = mediator;
        clip->show(mediator->defenders(), [owner] { return make<ClanWarDefenderRowRenderer>(owner); }, 4);
    }
};

Ref<PopupBase> ClanWarGlobalDefenderSelectPopupMediator::createPopup() {
    return make<ClanWarDefenderSelectPopup>(this);
}

} // namespace

bool mayManagePlan(const ClanWarType& type) {
    return GameModel::player().clan->clanWarData->property_playerPermission_defenseManagement().value() &&
           planOpen(type);
}

// A fortification of the plan.

ClanWarBuildingPlanPopupMediator::ClanWarBuildingPlanPopupMediator(const ClanWarType& type,
                                                                   const ClanWarFortificationId* id)
    : ClanPopupMediatorBase(GameModel::player()),
      type(type),
      fortification(*modelOf(type).lib->getFortificationById(id)) {}

ClanWarNextWarDefence& ClanWarBuildingPlanPopupMediator::defence() const {
    return modelOf(type).getNextWarDefence();
}

std::vector<ClanWarSlot*> ClanWarBuildingPlanPopupMediator::slots() const {
    defence();
    return planSlots(type, fortification);
}

bool ClanWarBuildingPlanPopupMediator::canSetupUser(const ClanWarSlot& slot) const {
    const ClanWarNextWarDefence& plan = *modelOf(type).nextWarDefence;
    const ClanWarTeam& own = plan.getTeam(self(), slot.desc.unitType);
    return planOpen(type) && plan.isUserMember(self()) && own.size() > 0 && slot.defenderId() != self() &&
           (!slot.defenderId() || mayManagePlan(type));
}

bool ClanWarBuildingPlanPopupMediator::canRemoveUser(const ClanWarSlot& slot) const {
    return planOpen(type) && slot.defenderId() && (slot.defenderId() == self() || mayManagePlan(type));
}

bool ClanWarBuildingPlanPopupMediator::canChoose(const ClanWarSlot& slot) const {
    return mayManagePlan(type);
}

void ClanWarBuildingPlanPopupMediator::action_placeMyTeam(ClanWarSlot& slot) {
    stashClick("place");
    core().clanWar->getService(type).fillSlot(slot.desc.id, self());
}

void ClanWarBuildingPlanPopupMediator::action_choose(ClanWarSlot& slot) {
    make<ClanWarGlobalDefenderSelectPopupMediator>(type, slot)->open(stashClick("choose"));
}

void ClanWarBuildingPlanPopupMediator::action_remove(ClanWarSlot& slot) {
    stashClick("remove");
    core().clanWar->getService(type).fillSlot(slot.desc.id, {});
}

namespace {

class ClanWarBuildingPlanPopup
    : public AssetPopup<ClanWarBuildingPlanPopupClip, ClanWarBuildingPlanPopupMediator> {
public:
    explicit ClanWarBuildingPlanPopup(ClanWarBuildingPlanPopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_war_fortification_plan.rsx", "popup_fortification_plan",
                     owner->type.addPrefix("clanWarBuildingPlan")) {
        setBgData(clanWarBackground(owner->type));
    }

    void dispose() override {
        for (ClanWarSlot* slot : mediator->slots())
            slot->update.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->setFortification(mediator->type.upperAlias(), mediator->fortification.name(),
                               mediator->fortification.pointReward);
        const std::vector<ClanWarSlot*> slots = mediator->slots();
        for (size_t index = 0; index < clip->row.size() && index < slots.size(); ++index) {
            // A new day resets the plan's slots under the open window: a row finds its slot when tapped.
            ClanWarPlanSlotRowClip& row = *clip->row[index];
            row.setActions({this, [this, index] { mediator->action_placeMyTeam(slotAt(index)); }},
                           {this, [this, index] { mediator->action_choose(slotAt(index)); }},
                           {this, [this, index] { mediator->action_remove(slotAt(index)); }});
            slots[index]->update.add(this, &ClanWarBuildingPlanPopup::show);
        }
        show();
    }

    ClanWarSlot& slotAt(size_t index) const { return *mediator->slots()[index]; }

    void show() {
        const std::vector<ClanWarSlot*> slots = mediator->slots();
        clip->row.showFirst(slots.size(), [&](ClanWarPlanSlotRowClip& row, size_t index) {
            const ClanWarSlot& slot = *slots[index];
            row.setDefender(translateArgs("UI_CLAN_WAR_PLAN_SLOT", index + 1, kindOf(slot.desc.unitType)),
                            slot.defenderId() ? std::optional(nameOf(slot.defenderId())) : std::nullopt,
                            slot.teams() ? teamsPower(*slot.teams()) : 0);
            row.team->setUnitTeam(unitPortraits(slot.getTeamByOrder(0)));
            row.setButtons(mediator->canSetupUser(slot), mediator->canChoose(slot),
                           mediator->canRemoveUser(slot));
        });
    }
};

} // namespace

Ref<PopupBase> ClanWarBuildingPlanPopupMediator::createPopup() {
    return make<ClanWarBuildingPlanPopup>(this);
}

// The player's own defence.

namespace {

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
    UnitList getAllHeroes() const override { return playableTitans(); }
};

/// A kind counts as set once its first team has a unit.
bool isSet(const ClanWarTeams& teams) {
    return !teams.empty() && !teams.front().empty();
}

/// The player's saved teams of one kind, each as many as a slot of that kind holds.
class ClanWarDefenderTeamsRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_defenders{this, "tf_label_defenders"};
    Children<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipButtonLabeled> button_gather{this, "button_gather"};

    void setUnitTeam(const ClanWarTeams& teams, int slotSize) {
        for (size_t index = 0; index < team.size(); ++index) {
            MiniHeroTeamRenderer& row = *team[index];
            row.setReversed(true);
            row.graphics()->setVisible(index < static_cast<size_t>(slotSize));
            row.setUnitTeam(index < teams.size() ? unitPortraits(teams[index]) : UnitValueObjects());
        }
    }
};

class ClanWarSelectDefendersPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_defenders_message{this, "tf_defenders_message"};
    Child<ClanWarDefenderTeamsRowClip> defender_team_heroes{this, "defender_team_heroes"};
    Child<ClanWarDefenderTeamsRowClip> defender_team_titans{this, "defender_team_titans"};
};

class ClanWarSelectDefendersPopupMediator : public ClanPopupMediatorBase {
public:
    explicit ClanWarSelectDefendersPopupMediator(const ClanWarType& type)
        : ClanPopupMediatorBase(GameModel::player()), type(type) {}
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;

    ClanWarNextWarDefence& defence() const { return modelOf(type).getNextWarDefence(); }
    ClanWarTeams teams(const UnitType& kind) const {
        return modelOf(type).nextWarDefence->getTeam(self(), kind).getTeams();
    }
    int slotSize(const UnitType& kind) const { return modelOf(type).lib->getSlotSize(kind); }

    std::string message() const {
        const bool heroes = isSet(teams(UnitType::HERO));
        const bool titans = isSet(teams(UnitType::TITAN));
        if (heroes && titans)
            return translate("UI_CLAN_WAR_DEFENCE_TEAM_TEXT_4");
        if (heroes)
            return translate("UI_CLAN_WAR_DEFENCE_TEAM_TEXT_3");
        if (titans)
            return translate("UI_CLAN_WAR_DEFENCE_TEAM_TEXT_2");
        return translate(concat("UI_", type.upperAlias(), "_CLAN_WAR_DEFENCE_TEAM_TEXT_1"));
    }

    void action_gather(const UnitType& kind) {
        gatherDefenceTeam(type, kind,
                          stashClick(kind == UnitType::HERO ? "defence_heroes" : "defence_titans"));
    }
};

class ClanWarSelectDefendersPopup
    : public AssetPopup<ClanWarSelectDefendersPopupClip, ClanWarSelectDefendersPopupMediator> {
public:
    explicit ClanWarSelectDefendersPopup(ClanWarSelectDefendersPopupMediator* owner)
        : AssetPopup(owner, "global_clan_war_plan_map.rsx", "dialog_gvg_select_defenders",
                     owner->type.addPrefix("clanWarSelectDefenders")) {
        // The war's field, turned round, as behind the war's other windows, and not the town's picture.
        setBgData(clanWarBackground(owner->type, true));
    }

    void dispose() override {
        mediator->defence().updateTeam.removeAll(this);
        AssetPopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_DEFENCE_TEAM_TITLE"));
        ClanWarSelectDefendersPopupMediator* owner = mediator;
        for (const auto& [row, kind, label] :
             {std::tuple{clip->defender_team_heroes.get(), UnitType::HERO,
                         "UI_CLAN_WAR_START_VIEW_TF_LABEL_DEFENDERS_HEROES"},
              std::tuple{clip->defender_team_titans.get(), UnitType::TITAN,
                         "UI_CLAN_WAR_START_VIEW_TF_LABEL_DEFENDERS_TITANS"}}) {
            row->tf_label_defenders->setText(translate(label));
            const UnitType unitType = kind;
            row->button_gather->initialize(translate("UI_CLAN_WAR_START_VIEW_GATHER"),
                                           {owner, [owner, unitType] { owner->action_gather(unitType); }});
        }
        mediator->defence().updateTeam.add(this, [this](const ClanWarTeam& team) {
            if (team.userId() == self())
                show();
        });
        show();
    }

    void show() {
        clip->defender_team_heroes->setUnitTeam(mediator->teams(UnitType::HERO),
                                                mediator->slotSize(UnitType::HERO));
        clip->defender_team_titans->setUnitTeam(mediator->teams(UnitType::TITAN),
                                                mediator->slotSize(UnitType::TITAN));
        clip->tf_defenders_message->setText(mediator->message());
    }
};

Ref<PopupBase> ClanWarSelectDefendersPopupMediator::createPopup() {
    return make<ClanWarSelectDefendersPopup>(this);
}

} // namespace

void gatherDefenceTeam(const ClanWarType& type, const UnitType& unitType,
                       const PopupStashEventParams& source) {
    const ClanWarType* warType = &type;
    const UnitType kind = unitType;
    const auto send = [warType, kind](const std::vector<UnitList>& teams) {
        core().clanWar->getService(*warType).setDefenceTeam(teams, kind);
    };
    const std::vector<UnitList> teams =
        currentTeams(*modelOf(type).nextWarDefence, unitType, modelOf(type).lib->getSlotSize(unitType));
    if (unitType == UnitType::HERO) {
        auto gather = make<MultiTeamGatherPopupMediator>(teams);
        gather->startButtonLabel = translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
        gather->signal_teamGatherComplete.add(gather.get(),
                                              [send, gather = gather.get()](TeamGatherPopupMediator&) {
                                                  send(gather->descriptions());
                                                  gather->close();
                                              });
        gather->open(source);
        return;
    }
    auto gather = make<ClanWarDefenceTitanGatherPopupMediator>(teams.empty() ? UnitList() : teams.front());
    gather->signal_teamGatherComplete.add(gather.get(), [send](TeamGatherPopupMediator& done) {
        send({done.descriptionList()});
        done.close();
    });
    gather->open(source);
}

// The plan screen.

/// The player's own part of the plan: whether he is a champion, how many of his teams stand in a slot, and
/// the ways to the champions and to his defence teams.
class ClanWarPlanChampionClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_champion_status{this, "tf_champion_status"};
    Child<ClipLabel> tf_champion_state{this, "tf_champion_state"};
    Child<ClipLabel> tf_champion_count{this, "tf_champion_count"};
    Child<ClipButtonLabeled> button_champions{this, "button_champions"};
    Child<ClipButtonLabeled> button_apply{this, "button_apply"};
    Child<GuiClipLayoutContainer> button_apply_icon{this, "button_apply_icon"};

    void setChampionStatus(bool isChampion) {
        tf_champion_state->setText(
            translate(isChampion ? "UI_CLAN_WAR_CHAMPION" : "UI_CLAN_WAR_NOT_CHAMPION"));
    }
};

class ClanWarPlanScreenClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bg{this, "bg"};
    Child<ClanWarScreenTopClip> top{this, "top"};
    Child<ClanWarMapClip> map{this, "map"};
    Child<ClanWarPlanChampionClip> champion_panel{this, "champion_panel"};
    Child<SpecialClipLabel> tf_hint{this, "tf_hint", make<SpecialClipLabel>()};
};

ClanWarPlanScreen::ClanWarPlanScreen(const ClanWarType& type)
    : AsyncPopupBase("clan_war_plan_map.rsx", nullptr, true, type.addPrefix(WINDOW_NAME)), type(type) {
    addRequiredAsset(ClanScreenChatMenu::ASSET);
}

ClanWarPlanScreen::~ClanWarPlanScreen() = default;

void ClanWarPlanScreen::onAssetLoaded() {
    _clip = asset()->create<ClanWarPlanScreenClip>(concat(type.alias(), "_clan_warplan_view"));
    takeFullScreen();
    addChild(_clip->graphics());
    fillScreen(*_clip->bg->graphics());
    _clip->top->setTitle(translate(concat("UI_", type.upperAlias(), "_CLAN_WARPLAN_VIEW_TF_HEADER")));
    _clip->top->button_close->signal_click.add(this, &PopupBase::close);
    ClanWarMapClip& map = *_clip->map;
    for (size_t position = 0; position < map.building.size(); ++position)
        map.building[position]->button->signal_click.add(this, [this, position] {
            const ClanWarFortificationId* id =
                ClanWarFortificationId::valueOf(static_cast<int>(position) + 1);
            if (modelOf(type).lib->getFortificationById(id))
                make<ClanWarBuildingPlanPopupMediator>(type, id)->open(
                    stashClick(concat("selectBuilding_", id->alias())));
        });
    _clip->tf_hint->setText(translate("UI_GLOBAL_CLAN_WAR_PLAN_HINT"));

    // The panel keeps to the right edge of the screen and beside the map, which a taller screen does not
    // move.
    ClanWarPlanChampionClip& panel = *_clip->champion_panel;
    panel.graphics()->setX(panel.graphics()->x() + FullScreenPopupParams().uiOffsetX);
    panel.tf_champion_status->setText(translate("UI_CLAN_WAR_PLAN_WINDOW_CHAMP_STATUS"));
    const ClanWarType* warType = &type;
    panel.button_champions->initialize(translate("UI_CLAN_WAR_MEMBERS_TITLE"),
                                       {this, [this, warType] {
                                            make<ClanWarAssignChampionsPopupMediator>(*warType)->open(
                                                stashClick("members"));
                                        }});
    panel.button_apply->initialize("", {this, &ClanWarPlanScreen::showDefendersSelect});
    _defenceDot =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(panel.button_apply_icon->container()));
    _defenceDot->addController(make<ClanWarSetDefenderTeamsNotifyIconController>(type));

    ClanWarNextWarDefence& defence = modelOf(type).getNextWarDefence();
    defence.update.add(this, &ClanWarPlanScreen::showBuildings);
    defence.membersUpdate.add(this, &ClanWarPlanScreen::showBuildings);
    defence.update.add(this, &ClanWarPlanScreen::onPlayerIsWarriorChange);
    defence.membersUpdate.add(this, &ClanWarPlanScreen::onPlayerIsWarriorChange);
    // The apply button's label follows the player's saved teams as well.
    defence.updateTeam.add(this, [this](const ClanWarTeam& team) {
        if (team.userId() == self())
            onPlayerIsWarriorChange();
    });
    showBuildings();
    onPlayerIsWarriorChange();
    updateCommandsCount();
    // The clan talks its plan over without leaving it.
    _chatMenu = make<ClanScreenChatMenu>(stashParams());
    _chatMenu->setPopupBgData(clanWarBackground(type));
    addChild(_chatMenu.get());
}

void ClanWarPlanScreen::onActivate() {
    AsyncPopupBase::onActivate();
    // The building's plan and the defence teams close back onto the screen.
    if (_clip)
        updateCommandsCount();
}

void ClanWarPlanScreen::showBuildings() {
    if (!_clip)
        return;
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    _clip->map->showFortifications(type, [this](const ClanWarFortificationDescription& fortification) {
        std::vector<ClanWarSlot*> slots = planSlots(type, fortification);
        for (ClanWarSlot* slot : slots)
            slot->update.add(this, &ClanWarPlanScreen::showBuildings);
        return slots;
    });
    if (clan)
        _clip->map->setClanIcon(clan->icon());
}

void ClanWarPlanScreen::onPlayerIsWarriorChange() {
    if (!_clip)
        return;
    const ClanWarNextWarDefence& defence = *modelOf(type).nextWarDefence;
    const bool champion = defence.isUserMember(self());
    ClanWarPlanChampionClip& panel = *_clip->champion_panel;
    panel.setChampionStatus(champion);
    const bool bothSet = isSet(defence.getTeam(self(), UnitType::HERO).getTeams()) &&
                         isSet(defence.getTeam(self(), UnitType::TITAN).getTeams());
    panel.button_apply->setLabel(translate(bothSet ? "UI_CLAN_WAR_PLAN_WINDOW_APPLY_BUTTON_2"
                                                   : (champion ? "UI_CLAN_WAR_PLAN_WINDOW_APPLY_BUTTON_3"
                                                               : "UI_CLAN_WAR_PLAN_WINDOW_APPLY_BUTTON_1")));
}

void ClanWarPlanScreen::updateCommandsCount() {
    const ClanWarNextWarDefence& defence = *modelOf(type).nextWarDefence;
    int placed = 0;
    for (const UnitType& kind : {UnitType::HERO, UnitType::TITAN})
        if (defence.getTeam(self(), kind).slotId())
            ++placed;
    _clip->champion_panel->tf_champion_count->setText(
        translateArgs("UI_CLAN_WAR_PLAN_WINDOW_TEAMS_COUNTER", placed));
}

/// Every member may look at his defence; one whom the clan does not let fight is told so instead.
void ClanWarPlanScreen::showDefendersSelect() {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    const ClanMemberValueObject* member = clan ? clan->getMemberById(self().alias()) : nullptr;
    if (member && member->battleIsAllowed()) {
        auto select = make<ClanWarSelectDefendersPopupMediator>(type);
        select->open(stashClick("apply"));
        select->stashClick(concat(type.suffix(), "guild_war_championship_attempt"));
        return;
    }
    stashClick("apply");
    PopupList::instance().message(translate("UI_CLAN_WAR_MEMBERS_REFUNDER_DESC"),
                                  translate("UI_CLAN_WAR_MEMBERS_REFUND_TITLE"),
                                  translate("UI_CLAN_WAR_MEMBERS_REFUND_CLOSE"));
}

void ClanWarPlanScreen::dispose() {
    ClanWarNextWarDefence& defence = *modelOf(type).nextWarDefence;
    defence.update.removeAll(this);
    defence.membersUpdate.removeAll(this);
    defence.updateTeam.removeAll(this);
    for (const Ref<ClanWarSlot>& slot : defence.getSlots())
        slot->update.removeAll(this);
    if (_defenceDot)
        _defenceDot->dispose();
    if (_chatMenu)
        _chatMenu->dispose();
    AsyncPopupBase::dispose();
}

} // namespace velmora::clan_war
