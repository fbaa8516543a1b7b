/*
 * Lets the player type or generate a nickname, checks it as it changes and sends the rename. The
 * popup passes the input to the mediator, which judges it, stores the verdict and dispatches a
 * signal; the popup then redraws the message and the confirm button. The same redraw runs once a
 * second for the cooldown. Limits and price come from the nickname rules, and the number of
 * renames from the users' model, so the window and the rename command work from the same data.
 */
#include "features/profile/ui/nickname_popup.h"

#include "base/blanks.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/text_pattern.h"
#include "features/profile/model/users_manager.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/profile_storages.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/tiles/cost_button.h"

namespace velmora {

class PlayerNicknameChangePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_current{this, "tf_current"};
    Child<ClipInput> input_name{this, "input_name"};
    Child<ClipButton> button_generate{this, "button_generate"};
    Child<ClipLabel> tf_problem{this, "tf_problem"};
    Child<ClipLabel> tf_free{this, "tf_free"};
    Child<ClipButtonLabeled> button_free{this, "button_free"};
    Child<CostButton> button_paid{this, "button_paid"};
};

// Handed to the popup's base class as the function that builds the clip. It stands outside the
// unnamed namespace, so code elsewhere can link to it.
Ref<PlayerNicknameChangePopupClip> create_popup_player_nickname_change() {
    return popupTheme().create<PlayerNicknameChangePopupClip>("popup_profile_nickname");
}

namespace {

class PlayerNicknameChangePopup
    : public ThemePopup<PlayerNicknameChangePopupClip, PlayerNicknameChangePopupMediator>,
      public ITutorialNodePresenter {
public:
    explicit PlayerNicknameChangePopup(PlayerNicknameChangePopupMediator* owner)
        : ThemePopup(owner, create_popup_player_nickname_change, "nickname_change") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::NICKNAME_CHANGE_POPUP; }

private:
    void build() override {
        clip->setTitle(Translate::translate("UI_DIALOG_NAME_CHANGE_TITLE"));
        clip->tf_current->setText(
            mediator->nickname().empty()
                ? Translate::translate("UI_DIALOG_NAME_CHANGE_FIRST")
                : Translate::translateArgs("UI_DIALOG_NAME_CHANGE_CURRENT", mediator->nickname()));
        // Has to run before showVerdict, which relies on the button and the text chosen here.
        showPrice();

        ClipInput& input = *clip->input_name;
        input.setPrompt(Translate::translate("UI_DIALOG_NAME_CHANGE_PROMPT"));
        input.signal_change.add(this, [this] { mediator->action_checkInput(clip->input_name->text()); });
        input.signal_enter.add(this, &PlayerNicknameChangePopup::confirm);
        clip->button_generate->signal_click.add(
            this, [this] { clip->input_name->setText(mediator->action_generate()); });
        mediator->signal_changeAvailable.add(this, &PlayerNicknameChangePopup::showVerdict);
        // Keeps the displayed wait counting down and enables the button when it ends, without the
        // player having to type again.
        GameTimer::instance().oneSecTimer.add(this, &PlayerNicknameChangePopup::showVerdict);
        showVerdict();
    }

    // Paid or free is settled once, while the window is built. The paid button needs both no free
    // changes left and a cost in the rules; in any other case the free one is shown. Only the
    // visible button becomes _confirm and gets the click handler.
    void showPrice() {
        const int freeLeft = mediator->freeAttemptsLeft();
        const bool paid = freeLeft == 0 && mediator->cost();
        if (paid)
            clip->button_paid->setCost(*mediator->cost());
        // With no free changes left the text stays empty, so showVerdict shows nothing there
        // unless a cooldown is running.
        if (freeLeft > 0)
            _freeText = Translate::translateArgs("UI_DIALOG_NAME_CHANGE_FREE_LEFT", freeLeft);
        clip->button_free->setLabel(Translate::translate("UI_DIALOG_NAME_CHANGE_APPLY"));
        clip->button_paid->graphics()->setVisible(paid);
        clip->button_free->graphics()->setVisible(!paid);
        _confirm = paid ? Ref<ClipButton>(clip->button_paid) : Ref<ClipButton>(clip->button_free);
        _confirm->signal_click.add(this, &PlayerNicknameChangePopup::confirm);
    }

    // A rename on cooldown would only be refused with an error: the window names the wait in place of the
    // free changes left.
    void showVerdict() {
        const int wait = mediator->cooldownLeft();
        clip->tf_problem->setText(mediator->validateResultMessage());
        clip->tf_free->setText(
            wait > 0 ? Translate::translateArgs("UI_DIALOG_NAME_CHANGE_COOLDOWN", TimeFormatter::toMS2(wait))
                     : _freeText);
        _confirm->setEnabled(mediator->isValidInput() && wait == 0);
    }

    // Enter in the input arrives here as well and does not pass through the button, so a disabled
    // button alone would not stop it. Both conditions are therefore tested again.
    void confirm() {
        if (mediator->isValidInput() && mediator->cooldownLeft() == 0)
            mediator->action_changeNickname(clip->input_name->text());
    }

    Ref<ClipButton> _confirm;
    std::string _freeText;
};

} // namespace

PlayerNicknameChangePopupMediator::PlayerNicknameChangePopupMediator() {
    const Json& rule = DataStorage::rule().nicknameUpdate;
    // Only the first resource of the cost is kept, for the price on the button. The request takes
    // its full cost from the rules itself.
    _cost = ResourceListData(rule["cost"]).outputDisplayFirst();
    _minLength = rule["minLength"].asInt();
    _maxLength = rule["maxLength"].asInt();
    _forbidden = rule["regexp"].asString();
}

Ref<PopupBase> PlayerNicknameChangePopupMediator::createPopup() {
    return make<PlayerNicknameChangePopup>(this);
}

Ref<ResourcePanelValueObjectGroup> PlayerNicknameChangePopupMediator::resourcePanelList() {
    return resourcePanels({Panel::Starmoney});
}

void PlayerNicknameChangePopupMediator::dispose() {
    // Read before the base call, which changes the answer. It keeps a repeated dispose from
    // telling the tutorial twice.
    const bool wasOpen = !disposed();
    PopupMediator::dispose();
    if (wasOpen)
        Tutorial::events().triggerEvent_nicknameDialogClosed();
}

const std::string& PlayerNicknameChangePopupMediator::nickname() const {
    return player.nickname();
}

int PlayerNicknameChangePopupMediator::freeAttemptsLeft() const {
    const UsersManager& users = *core().users;
    // The count goes on growing after the free renames are used up: 1 free and 4 made would give
    // -3. The floor of 0 matters because showPrice tests for exactly 0.
    return std::max(0, users.util().nicknameUpdateFreeAttempts() - users.model().nicknameChangedCounter);
}

int PlayerNicknameChangePopupMediator::cooldownLeft() const {
    const int id = DataStorage::rule().nicknameUpdate["cooldown"].asInt();
    const PlayerRefillableEntry* cooldown = player.refillable->getById(id);
    // While the entry is at 0 the wait is at least 1, even if the time left already reads 0,
    // because callers take 0 to mean that renaming is allowed. Without the entry, or with a value
    // in it, there is no wait.
    return cooldown && cooldown->value() == 0 ? std::max(1, cooldown->refillTimeLeft()) : 0;
}

void PlayerNicknameChangePopupMediator::action_checkInput(const std::string& value) {
    // Counted in UTF-16 units, so a character beyond the basic plane, such as most emoji, takes up
    // two of the allowed length.
    const int length = static_cast<int>(utf16Length(value));
    const char* problem = nullptr;
    // The first problem found is the one shown, so the order decides the message. The pattern is
    // matched against the lower-case form and has to be written for it. Blanks shorter than the
    // minimum skip both blank tests: two blanks with a minimum of 3 can still end as too short.
    if (TextPattern(_forbidden).finds(toLower(value)))
        problem = "UI_DIALOG_NAME_CHANGE_INVALID_CHARECTERS";
    // Blanks alone would show the others no name at all.
    else if (length >= _minLength && isAllBlank(value))
        problem = "UI_DIALOG_NAME_CHANGE_BLANK";
    // A blank before or after a name hides in every list, so that two players would look alike.
    else if (!isAllBlank(value) && hasBlankAtAnEnd(value))
        problem = "UI_DIALOG_NAME_CHANGE_EDGE_BLANK";
    // Every list shows a name that is a text's key as that text, as it does for the game's own senders.
    else if (Translate::has(value))
        problem = "UI_DIALOG_NAME_CHANGE_RESERVED";
    else if (length > _maxLength)
        problem = "UI_DIALOG_NAME_CHANGE_TOO_LONG";
    else if (length < _minLength)
        problem = "UI_DIALOG_NAME_CHANGE_TOO_SHORT";
    // Retyping the current name is no problem to report, yet there is nothing to send: the message
    // stays empty and the button stays disabled.
    _isValidInput = !problem && value != nickname();
    _validateResultMessage = problem ? Translate::translate(problem) : "";
    // Sent on every check, even if the verdict is the same, since showVerdict reads the stored
    // results only when told to or on the next tick.
    signal_changeAvailable.dispatch();
}

std::string PlayerNicknameChangePopupMediator::action_generate() const {
    return DataStorage::nickname().getRandomNickname();
}

// The window closes right after the request is handed over and does not wait for the server's
// answer.
void PlayerNicknameChangePopupMediator::action_changeNickname(const std::string& value) {
    core().users->service().setName(value);
    close();
}

} // namespace velmora
