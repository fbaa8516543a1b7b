/*
 * Draws the clan war under way as a map with two pages, ours and the enemy's, and opens from it
 * the window of a fortification or of a side's members. Mediators read the player's war data and
 * decide what may be shown or done; popups draw their answers and send taps back to them. The map
 * and the fortification's window listen to the war's slots, points or tries and redraw themselves
 * whole on a change. The war can end at any moment, so most lookups ask for the current war anew
 * and accept that there is none. The map, which needs a war to open, closes with it, and so does
 * the attack window.
 */
#include "features/clan_war/ui/war_screen.h"

#include "base/logger.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/tween.h"
#include "features/clan/model/clan_records.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/ui/fortification_map.h"
#include "features/clan_war/ui/plan_screen.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/clan_war/ui/war_window_clips.h"
#include "game/assets/asset_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/scrolled_list.h"

#include <array>
#include <optional>
#include <utility>

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

/// A slot that no team held reads so whatever its state, which its row tells beside it: a taken one was
/// taken empty.
std::string nameOf(const ClanWarDefenderValueObject* defender) {
    if (!defender)
        return translate("UI_CLAN_WAR_SLOT_NO_DEFENDER");
    // A defender whose user is not known is shown by the bare user id, so a held slot still names
    // someone.
    return defender->user() ? defender->user()->nickname() : defender->userId();
}

/// All that a fortification gives: its own points and its slots'.
template <typename Slots>
int pointsWorth(const ClanWarFortificationDescription& fortification, const Slots& slots) {
    // A fortification with a reward of 50 and two slots worth 20 each gives 50 + 20 + 20 = 90. It
    // is a template because the map passes a plain vector of slot pointers and the fortification's
    // mediator passes its own list; both need no more than `->pointsTotal()` on an element.
    int points = fortification.pointReward;
    for (const auto& slot : slots)
        points += slot->pointsTotal();
    return points;
}

// The mean of the team's health shares as a whole percent. Shares of 1, 1 and 0 sum to 2, and 100
// * 2 / 3 is rounded to 67.
int averageHealth(const ClanWarDefenderValueObject* defender) {
    // A team without recorded health counts as unhurt. The check for an empty list also keeps the
    // division below from dividing by zero.
    if (!defender || !defender->hpPercentState() || defender->hpPercentState()->empty())
        return 100;
    double sum = 0;
    for (double share : *defender->hpPercentState())
        sum += share;
    return static_cast<int>(std::lround(100 * sum / static_cast<double>(defender->hpPercentState()->size())));
}

} // namespace

// The war map's mediator.

ClanWarScreenMediator::ClanWarScreenMediator(Player& player) : ClanPopupMediatorBase(player) {
    // Both sides are taken once, here, and serve the map for as long as it is open. That is why a
    // war must exist at this point, while the slot lookups below can do without one.
    PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    ensure(war, "the war map opens only during a war");
    _us = &war->participant_us();
    _them = &war->participant_them();
}

Ref<PopupBase> ClanWarScreenMediator::createPopup() {
    return make<ClanWarScreen>(this);
}

std::vector<ClanWarSlotValueObject*>
ClanWarScreenMediator::getOurSlots(const ClanWarFortificationDescription& fortification) const {
    // The war is looked up at each call and not kept. Once it is over the caller gets an empty
    // list, which showMaps draws as a closed building.
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war ? war->getOurSlotsByFortification(fortification) : std::vector<ClanWarSlotValueObject*>();
}

std::vector<ClanWarSlotValueObject*>
ClanWarScreenMediator::getEnemySlots(const ClanWarFortificationDescription& fortification) const {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    return war ? war->getEnemySlotsByFortification(fortification) : std::vector<ClanWarSlotValueObject*>();
}

void ClanWarScreenMediator::action_selectEnemyBuilding(const ClanWarFortificationDescription& fortification) {
    // The list of slots is settled at the tap, but its entries are the war's own slots, so the
    // window can follow their signals afterwards.
    make<ClanWarAttackPopupMediator>(player, fortification, getEnemySlots(fortification))
        ->open(stashClick("guild_war_building_attack"));
}

void ClanWarScreenMediator::action_selectMyBuilding(const ClanWarFortificationDescription& fortification) {
    make<ClanWarDefensePopupMediator>(player, fortification, getOurSlots(fortification))
        ->open(stashClick("guild_war_building_defence"));
}

void ClanWarScreenMediator::action_openMembers(bool ours) {
    make<ActiveClanWarMembersPopupMediator>(ours ? *_us : *_them)
        ->open(stashClick(ours ? "members_our" : "members_their"));
}

// The war map.

ClanWarScreen::ClanWarScreen(ClanWarScreenMediator* mediator)
    : AsyncPopupBase(clan_war::ClanWarScreen::ASSET, mediator, true, WINDOW_NAME), _mediator(mediator) {
    // addTutorial fetches this asset by name and creates clips from it straight away, so it has to
    // be loaded before onAssetLoaded runs.
    addRequiredAsset(OverlayTutorClip::ASSET);
}

ClanWarScreen::~ClanWarScreen() = default;

Texture* ClanWarScreen::backdrop() const {
    return backdropFrom(&popupTheme(), clan_war::CLAN_WAR_BACKDROP);
}

// Once built: the war's field is opaque, and every resize spreads it over the screen again at once.
bool ClanWarScreen::hidesStage() const {
    return _clip && coversScreen(*this, *_clip->bg->graphics());
}

// Builds the screen once its assets are there. The clip comes first, since everything after it
// draws into it or listens to it.
void ClanWarScreen::onAssetLoaded() {
    _clip = asset()->create<ClanWarScreenClip>("clan_war_view");
    _clip->connect(
        *this, [this](int page) { setState(page); },
        [this](bool ours) { _mediator->action_openMembers(ours); },
        [this](bool ours, int position) {
            // The clip counts its buildings from 0 and the data counts fortifications from 1, so a
            // tap on position 0 opens fortification 1. showMaps makes the same step the other way;
            // change both together. A position without a fortification is ignored.
            const auto* fortification = DataStorage::clanWar().getFortificationById(position + 1);
            if (!fortification)
                return;
            ours ? _mediator->action_selectMyBuilding(*fortification)
                 : _mediator->action_selectEnemyBuilding(*fortification);
        });
    followSides();
    showMaps();
    addTutorial();
    // The enemy's page opens without animation. followPage is then called directly, so that the
    // bars and the tutorial are right from the start whatever the turn signals. It touches the
    // tutorial, so it must come after addTutorial.
    setState(ClanWarScreenClip::PAGE_THEIRS, 0);
    followPage(ClanWarScreenClip::PAGE_THEIRS);

    // The map is the war's: it closes as the war ends, as the other war's map does, back onto the start
    // screen, which tells of the next war.
    clanWarData().hasActiveWarChange.add(this, &ClanWarScreen::closeWhenTheWarEnds);
    // The war may have ended while the assets were loading, before the listener above was there to
    // hear it. No further change would then come to close the map, so the state is checked once by
    // hand.
    closeWhenTheWarEnds();
}

// Any change of points or of a slot's state on either side redraws both maps. That costs more than
// updating one building, but banners, points, locks and ruins cannot drift apart.
void ClanWarScreen::followSides() {
    for (const bool ours : {true, false}) {
        ClanWarParticipantValueObject& side =
            ours ? _mediator->participant_us() : _mediator->participant_them();
        // A side may have no points property; its map then follows its slots alone.
        if (const IntProperty* points = side.property_points())
            points->signal_update.add(this, [this](int) { showMaps(); });
        for (const auto& [id, slot] : side.slots())
            slot->property_clanWarSlotState().signal_update.add(
                this, [this](const ClanWarSlotState*) { showMaps(); });
    }
}

void ClanWarScreen::addTutorial() {
    RsxGameAsset* tutorAsset = AssetStorage::rsx().getByName(OverlayTutorClip::ASSET);
    _tutor = tutorAsset->create<ClanWarScreenTutorClip>(ClanWarScreenTutorClip::CLIP);
    _tutor->createToggle(*tutorAsset);
    _tutor->setScreen(this);
    _tutor->setStashParams(_mediator->stashParams());
    addChild(_tutor->graphics());

    // While a page turns neither bar nor the tutorial shows; then the bar to the other page does, and the
    // tutorial over the enemy's page.
    _clip->signal_turnStart.add(this, [this] {
        _clip->attack_ui->graphics()->setVisible(false);
        _clip->defense_ui->graphics()->setVisible(false);
        _tutor->graphics()->setVisible(false);
    });
    // The signal hands over the page that the turn ended on, and followPage brings back what
    // belongs to it.
    _clip->signal_turnComplete.add(this, &ClanWarScreen::followPage);
}

// Serves both the signal and the first check after loading. It asks for the present state, so a
// change that leaves a war active does not close the map.
void ClanWarScreen::closeWhenTheWarEnds() {
    if (!clanWarData().hasActiveWar())
        close();
}

// Sets the visibility that a turn took away: attack_ui and the tutorial for the enemy's page,
// defense_ui for ours. It uses the clip and the tutorial without a check, so both must exist
// before the first call.
void ClanWarScreen::followPage(int page) {
    _state = page;
    const bool enemy = page == ClanWarScreenClip::PAGE_THEIRS;
    _clip->attack_ui->graphics()->setVisible(enemy);
    _clip->defense_ui->graphics()->setVisible(!enemy);
    _tutor->graphics()->setVisible(enemy);
}

void ClanWarScreen::showMaps() {
    // Without a clip there is nothing to draw into yet; onAssetLoaded calls this once it has built
    // one.
    if (!_clip)
        return;
    for (const bool ours : {true, false}) {
        ClanWarMapClip& map = _clip->maps->map(ours);
        ClanWarParticipantValueObject& side =
            ours ? _mediator->participant_us() : _mediator->participant_them();
        // Our clan fills defender_info and the enemy fills attacker_info, on both pages. The cast
        // gives the two branches of the conditional one common type to bind to.
        ClanWarFlagRenderer& banner =
            ours ? static_cast<ClanWarFlagRenderer&>(*_clip->vs_header->defender_info)
                 : *_clip->vs_header->attacker_info;
        banner.setData(side);
        map.setClanIcon(side.info().icon());
        for (const ClanWarFortificationDescription* fortification :
             DataStorage::clanWar().getFortificationList()) {
            // Fortification 1 goes to building 0. A fortification for which the map has no
            // building is skipped by the check below, and so is an id of 0, since the unsigned
            // subtraction wraps round to a huge position.
            const size_t position = static_cast<size_t>(fortification->id) - 1;
            if (position >= map.building.size())
                continue;
            const std::vector<ClanWarSlotValueObject*> warSlots =
                ours ? _mediator->getOurSlots(*fortification) : _mediator->getEnemySlots(*fortification);
            // setData takes slots by their base type, and a vector of derived pointers does not
            // convert to a vector of base pointers, so the pointers are copied over.
            const std::vector<const ClanWarSlotBase*> slots(warSlots.begin(), warSlots.end());
            ClanWarBuildingComponent& building = *map.building[position];
            building.setData(*fortification, side.info().icon(), slots);
            // The same worth as the fortification's window tells, not its own points alone.
            building.tf_points->setText(toText(pointsWorth(*fortification, warSlots)));
            // The first slot speaks for the whole fortification, and one without slots counts as
            // closed. The cast down is valid because the list was filled from war slots just
            // above.
            const bool open =
                !slots.empty() &&
                static_cast<const ClanWarSlotValueObject*>(slots.front())->property_isTierAvailable().value();
            // A closed building gets its lock only while its ruin is hidden, so the two are not
            // drawn over each other.
            building.lock->graphics()->setVisible(!open && !building.ruin->graphics()->visible());
        }
    }
}

// A call before the clip is built is dropped, and the map then opens on the enemy's page as
// onAssetLoaded sets it.
void ClanWarScreen::setState(int state, double animationDuration) {
    if (_clip)
        _clip->turnTo(state, animationDuration);
}

// The signal belongs to the war data and not to the screen, so the listener is taken off before
// the teardown; otherwise the war's end could still call into a disposed screen. The tutorial is
// missing if the screen goes before its assets were loaded.
void ClanWarScreen::dispose() {
    clanWarData().hasActiveWarChange.removeAll(this);
    if (_tutor)
        _tutor->dispose();
    AsyncPopupBase::dispose();
}

// A fortification.

ClanWarFortificationPopupMediator::ClanWarFortificationPopupMediator(
    Player& player, const ClanWarFortificationDescription& fortification,
    std::vector<ClanWarSlotValueObject*> slots, bool enemy)
    : ClanPopupMediatorBase(player), _fortification(fortification), _enemy(enemy) {
    // Puts the window's rows in slot order whatever order the caller had. The list is this
    // constructor's own copy, so the caller's stays as it was.
    std::ranges::sort(slots, [](const auto* a, const auto* b) { return a->slotNumber() < b->slotNumber(); });
    _slots.assign(slots.begin(), slots.end());
}

bool ClanWarFortificationPopupMediator::tierLocked() const {
    // The first slot answers for the whole tier. An empty list counts as not locked, which also
    // keeps front() from being called on nothing.
    return !_slots.empty() && !_slots.front()->property_isTierAvailable().value();
}

// Counts what has been won so far. With a reward of 50 and two slots of 20, one slot beaten for
// its full 20 gives 20, and both beaten give 40 + 50 = 90, the same as pointsTotal. The check for
// an empty list is needed because all_of is true for no slots, which would grant the reward for
// nothing.
int ClanWarFortificationPopupMediator::pointsFarmed() const {
    int points = 0;
    for (const auto& slot : _slots)
        points += slot->pointsFarmed();
    // The fortification's own points come with its last slot.
    const bool fallen = !_slots.empty() && std::ranges::all_of(_slots, [](const auto& slot) {
        // States are compared by address, as shared objects and not by their content. A copy of
        // DEFEATED would not match.
        return &slot->slotState() == &ClanWarSlotState::DEFEATED;
    });
    return fallen ? points + _fortification.pointReward : points;
}

int ClanWarFortificationPopupMediator::pointsTotal() const {
    return pointsWorth(_fortification, _slots);
}

bool ClanWarFortificationPopupMediator::anySlotIs(const ClanWarSlotState& state) const {
    return std::ranges::any_of(_slots, [&](const auto& slot) { return &slot->slotState() == &state; });
}

// Decides whether the take button shows, and notes() uses it to explain why it does not. Empty
// slots can be taken on the enemy's side, in an open tier, during a war and with at least one try
// left. The war is checked before its tries are read.
bool ClanWarFortificationPopupMediator::canTakeEmptySlots() const {
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    if (!_enemy || tierLocked() || !war || war->myTries().value() <= 0)
        return false;
    return anySlotIs(ClanWarSlotState::EMPTY);
}

// Gives at most two lines, which is as many as the window has labels for. A third kind of note
// would need another label and another entry in _noteFolds.
std::vector<std::string> ClanWarFortificationPopupMediator::notes() const {
    if (!_enemy) {
        if (anySlotIs(ClanWarSlotState::READY))
            return {translate("UI_CLAN_WAR_DEFENCE_BY_SERVER")};
        return {};
    }
    const PlayerClanWarCurrentInfo* war = clanWarData().currentWar();
    // A locked tier gets no notes, as the window has a label of its own for the lock. Past this
    // line the war exists and the tier is open, and the code below relies on that.
    if (tierLocked() || !war)
        return {};
    std::vector<std::string> lines;
    // Side, tier and war are already settled here and an empty slot is found, so canTakeEmptySlots
    // can fail for lack of tries alone. The text then tells a warrior that the tries are gone, and
    // anyone else that taking slots is for champions.
    if (anySlotIs(ClanWarSlotState::EMPTY) && !canTakeEmptySlots())
        lines.push_back(translate(war->playerPermission_warrior()
                                      ? "UI_CLAN_WAR_EMPTY_SLOTS_NO_TRIES"
                                      : "UI_CLAN_WAR_EMPTY_SLOTS_CHAMPIONS_ONLY"));
    if (anySlotIs(ClanWarSlotState::READY))
        lines.push_back(translate("UI_CLAN_WAR_BATTLES_BY_SERVER"));
    return lines;
}

void ClanWarFortificationPopupMediator::action_takeEmptySlots() {
    // Two taps can land before the take leaves and locks the screen; the second would find the slots gone.
    if (_take && !_take->isAnswered())
        return;
    stashClick("take_empty_slots");
    // The command is kept so that the next tap can ask whether it was answered. Once it is, a new
    // take may start.
    _take = clanWarData().action_takeEmptySlots();
}

namespace {

class ClanWarWarSlotRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_slot{this, "tf_slot"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<ClipLabel> tf_health{this, "tf_health"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<MiniHeroTeamRenderer> team{this, "team", MiniHeroTeamRenderer::atStart()};
    // Declared after tf_state and tf_health because its initializer takes them, and members are
    // initialized in the order of declaration.
    Child<ClipLayout> layout_state{this, "layout_state", ClipLayout::verticalMiddle(2, tf_state, tf_health)};
};

class ClanWarFortificationPopupClip : public PopupClipBase {
public:
    Children<ClanWarWarSlotRowClip> row{this, "row"};
    Child<ClipLabel> tf_points{this, "tf_points"};
    Child<ClipLabel> tf_lock{this, "tf_lock"};
    Child<ClipLabel> tf_note{this, "tf_note"};
    Child<ClipLabel> tf_note_more{this, "tf_note_more"};
    Child<ClipButtonLabeled> button_take{this, "button_take"};
};

// One window for both attack and defence. The mediator's enemy() picks the theme key and the
// background, and further down whether the window closes with the war and may show the lock.
class ClanWarFortificationPopup
    : public ThemePopup<ClanWarFortificationPopupClip, ClanWarFortificationPopupMediator> {
public:
    explicit ClanWarFortificationPopup(ClanWarFortificationPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_fortification",
                     owner->enemy() ? "clan_war_building_attack" : "clan_war_building_defence") {
        // On the war's field, as the war between servers' fortifications stand, turned round behind our own.
        setBgData(clan_war::clanWarBackground(clan_war::ClanWarType::LOCAL, !owner->enemy()));
    }

private:
    void build() override {
        clip->setTitle(mediator->fortification().name());
        // The button is bound once here; show() merely hides or shows it as the take becomes
        // possible or not.
        clip->button_take->initialize(translate("UI_CLAN_WAR_TAKE_EMPTY_SLOTS"),
                                      {mediator, &ClanWarFortificationPopupMediator::action_takeEmptySlots});
        // A fight changes a slot's state, its team's health or both. Each has its own signal, and
        // either redraws the whole window.
        for (const auto& slot : mediator->slots()) {
            slot->property_clanWarSlotState().signal_update.add(this,
                                                                [this](const ClanWarSlotState*) { show(); });
            slot->signal_updateTeamHP.add(this, [this](ClanWarSlotValueObject&) { show(); });
        }
        // Spending or gaining a try can change both the take button and the notes, so it redraws
        // too. The war may already be over as the window is built, hence the check.
        if (const PlayerClanWarCurrentInfo* war = clanWarData().currentWar())
            war->myTries().signal_update.add(this, [this](int) { show(); });
        // What the attack window offers ends with the war; the defence window only shows.
        if (mediator->enemy())
            clanWarData().hasActiveWarChange.add(this, [this] {
                if (!clanWarData().hasActiveWar())
                    mediator->close();
            });
        show();
    }

    void dispose() override {
        // The war data does not belong to this window, so its listener has to be taken off by hand
        // before the window is torn down.
        clanWarData().hasActiveWarChange.removeAll(this);
        ThemePopup::dispose();
    }

    // Reads everything anew from the mediator and the slots and keeps no values between calls
    // apart from the note bands, so any signal may call it, and as often as it likes.
    void show() {
        const auto& slots = mediator->slots();
        clip->row.showFirst(slots.size(), [&](ClanWarWarSlotRowClip& row, size_t index) {
            const ClanWarSlotValueObject& slot = *slots[index];
            row.tf_slot->setText(translateArgs(
                "UI_CLAN_WAR_PLAN_SLOT", slot.slotNumber(),
                translate(slot.isHeroSlot() ? "UI_CLAN_WAR_SLOT_HERO" : "UI_CLAN_WAR_SLOT_TITAN")));
            row.tf_defender->setText(nameOf(slot.defender()));
            // The key is built from the state's alias in upper case: an alias of "ready" would ask
            // for UI_CLAN_WAR_SLOT_STATE_READY. A new state needs a text under such a key.
            row.tf_state->setText(
                translate(concat("UI_CLAN_WAR_SLOT_STATE_", toUpper(slot.slotState().alias))));
            // averageHealth would answer 100 for a slot without a defender, which would read as a
            // healthy team, so the label is hidden there, and the team with it.
            row.tf_health->setVisible(slot.defender());
            if (slot.defender())
                row.tf_health->setText(
                    translateArgs("UI_CLAN_WAR_TEAM_HEALTH", averageHealth(slot.defender())));
            row.tf_points->setText(
                translateArgs("UI_CLAN_WAR_SLOT_POINTS", slot.pointsFarmed(), slot.pointsTotal()));
            row.team->setUnitTeam(slot.team());
            row.team->graphics()->setVisible(slot.defender());
        });
        clip->tf_points->setText(translateArgs("UI_CLAN_WAR_FORTIFICATION_POINTS", mediator->pointsFarmed(),
                                               mediator->pointsTotal()));
        clip->tf_lock->setText(translate("UI_CLAN_WAR_TIER_LOCKED"));
        // The lock is told on the enemy's fortification alone; ours shows no such label even while
        // its tier is closed.
        clip->tf_lock->setVisible(mediator->enemy() && mediator->tierLocked());
        clip->button_take->graphics()->setVisible(mediator->canTakeEmptySlots());
        showNotes(mediator->notes());
    }

    /// A line a note; a line without one gives its band back, so the window is as tall as what it says. Bands
    /// open from the top and close from the bottom, so that each goes back where it was.
    void showNotes(const std::vector<std::string>& notes) {
        // Both labels are visited at each redraw, but a band moves only when its note comes or
        // goes. Going from two notes to one folds the second band; another redraw with one note
        // moves nothing, and a second note opens that band again.
        const std::array labels{clip->tf_note.get(), clip->tf_note_more.get()};
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->setText(i < notes.size() ? notes[i] : "");
            // The exchange takes the saved value out and marks the band as open in one step. If
            // the value stayed, the next redraw would unfold the same band twice.
            if (i < notes.size() && _noteFolds[i])
                unfold(*clip, {labels[i]->graphics()}, *std::exchange(_noteFolds[i], std::nullopt));
        }
        // Counts down from the last label to the first. The index is unsigned, so it is tested
        // before it is decreased, and the loop ends after 0 without wrapping round inside the
        // body.
        for (size_t i = labels.size(); i-- > 0;)
            if (i >= notes.size() && !_noteFolds[i])
                _noteFolds[i] = foldAway(*clip, {labels[i]->graphics()});
    }

    // For each note label, what foldAway returned while its band is folded, and nothing while it
    // is open. unfold needs that value to give the band its height back.
    std::array<std::optional<double>, 2> _noteFolds;
};

} // namespace

// Defined below the popup's class, since make needs the complete type.
Ref<PopupBase> ClanWarFortificationPopupMediator::createPopup() {
    return make<ClanWarFortificationPopup>(this);
}

// Members.

ClanWarMemberFullInfoValueObject::ClanWarMemberFullInfoValueObject(Ref<ClanMemberValueObject> member,
                                                                   Ref<ClanWarDefenderValueObject> heroes,
                                                                   Ref<ClanWarDefenderValueObject> titans)
    : _member(std::move(member)), _heroes(std::move(heroes)), _titans(std::move(titans)) {}

int ClanWarMemberFullInfoValueObject::getHeroesAndTitansPower() const {
    // A team that is missing adds 0, so a member with heroes of 1200 and no titans ranks with
    // 1200.
    return (_heroes ? _heroes->teamPower() : 0) + (_titans ? _titans->teamPower() : 0);
}

ActiveClanWarMembersPopupMediator::ActiveClanWarMembersPopupMediator(ClanWarParticipantValueObject& side)
    : ClanPopupMediatorBase(GameModel::player()), _side(&side) {}

std::string ActiveClanWarMembersPopupMediator::title_master() const {
    return highlightedLeaderTitle(clanWarData().playerClan());
}

std::string ActiveClanWarMembersPopupMediator::title_warlord() const {
    return highlightedWarlordTitle(clanWarData().playerClan());
}

int ActiveClanWarMembersPopupMediator::maxWarriorCount() const {
    return DataStorage::rule().clanWarRule->maxWarriors;
}

const ClanBasicInfoValueObject& ActiveClanWarMembersPopupMediator::clan() const {
    return _side->info();
}

// It returns a reference that the popup listens to, so the fallback has to be a member that lives
// as long as the mediator; a local value would dangle.
const IntProperty& ActiveClanWarMembersPopupMediator::triesLeftTotal() const {
    return clanWarData().currentWar() && _side->tries() ? _side->tries()->displayValue_triesLeft() : _noTries;
}

// Tests the same two conditions as triesLeftTotal, so both numbers in the tries line fall back
// together.
int ActiveClanWarMembersPopupMediator::triesMax() const {
    return clanWarData().currentWar() && _side->tries() ? _side->tries()->displayValue_maxTries().value() : 0;
}

std::vector<Ref<ClanWarMemberFullInfoValueObject>> ActiveClanWarMembersPopupMediator::members() const {
    std::vector<Ref<ClanWarMemberFullInfoValueObject>> rows;
    const PlayerClanWarParticipantTries* tries = _side->tries();
    // The tries are what tells participants from other members, so without them no row can be
    // made.
    if (!tries)
        return rows;
    // The enemy's card has no members: its champions are known from its slots.
    std::vector<Ref<ClanMemberValueObject>> members(_side->info().members().begin(),
                                                    _side->info().members().end());
    for (const auto& member : members) {
        if (!tries->getUserIsParticipant(member->id()))
            continue;
        // The flag true asks for the member's hero team and false for the titans, in the order in
        // which the constructor takes them. Either may be missing, and the row copes with that.
        auto row = make<ClanWarMemberFullInfoValueObject>(member, _side->getUserTeam(member->id(), true),
                                                          _side->getUserTeam(member->id(), false));
        row->setTries(tries->getUserTries(member->id()));
        row->triesMax = tries->userTriesMax();
        rows.push_back(row);
    }
    // Strongest first. The sort is stable, so members of equal power keep their order: 900, 1200,
    // 900 becomes 1200 and then the two 900s as they stood.
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
        return a->getHeroesAndTitansPower() > b->getHeroesAndTitansPower();
    });
    return rows;
}

namespace {

class ClanWarMemberRowRenderer : public ListItemRenderer<Ref<ClanWarMemberFullInfoValueObject>> {
public:
    ClanWarMemberRowRenderer() : _clip(popupTheme().create<ClanWarMemberRowClip>("clan_war_member_row")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        const ClanWarMemberFullInfoValueObject& row = *data();
        _clip->setMember(row.member());
        _clip->setTries(row.tries(), row.triesMax);
        // A missing team gives no value instead of 0, so the row can tell it from a team without
        // power.
        const auto power = [](const ClanWarDefenderValueObject* team) {
            return team ? std::optional(team->teamPower()) : std::nullopt;
        };
        _clip->setPower(power(row.heroes()), power(row.titans()));
        // The row takes a list of teams, so a single team is wrapped in one and a missing team
        // gives an empty list. The types are written out because both branches must agree.
        const auto teams = [](const ClanWarDefenderValueObject* team) {
            return team ? std::vector<UnitValueObjects>{team->team()} : std::vector<UnitValueObjects>();
        };
        _clip->setTeams(teams(row.heroes()), teams(row.titans()));
    }

    Ref<ClanWarMemberRowClip> _clip;
};

class ActiveClanWarMembersPopup
    : public ThemePopup<ActiveClanWarMembersPopupClip, ActiveClanWarMembersPopupMediator> {
public:
    explicit ActiveClanWarMembersPopup(ActiveClanWarMembersPopupMediator* owner)
        : ThemePopup(owner, "dialog_clan_war_members", "clan_war_members") {}

private:
    void build() override {
        // The member rows and the points are read once, as the window opens; the tries line below
        // is the part that follows changes.
        clip->show(&mediator->clan(), mediator->pointsEarned(), mediator->members(),
                   [] { return make<ClanWarMemberRowRenderer>(); });
        mediator->triesLeftTotal().onValue(this, [this](int left) {
            // The maximum is asked for again at each update, so the line does not pair a new count
            // with an old limit.
            clip->tf_tries->setText(translateArgs("UI_CLAN_WAR_MEMBERS_TRIES", left, mediator->triesMax()));
        });
    }
};

} // namespace

Ref<PopupBase> ActiveClanWarMembersPopupMediator::createPopup() {
    return make<ActiveClanWarMembersPopup>(this);
}

} // namespace velmora
