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
        tf_name->setText(user.name.empty() ? Translate::translate("UI_COMMON_USR_NO_NAME") : user.name);
        tf_details->setText(
            Translate::translateArgs("UI_ASK_USE_SYNC_USER_DETAILS", user.level, user.serverId));
    }
};

Ref<TwoButtonDialogPopup> withTexts(Ref<TwoButtonDialogPopup> dialog, const std::string& keyPrefix) {
    dialog->setCaption(Translate::translate(keyPrefix + "CAPTION"));
    dialog->setMessage(Translate::translate(keyPrefix + "MESSAGE"));
    dialog->setNotice(Translate::translate(keyPrefix + "NOTICE"));
    dialog->setAcceptLabel(Translate::translate(keyPrefix + "BTN_ACCEPT"));
    dialog->setCancelLabel(Translate::translate(keyPrefix + "BTN_CANCEL"));
    return dialog;
}

} // namespace

ContentDialogClip::ContentDialogClip() = default;

void ContentDialogClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    tf_message->setHeight(UNSET);
    tf_notice->setHeight(UNSET);
}

TwoButtonDialogPopup::TwoButtonDialogPopup(const Delegate<>& accept, const Delegate<>& cancel,
                                           std::string_view clipName, const UserDto* user)
    : _clip(popupTheme().create<ContentDialogClip>(clipName)), _accept(accept), _cancel(cancel) {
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
    _clip->btn_apply->signal_click.add(this, [this] { choose(_accept); });
    if (_clip->btn_cancel)
        _clip->btn_cancel->signal_click.add(this, &TwoButtonDialogPopup::onBackAction);
    if (_clip->button_close)
        _clip->button_close->signal_click.add(this, &TwoButtonDialogPopup::onBackAction);
}

void TwoButtonDialogPopup::choose(Delegate<> callback) {
    _accept = _cancel = nullptr;
    callback();
    close();
}

Ref<TwoButtonDialogPopup> AskUseNewUserDialog::create(const Delegate<>& accept, const Delegate<>& cancel) {
    return withTexts(make<TwoButtonDialogPopup>(accept, cancel, "popup_two_button_dialog"),
                     "UI_ASK_USE_NEW_USER_");
}

Ref<TwoButtonDialogPopup> AskUseSyncUserDialog::create(const UserDto* user, const Delegate<>& accept,
                                                       const Delegate<>& cancel) {
    return withTexts(make<TwoButtonDialogPopup>(accept, cancel, "popup_two_button_content_dialog", user),
                     "UI_ASK_USE_SYNC_USER_");
}

void showAccountChoice(const AccountChoice& choice, Sprite& container) {
    container.add<PopupBackground>(
        choice.savedGame ? AskUseSyncUserDialog::create(choice.syncUser, choice.accept, choice.cancel)
                         : AskUseNewUserDialog::create(choice.accept, choice.cancel));
}

} // namespace velmora
