#pragma once

#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

#include <any>

namespace velmora {

class CoinDescription;

/// A text and a button on a background that grows with them, under a title ribbon.
class MessagePopupClip : public GuiClipNestedContainer {
public:
    MessagePopupClip();

    /// Null in a clip without one.
    OptionalChild<ClipButton> button_close{this, "button_close"};
    Child<AutoSizeButton> button_ok{this, "button_ok", make<AutoSizeButton>()};
    Child<ClipLayout> button_layout{this, "button_layout",
                                    ClipLayout::horizontalMiddleCentered(4, button_ok)};
    Child<SpecialClipLabel> button_ok_label{this, "button_ok_label", make<SpecialClipLabel>(true)};
    /// The ribbon behind tf_header.
    Child<GuiClipScale3Image> header{this, "header", make<GuiClipScale3Image>()};
    Child<SpecialClipLabel> tf_header{this, "tf_header", make<SpecialClipLabel>()};
    Child<SpecialClipLabel> tf_message{this, "tf_message", make<SpecialClipLabel>(true)};
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<ClipLayout> layout_text{this, "layout_text",
                                  ClipLayout::verticalMiddleCenter(10, tf_message, button_layout)};

    void setNode(const Node& node) override;
    void setButtonLabel(std::string label);
};

/// Tells the player something.
class MessagePopup : public ClipBasedPopup {
public:
    /// OK was pressed; the window is still there.
    Signal<MessagePopup&> signal_ok;
    /// The window has gone, in whichever way.
    Signal<MessagePopup&> signal_okClose;

    /// An empty label reads "OK".
    MessagePopup(std::string messageText, std::string titleText, bool showButton = true,
                 std::string buttonLabel = {});

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return "message_popup"; }
    void initialize() override;
    virtual Ref<MessagePopupClip> createClip();
    virtual void dispatchOk() { signal_ok.dispatch(*this); }
    virtual void handler_ok();
    virtual void handler_close();

    Ref<MessagePopupClip> clip;

private:
    std::string _buttonLabel;
    std::string _messageText;
    std::string _titleText;
    bool _showButton;
};

/// A message whose button leads somewhere, so that it has a close button as well.
class MessageWideButtonPopup : public MessagePopup {
public:
    using MessagePopup::MessagePopup;

protected:
    void initialize() override;
    Ref<MessagePopupClip> createClip() override;
};

/// Asks yes or no. The back key answers neither.
class PromptPopup : public MessagePopup {
public:
    Signal<PromptPopup&> signal_confirm;
    Signal<PromptPopup&> signal_cancel;
    /// For the opener.
    std::any data;

    PromptPopup(std::string messageText, std::string titleText, std::string yesText, std::string noText);

protected:
    Ref<MessagePopupClip> createClip() override;
    void handler_ok() override;

private:
    void handler_cancel();

    std::string _noText;
};

/// Reports an error. The button of a critical one logs in again.
class ErrorPopup : public MessagePopup {
public:
    ErrorPopup(std::string messageText, const std::string& titleText, bool critical = false);

protected:
    Ref<MessagePopupClip> createClip() override;
    void handler_close() override;

private:
    bool _critical;
};

/// Says that a coin is missing, and leads to the game mode in which it is earned.
class NotEnoughResourcePopupMediator : public PopupMediator {
public:
    std::string windowTitle;

    explicit NotEnoughResourcePopupMediator(const CoinDescription* coin, std::string title = {})
        : windowTitle(std::move(title)), _coin(coin) {}

    Ref<PopupBase> createPopup() override;
    std::string contentText() const;
    std::string actionLabel() const;
    void navigate();

private:
    const CoinDescription* _coin;
};

} // namespace velmora
