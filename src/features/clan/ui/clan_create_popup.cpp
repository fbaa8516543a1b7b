/*
 * Runs two windows: one founds a clan, the other edits a clan flag. In each, the popup class draws
 * the clip and turns clicks into calls on its mediator; the mediator holds the state and announces
 * changes through signals, on which the popup reads the getters again. The founding window opens
 * the editor with a copy of its flag and takes the result back through signal_complete. Founding
 * and saving a flag to a clan both send a command, keep it while it is unanswered to stop a second
 * one, and close the window from its callback.
 */
#include "features/clan/ui/clan_create_popup.h"

#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_widgets.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

// The four Children arrays are indexed by a part's place in ClanEditIconPopupMediator::PARTS, so
// each needs an element for every entry there. button_apply and button_buy lead to the same
// action, and the popup shows one of them at a time. The class stands outside the unnamed
// namespace because the header declares it.
class ClanEditIconPopupClip : public PopupClipBase {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Children<ClipLabel> tf_part{this, "tf_part"};
    Children<ClipLabel> tf_position{this, "tf_position"};
    Children<ClipButton> button_left{this, "button_left"};
    Children<ClipButton> button_right{this, "button_right"};
    Child<ClipButtonLabeled> button_apply{this, "button_apply"};
    Child<CostButton> button_buy{this, "button_buy"};
};

Ref<ClanEditIconPopupClip> create_dialog_clan_edit_icon() {
    return popupTheme().create<ClanEditIconPopupClip>("dialog_clan_edit_icon");
}

namespace {

class ClanCreatePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_name_label{this, "tf_name_label"};
    Child<ClipInput> input_title{this, "input_title"};
    Child<ClipLabel> tf_problem{this, "tf_problem"};
    Child<ClipLabel> tf_description_label{this, "tf_description_label"};
    Child<ClipInput> input_description{this, "input_description"};
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipButtonLabeled> button_flag{this, "button_flag"};
    Child<ClipLabel> tf_level_label{this, "tf_level_label"};
    Child<ClipButton> button_minus{this, "button_minus"};
    Child<ClipLabel> tf_min_level{this, "tf_min_level"};
    Child<ClipButton> button_plus{this, "button_plus"};
    Child<ClipLabel> tf_create{this, "tf_create"};
    Child<CostButton> button_create{this, "button_create"};
};

class ClanCreatePopup : public AssetPopup<ClanCreatePopupClip, ClanCreatePopupMediator> {
public:
    // The clip dialog_clan_create is taken from dialog_clan_list.rsx, not from an asset file named
    // after it.
    explicit ClanCreatePopup(ClanCreatePopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_list.rsx", "dialog_clan_create", "clan_create") {}

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_CLAN_CREATE_TITLE"));
        clip->tf_name_label->setText(translate("UI_POPUP_CLAN_CREATE_NAME"));
        clip->tf_description_label->setText(translate("UI_POPUP_CLAN_CREATE_DESCRIPTION"));
        clip->tf_level_label->setText(translate("UI_POPUP_CLAN_CREATE_MIN_LEVEL"));
        clip->tf_create->setText(translate("UI_POPUP_CLAN_CREATE_BUTTON"));
        clip->input_title->setPrompt(translate("UI_DIALOG_CLAN_SEARCH_PROMPT"));
        clip->input_title->setMaxChars(DataStorage::rule().clanRule->maxTitleLength);
        clip->input_description->setPrompt(translate("UI_POPUP_CLAN_CREATE_DESCRIPTION_PROMPT"));
        clip->input_description->setMaxChars(DataStorage::rule().clanRule->maxDescriptionLength);
        // The box has room for a few lines, and the profile shows the description over as many.
        clip->input_description->setMultiline(true);
        // Each edit goes through the title validator, whose verdict enables or disables the create
        // button; pressing enter asks the separate question whether the title is still free.
        clip->input_title->signal_change.add(
            this, [this] { mediator->action_checkInput(clip->input_title->text()); });
        clip->input_title->signal_enter.add(
            this, [this] { mediator->action_checkName(clip->input_title->text()); });
        clip->button_flag->initialize(translate("UI_POPUP_CLAN_CREATE_FLAG"),
                                      {mediator, &ClanCreatePopupMediator::action_editBanner});
        clip->button_minus->signal_click.add(mediator, &ClanCreatePopupMediator::action_levelMinus);
        clip->button_plus->signal_click.add(mediator, &ClanCreatePopupMediator::action_levelPlus);
        // The cost is null when the level data has no first clan level; the button then gets no
        // price set here.
        if (const InventoryItem* cost = mediator->clanCreationCost())
            clip->button_create->setCost(*cost);
        clip->button_create->signal_click.add(this, [this] {
            mediator->action_create(clip->input_title->text(), clip->input_description->text());
        });

        // The listeners have to be in place before the calls below: action_checkInput returns
        // nothing and reports only through signal_validation, so without showVerdict attached the
        // create button would miss its starting state.
        mediator->signal_minLevelUpdate.add(this, &ClanCreatePopup::showLevel);
        mediator->signal_iconUpdated.add(this, &ClanCreatePopup::showFlag);
        mediator->signal_validation.add(this, &ClanCreatePopup::showVerdict);
        showLevel();
        showFlag();
        mediator->action_checkInput("");
        // The check above has just written its message through showVerdict. Replacing the text
        // after it, and not before, keeps the button state from the check without greeting the
        // player with a complaint.
        clip->tf_problem->setText("");
    }

    void showLevel() {
        clip->tf_min_level->setText(toText(mediator->minLevel()));
        clip->button_minus->setEnabled(mediator->minLevelCanDecrease());
        clip->button_plus->setEnabled(mediator->minLevelCanIncrease());
    }

    void showFlag() { clip->flag->setFlag(mediator->icon(), 120); }

    void showVerdict() {
        clip->tf_problem->setText(mediator->validationResultMessage());
        clip->button_create->setEnabled(mediator->isValidInput());
    }
};

// Matched to ClanEditIconPopupMediator::PARTS by index alone. A part added or moved there needs
// the same change here, or the labels name the wrong part.
constexpr const char* PART_NAMES[] = {"UI_POPUP_CLAN_EDIT_ICON_BACKGROUND", "UI_POPUP_CLAN_EDIT_ICON_COLOR1",
                                      "UI_POPUP_CLAN_EDIT_ICON_COLOR2", "UI_POPUP_CLAN_EDIT_ICON_SYMBOL",
                                      "UI_POPUP_CLAN_EDIT_ICON_SYMBOL_COLOR"};

class ClanEditIconPopup : public ThemePopup<ClanEditIconPopupClip, ClanEditIconPopupMediator> {
public:
    explicit ClanEditIconPopup(ClanEditIconPopupMediator* owner)
        : ThemePopup(owner, create_dialog_clan_edit_icon, "clan_edit_icon") {}

private:
    using Part = ClanEditIconPopupMediator::Part;

    void build() override {
        clip->setTitle(translate("UI_POPUP_CLAN_EDIT_ICON_TITLE"));
        for (size_t index = 0; index < std::size(ClanEditIconPopupMediator::PARTS); ++index) {
            // Copied into a local so that each button's handler captures its own part by value and
            // does not depend on the loop.
            const Part part = ClanEditIconPopupMediator::PARTS[index];
            clip->tf_part[index]->setText(translate(PART_NAMES[index]));
            clip->button_left[index]->signal_click.add(this,
                                                       [this, part] { mediator->action_step(part, -1); });
            clip->button_right[index]->signal_click.add(this,
                                                        [this, part] { mediator->action_step(part, 1); });
        }
        // The mediator looks up a cost only when it saves to a clan, and even then it may be null.
        // In that case the plain apply button is shown and setCost, which dereferences the cost,
        // is skipped.
        const bool paid = mediator->savesToClan() && mediator->cost();
        clip->button_apply->initialize(translate("UI_POPUP_CLAN_EDIT_ICON_APPLY"),
                                       {mediator, &ClanEditIconPopupMediator::action_apply});
        clip->button_apply->graphics()->setVisible(!paid);
        clip->button_buy->graphics()->setVisible(paid);
        if (paid)
            clip->button_buy->setCost(*mediator->cost());
        clip->button_buy->signal_click.add(mediator, &ClanEditIconPopupMediator::action_apply);
        mediator->signal_iconUpdated.add(this, &ClanEditIconPopup::update);
        update();
    }

    void update() {
        clip->flag->setFlag(mediator->icon(), 150);
        for (size_t index = 0; index < std::size(ClanEditIconPopupMediator::PARTS); ++index) {
            const auto [at, count] = mediator->position(ClanEditIconPopupMediator::PARTS[index]);
            clip->tf_position[index]->setText(translateArgs("UI_CLAN_EDIT_ICON_POSITION", at, count));
        }
    }
};

} // namespace

// The lowest entry level is the team level that opens clans, or 1 without that mechanic. The
// highest is the top team level rounded down to a whole step by integer division: 125 / 10 * 10
// gives 120. _minLevel starts from _minLevelCapFrom, which works because the header declares the
// cap first.
ClanCreatePopupMediator::ClanCreatePopupMediator(Player& player, Delegate<> launchAfterJoin)
    : PopupMediator(player),
      _minLevelCapFrom(MechanicStorage::CLAN ? MechanicStorage::CLAN->teamLevel : 1),
      _minLevelCapTo(DataStorage::level().getMaxTeamLevel() / MIN_LEVEL_CAP_STEP * MIN_LEVEL_CAP_STEP),
      _launchAfterJoin(std::move(launchAfterJoin)),
      _minLevel(_minLevelCapFrom),
      _icon(ClanIconValueObject::random()) {
    if (const ClanLevel* first = DataStorage::level().getClanLevel(1))
        _clanCreationCost = first->levelUpCost.outputDisplayFirst();
}

Ref<PopupBase> ClanCreatePopupMediator::createPopup() {
    return make<ClanCreatePopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ClanCreatePopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

void ClanCreatePopupMediator::dispose() {
    // Drops the delegate, and whatever it captured, when the window goes away. action_create
    // therefore copies it before closing.
    _launchAfterJoin = {};
    PopupMediator::dispose();
}

void ClanCreatePopupMediator::action_checkInput(const std::string& value) {
    // The verdict and its message are stored before the signal goes out, because the listener
    // reads both back through the getters.
    _titleCheck.validate(value);
    _isValidInput = _titleCheck.isValid();
    _validationResultMessage = _titleCheck.message();
    signal_validation.dispatch();
}

void ClanCreatePopupMediator::action_checkName(const std::string& title) {
    clanCommands().clanIsTitleUnique(title);
}

void ClanCreatePopupMediator::setMinLevel(int level) {
    // A full step may overshoot either cap, so the result is clamped: with caps 25 and 120, going
    // down from 30 gives 25, not 20, and going up from 115 gives 120. The inner max keeps the
    // upper bound from falling below the lower one, for which std::clamp is undefined.
    level = std::clamp(level, _minLevelCapFrom, std::max(_minLevelCapFrom, _minLevelCapTo));
    // std::exchange stores the new level and returns the old one, so the signal goes out only on a
    // real change.
    if (std::exchange(_minLevel, level) != level)
        signal_minLevelUpdate.dispatch();
}

void ClanCreatePopupMediator::action_levelMinus() {
    if (minLevelCanDecrease())
        setMinLevel(_minLevel - MIN_LEVEL_CAP_STEP);
}

void ClanCreatePopupMediator::action_levelPlus() {
    if (minLevelCanIncrease())
        setMinLevel(_minLevel + MIN_LEVEL_CAP_STEP);
}

void ClanCreatePopupMediator::action_editBanner() {
    // The editor works on its own copy of the flag, so leaving it without applying changes nothing
    // here. The false makes it hand the flag back without a request or a price.
    auto editor = make<ClanEditIconPopupMediator>(player, _icon, false);
    editor->signal_complete.addOnce(this, [this](const ClanIconValueObject& icon) {
        _icon = icon;
        signal_iconUpdated.dispatch();
    });
    editor->open(stashClick("edit_caln_icon"));
}

void ClanCreatePopupMediator::action_create(const std::string& title, const std::string& description) {
    // A second click before the answer would found the clan twice, and hear that its title is taken.
    if (_creating && !_creating->isAnswered())
        return;
    _creating = clanCommands().clanCreate(title, description, _minLevel, _icon);
    _creating->onClientExecute(this, [this](CommandClanCreate& command) {
        // A taken title keeps the window open with the text as typed. Once the command is
        // answered, the guard above lets a corrected title through.
        if (command.error_titleNotUnique())
            return PopupList::instance().message(translate("UI_POPUP_CLAN_EDIT_TITLE_ERR_MSG"));
        // Copied because dispose() empties the member, while the delegate is still needed after
        // close().
        const Delegate<> launchAfterJoin = _launchAfterJoin;
        close();
        goOnAfterJoining(launchAfterJoin);
    });
}

ClanEditIconPopupMediator::ClanEditIconPopupMediator(Player& player, const ClanIconValueObject& icon,
                                                     bool saveToClan)
    : PopupMediator(player), _icon(icon), _saveToClan(saveToClan) {
    if (saveToClan)
        _cost = DataStorage::rule().clanRule->changeIconCost.outputDisplayFirst();
}

Ref<PopupBase> ClanEditIconPopupMediator::createPopup() {
    return make<ClanEditIconPopup>(this);
}

Ref<ResourcePanelValueObjectGroup> ClanEditIconPopupMediator::resourcePanelList() {
    return _saveToClan ? resourcePanels({Panel::Starmoney}) : nullptr;
}

const std::vector<int>& ClanEditIconPopupMediator::idsOf(Part part) {
    const ClanIconStorage& ids = DataStorage::clanIcon();
    // The three colour parts share one list and fall to the default.
    switch (part) {
    case Part::Pattern: return ids.flagShapeIds();
    case Part::Symbol: return ids.iconShapeIds();
    default: return ids.colorIds();
    }
}

// Icon is deduced as const or not, so position() can read through the same switch that
// action_step() writes through. The return type is deduced as well: the fields must share one
// type, and this definition has to stand above its callers.
template <class Icon>
auto& ClanEditIconPopupMediator::field(Icon& icon, Part part) {
    switch (part) {
    case Part::Pattern: return icon.flagShape;
    case Part::Color1: return icon.flagColor1;
    case Part::Color2: return icon.flagColor2;
    case Part::Symbol: return icon.iconShape;
    case Part::SymbolColor: break;
    }
    return icon.iconColor;
}

std::pair<int, int> ClanEditIconPopupMediator::position(Part part) const {
    const std::vector<int>& ids = idsOf(part);
    const int value = field(_icon, part);
    const auto found = std::find(ids.begin(), ids.end(), value);
    // Counts from 1 for display, which leaves 0 to mean that the flag's id is not in the list. In
    // a list of 8, the third id gives {3, 8}.
    return {found == ids.end() ? 0 : static_cast<int>(found - ids.begin()) + 1, static_cast<int>(ids.size())};
}

void ClanEditIconPopupMediator::action_step(Part part, int step) {
    const std::vector<int>& ids = idsOf(part);
    // An empty list would make the remainder below divide by zero.
    if (ids.empty())
        return;
    const int count = static_cast<int>(ids.size());
    // Back to an index from 0; an id missing from the list becomes -1, so a step of 1 lands on the
    // first id.
    const int at = position(part).first - 1;
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // count: with 5 ids, stepping back from index 0 gives (-1 % 5 + 5) % 5 = 4, the last one.
    field(_icon, part) = ids[((at + step) % count + count) % count];
    signal_iconUpdated.dispatch();
}

// Founding has no clan to save to: the flag goes back to the window that asked.
void ClanEditIconPopupMediator::action_apply() {
    if (!_saveToClan) {
        signal_complete.dispatch(_icon);
        return close();
    }
    if (_purchase && !_purchase->isAnswered())
        return;
    // The flag that the clan already flies would cost the price for nothing.
    if (const ClanPrivateInfoValueObject* clan = player.clan->clan(); clan && clan->icon() == _icon)
        return PopupList::instance().message(translate("UI_CLAN_INFO_SAME_FLAG"));
    _purchase = clanCommands().clanUpdate_icon(_icon);
    // The window stays open until this callback, and listeners receive the flag before it closes.
    _purchase->onClientExecute(this, [this] {
        signal_complete.dispatch(_icon);
        close();
    });
}

} // namespace velmora
