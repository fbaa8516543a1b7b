#include "features/clan_war/ui/war/plan.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/clan_war/ui/fortification_map.h"
#include "features/clan_war/ui/war/members.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/markers/notify_icons.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/popups/popup_background.h"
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

UnitValueObjects portraitsOf(const ClanWarSlot& slot) {
    UnitValueObjects units;
    if (const ClanWarUnitTeam* team = slot.getTeamByOrder(0))
        for (const UnitSourceData& unit : *team)
            if (auto entry = UnitEntryValueObject::createFromRawData(Json::object(
                    {{"id", unit.id}, {"level", unit.level}, {"star", unit.star}, {"color", unit.color}})))
                units.push_back(entry);
    return units;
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

class ClanWarDefenderRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipButtonLabeled> button_select{this, "button_select"};
};

class ClanWarDefenderRowRenderer : public ListItemRenderer<UserId> {
public:
    explicit ClanWarDefenderRowRenderer(ClanWarGlobalDefenderSelectPopupMediator* owner)
        : _owner(owner), _clip(popupTheme().create<ClanWarDefenderRowClip>("clan_war_defender_row")) {
        addChild(_clip->graphics());
        _clip->button_select->initialize(translate("UI_CLAN_WAR_PLAN_SELECT"),
                                         {this, [this] { _owner->action_select(data()); }});
    }

private:
    void commitData() override {
        const ClanWarTeam& team = _owner->teamOf(data());
        _clip->tf_name->setText(nameOf(team.userId()));
        _clip->tf_power->setText(translateArgs("UI_CLAN_WAR_TEAM_POWER", team.power()));
        _clip->tf_place->setText(team.slotId()
                                     ? translateArgs("UI_GLOBAL_CLAN_WAR_PLACED", team.slotId()->alias())
                                     : translate("UI_CLAN_WAR_POSITION_NONE"));
        UnitValueObjects units;
        if (const ClanWarUnitTeam* first = team.getTeamByOrder(0))
            for (const UnitSourceData& unit : *first)
                if (auto entry =
                        UnitEntryValueObject::createFromRawData(Json::object({{"id", unit.id},
                                                                              {"level", unit.level},
                                                                              {"star", unit.star},
                                                                              {"color", unit.color}})))
                    units.push_back(entry);
        _clip->team->setUnitTeam(units);
    }

    Ref<ClanWarGlobalDefenderSelectPopupMediator> _owner;
    Ref<ClanWarDefenderRowClip> _clip;
};

class ClanWarDefenderSelectPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
};

class ClanWarDefenderSelectPopup
    : public ThemePopup<ClanWarDefenderSelectPopupClip, ClanWarGlobalDefenderSelectPopupMediator> {
public:
    explicit ClanWarDefenderSelectPopup(ClanWarGlobalDefenderSelectPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_defender_select",
                     owner->type.addPrefix("clanWarDefenderSelect")) {}

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_PLAN_CHOOSE_DEFENDER"));
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(4));
        ClanWarGlobalDefenderSelectPopupMediator* owner = mediator;
        list.setItemRendererFactory([owner] { return make<ClanWarDefenderRowRenderer>(owner); });
        const auto defenders = mediator->defenders();
        list.setItems(defenders);
        clip->tf_empty->setText(translate("UI_CLAN_WAR_PLAN_NO_DEFENDERS"));
        clip->tf_empty->setVisible(defenders.empty());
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

class ClanWarPlanSlotRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_slot{this, "tf_slot"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipButtonLabeled> button_place{this, "button_place"};
    Child<ClipButtonLabeled> button_choose{this, "button_choose"};
    Child<ClipButtonLabeled> button_remove{this, "button_remove"};
};

class ClanWarBuildingPlanPopupClip : public PopupClipBase {
public:
    Children<ClanWarPlanSlotRowClip> row{this, "row"};
};

class ClanWarBuildingPlanPopup
    : public ThemePopup<ClanWarBuildingPlanPopupClip, ClanWarBuildingPlanPopupMediator> {
public:
    explicit ClanWarBuildingPlanPopup(ClanWarBuildingPlanPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_building_plan", owner->type.addPrefix("clanWarBuildingPlan")) {}

    void dispose() override {
        for (ClanWarSlot* slot : mediator->slots())
            slot->update.removeAll(this);
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(mediator->fortification.name());
        const std::vector<ClanWarSlot*> slots = mediator->slots();
        for (size_t index = 0; index < clip->row.size() && index < slots.size(); ++index) {
            ClanWarSlot* slot = slots[index];
            ClanWarPlanSlotRowClip& row = *clip->row[index];
            row.button_place->initialize(translate("UI_CLAN_WAR_PLAN_PLACE_MY_TEAM"),
                                         {this, [this, slot] { mediator->action_placeMyTeam(*slot); }});
            row.button_choose->initialize(translate("UI_CLAN_WAR_PLAN_CHOOSE_DEFENDER"),
                                          {this, [this, slot] { mediator->action_choose(*slot); }});
            row.button_remove->initialize(translate("UI_CLAN_WAR_PLAN_REMOVE"),
                                          {this, [this, slot] { mediator->action_remove(*slot); }});
            slot->update.add(this, &ClanWarBuildingPlanPopup::show);
        }
        show();
    }

    void show() {
        const std::vector<ClanWarSlot*> slots = mediator->slots();
        for (size_t index = 0; index < clip->row.size(); ++index) {
            ClanWarPlanSlotRowClip& row = *clip->row[index];
            row.graphics()->setVisible(index < slots.size());
            if (index >= slots.size())
                continue;
            const ClanWarSlot& slot = *slots[index];
            row.tf_slot->setText(
                translateArgs("UI_CLAN_WAR_PLAN_SLOT", index + 1, kindOf(slot.desc.unitType)));
            row.tf_defender->setText(slot.defenderId() ? nameOf(slot.defenderId())
                                                       : translate("UI_CLAN_WAR_PLAN_SLOT_EMPTY"));
            int power = 0;
            if (slot.teams())
                power = teamsPower(*slot.teams());
            row.tf_power->setText(slot.defenderId() ? translateArgs("UI_CLAN_WAR_TEAM_POWER", power) : "");
            row.team->setUnitTeam(portraitsOf(slot));
            row.team->graphics()->setVisible(bool(slot.defenderId()));
            row.button_place->graphics()->setVisible(mediator->canSetupUser(slot));
            row.button_choose->graphics()->setVisible(mediator->canChoose(slot));
            row.button_remove->graphics()->setVisible(mediator->canRemoveUser(slot));
        }
    }
};

} // namespace

Ref<PopupBase> ClanWarBuildingPlanPopupMediator::createPopup() {
    return make<ClanWarBuildingPlanPopup>(this);
}

// The plan screen.

class ClanWarGlobalPlanScreenClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> bg{this, "bg"};
    Child<ClanWarScreenTopClip> top{this, "top"};
    Child<ClanWarFortificationMapClip> map{this, "map"};
    Child<ClipButtonLabeled> button_champions{this, "button_champions"};
    Child<GuiClipLayoutContainer> button_champions_icon{this, "button_champions_icon"};
    Child<ClipLabel> tf_champions{this, "tf_champions"};
    Child<SpecialClipLabel> tf_hint{this, "tf_hint", make<SpecialClipLabel>()};
};

ClanWarPlanScreen::ClanWarPlanScreen(const ClanWarType& type)
    : AsyncPopupBase("clan_war_map.rsx", nullptr, true, type.addPrefix(WINDOW_NAME)), type(type) {}

ClanWarPlanScreen::~ClanWarPlanScreen() = default;

void ClanWarPlanScreen::onAssetLoaded() {
    const FullScreenPopupParams screen;
    setSize(screen.baseWidth, screen.baseHeight);
    _clip = asset()->create<ClanWarGlobalPlanScreenClip>("clan_war_plan_view");
    addChild(_clip->graphics());
    fillScreen(*_clip->bg->graphics());
    _clip->top->setTitle(translate("UI_CLAN_WAR_VIEW_LABEL_PLAN"));
    _clip->top->button_close->signal_click.add(this, &PopupBase::close);
    const ClanWarType* warType = &type;
    _clip->button_champions->initialize(translate("UI_CLAN_WAR_PLAN_CHAMPIONS"),
                                        {this, [this, warType] {
                                             make<ClanWarAssignChampionsPopupMediator>(*warType)->open(
                                                 stashClick("members"));
                                         }});
    _clip->tf_hint->setText(translate("UI_GLOBAL_CLAN_WAR_PLAN_HINT"));
    for (size_t index = 0; index < _clip->map->building.size(); ++index)
        _clip->map->building[index]->button->signal_click.add(this, [this, index] {
            const ClanWarFortificationId* id = ClanWarFortificationId::valueOf(static_cast<int>(index) + 1);
            if (modelOf(type).lib->getFortificationById(id))
                make<ClanWarBuildingPlanPopupMediator>(type, id)->open(stashClick("building"));
        });
    _defenceDot =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(_clip->button_champions_icon->container()));
    _defenceDot->addController(make<ClanWarTypeDefenceTeamsIconController>(type));
    ClanWarNextWarDefence& defence = modelOf(type).getNextWarDefence();
    defence.update.add(this, &ClanWarPlanScreen::showBuildings);
    defence.membersUpdate.add(this, &ClanWarPlanScreen::showBuildings);
    showBuildings();
}

void ClanWarPlanScreen::showBuildings() {
    if (!_clip)
        return;
    ClanWarNextWarDefence& defence = *modelOf(type).nextWarDefence;
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    for (const ClanWarFortificationDescription* fortification : modelOf(type).lib->getFortifications()) {
        const size_t position = static_cast<size_t>(fortification->id->alias()) - 1;
        if (position >= _clip->map->building.size())
            continue;
        ClanWarBuildingClip& building = *_clip->map->building[position];
        building.tf_name->setText(fortification->name());
        if (clan)
            building.flag->setFlag(clan->icon(), 34);
        const std::vector<ClanWarSlot*> slots = planSlots(type, *fortification);
        for (size_t index = 0; index < building.slot.size(); ++index) {
            building.slot[index]->graphics()->setVisible(index < slots.size());
            if (index < slots.size()) {
                slots[index]->update.add(this, &ClanWarPlanScreen::showBuildings);
                building.slot[index]->setMark(slots[index]->desc.unitType == UnitType::HERO,
                                              bool(slots[index]->defenderId()), false);
            }
        }
        building.tf_points->setText(toText(fortification->pointReward));
        building.ruin->graphics()->setVisible(false);
        building.lock->graphics()->setVisible(false);
    }
    _clip->tf_champions->setText(translateArgs("UI_CLAN_WAR_PLAN_CHAMPION_COUNT", defence.getMembersNumber(),
                                               modelOf(type).lib->maxGuardsmen));
}

void ClanWarPlanScreen::dispose() {
    ClanWarNextWarDefence& defence = *modelOf(type).nextWarDefence;
    defence.update.removeAll(this);
    defence.membersUpdate.removeAll(this);
    for (const Ref<ClanWarSlot>& slot : defence.getSlots())
        slot->update.removeAll(this);
    if (_defenceDot)
        _defenceDot->dispose();
    AsyncPopupBase::dispose();
}

} // namespace velmora::clan_war
