/*
 * Runs the planning of the next war's defence: the plan screen with its map, the plan of one
 * fortification, the choice of a defender for a slot, and the gathering of the player's own
 * defence teams. The screen hands its war-specific work to a part chosen by the war's type, and
 * the part opens the windows. A click ends in a call to the war service; nothing here writes to
 * the plan itself, and the views redraw when the slots, the defence or the management right signal
 * a change. Those objects belong to the model, so rows, parts and mediators take their handlers
 * off when they release their data or are disposed. Whether the plan is still open is asked at the
 * time of use, as it may lock under an open window.
 */
#include "features/clan_war/ui/war/plan.h"

#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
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
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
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
#include "game/ui/widgets/stop_scroll_container.h"

#include <numeric>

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

// Falls back to the id's text when the player has no clan or the clan has no such member, so a
// slot's defender still has something to be shown by.
std::string nameOf(const UserId& id) {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    const ClanMemberValueObject* member = clan ? clan->getMemberById(id.alias()) : nullptr;
    return member ? member->nickname() : id.alias();
}

std::string kindOf(const UnitType& type) {
    return translate(type == UnitType::HERO ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN");
}

// The pointers lead to the plan's own slots and not to copies, so their update signals can be
// followed. They keep the order of the fortification's description, which is what lets a row's
// index stand for a slot.
std::vector<ClanWarSlot*> planSlots(const ClanWarType& type,
                                    const ClanWarFortificationDescription& fortification) {
    std::vector<ClanWarSlot*> slots;
    for (const ClanWarSlotDescription* desc : fortification.getSlots())
        slots.push_back(&modelOf(type).nextWarDefence->getSlot(desc->id));
    return slots;
}

/// Behind the windows over the plan.
PopupBgData planBackground() {
    return {AssetStorage::rsx().getByName(ClanWarPlanScreen::ASSET), "gvg_select_defense_bg", false};
}

bool planOpen(const ClanWarType& type) {
    return modelOf(type).briefInfo->nextWarDefenceEnable();
}

/// The player's role's right to manage the defence, which follows his role.
const BooleanProperty& managementRight() {
    return GameModel::player().clan->clanWarData->property_playerPermission_defenseManagement();
}

/// The champions of the next war's defence whose team of the slot's kind may stand there.
class ClanWarGlobalDefenderSelectPopupMediator : public ClanWarDefenderSelectPopupMediatorBase {
public:
    ClanWarGlobalDefenderSelectPopupMediator(const ClanWarType& type, ClanWarSlot& slot)
        : ClanWarDefenderSelectPopupMediatorBase(type), slot(&slot) {}

    // Held by a counted reference, so that the slot lasts as long as the window that is choosing
    // for it.
    const Ref<ClanWarSlot> slot;

    // Built anew from the plan at each call. A team that already stands in a slot names that slot
    // in its place text, and a free team has an empty one. The portraits are of the first team
    // only, while the power is that of the whole entry.
    std::vector<ClanWarDefenderChoice> choices() const override {
        std::vector<ClanWarDefenderChoice> shown;
        for (const UserId& id : defenders()) {
            const ClanWarTeam& team = teamOf(id);
            shown.push_back(
                {nameOf(team.userId()), team.power(),
                 team.slotId() ? translateArgs("UI_GLOBAL_CLAN_WAR_PLACED", team.slotId()->alias()) : "",
                 unitPortraits(team.getTeamByOrder(0)), id.alias()});
        }
        return shown;
    }

    // The choice carries the id as text, and it is turned back into a UserId for the service. The
    // window closes at once, without waiting for the answer; the plan's rows change when the slot
    // signals.
    void action_select(const std::string& userId) override {
        core().clanWar->getService(type).fillSlot(slot->desc.id, UserId::valueOf(Json(userId)));
        close();
    }

private:
    // The slot's unit type picks the team, so for a titan slot the hero team of the same champion
    // plays no part in the list.
    const ClanWarTeam& teamOf(const UserId& id) const {
        return modelOf(type).nextWarDefence->getTeam(id, slot->desc.unitType);
    }

    /// The champions with a team of the slot's kind, those not placed elsewhere first.
    std::vector<UserId> defenders() const {
        std::vector<UserId> ids;
        for (const UserId& id : modelOf(type).nextWarDefence->members())
            if (teamOf(id).size() > 0)
                ids.push_back(id);
        // The test is whether the team has a slot at all, so the one standing in this very slot
        // also goes to the back. Within both groups the champions keep the order of the plan's
        // member list.
        std::ranges::stable_partition(ids, [this](const UserId& id) { return !teamOf(id).slotId(); });
        return ids;
    }
};

class ClanWarDefenderRowRenderer : public ListItemRenderer<ClanWarDefenderChoice> {
public:
    explicit ClanWarDefenderRowRenderer(ClanWarDefenderSelectPopupMediatorBase* owner)
        : _owner(owner), _clip(popupTheme().create<ClanWarDefenderRowClip>("clan_war_defender_row")) {
        addChild(_clip->graphics());
        // The handler reads the row's data at the click, so it selects the defender shown then. It
        // does nothing once the mediator is gone.
        _clip->setSelect({this, [this] {
                              if (_owner)
                                  _owner->action_select(data().userId);
                          }});
    }

private:
    void commitData() override {
        const ClanWarDefenderChoice& choice = data();
        _clip->setDefender(choice.name, choice.power, choice.place);
        _clip->team->setUnitTeam(choice.team);
    }

    // Weak, so that a row left in the list does not keep the window's mediator alive.
    WeakRef<ClanWarDefenderSelectPopupMediatorBase> _owner;
    Ref<ClanWarDefenderRowClip> _clip;
};

// Works on the base mediator alone: what is offered comes from choices() and what a click does
// from action_select(), so each kind of war can supply its own without another popup.
class ClanWarDefenderSelectPopup
    : public ThemePopup<ClanWarDefenderSelectPopupClip, ClanWarDefenderSelectPopupMediatorBase> {
public:
    explicit ClanWarDefenderSelectPopup(ClanWarDefenderSelectPopupMediatorBase* owner)
        : ThemePopup(owner, "dialog_clan_war_defender_select",
                     owner->type.addPrefix(ClanWarDefenderSelectPopupMediatorBase::WINDOW_NAME)) {}

private:
    void build() override {
        ClanWarDefenderSelectPopupMediatorBase* owner = mediator;
        clip->show(mediator->choices(), [owner] { return make<ClanWarDefenderRowRenderer>(owner); }, 6);
    }
};

} // namespace

// Choosing another's team for a slot is the right's alone: the choice closes once the player's role loses it.
ClanWarDefenderSelectPopupMediatorBase::ClanWarDefenderSelectPopupMediatorBase(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {
    // Reacts to a change of the right, not to its value at opening; whoever opens the window has
    // to check that first. The plan's rows do so by offering the choice when mayManagePlan()
    // holds.
    managementRight().signal_update.add(this, [this] {
        if (!managementRight().value())
            close();
    });
}

// The right belongs to the player's data, which lasts longer than this window, so the handler has
// to be removed here.
void ClanWarDefenderSelectPopupMediatorBase::dispose() {
    managementRight().signal_update.removeAll(this);
    ClanPopupMediatorBase::dispose();
}

Ref<PopupBase> ClanWarDefenderSelectPopupMediatorBase::createPopup() {
    return make<ClanWarDefenderSelectPopup>(this);
}

// Holds while both are true: a manager whose plan has locked may no longer change it, and an open
// plan gives nothing to a member without the right.
bool mayManagePlan(const ClanWarType& type) {
    return managementRight().value() && planOpen(type);
}

// A fortification's plan, of either war.

ClanWarPlanListRenderer::ClanWarPlanListRenderer(ClanWarPlanPopupMediator* owner, Ref<ClipDataProvider> row)
    : _owner(owner), _row(std::move(row)) {}

ClanWarPlanListRenderer::~ClanWarPlanListRenderer() = default;

// The three buttons share act() and differ in the mediator's method they name, so the checks
// before a call stand in one place.
void ClanWarPlanListRenderer::initialize() {
    _clip = _row->create<ClanWarPlanSlotRowClip>();
    _clip->setActions({this, [this] { act(&ClanWarPlanPopupMediator::action_placeMyTeam); }},
                      {this, [this] { act(&ClanWarPlanPopupMediator::action_choose); }},
                      {this, [this] { act(&ClanWarPlanPopupMediator::action_remove); }});
    addChild(_clip->graphics());
}

void ClanWarPlanListRenderer::commitData() {
    // Named as the slot's place in the fortification.
    _clip->graphics()->setName(concat("row$", data()));
    // The mediator decides which signals matter to a row; the row just supplies itself as the key
    // for unfollow() and a callback that takes a slot index. Following starts when data arrives
    // and ends in releaseData().
    if (_owner)
        _owner->follow(*this, [this](size_t index) {
            // A mediator may report any index of the fortification, so the row answers to its own
            // alone. hasData() comes first because data() has no meaning for an empty row.
            if (hasData() && index == data())
                show();
        });
    show();
}

void ClanWarPlanListRenderer::releaseData() {
    if (_owner)
        _owner->unfollow(*this);
}

// A row can be disposed while it still holds a slot, so the following is ended here as well,
// before the base class clears up.
void ClanWarPlanListRenderer::dispose() {
    releaseData();
    ListItemRenderer::dispose();
}

// Asks the mediator for the row's whole content each time, so the defender, the teams and the
// buttons come from one reading of the plan.
void ClanWarPlanListRenderer::show() {
    if (!_owner)
        return;
    const ClanWarPlanSlotRow shown = _owner->row(data());
    _clip->setDefender(shown.slot, shown.defender, shown.power);
    _clip->setTeams(shown.team, shown.secondTeam);
    _clip->setButtons(shown.place, shown.choose, shown.remove);
}

// Takes the method as a member pointer and calls it with the slot index held at the click. Without
// a mediator or an index the click is dropped.
void ClanWarPlanListRenderer::act(void (ClanWarPlanPopupMediator::*action)(size_t index)) {
    if (_owner && hasData())
        ((*_owner).*action)(data());
}

namespace {

class ClanWarPlanPopup : public AssetPopup<ClanWarPlanPopupClip, ClanWarPlanPopupMediator> {
public:
    explicit ClanWarPlanPopup(ClanWarPlanPopupMediator* owner)
        : AssetPopup(owner, ClanWarPlanPopupMediator::ASSET, "popup_fortification_plan",
                     owner->type.addPrefix(ClanWarPlanPopupMediator::WINDOW_NAME)) {
        setBgData(planBackground());
    }

private:
    void build() override {
        clip->setFortification(mediator->type.upperAlias(), mediator->fortificationName,
                               mediator->pointReward);
        GameScrolledList& list = *clip->list_clip->list;
        // The rows stand in the middle of the list, whether its bar shows or not.
        list.setLayout(Layout::vertical(6).aligned(HAlign::Center).padded({.top = 6, .bottom = 6}));
        ClanWarPlanPopupMediator* owner = mediator;
        // The factory keeps its own reference to the row's clip provider, because the list may
        // call it after build() has returned.
        const Ref<ClipDataProvider> row = clip->itemProvider;
        list.setItemRendererFactory([owner, row] { return make<ClanWarPlanListRenderer>(owner, row); });
        // The list's items are bare slot indices: a fortification with four slots gets 0, 1, 2 and
        // 3. They stay the same while the window is open, and what changes is read through row()
        // by each renderer.
        std::vector<size_t> slots(mediator->slotCount());
        std::iota(slots.begin(), slots.end(), size_t{0});
        list.setItems(slots);
    }
};

} // namespace

ClanWarPlanPopupMediator::ClanWarPlanPopupMediator(const ClanWarType& type, std::string fortificationName,
                                                   int pointReward)
    : ClanPopupMediatorBase(GameModel::player()),
      type(type),
      fortificationName(std::move(fortificationName)),
      pointReward(pointReward) {}

Ref<PopupBase> ClanWarPlanPopupMediator::createPopup() {
    return make<ClanWarPlanPopup>(this);
}

// A fortification of the war between servers.

namespace {

// The lookup's result is used without a test, so the id must be one the war's library knows.
// selectBuilding() makes sure of that before it opens the plan.
const ClanWarFortificationDescription& fortificationOf(const ClanWarType& type,
                                                       const ClanWarFortificationId* id) {
    return *modelOf(type).lib->getFortificationById(id);
}

} // namespace

// The lookup is repeated for the base's arguments because the base is built before the member
// `fortification`, which therefore cannot be used for them.
ClanWarBuildingPlanPopupMediator::ClanWarBuildingPlanPopupMediator(const ClanWarType& type,
                                                                   const ClanWarFortificationId* id)
    : ClanWarPlanPopupMediator(type, fortificationOf(type, id).name(), fortificationOf(type, id).pointReward),
      fortification(fortificationOf(type, id)) {}

std::vector<ClanWarSlot*> ClanWarBuildingPlanPopupMediator::slots() const {
    // The result is not needed here; the call comes before planSlots(), which reads the
    // nextWarDefence field directly.
    modelOf(type).getNextWarDefence();
    return planSlots(type, fortification);
}

size_t ClanWarBuildingPlanPopupMediator::slotCount() const {
    return fortification.getSlots().size();
}

// Indices start at 0 and the titles at 1, so index 0 is shown as slot 1. The braces fill the row
// by position: the three flags are place, choose and remove, in that order, and the second team
// comes after them. An index past the last slot makes at() throw.
ClanWarPlanSlotRow ClanWarBuildingPlanPopupMediator::row(size_t index) const {
    const ClanWarSlot& slot = *slots().at(index);
    return {translateArgs("UI_CLAN_WAR_PLAN_SLOT", index + 1, kindOf(slot.desc.unitType)),
            slot.defenderId() ? std::optional(nameOf(slot.defenderId())) : std::nullopt,
            slot.teams() ? teamsPower(*slot.teams()) : 0,
            unitPortraits(slot.getTeamByOrder(0)),
            canSetupUser(slot),
            mayManagePlan(type),
            canRemoveUser(slot),
            unitPortraits(slot.getTeamByOrder(1))};
}

// The player needs an open plan, champion status and a saved team of the slot's kind, and must not
// stand there already. An empty slot is then open to him. One held by a mate is offered only if he
// may manage the plan, since placing himself would push the other out.
bool ClanWarBuildingPlanPopupMediator::canSetupUser(const ClanWarSlot& slot) const {
    const ClanWarNextWarDefence& plan = *modelOf(type).nextWarDefence;
    const ClanWarTeam& own = plan.getTeam(self(), slot.desc.unitType);
    return planOpen(type) && plan.isUserMember(self()) && own.size() > 0 && slot.defenderId() != self() &&
           (!slot.defenderId() || mayManagePlan(type));
}

// A champion may withdraw his own team without any right, while another's takes the right to
// manage. An empty slot offers no removal, and a locked plan none at all.
bool ClanWarBuildingPlanPopupMediator::canRemoveUser(const ClanWarSlot& slot) const {
    return planOpen(type) && slot.defenderId() && (slot.defenderId() == self() || mayManagePlan(type));
}

// Goes through the same service call as a manager's choice, with the player's own id as the
// defender. The slot is looked up again by index at the click.
void ClanWarBuildingPlanPopupMediator::action_placeMyTeam(size_t index) {
    stashClick("place");
    core().clanWar->getService(type).fillSlot(slots().at(index)->desc.id, self());
}

void ClanWarBuildingPlanPopupMediator::action_choose(size_t index) {
    make<ClanWarGlobalDefenderSelectPopupMediator>(type, *slots().at(index))->open(stashClick("choose"));
}

// An empty id in place of a defender is how the service is asked to clear the slot.
void ClanWarBuildingPlanPopupMediator::action_remove(size_t index) {
    stashClick("remove");
    core().clanWar->getService(type).fillSlot(slots().at(index)->desc.id, {});
}

void ClanWarBuildingPlanPopupMediator::follow(Object& window,
                                              const std::function<void(size_t index)>& changed) {
    // Any slot's change may move a member's team out of another slot of the same fortification, and a role
    // given or taken changes what every row offers.
    const size_t count = slotCount();
    // Captures the callback and the count by value, since it is called long after follow() has
    // returned. With three slots one signal leads to calls for 0, 1 and 2, and each row picks out
    // its own.
    const auto all = [changed, count] {
        for (size_t index = 0; index < count; ++index)
            changed(index);
    };
    for (ClanWarSlot* slot : slots())
        slot->update.add(&window, all);
    managementRight().signal_update.add(&window, all);
}

// Has to mirror follow(): the same slots and the same right, with the same window as the key. A
// signal added there and missed here would go on calling a row that has let go of its data.
void ClanWarBuildingPlanPopupMediator::unfollow(Object& window) {
    for (ClanWarSlot* slot : slots())
        slot->update.removeAll(&window);
    managementRight().signal_update.removeAll(&window);
}

// The player's own defence.

namespace {

/// The player's defence teams of a kind as the plan holds them, for the gathering to start from.
std::vector<UnitList> currentTeams(const ClanWarNextWarDefence& defence, const UnitType& type, int count) {
    // The result has exactly `count` lists, so the gathering gets a place for each team of the
    // slot even when fewer are saved: with a count of 2 and one saved team the second list is
    // empty. Saved teams beyond the count are left out, and so are units the data storage does not
    // know.
    std::vector<UnitList> lists(static_cast<size_t>(count));
    const ClanWarTeams teams = defence.getTeam(self(), type).getTeams();
    for (size_t index = 0; index < teams.size() && index < lists.size(); ++index)
        for (const UnitSourceData& unit : teams[index])
            if (const UnitDescription* desc = DataStorage::hero().getUnitById(unit.id))
                lists[index].push_back(desc);
    return lists;
}

/// The player's defence of one kind, heroes or titans: as many teams as a slot of that kind holds.
class ClanWarDefenceGatherPopupMediator : public MultiTeamGatherPopupMediator {
public:
    ClanWarDefenceGatherPopupMediator(std::vector<UnitList> teams, const UnitType& kind)
        : MultiTeamGatherPopupMediator(std::move(teams)), _titans(kind == UnitType::TITAN) {
        startButtonLabel = translate("UI_DIALOG_ARENA_DEFENDER_TEAM_GATHER_START");
    }

    std::string text_dialogCaption() const override {
        return translate("UI_DIALOG_GRAND_GATHER_DEFENDERS_TITLE");
    }

protected:
    // The base offers heroes, so for a titan defence the pool is swapped here and the rest of the
    // gathering works as before.
    UnitList getAllHeroes() const override {
        return _titans ? playableTitans() : MultiTeamGatherPopupMediator::getAllHeroes();
    }

private:
    bool _titans;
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

    // The clip has a fixed number of rows and the slot size decides how many show. With three
    // rows, a slot size of 2 and one saved team, the first row is filled, the second is shown
    // empty and the third is hidden. Hidden rows are set too, so no old portraits stay in them.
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

// The player's view of his own two defences, heroes and titans. It keeps no copy of the teams but
// reads them from the plan at each call, so the popup is up to date once it asks again.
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

    // Four cases by which kinds are set: both, heroes alone, titans alone, neither. Only the last
    // has a text of its own for each type of war, which is why its key is put together from the
    // type's name.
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

    // The defence belongs to the model and outlasts the popup, so the handler that points to the
    // popup is taken off first.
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
            // The button's handler needs a copy: `kind` refers into the temporary list the loop
            // runs over, and that list is gone by the time of a click.
            const UnitType unitType = kind;
            row->button_gather->initialize(translate("UI_CLAN_WAR_START_VIEW_GATHER"),
                                           {owner, [owner, unitType] { owner->action_gather(unitType); }});
        }
        // The signal comes for any champion's team, while the window shows the player's alone, so
        // the others are passed over.
        mediator->defence().updateTeam.add(this, [this](const ClanWarTeam& team) {
            if (team.userId() == self())
                show();
        });
        show();
    }

    // Sets both rows and the message together, since the message depends on which of the two kinds
    // are set.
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

// Opens the gathering with the saved teams and sends the result when it is complete. Nothing waits
// here: the function returns once the window is open, and the handlers below do the rest.
void gatherDefenceTeam(const ClanWarType& type, const UnitType& unitType,
                       const PopupStashEventParams& source) {
    // The handlers run after this function has returned, so they carry copies: a pointer to the
    // war's type, which must therefore outlive the window, and the unit type by value.
    const ClanWarType* warType = &type;
    const UnitType kind = unitType;
    // A window opened before the plan locked may be saved after it: the server would refuse that team.
    const auto send = [warType, kind](const std::vector<UnitList>& teams) {
        if (!planOpen(*warType))
            return PopupList::instance().message(
                translate(concat("UI_", warType->upperAlias(), "_CLAN_WAR_START_VIEW_TF_LOCK_TOOLTIP")));
        core().clanWar->getService(*warType).setDefenceTeam(teams, kind);
    };
    const auto gather = make<ClanWarDefenceGatherPopupMediator>(
        currentTeams(*modelOf(type).nextWarDefence, unitType, modelOf(type).lib->getSlotSize(unitType)),
        unitType);
    // The handler sits in the gathering's own signal, so it captures a bare pointer. A counted one
    // would make the object hold itself and it would not be freed.
    gather->signal_teamGatherComplete.add(gather.get(),
                                          [send, gather = gather.get()](TeamGatherPopupMediator&) {
                                              // Sends before closing, because the teams are read
                                              // from the window. It closes in either case, so when
                                              // the plan has locked meanwhile the player gets the
                                              // message and the new teams are not kept.
                                              send(gather->descriptions());
                                              gather->close();
                                          });
    gather->open(source);
}

// The plan of the war between servers, as its model holds it.

namespace {

// The part of the plan screen for a war whose plan is held by ClanWarModel. It fills the screen's
// clip, keeps the buildings and the champion panel in step with the next war's defence, and opens
// the windows the screen's buttons ask for.
class ClanWarModelPlanPart : public ClanWarPlanScreenPart {
public:
    using ClanWarPlanScreenPart::ClanWarPlanScreenPart;

    void build(ClanWarPlanScreenClip& clip) override {
        // Kept first, as the show and update methods called below all work through this pointer.
        _clip = &clip;
        clip.tf_hint->setText(translate("UI_GLOBAL_CLAN_WAR_PLAN_HINT"));
        ClanWarPlanChampionClip& panel = *clip.champion_panel;
        panel.tf_champion_status->setText(translate("UI_CLAN_WAR_PLAN_WINDOW_CHAMP_STATUS"));
        panel.button_champions->initialize(translate("UI_CLAN_WAR_MEMBERS_TITLE"),
                                           {&screen, &ClanWarPlanScreen::action_assignChampions});
        panel.button_apply->initialize("", {this, &ClanWarModelPlanPart::showDefendersSelect});

        ClanWarNextWarDefence& defence = model().getNextWarDefence();
        defence.update.add(this, &ClanWarModelPlanPart::showBuildings);
        defence.membersUpdate.add(this, &ClanWarModelPlanPart::showBuildings);
        // Two handlers on the same signals: the one redraws the buildings, the other the player's
        // own panel. They are separate because a saved team of his touches the panel without any
        // change of the buildings.
        defence.update.add(this, &ClanWarModelPlanPart::onPlayerIsWarriorChange);
        defence.membersUpdate.add(this, &ClanWarModelPlanPart::onPlayerIsWarriorChange);
        // The apply button's label follows the player's saved teams as well.
        defence.updateTeam.add(this, [this](const ClanWarTeam& team) {
            if (team.userId() == self())
                onPlayerIsWarriorChange();
        });
        // The signals bring later changes only, so the first state is drawn by hand. The count of
        // placed teams has no signal here; it is taken now and again whenever the screen becomes
        // active.
        showBuildings();
        onPlayerIsWarriorChange();
        updateCommandsCount();
    }

    Ref<INotifyIconController> dotController() const override {
        return make<ClanWarSetDefenderTeamsNotifyIconController>(screen.type);
    }

    void selectBuilding(int position) override {
        // Map positions count from 0 and fortification ids from 1, so the first building, position
        // 0, asks for id 1. A position the library has no fortification for opens nothing.
        const ClanWarFortificationId* id = ClanWarFortificationId::valueOf(position + 1);
        if (model().lib->getFortificationById(id))
            make<ClanWarBuildingPlanPopupMediator>(screen.type, id)
                ->open(screen.stashClick(concat("selectBuilding_", id->alias())));
    }

    void assignChampions() override {
        make<ClanWarAssignChampionsPopupMediator>(screen.type)->open(screen.stashClick("members"));
    }

    /// The building's plan and the defence teams close back onto the screen.
    void onActivate() override { updateCommandsCount(); }

    // Removes the part from all slots of the plan, not building by building, so each slot that
    // showBuildings() followed is covered without a list of them.
    void dispose() override {
        ClanWarNextWarDefence& defence = *model().nextWarDefence;
        defence.update.removeAll(this);
        defence.membersUpdate.removeAll(this);
        defence.updateTeam.removeAll(this);
        for (const Ref<ClanWarSlot>& slot : defence.getSlots())
            slot->update.removeAll(this);
        ClanWarPlanScreenPart::dispose();
    }

private:
    ClanWarModel& model() const { return modelOf(screen.type); }

    void showBuildings() {
        const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
        // The map asks for each fortification's slots through this callback, which also follows
        // them, so that a defender placed or removed in one redraws the buildings.
        _clip->map->showFortifications(
            screen.type, [this](const ClanWarFortificationDescription& fortification) {
                std::vector<ClanWarSlot*> slots = planSlots(screen.type, fortification);
                for (ClanWarSlot* slot : slots)
                    slot->update.add(this, &ClanWarModelPlanPart::showBuildings);
                return slots;
            });
        if (clan)
            _clip->map->setClanIcon(clan->icon());
    }

    /// The player's champion status, and what the apply button offers him.
    void onPlayerIsWarriorChange() {
        const ClanWarNextWarDefence& defence = *model().nextWarDefence;
        const bool champion = defence.isUserMember(self());
        ClanWarPlanChampionClip& panel = *_clip->champion_panel;
        panel.setChampionStatus(champion);
        // Both teams set outranks the champion status: with heroes and titans saved the button has
        // label 2 for anybody. With one kind missing a champion gets 3 and another member 1.
        const bool bothSet = isSet(defence.getTeam(self(), UnitType::HERO).getTeams()) &&
                             isSet(defence.getTeam(self(), UnitType::TITAN).getTeams());
        panel.button_apply->setLabel(translate(bothSet    ? "UI_CLAN_WAR_PLAN_WINDOW_APPLY_BUTTON_2"
                                               : champion ? "UI_CLAN_WAR_PLAN_WINDOW_APPLY_BUTTON_3"
                                                          : "UI_CLAN_WAR_PLAN_WINDOW_APPLY_BUTTON_1"));
    }

    /// How many of the player's two teams stand in a slot.
    void updateCommandsCount() {
        // Gives 0, 1 or 2: one for a placed hero team and one for a placed titan team. A team that
        // is saved but stands in no slot is not counted.
        const ClanWarNextWarDefence& defence = *model().nextWarDefence;
        int placed = 0;
        for (const UnitType& kind : {UnitType::HERO, UnitType::TITAN})
            if (defence.getTeam(self(), kind).slotId())
                ++placed;
        _clip->champion_panel->tf_champion_count->setText(
            translateArgs("UI_CLAN_WAR_PLAN_WINDOW_TEAMS_COUNTER", placed));
    }

    /// Every member may look at his defence; one whom the clan does not let fight is told so instead.
    void showDefendersSelect() {
        const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
        const ClanMemberValueObject* member = clan ? clan->getMemberById(self().alias()) : nullptr;
        // A player without a clan, or one the clan has no record for, gets the message too, as
        // there is nobody whose leave to fight could be asked.
        if (member && member->battleIsAllowed()) {
            auto select = make<ClanWarSelectDefendersPopupMediator>(screen.type);
            select->open(screen.stashClick("apply"));
            select->stashClick(concat(screen.type.suffix(), "guild_war_championship_attempt"));
            return;
        }
        // The click is recorded here as well, though no window takes the returned parameters.
        screen.stashClick("apply");
        PopupList::instance().message(translate("UI_CLAN_WAR_MEMBERS_REFUNDER_DESC"),
                                      translate("UI_CLAN_WAR_MEMBERS_REFUND_TITLE"),
                                      translate("UI_CLAN_WAR_MEMBERS_REFUND_CLOSE"));
    }

    ClanWarPlanScreenClip* _clip = nullptr;
};

} // namespace

// The plan screen.

ClanWarPlanScreen::ClanWarPlanScreen(const ClanWarType& type)
    : AsyncPopupBase(ASSET, nullptr, true, type.addPrefix(WINDOW_NAME)),
      type(type),
      _part(type == ClanWarType::LOCAL ? Ref<ClanWarPlanScreenPart>(make<ClanWarPlanScreenMediator>(*this))
                                       : Ref<ClanWarPlanScreenPart>(make<ClanWarModelPlanPart>(*this))) {
    addRequiredAsset(ClanScreenChatMenu::ASSET);
    // Goes with the early return at the end of onAssetLoaded(): the war that does not ask for this
    // asset must not create the tutor from it.
    if (type != ClanWarType::GLOBAL)
        addRequiredAsset(OverlayTutorClip::ASSET);
    setBgData(clanWarBackground(type));
    // The plan is the clan's: one who leaves it or is dismissed is left without it, as without its windows.
    GameModel::player().clan->signal_clanUpdate.add(this, [this] {
        // The signal also comes for changes within a clan, so the screen closes only when the
        // player has none left.
        if (!GameModel::player().clan->clan())
            close();
    });
}

ClanWarPlanScreen::~ClanWarPlanScreen() = default;

Texture* ClanWarPlanScreen::backdrop() const {
    return backdropFrom(&popupTheme(), CLAN_WAR_BACKDROP);
}

// Builds the screen once its asset is there, and the order matters: the scroller and its field
// first, then the clip over them, then the placing, and the part last of all, since it fills a
// clip that must already exist. Until this has run _clip is null, which the other methods take as
// the sign that there is nothing to update.
void ClanWarPlanScreen::onAssetLoaded() {
    takeFullScreen();
    createScroll();
    _clip = asset()->create<ClanWarPlanScreenClip>(concat(type.alias(), "_clan_warplan_view"));
    addChild(_clip->graphics());
    // Measured before setInitialPosition() stretches the picture. Read later it would give the
    // stretched width, and the next resize would centre the map by a wrong figure.
    _fieldWidth = _clip->bg->graphics()->width();
    // The picture and the map move from the clip to the scrolled field, so that they scroll
    // together while the title and the champion panel stay where they are.
    _field->addChild(_clip->bg->graphics());
    _field->addChild(_clip->map->graphics());
    _clip->top->setTitle(translate(concat("UI_", type.upperAlias(), "_CLAN_WARPLAN_VIEW_TF_HEADER")));
    _clip->top->button_close->signal_click.add(this, &PopupBase::close);
    ClanWarMapClip& map = *_clip->map;
    // Each handler keeps its position by value, as the loop's variable is gone when a building is
    // clicked. The position is what selectBuilding() turns into a fortification.
    for (size_t position = 0; position < map.building.size(); ++position)
        map.building[position]->button->signal_click.add(
            this, [this, position] { action_selectPlanBuilding(static_cast<int>(position)); });
    place();
    _part->build(*_clip);
    setInitialPosition();

    ClanWarPlanChampionClip& panel = *_clip->champion_panel;
    // Not every clip has a place for the dot at the apply button; where it is missing the dot goes
    // to the champions button, which must then have one.
    GuiClipLayoutContainer& dotPlace =
        panel.button_apply_icon ? *panel.button_apply_icon : *panel.button_champions_icon;
    _dot = make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(dotPlace.container()));
    _dot->addController(_part->dotController());

    // The clan talks its plan over without leaving it.
    _chatMenu = make<ClanScreenChatMenu>(stashParams());
    _chatMenu->setPopupBgData(planBackground());
    addChild(_chatMenu.get());

    // For this war _tutor stays null, which is why dispose() tests it.
    if (type == ClanWarType::GLOBAL)
        return;
    RsxGameAsset* tutorAsset = AssetStorage::rsx().getByName(OverlayTutorClip::ASSET);
    _tutor = tutorAsset->create<ClanWarPlanScreenTutorClip>(ClanWarPlanScreenTutorClip::CLIP);
    _tutor->createToggle(*tutorAsset);
    _tutor->setScreen(this);
    _tutor->setStashParams(stashParams());
    addChild(_tutor->graphics());
}

void ClanWarPlanScreen::createScroll() {
    _scroll = make<StopScrollContainer>();
    // Sideways scrolling only, and only as far as the field is wider than the view.
    _scroll->setScrollPolicy(ScrollPolicy::Auto, ScrollPolicy::Off);
    _scroll->setElasticity(0.3);
    // The field's picture reaches above and below the scroller on a tall screen, and clipping
    // would cut it off at the scroller's edge.
    _scroll->setClipContent(false);
    addChild(_scroll);
    _field = make<Sprite>();
    _scroll->viewPort().addChild(_field);
}

void ClanWarPlanScreen::place() {
    const FullScreenPopupParams screen;
    _scroll->setSize(screen.localAppWidth, screen.baseHeight);
    _scroll->setPosition(screen.left(), 0);
    _layout.moveBy(*_clip->champion_panel->graphics(), screen.uiOffsetX, 0);
}

void ClanWarPlanScreen::setInitialPosition() {
    if (!_clip)
        return;
    const FullScreenPopupParams screen;
    // Half the difference between screen and field, negative when the field is wider. On a screen
    // of 1200 a field of 1000 gives 100: the field moves to 100 and the scroll is 0. On a screen
    // of 800 it gives -100: the field stays at 0 and the scroll is 100, so the middle shows in
    // both cases.
    const double gap = (screen.localAppWidth - _fieldWidth) / 2;
    _field->setX(std::max(gap, 0.0));
    _scroll->setHorizontalScrollPosition(std::max(-gap, 0.0));
    // The field's picture reaches every edge of a larger screen, past the scroller's own height, while the
    // map keeps its place on it.
    DisplayObject& picture = *_clip->bg->graphics();
    // The picture is a child of the field, so moving it back by the field's own offset brings it
    // to the screen's left edge. With a gap of 100 it stands at -100 and is 1200 wide; with a
    // negative gap it stays at 0 with the field's width.
    picture.setPosition(-std::max(gap, 0.0), screen.top());
    picture.setSize(std::max<double>(screen.localAppWidth, _fieldWidth), screen.localAppHeight);
}

// Has no effect before the asset has loaded, and the request is not kept for later.
void ClanWarPlanScreen::setHintShown(bool shown) {
    if (_clip)
        _clip->tf_hint->graphics()->setVisible(shown);
}

void ClanWarPlanScreen::onScreenResize() {
    AsyncPopupBase::onScreenResize();
    // A resize before loading needs no work here, since onAssetLoaded() places everything by the
    // screen's size at that time.
    if (!_clip)
        return;
    place();
    setInitialPosition();
}

void ClanWarPlanScreen::onActivate() {
    AsyncPopupBase::onActivate();
    // The screen can become active before its asset has loaded; the part has no clip to write to
    // until build() has run.
    if (_clip)
        _part->onActivate();
}

void ClanWarPlanScreen::action_assignChampions() {
    _part->assignChampions();
}

void ClanWarPlanScreen::action_selectPlanBuilding(int position) {
    _part->selectBuilding(position);
}

void ClanWarPlanScreen::dispose() {
    // The dot, the buildings, the chat menu and the scroller are made or filled in
    // onAssetLoaded(), so a screen closed before that has none of them to dispose of.
    if (_clip) {
        _dot->dispose();
        // The buildings follow the model's slots, which outlive the screen.
        for (const Ref<ClanWarBuildingComponent>& building : _clip->map->building)
            building->dispose();
        _chatMenu->dispose();
        if (_tutor)
            _tutor->dispose();
        _scroll->stopScrolling();
    }
    // Outside the test for the clip, because the constructor follows this signal and creates the
    // part whether or not the asset ever loads.
    GameModel::player().clan->signal_clanUpdate.removeAll(this);
    _part->dispose();
    AsyncPopupBase::dispose();
}

} // namespace velmora::clan_war
