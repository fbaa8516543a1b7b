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
#include "features/clan_war/ui/war_window_clips.h"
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
    const ClanWarUnitTeam* team = slot.getTeamByOrder(0);
    return team ? unitPortraits(*team) : UnitValueObjects();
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
        const ClanWarUnitTeam* first = team.getTeamByOrder(0);
        _clip->team->setUnitTeam(first ? unitPortraits(*first) : UnitValueObjects());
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
            row.setActions({this, [this, slot] { mediator->action_placeMyTeam(*slot); }},
                           {this, [this, slot] { mediator->action_choose(*slot); }},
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
            row.setDefender(translateArgs("UI_CLAN_WAR_PLAN_SLOT", index + 1, kindOf(slot.desc.unitType)),
                            slot.defenderId() ? std::optional(nameOf(slot.defenderId())) : std::nullopt,
                            slot.teams() ? teamsPower(*slot.teams()) : 0);
            row.team->setUnitTeam(portraitsOf(slot));
            row.setButtons(mediator->canSetupUser(slot), mediator->canChoose(slot),
                           mediator->canRemoveUser(slot));
        }
    }
};

} // namespace

Ref<PopupBase> ClanWarBuildingPlanPopupMediator::createPopup() {
    return make<ClanWarBuildingPlanPopup>(this);
}

// The plan screen.

ClanWarPlanScreen::ClanWarPlanScreen(const ClanWarType& type)
    : AsyncPopupBase("clan_war_map.rsx", nullptr, true, type.addPrefix(WINDOW_NAME)), type(type) {}

ClanWarPlanScreen::~ClanWarPlanScreen() = default;

void ClanWarPlanScreen::onAssetLoaded() {
    _clip = asset()->create<ClanWarPlanScreenClip>("clan_war_plan_view");
    const ClanWarType* warType = &type;
    _clip->connect(*this,
                   {this,
                    [this, warType] {
                        make<ClanWarAssignChampionsPopupMediator>(*warType)->open(stashClick("members"));
                    }},
                   [this](int position) {
                       const ClanWarFortificationId* id = ClanWarFortificationId::valueOf(position + 1);
                       if (modelOf(type).lib->getFortificationById(id))
                           make<ClanWarBuildingPlanPopupMediator>(type, id)->open(stashClick("building"));
                   });
    _clip->tf_hint->setText(translate("UI_GLOBAL_CLAN_WAR_PLAN_HINT"));
    _defenceDot =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(_clip->button_champions_icon->container()));
    _defenceDot->addController(make<ClanWarSetDefenderTeamsNotifyIconController>(type));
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
        ClanWarBuildingComponent& building = *_clip->map->building[position];
        building.init(type);
        building.setDesc(fortification->id, type);
        for (ClanWarSlot* slot : planSlots(type, *fortification)) {
            slot->update.add(this, &ClanWarPlanScreen::showBuildings);
            building.addSlot(*slot);
        }
    }
    if (clan)
        _clip->map->setClanIcon(clan->icon());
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
