/*
 * Shows the expedition map, the team picker for a start and the zeppelin hub that leads to them.
 * The map's mediator wraps the player's entries in value objects and rebuilds them when the list
 * changes; the popup redraws its rows on that signal and on a status change. A start opens the
 * picker with the strongest free heroes, and the command leaves once the picker completes, while a
 * farm is sent directly. Both commands share one request field, which blocks a second one until
 * the first is answered.
 */
#include "features/expeditions/ui/expedition_windows.h"
#include "base/collections.h"
#include "base/formatters.h"
#include "clip/gui/gui_animation.h"
#include "features/expeditions/model/expedition_commands.h"
#include "features/expeditions/model/expedition_slots.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/expeditions/ui/zeppelin_buttons.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/ui/reward_popup.h"
#include "game/data/mechanic_storage.h"
#include "game/offers/hooks.h"
#include "game/player/game_model.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

using Translate::translate;
using Translate::translateArgs;

/// A lock is a shortage, a team back a gain; times keep the colour of the layout.
constexpr Color LOCKED_COLOR = 0xFF7D6B;
constexpr Color BACK_COLOR = 0x9BE95E;

class ExpeditionRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_location{this, "tf_location"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_state{this, "tf_state"};
    Child<RewardList> reward_list{this, "reward_list"};
    Child<ClipButtonLabeled> button_action{this, "button_action"};
};

class ExpeditionMapPopupClip : public PopupClipBase {
public:
    Children<ExpeditionRowClip> expedition{this, "expedition"};
    Child<ClipLabel> tf_hint{this, "tf_hint"};
};

// Redraws by running over all rows again, so everything that show() binds has to be unbound there
// first.
class ExpeditionMapPopup : public ThemePopup<ExpeditionMapPopupClip, ExpeditionMapPopupMediator> {
public:
    explicit ExpeditionMapPopup(ExpeditionMapPopupMediator* owner)
        : ThemePopup(owner, "dialog_expedition_map", "expedition_map") {}

private:
    void build() override {
        clip->setTitle(translate("UI_EXPEDITION_MAP_TITLE"));
        mediator->signal_update.add(this, &ExpeditionMapPopup::update);
        // The mediator sent its first update from its constructor, before this popup could listen,
        // so the first drawing is done by hand.
        update();
    }

    void update() {
        const auto& expeditions = mediator->expeditions();
        clip->tf_hint->setText(
            translateArgs("UI_EXPEDITION_MAP_HINT", PlayerExpeditionData::minTeamSizeToStartExpedition));
        // The layout fixes the number of rows. With 5 rows and 3 expeditions, rows 0 to 2 are
        // filled and rows 3 and 4 hidden; expeditions beyond the last row are not drawn.
        for (size_t n = 0; n < clip->expedition.size(); ++n) {
            ExpeditionRowClip& row = *clip->expedition[n];
            row.graphics()->setVisible(n < expeditions.size());
            if (n < expeditions.size())
                show(row, *expeditions[n]);
        }
    }

    void show(ExpeditionRowClip& row, ExpeditionValueObject& expedition) {
        row.tf_name->setText(expedition.name());
        // An expedition may have no story, and the label is then emptied so that it keeps no text
        // from an earlier drawing.
        row.tf_location->setText(expedition.story() ? expedition.story()->location() : std::string());
        row.tf_power->setText(
            translateArgs("UI_EXPEDITION_POWER", NumberUtils::numberToString(expedition.power())));
        row.reward_list->setItems(expedition.reward());
        row.tf_state->setText(stateText(expedition));
        row.tf_state->setTextColor(stateColor(expedition));
        // The same expedition is shown again on every update, so without this removal the timer
        // listeners would pile up. It also ends the countdown of an expedition that is no longer
        // in progress.
        expedition.signal_timer.removeAll(this);
        if (expedition.isInProgress())
            expedition.signal_timer.add(
                this, [&row, &expedition] { row.tf_state->setText(stateText(expedition)); });
        // A team that sets off or comes back changes who is free for the other rows too.
        expedition.signal_statusUpdate.removeAll(this);
        // This calls the full update() and not just show() for this row, because the disabled look
        // of the other start buttons depends on the heroes that are free.
        expedition.signal_statusUpdate.add(this, &ExpeditionMapPopup::update);
        // Locked expeditions and those under way offer no action, so their button is hidden
        // instead of disabled.
        const bool acts = expedition.isReadyToStart() || expedition.isReadyToFarm();
        row.button_action->graphics()->setVisible(acts);
        // The button is bound anew on every change, so the earlier action goes first.
        row.button_action->signal_click.removeAll(this);
        if (expedition.isReadyToFarm())
            row.button_action->initialize(translate("UI_EXPEDITION_FARM"),
                                          {this, [&expedition] { expedition.action_farm(); }});
        else if (acts)
            row.button_action->initialize(translate("UI_EXPEDITION_START"),
                                          {this, [&expedition] { expedition.action_start(); }});
        // The look concerns starts alone, and a collection is never dimmed for want of heroes. The
        // click stays bound, so action_start() can tell the player how many heroes are needed. The
        // order of the test also spares the search for a team on rows that cannot start.
        row.button_action->showAsDisabled(expedition.isReadyToStart() && !mediator->hasFreeTeam());
    }

    /// The lock's reason, the time left, or how long it would take.
    static std::string stateText(const ExpeditionValueObject& expedition) {
        // The locks are tested before the states and one reason is given at a time: an expedition
        // locked by both VIP level and team level names the VIP level until that is reached.
        if (expedition.isLockedByVipLevel())
            return translateArgs("UI_EXPEDITION_LOCKED_VIP", expedition.vipLevel());
        if (expedition.isLockedByTeamLevel())
            return translateArgs("UI_EXPEDITION_LOCKED_TEAM_LEVEL", expedition.teamLevel());
        if (expedition.isLockedBySubscription())
            return translate("UI_EXPEDITION_LOCKED_SUBSCRIPTION");
        if (expedition.isInProgress())
            return translateArgs("UI_EXPEDITION_TIME_LEFT", expedition.timeLeft());
        if (expedition.isReadyToFarm())
            return translate("UI_EXPEDITION_BACK");
        return translateArgs("UI_EXPEDITION_DURATION", expedition.duration());
    }

    Color stateColor(const ExpeditionValueObject& expedition) {
        // The layout's colour is read once, from the first row, and before any row is coloured:
        // show() needs this result before it can call setTextColor(). Read later, it could pick up
        // the lock colour and keep it as the plain one.
        if (!_plainStateColor)
            _plainStateColor = clip->expedition[0]->tf_state->textColor();
        if (expedition.isLocked())
            return LOCKED_COLOR;
        return expedition.isReadyToFarm() ? BACK_COLOR : *_plainStateColor;
    }

    std::optional<Color> _plainStateColor; ///< As the layout gave it.
};

class ZeppelinPopupClip : public PopupClipBase {
public:
    Child<GuiAnimation> clouds_left{this, "clouds_left"};
    Child<GuiAnimation> clouds_right{this, "clouds_right"};
    Child<GuiAnimation> clouds_sky{this, "clouds_sky"};
    Child<GuiAnimation> clouds_tunnel{this, "clouds_tunnel"};
    Child<GuiAnimation> bg_anim{this, "bg_anim"};
    Child<ZeppelinPopupDeskButton> btn_desk{this, "btn_desk"};
    Child<ZeppelinPopupCharactersButton> btn_characters{this, "btn_characters"};
    Child<ZeppelinPopupChestButton> btn_chest{this, "btn_chest"};
    Child<ZeppelinPopupDealerButton> btn_dealer{this, "btn_dealer"};
    Child<ZeppelinPopupSubscriptionButton> btn_subscription{this, "btn_subscription"};
    Child<GuiClipLayoutContainer> layout_special_offer{this, "layout_special_offer"};
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<ClipSprite> sofa_bitmap{this, "sofa_bitmap"};
    Child<ClipButton> sofa_hitTest{this, "sofa_hitTest"};

    // Lists the five spots as their common base, for the steps that treat them alike. The pointers
    // own nothing; the clip's children do.
    std::vector<ZeppelinPopupButtonBase*> buttons() const {
        return {btn_desk.get(), btn_characters.get(), btn_chest.get(), btn_dealer.get(),
                btn_subscription.get()};
    }

    void dispose() override {
        // The spots follow the player's expeditions and subscription until they go.
        for (ZeppelinPopupButtonBase* button : buttons())
            button->dispose();
        PopupClipBase::dispose();
    }
};

/// The deck has a clip file of its own, so that its large pictures stay out of the theme.
class ZeppelinPopup : public AssetPopup<ZeppelinPopupClip, ZeppelinPopupMediator> {
public:
    explicit ZeppelinPopup(ZeppelinPopupMediator* owner)
        : AssetPopup(owner, "dialog_zeppelin.rsx", "dialog_zeppelin", "zeppelin") {}

private:
    void build() override {
        using Z = ZeppelinPopupMediator;
        clip->setTitle(translate("UI_ZEPPELIN_POPUP_TITLE"));
        clip->tf_caption->setText(translate("UI_ZEPPELIN_POPUP_CAPTION"));
        // The desk and the characters are two spots with one destination; they differ in what they
        // report, a finished expedition or the teams away.
        clip->btn_desk->initialize(translate("UI_ZEPPELIN_POPUP_TF_DESK"),
                                   {mediator, &Z::action_expeditions});
        clip->btn_characters->initialize(translate("UI_ZEPPELIN_POPUP_TF_CHARACTERS"),
                                         {mediator, &Z::action_expeditions});
        clip->btn_chest->initialize(translate("UI_ZEPPELIN_POPUP_TF_CHEST"), {mediator, &Z::action_chest});
        clip->btn_dealer->initialize(translate("UI_ZEPPELIN_POPUP_TF_DEALER"), {mediator, &Z::action_dealer});
        clip->btn_subscription->initialize(translate("UI_ZEPPELIN_POPUP_TF_SUBSCRIPTION"),
                                           {mediator, &Z::action_subscription});
        // Binding hands each spot the player whose data it follows. It is undone in the clip's
        // dispose(), not in the popup's.
        for (ZeppelinPopupButtonBase* button : clip->buttons())
            button->bind(mediator->owner());
        // The picture lets touches through, so that the separate hit area receives them.
        clip->sofa_bitmap->graphics()->setTouchable(false);
        clip->sofa_hitTest->signal_click.add(
            this, [] { PopupList::instance().message(translate("UI_ZEPPELIN_POPUP_SOFA")); });
        // An artifact-chest offer decorates the hub while it is shown.
        offerHooks().registerZeppelinPopupClip(clip);
    }

    void dispose() override {
        // The hook has to let go of the clip before the base class disposes of the popup.
        offerHooks().unregisterZeppelinPopupClip(clip);
        AssetPopup::dispose();
    }
};

} // namespace

// Follows the list itself, so a full update or a farm that brings a new expedition rebuilds the
// rows. Sending heroes changes an entry in place and causes no rebuild.
ExpeditionMapPopupMediator::ExpeditionMapPopupMediator() {
    player.expedition->list().signal_update.add(
        this, [this](const PlayerExpeditionData::EntryList&) { rebuild(); });
    rebuild();
}

Ref<PopupBase> ExpeditionMapPopupMediator::createPopup() {
    return make<ExpeditionMapPopup>(this);
}

void ExpeditionMapPopupMediator::dispose() {
    // The listener goes first, so that no list change can rebuild the value objects after they are
    // dropped.
    player.expedition->list().signal_update.removeAll(this);
    dropExpeditions();
    PopupMediator::dispose();
}

void ExpeditionMapPopupMediator::rebuild() {
    dropExpeditions();
    // Each value object refers to the player's entry and gets this mediator as the receiver of its
    // actions.
    for (const Ref<PlayerExpeditionEntry>& entry : player.expedition->getExpeditionList())
        _expeditions.push_back(make<ExpeditionValueObject>(*entry, player, *this));
    // Sent last, when the new value objects are complete, because the popup reads expeditions() as
    // it hears this.
    signal_update.dispatch();
}

void ExpeditionMapPopupMediator::dropExpeditions() {
    // The value objects are disposed explicitly, as clearing the vector merely gives up this
    // mediator's references.
    for (const Ref<ExpeditionValueObject>& expedition : _expeditions)
        expedition->dispose();
    _expeditions.clear();
}

std::vector<int> ExpeditionMapPopupMediator::freeTeam() const {
    PlayerHeroList free = player.heroes->getFilteredList([&](const PlayerHeroEntry& hero) {
        // Heroes of an expedition that is ready but not yet farmed are still held, so they do not
        // count as free.
        return player.expedition->getExpeditionByHero(hero.id()).isNull();
    });
    // Sorts by power, highest first, and keeps the list's order among equals. With powers 300,
    // 700, 900, 700, 500 and 400 the team is 900, 700, 700, 500, 400, and the hero with 300 stays
    // out.
    std::ranges::stable_sort(free, std::greater{},
                             [](const Ref<PlayerHeroEntry>& hero) { return hero->getPower(); });
    std::vector<int> team;
    for (const Ref<PlayerHeroEntry>& hero : free)
        if (static_cast<int>(team.size()) < PlayerExpeditionData::minTeamSizeToStartExpedition)
            team.push_back(hero->id());
    return team;
}

bool ExpeditionMapPopupMediator::hasFreeTeam() const {
    // The team is cut off at the minimum, so this holds exactly when it is full.
    return std::ssize(freeTeam()) >= PlayerExpeditionData::minTeamSizeToStartExpedition;
}

// Opens the picker and sends nothing yet. The team is worked out anew here, since the button can
// be clicked while it looks disabled.
void ExpeditionMapPopupMediator::action_start(ExpeditionValueObject& expedition) {
    const std::vector<int> team = freeTeam();
    if (static_cast<int>(team.size()) < PlayerExpeditionData::minTeamSizeToStartExpedition) {
        PopupList::instance().message(translateArgs("UI_EXPEDITION_NOT_ENOUGH_HEROES",
                                                    PlayerExpeditionData::minTeamSizeToStartExpedition));
        return;
    }
    UnitList initial;
    for (int id : team)
        initial.push_back(player.heroes->getById(id)->unit());
    _gathering = make<ExpeditionTeamGatherPopupMediator>(std::move(initial));
    // The callback may run long after this method, and a list update meanwhile disposes the value
    // object. It therefore holds a counted reference to the entry and does not capture the
    // expedition.
    const Ref<PlayerExpeditionEntry> entry(&expedition.entry());
    _gathering->signal_teamGatherComplete.add(this, [this, entry](TeamGatherPopupMediator& gathering) {
        // A second completion while a command is unanswered is dropped; the picker stays as it is.
        if (waiting())
            return;
        // The heroes come from the picker's final choice, which may differ from the team it opened
        // with.
        const std::vector<int> heroes =
            mapped(gathering.descriptionList(), [](const UnitDescription* unit) { return unit->id; });
        _request = player.expedition->sendHeroes(*entry, heroes);
        // The picker closes when the command takes effect on the client and not at the tap, so it
        // remains open while the request is under way.
        _request->onClientExecute(this, [this] {
            if (_gathering)
                _gathering->close();
            _gathering = nullptr;
        });
    });
    _gathering->open(stashClick("start"));
}

void ExpeditionMapPopupMediator::action_farm(ExpeditionValueObject& expedition) {
    if (waiting())
        return;
    const PopupStashEventParams source = stashClick("farm");
    // Kept under its own type because the callback needs the farm command's reward; the request
    // field below knows just the base type.
    const Ref<CommandExpeditionFarm> farming = player.expedition->farm(expedition);
    // The source of the click is copied into the callback, so the reward popup opens under the tap
    // that asked for it.
    farming->onClientExecute(this, [source](CommandExpeditionFarm& farmed) {
        openPopup<RewardPopup>(source, *farmed.reward(), nullptr, translate("UI_EXPEDITION_FARMED_TITLE"),
                               translate("UI_EXPEDITION_FARMED"));
    });
    // From here on waiting() holds back both another farm and the sending of a team until the
    // answer is in.
    _request = farming;
}

ExpeditionTeamGatherPopupMediator::ExpeditionTeamGatherPopupMediator(UnitList team)
    : TeamGatherPopupMediator(std::move(team)) {
    startButtonLabel = translate("UI_EXPEDITION_SEND");
}

// Uses the same test for a free hero as freeTeam(), so the proposed team is among the heroes
// offered. The two have to change together.
UnitList ExpeditionTeamGatherPopupMediator::getAllHeroes() const {
    UnitList free;
    for (const Ref<PlayerHeroEntry>& hero : player.heroes->getList())
        if (player.expedition->getExpeditionByHero(hero->id()).isNull())
            free.push_back(hero->unit());
    return free;
}

bool ExpeditionTeamGatherPopupMediator::isTeamReady() const {
    return heroesSelected() >= PlayerExpeditionData::minTeamSizeToStartExpedition;
}

/// An expedition takes a full team, so a smaller one says so and stays.
void ExpeditionTeamGatherPopupMediator::action_complete() {
    // The check is repeated here so that a call with too few heroes never reaches the base class,
    // whatever the start button looks like.
    if (!isTeamReady()) {
        PopupList::instance().message(
            translateArgs("UI_EXPEDITION_TEAM_NOT_FULL", PlayerExpeditionData::minTeamSizeToStartExpedition));
        return;
    }
    TeamGatherPopupMediator::action_complete();
}

ZeppelinPopupMediator::ZeppelinPopupMediator() = default;

Ref<PopupBase> ZeppelinPopupMediator::createPopup() {
    return make<ZeppelinPopup>(this);
}

void ZeppelinPopupMediator::action_expeditions() {
    // Each action of the hub stashes its click under its own name and leaves the opening of the
    // mechanic to the navigator.
    gameNavigator().navigateToMechanic(MechanicStorage::EXPEDITIONS, stashClick("zeppelin_expeditions"));
}

void ZeppelinPopupMediator::action_chest() {
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST, stashClick("zeppelin_chest"));
}

void ZeppelinPopupMediator::action_dealer() {
    gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_MERCHANT, stashClick("zeppelin_dealer"));
}

void ZeppelinPopupMediator::action_subscription() {
    gameNavigator().navigateToMechanic(MechanicStorage::SUBSCRIPTION, stashClick("zeppelin_subscription"));
}

} // namespace velmora
