#include "features/clan_war/ui/plan_screen.h"

#include "base/global.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/fortification_map.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

/// The open plan, which a failed fill closes.
struct OpenPlan {
    WeakRef<ClanWarPlanScreenMediator> mediator;
};

std::string teamKind(bool hero) {
    return translate(hero ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN");
}

} // namespace

// The plan's mediator.

ClanWarPlanScreenMediator::ClanWarPlanScreenMediator(Player& player)
    : ClanPopupMediatorBase(player),
      _us(make<ClanWarParticipantValueObject>(Ref<ClanBasicInfoValueObject>(clanWarData().playerClan()),
                                              std::nullopt)) {
    global<OpenPlan>().mediator = this;
    clanWarData().signal_fillFortificationFailed.add(this, [this] { close(); });
    clanWarData().action_updateDefenderData();
}

ClanWarPlanScreenMediator* ClanWarPlanScreenMediator::instance() {
    return global<OpenPlan>().mediator.get();
}

Ref<PopupBase> ClanWarPlanScreenMediator::createPopup() {
    return make<ClanWarPlanScreen>(this);
}

void ClanWarPlanScreenMediator::dispose() {
    if (instance() == this)
        global<OpenPlan>().mediator = nullptr;
    clanWarData().signal_fillFortificationFailed.removeAll(this);
    if (_permissions)
        _permissions->dispose();
    ClanPopupMediatorBase::dispose();
}

std::string ClanWarPlanScreenMediator::title_leader() const {
    return highlightedLeaderTitle(clanWarData().playerClan());
}

std::string ClanWarPlanScreenMediator::title_warlord() const {
    return highlightedWarlordTitle(clanWarData().playerClan());
}

bool ClanWarPlanScreenMediator::playerPermission_defenseManagement() const {
    return clanWarData().property_playerPermission_defenseManagement().value();
}

bool ClanWarPlanScreenMediator::playerPermission_warrior() const {
    return clanWarData().playerPermission_warrior();
}

bool ClanWarPlanScreenMediator::defendersInitialized() const {
    return clanWarData().defendersInitialized();
}

const Signal<>& ClanWarPlanScreenMediator::signal_defendersUpdate() const {
    return clanWarData().signal_occupiedSlotsCountUpdate;
}

const BooleanGroupProperty& ClanWarPlanScreenMediator::properties_permissions() {
    if (!_permissions)
        _permissions =
            make<BooleanGroupProperty>(clanWarData().property_playerIsWarrior(),
                                       clanWarData().property_playerPermission_defenseManagement());
    return *_permissions;
}

std::vector<ClanWarPlanSlotValueObject*>
ClanWarPlanScreenMediator::getSlots(const ClanWarFortificationDescription& fortification) const {
    return clanWarData().getSlots(fortification);
}

void ClanWarPlanScreenMediator::action_assignChampions() {
    make<ClanWarAssignChampionsPopupMediator>(player)->open(stashClick("guild_war_championship_mark"));
}

void ClanWarPlanScreenMediator::action_selectPlanBuilding(
    const ClanWarFortificationDescription& fortification) {
    make<ClanWarBuildingPlanPopupMediator>(player, fortification, getSlots(fortification))
        ->open(stashClick(concat("guild_war_building_defence_plan:", fortification.id)));
}

// The plan's screen.

ClanWarPlanScreen::ClanWarPlanScreen(ClanWarPlanScreenMediator* mediator)
    : AsyncPopupBase(ASSET, mediator, true, WINDOW_NAME), _mediator(mediator) {
    addRequiredAsset("clan_war_tutor.rsx");
}

ClanWarPlanScreen::~ClanWarPlanScreen() = default;

void ClanWarPlanScreen::onAssetLoaded() {
    _clip = asset()->create<ClanWarPlanScreenClip>("clan_war_plan_view");
    _clip->connect(
        *this, {_mediator, &ClanWarPlanScreenMediator::action_assignChampions}, [this](int position) {
            if (const auto* fortification = DataStorage::clanWar().getFortificationById(position + 1))
                _mediator->action_selectPlanBuilding(*fortification);
        });
    placeChampions();
    _clip->tf_hint->setText(
        translateArgs("UI_CLAN_WAR_PLAN_HINT", _mediator->title_leader(), _mediator->title_warlord()));
    _mediator->signal_defendersUpdate().add(this, &ClanWarPlanScreen::showBuildings);
    clanWarData().signal_warriorsUpdate.add(this, &ClanWarPlanScreen::showBuildings);
    clanWarData().signal_defendersUpdate.add(this, &ClanWarPlanScreen::showBuildings);
    // What a slot lets the player do follows the player's role and champion mark.
    _mediator->properties_permissions().signal_update.add(this, &ClanWarPlanScreen::showBuildings);
    showBuildings();
    _championsDot =
        make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(_clip->button_champions_icon->container()));
    _championsDot->addController(make<ClanWarChampionsIconController>());

    RsxGameAsset* tutorAsset = AssetStorage::rsx().getByName("clan_war_tutor.rsx");
    _tutor = tutorAsset->create<ClanWarPlanScreenTutorClip>(ClanWarPlanScreenTutorClip::CLIP);
    _tutor->createToggle(*tutorAsset);
    _tutor->setScreen(this);
    _tutor->setStashParams(_mediator->stashParams());
    addChild(_tutor->graphics());
}

void ClanWarPlanScreen::onScreenResize() {
    AsyncPopupBase::onScreenResize();
    if (_clip)
        placeChampions();
}

void ClanWarPlanScreen::placeChampions() {
    // The champions keep to the right edge of the screen, under the header's band, which a taller screen
    // stretches up to its top.
    const FullScreenPopupParams screen;
    for (DisplayObject* part :
         std::initializer_list<DisplayObject*>{_clip->button_champions->graphics(), _clip->tf_champions.get(),
                                               _clip->button_champions_icon->graphics()})
        _layout.moveBy(*part, screen.uiOffsetX, 0);
}

void ClanWarPlanScreen::showBuildings() {
    const ClanPrivateInfoValueObject* clan = clanWarData().playerClan();
    if (!_clip || !clan)
        return;
    _clip->map->setClanIcon(clan->icon());
    for (const ClanWarFortificationDescription* fortification :
         DataStorage::clanWar().getFortificationList()) {
        const size_t position = static_cast<size_t>(fortification->id) - 1;
        if (position >= _clip->map->building.size())
            continue;
        std::vector<const ClanWarSlotBase*> slots;
        for (const ClanWarPlanSlotValueObject* slot : _mediator->getSlots(*fortification))
            slots.push_back(slot);
        _clip->map->building[position]->setData(*fortification, clan->icon(), slots);
    }
    _clip->tf_champions->setText(translateArgs("UI_CLAN_WAR_PLAN_CHAMPION_COUNT",
                                               clanWarData().warriorsCount(), clanWarData().maxChampions()));
}

void ClanWarPlanScreen::dispose() {
    clanWarData().signal_warriorsUpdate.removeAll(this);
    clanWarData().signal_defendersUpdate.removeAll(this);
    if (_championsDot)
        _championsDot->dispose();
    if (_tutor)
        _tutor->dispose();
    AsyncPopupBase::dispose();
}

// A building's plan.

ClanWarBuildingPlanPopupMediator::ClanWarBuildingPlanPopupMediator(
    Player& player, const ClanWarFortificationDescription& fortification,
    std::vector<ClanWarPlanSlotValueObject*> slots)
    : ClanPopupMediatorBase(player), _fortification(fortification) {
    std::ranges::sort(slots, [](const auto* a, const auto* b) { return a->slotNumber() < b->slotNumber(); });
    _slots.assign(slots.begin(), slots.end());
}

bool ClanWarBuildingPlanPopupMediator::playerIsAdmin() const {
    return clanWarData().property_playerPermission_defenseManagement().value();
}

void ClanWarBuildingPlanPopupMediator::action_placeMyTeam(ClanWarPlanSlotValueObject& slot) {
    if (!clanWarData().getDefenderByUid(clanWarData().playerId(), slot.isHeroSlot()))
        return PopupList::instance().message(translate("UI_CLAN_WAR_PLAN_NO_TEAM"));
    clanWarData().action_fillFortificationWithPlayer(slot);
}

void ClanWarBuildingPlanPopupMediator::action_chooseDefender(ClanWarPlanSlotValueObject& slot) {
    make<ClanWarDefenderSelectPopupMediator>(player, slot)->open(stashClick("choose_defender"));
}

void ClanWarBuildingPlanPopupMediator::action_remove(ClanWarPlanSlotValueObject& slot) {
    clanWarData().action_removeDefender(slot);
}

namespace {

class ClanWarBuildingPlanPopup
    : public ThemePopup<ClanWarBuildingPlanPopupClip, ClanWarBuildingPlanPopupMediator> {
public:
    explicit ClanWarBuildingPlanPopup(ClanWarBuildingPlanPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_building_plan", "clan_war_building_plan") {}

private:
    void build() override {
        clip->setFortification("LOCAL", mediator->fortification().name(),
                               mediator->fortification().pointReward);
        const auto& slots = mediator->slots();
        clip->row.showFirst(slots.size(), [&](ClanWarPlanSlotRowClip& row, size_t index) {
            ClanWarPlanSlotValueObject* slot = slots[index];
            row.setActions({this, [this, slot] { mediator->action_placeMyTeam(*slot); }},
                           {this, [this, slot] { mediator->action_chooseDefender(*slot); }},
                           {this, [this, slot] { mediator->action_remove(*slot); }});
            slot->signal_updateState.add(this, [this, index] { showRow(index); });
            slot->signal_updatedTeam.add(this,
                                         [this, index](ClanWarPlanSlotValueObject&) { showRow(index); });
            showRow(index);
        });
    }

    void showRow(size_t index) {
        ClanWarPlanSlotRowClip& row = *clip->row[index];
        const ClanWarPlanSlotValueObject& slot = *mediator->slots()[index];
        const ClanWarDefenderValueObject* defender = slot.defender();
        const UserInfo* user = defender ? defender->user() : nullptr;
        row.setDefender(
            translateArgs("UI_CLAN_WAR_PLAN_SLOT", slot.slotNumber(), teamKind(slot.isHeroSlot())),
            defender ? std::optional(user ? user->nickname() : defender->userId()) : std::nullopt,
            slot.teamPower());
        row.team->setUnitTeam(slot.team());
        row.setButtons(slot.canSetupUser(), slot.canSetupUser() && slot.playerIsAdmin(),
                       slot.canRemoveUser());
    }
};

} // namespace

Ref<PopupBase> ClanWarBuildingPlanPopupMediator::createPopup() {
    return make<ClanWarBuildingPlanPopup>(this);
}

// Choosing a defender.

ClanWarDefenderSelectPopupMediator::ClanWarDefenderSelectPopupMediator(Player& player,
                                                                       ClanWarPlanSlotValueObject& slot)
    : ClanPopupMediatorBase(player), _slot(&slot) {}

std::vector<Ref<ClanWarDefenderValueObject>> ClanWarDefenderSelectPopupMediator::defenders() const {
    std::vector<Ref<ClanWarDefenderValueObject>> fitting;
    for (ClanWarDefenderValueObject* defender : clanWarData().action_filterDefenders(*_slot))
        if (clanWarData().getUserIsWarrior(defender->userId()))
            fitting.push_back(defender);
    std::ranges::stable_partition(fitting, [](const auto& defender) { return defender->currentSlot() == 0; });
    return fitting;
}

void ClanWarDefenderSelectPopupMediator::action_select(ClanWarDefenderValueObject& defender) {
    clanWarData().action_fillFortificationWithDefender(*_slot, &defender)->onClientExecute(this, [this] {
        close();
    });
}

namespace {

class ClanWarDefenderRowRenderer : public ListItemRenderer<Ref<ClanWarDefenderValueObject>> {
public:
    explicit ClanWarDefenderRowRenderer(ClanWarDefenderSelectPopupMediator* mediator)
        : _mediator(mediator), _clip(popupTheme().create<ClanWarDefenderRowClip>("clan_war_defender_row")) {
        addChild(_clip->graphics());
        _clip->setSelect({this, [this] {
                              if (data() && _mediator)
                                  _mediator->action_select(*data());
                          }});
    }

private:
    void commitData() override {
        const ClanWarDefenderValueObject& defender = *data();
        const ClanWarSlotDescription* slot = defender.currentSlotDesc();
        _clip->setDefender(defender.user() ? defender.user()->nickname() : defender.userId(),
                           defender.teamPower(), slot ? slot->fortificationDesc->name() : "");
        _clip->team->setUnitTeam(defender.team());
    }

    WeakRef<ClanWarDefenderSelectPopupMediator> _mediator;
    Ref<ClanWarDefenderRowClip> _clip;
};

class ClanWarDefenderSelectPopup
    : public ThemePopup<ClanWarDefenderSelectPopupClip, ClanWarDefenderSelectPopupMediator> {
public:
    explicit ClanWarDefenderSelectPopup(ClanWarDefenderSelectPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_defender_select", "clan_war_defender_select") {}

private:
    void build() override {
        ClanWarDefenderSelectPopupMediator* owner = mediator;
        clip->show(mediator->defenders(), [owner] { return make<ClanWarDefenderRowRenderer>(owner); }, 6);
    }
};

} // namespace

Ref<PopupBase> ClanWarDefenderSelectPopupMediator::createPopup() {
    return make<ClanWarDefenderSelectPopup>(this);
}

// Champions.

ClanWarAssignChampionsPopupMediator::ClanWarAssignChampionsPopupMediator(Player& player)
    : ClanPopupMediatorBase(player) {
    clanWarData().signal_warriorsUpdate.add(this, [this] { signal_update.dispatch(); });
}

void ClanWarAssignChampionsPopupMediator::dispose() {
    clanWarData().signal_warriorsUpdate.removeAll(this);
    ClanPopupMediatorBase::dispose();
}

std::vector<ClanWarChampionRow> ClanWarAssignChampionsPopupMediator::rows() const {
    std::vector<ClanWarChampionRow> rows;
    const ClanPrivateInfoValueObject* clan = clanWarData().playerClan();
    if (!clan)
        return rows;
    for (const auto& member : clan->members())
        rows.push_back({member, clanWarData().getUserIsWarrior(member->id()),
                        clanWarData().getDefenderByUid(member->id(), true),
                        clanWarData().getDefenderByUid(member->id(), false)});
    std::ranges::stable_partition(rows, [](const ClanWarChampionRow& row) { return row.champion; });
    return rows;
}

int ClanWarAssignChampionsPopupMediator::championCount() const {
    return clanWarData().warriorsCount();
}

int ClanWarAssignChampionsPopupMediator::maxChampions() const {
    return clanWarData().maxChampions();
}

bool ClanWarAssignChampionsPopupMediator::mayAssign() const {
    return clanWarData().mayNameChampions();
}

void ClanWarAssignChampionsPopupMediator::action_toggle(const std::string& userId) {
    if (clanWarData().getUserIsWarrior(userId))
        return void(clanWarData().action_clanWarEnableWarrior({}, {userId}));
    if (championCount() >= maxChampions())
        return PopupList::instance().message(translateArgs("UI_CLAN_WAR_CHAMPIONS_LIMIT", maxChampions()));
    clanWarData().action_clanWarEnableWarrior({userId}, {});
}

namespace {

class ClanWarChampionRowRenderer : public ListItemRenderer<ClanWarChampionRow> {
public:
    explicit ClanWarChampionRowRenderer(ClanWarAssignChampionsPopupMediator* mediator)
        : _mediator(mediator), _clip(popupTheme().create<ClanWarChampionRowClip>("clan_war_champion_row")) {
        addChild(_clip->graphics());
        _clip->button_toggle->signal_click.add(this, [this] {
            if (_mediator)
                _mediator->action_toggle(data().member->id());
        });
    }

private:
    void commitData() override {
        const ClanWarChampionRow& row = data();
        _clip->tf_name->setText(row.member->nickname());
        _clip->tf_role->setText(row.member->clanRoleString());
        // A record without units is no team.
        const auto power = [](const Ref<ClanWarDefenderValueObject>& team) {
            return team && !team->team().empty() ? std::optional(team->teamPower()) : std::nullopt;
        };
        _clip->show(row.champion, power(row.heroes), power(row.titans));
        _clip->button_toggle->setLabel(
            translate(row.champion ? "UI_CLAN_WAR_UNMAKE_CHAMPION" : "UI_CLAN_WAR_MAKE_CHAMPION"));
        _clip->button_toggle->graphics()->setVisible(_mediator && _mediator->mayAssign());
    }

    WeakRef<ClanWarAssignChampionsPopupMediator> _mediator;
    Ref<ClanWarChampionRowClip> _clip;
};

class ClanWarAssignChampionsPopupClip : public PopupClipBase {
public:
    Child<SpecialClipLabel> tf_counter{this, "tf_counter", make<SpecialClipLabel>()};
    Child<GameScrolledListClip> list{this, "list"};
};

class ClanWarAssignChampionsPopup
    : public ThemePopup<ClanWarAssignChampionsPopupClip, ClanWarAssignChampionsPopupMediator> {
public:
    explicit ClanWarAssignChampionsPopup(ClanWarAssignChampionsPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_champions", "clan_war_champions") {}

private:
    void build() override {
        clip->setTitle(translate("UI_CLAN_WAR_PLAN_CHAMPIONS"));
        GameScrolledList& list = *clip->list->list;
        list.setLayout(Layout::vertical(4));
        ClanWarAssignChampionsPopupMediator* owner = mediator;
        list.setItemRendererFactory([owner] { return make<ClanWarChampionRowRenderer>(owner); });
        mediator->signal_update.add(this, &ClanWarAssignChampionsPopup::show);
        show();
    }

    void show() {
        clip->tf_counter->setText(championCounter(mediator->championCount(), mediator->maxChampions()));
        clip->list->list->setItems(mediator->rows());
    }
};

} // namespace

Ref<PopupBase> ClanWarAssignChampionsPopupMediator::createPopup() {
    return make<ClanWarAssignChampionsPopup>(this);
}

} // namespace velmora
