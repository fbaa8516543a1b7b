/*
 * Asks the player which account's game to go on with. showAccountChoice picks one of two
 * questions; its factory builds a TwoButtonDialogPopup on a clip, fills in the texts and returns
 * it to be placed in a PopupBackground. The accept button goes through choose, which clears both
 * callbacks, runs the chosen one and closes the dialog, while the cancel and close buttons lead to
 * onBackAction.
 */
#include "game/ui/popups/account_dialogs.h"

#include "base/translate.h"
#include "game/assets/popup_theme.h"
#include "game/server/account/registration_controller.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

namespace {

/// Whose game the player is being offered.
class UserSummaryClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_details{this, "tf_details"};

    void setUser(const UserDto& user) {
        // A user without a name is shown under a translated placeholder, so the line is never left
        // blank by an empty name.
        tf_name->setText(user.name.empty() ? Translate::translate("UI_COMMON_USR_NO_NAME") : user.name);
        tf_details->setText(
            Translate::translateArgs("UI_ASK_USE_SYNC_USER_DETAILS", user.level, user.serverId));
    }
};

/// The keys of an account question's texts.
struct DialogTexts {
    // The constants below fill these by position. All five have the same type, so a swapped pair
    // would compile and show the wrong text.
    std::string_view caption, message, notice, accept, cancel;
};

constexpr DialogTexts NEW_USER_TEXTS{"UI_ASK_USE_NEW_USER_CAPTION", "UI_ASK_USE_NEW_USER_MESSAGE",
                                     "UI_ASK_USE_NEW_USER_NOTICE", "UI_ASK_USE_NEW_USER_BTN_ACCEPT",
                                     "UI_ASK_USE_NEW_USER_BTN_CANCEL"};
constexpr DialogTexts SYNC_USER_TEXTS{"UI_ASK_USE_SYNC_USER_CAPTION", "UI_ASK_USE_SYNC_USER_MESSAGE",
                                      "UI_ASK_USE_SYNC_USER_NOTICE", "UI_ASK_USE_SYNC_USER_BTN_ACCEPT",
                                      "UI_ASK_USE_SYNC_USER_BTN_CANCEL"};

// Returns the dialog it was given, so that a factory can create and label it in one expression.
Ref<TwoButtonDialogPopup> withTexts(Ref<TwoButtonDialogPopup> dialog, const DialogTexts& keys) {
    dialog->setCaption(Translate::translate(keys.caption));
    dialog->setMessage(Translate::translate(keys.message));
    dialog->setNotice(Translate::translate(keys.notice));
    dialog->setAcceptLabel(Translate::translate(keys.accept));
    dialog->setCancelLabel(Translate::translate(keys.cancel));
    return dialog;
}

} // namespace

ContentDialogClip::ContentDialogClip() = default;

void ContentDialogClip::setNode(const Node& node) {
    // The base call comes first, since the labels must be set up from the node before their
    // heights can be cleared.
    GuiClipNestedContainer::setNode(node);
    tf_message->setHeight(UNSET);
    tf_notice->setHeight(UNSET);
}

TwoButtonDialogPopup::TwoButtonDialogPopup(const Delegate<>& accept, const Delegate<>& cancel,
                                           std::string_view clipName, const UserDto* user)
    : _clip(popupTheme().create<ContentDialogClip>(clipName)), _accept(accept), _cancel(cancel) {
    // The summary needs both a user and a clip with room for one. If either is missing, the dialog
    // simply goes without it.
    if (user && _clip->container_content) {
        const auto summary = popupTheme().create<UserSummaryClip>("account_summary");
        summary->setUser(*user);
        _clip->container_content->container()->addChild(summary->graphics());
    }
}

void TwoButtonDialogPopup::initialize() {
    PopupBase::initialize();
    addChild(_clip->graphics());
    setSize(_clip->bg->graphics()->width(), _clip->bg->graphics()->height());
    // The accept button is used untested, so each clip must have one; the cancel and close buttons
    // are optional.
    _clip->btn_apply->signal_click.add(this, [this] { choose(_accept); });
    if (_clip->btn_cancel)
        _clip->btn_cancel->signal_click.add(this, &TwoButtonDialogPopup::onBackAction);
    if (_clip->button_close)
        _clip->button_close->signal_click.add(this, &TwoButtonDialogPopup::onBackAction);
}

// The callback is taken by value because the members are cleared before it runs; a reference to
// _accept would be empty by then. Clearing both first means that a second click, or a close from
// within the callback, finds no answer left to run.
void TwoButtonDialogPopup::choose(Delegate<> callback) {
    _accept = _cancel = nullptr;
    callback();
    close();
}

Ref<TwoButtonDialogPopup> AskUseNewUserDialog::create(const Delegate<>& accept, const Delegate<>& cancel) {
    return withTexts(make<TwoButtonDialogPopup>(accept, cancel, "popup_two_button_dialog"), NEW_USER_TEXTS);
}

Ref<TwoButtonDialogPopup> AskUseSyncUserDialog::create(const UserDto* user, const Delegate<>& accept,
                                                       const Delegate<>& cancel) {
    return withTexts(make<TwoButtonDialogPopup>(accept, cancel, "popup_two_button_content_dialog", user),
                     SYNC_USER_TEXTS);
}

void showAccountChoice(const AccountChoice& choice, Sprite& container) {
    // syncUser is read only when there is a saved game; the question about a new user shows no
    // account.
    container.add<PopupBackground>(
        choice.savedGame ? AskUseSyncUserDialog::create(choice.syncUser, choice.accept, choice.cancel)
                         : AskUseNewUserDialog::create(choice.accept, choice.cancel));
}

} // namespace velmora
