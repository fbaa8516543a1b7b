#pragma once

#include "game/server/account/accounts_model.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

struct AccountChoice;

/// A caption, a message and a notice over two buttons.
class ContentDialogClip : public GuiClipNestedContainer {
public:
    ContentDialogClip();

    OptionalChild<ClipButton> button_close{this, "button_close"};
    Child<ClipButtonLabeled> btn_apply{this, "btn_apply"};
    OptionalChild<ClipButtonLabeled> btn_cancel{this, "btn_cancel"};
    OptionalChild<GuiClipLayoutContainer> container_content{this, "container_content"};
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLabel> tf_caption{this, "tf_caption", make<ClipLabel>()};
    Child<ClipLabel> tf_message{this, "tf_message", make<ClipLabel>()};
    OptionalChild<ClipLabel> tf_notice{this, "tf_notice", make<ClipLabel>()};
    Child<ClipLayout> text_layout{this, "text_layout",
                                  ClipLayout::verticalMiddleLeft(10, tf_message, tf_notice)};

    void setNode(const Node& node) override;
};

/// A choice that has to be made: exactly one callback runs, and whatever does not accept cancels.
class TwoButtonDialogPopup : public PopupBase {
public:
    TwoButtonDialogPopup(const Delegate<>& accept, const Delegate<>& cancel, std::string_view clipName,
                         const UserDto* user = nullptr);

    void setCaption(std::string text) { _clip->tf_caption->setText(std::move(text)); }
    void setMessage(std::string text) { _clip->tf_message->setText(std::move(text)); }
    void setNotice(std::string text) { _clip->tf_notice->setText(std::move(text)); }
    void setAcceptLabel(std::string text) { _clip->btn_apply->setLabel(std::move(text)); }
    void setCancelLabel(std::string text) { _clip->btn_cancel->setLabel(std::move(text)); }

private:
    void initialize() override;
    void onBackAction() override { choose(_cancel); }
    void choose(Delegate<> callback);

    Ref<ContentDialogClip> _clip;
    Delegate<> _accept;
    Delegate<> _cancel;
};

struct AskUseNewUserDialog {
    static Ref<TwoButtonDialogPopup> create(const Delegate<>& accept, const Delegate<>& cancel);
};

struct AskUseSyncUserDialog {
    /// Without a user, as a server may leave it out, the dialog shows no summary.
    static Ref<TwoButtonDialogPopup> create(const UserDto* user, const Delegate<>& accept,
                                            const Delegate<>& cancel);
};

/// Puts the dialog for a choice of account into the container, on a backdrop of its own.
void showAccountChoice(const AccountChoice& choice, Sprite& container);

} // namespace velmora
