/*
 * Builds the game's plain message windows: alerts, yes/no prompts, errors and the notice that a
 * coin has run out. They share the layout in `MessagePopup::initialize`, which asks the virtual
 * `createClip` for the clip, so a variant swaps the artwork or adds a button without repeating the
 * sizing. A press on the main button goes through `handler_ok` to `handler_close`, and the
 * variants override one or both to change what follows. `PopupList` is the entry point that opens
 * these windows for other code.
 */
#include "game/ui/popups/message_popups.h"

#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/server/account/account_manager.h"
#include "game/server/stash.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"

namespace velmora {

namespace {

// The cancel button joins the row at index 0, ahead of what the layout already holds, and the row
// is then given its spacing and centring.
class PromptPopupClip : public MessagePopupClip {
public:
    Child<ClipButtonLabeled> button_cancel{this, "button_cancel"};

    void setNode(const Node& node) override {
        MessagePopupClip::setNode(node);
        button_layout->addChildAt(button_cancel->graphics(), 0);
        button_layout->setLayout(Layout::horizontal(24).aligned(HAlign::Center).aligned(VAlign::Middle));
    }
};

/// A message whose button takes the player to where the coin is earned.
class NotEnoughResourcePopup : public MessageWideButtonPopup {
public:
    explicit NotEnoughResourcePopup(NotEnoughResourcePopupMediator* mediator)
        : MessageWideButtonPopup(mediator->contentText(), mediator->windowTitle, true,
                                 mediator->actionLabel()),
          _mediator(mediator) {
        // The base constructor takes no mediator, so it is set here, where `ClipBasedPopup::close`
        // looks for the one to end.
        _popupMediator = mediator;
    }

private:
    std::optional<std::string> getWindowName() const override { return "not_enough_resource"; }
    // Replaces the usual answer altogether: `dispatchOk` does not run, and the window goes when
    // `navigate` closes all popups.
    void handler_ok() override { _mediator->navigate(); }
    void handler_close() override { close(); }

    Ref<NotEnoughResourcePopupMediator> _mediator;
};

// Null means that no mechanic is known for the coin, and callers then show a message without a way
// to go there.
const MechanicDescription* mechanicOf(const CoinDescription* coin) {
    return DataStorage::mechanic().getByType(coin->mechanicIdent);
}

} // namespace

MessagePopupClip::MessagePopupClip() = default;

void MessagePopupClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    button_ok->setLayout(Layout::horizontal()
                             .aligned(HAlign::Center)
                             .aligned(VAlign::Middle)
                             // As high as on every other button, whose skin has its shadow below.
                             .padded({.right = 20, .bottom = 4, .left = 20}));
    button_ok->setMinWidth(160);
}

void MessagePopupClip::setButtonLabel(std::string label) {
    button_ok_label->setText(std::move(label));
    // Inside the layout group the label gets the centring and padding that `setNode` gave the
    // button.
    button_ok->layoutGroup()->addChild(button_ok_label);
}

// An empty label stands for the translated OK, and an empty title for a window without a header.
MessagePopup::MessagePopup(std::string messageText, std::string titleText, bool showButton,
                           std::string buttonLabel)
    : _buttonLabel(buttonLabel.empty() ? Translate::translate("UI_COMMON_OK") : std::move(buttonLabel)),
      _messageText(std::move(messageText)),
      _titleText(std::move(titleText)),
      _showButton(showButton) {}

Ref<MessagePopupClip> MessagePopup::createClip() {
    return popupTheme().create<MessagePopupClip>("popup_alert");
}

// The order matters: the texts go in first, then the column is measured, and only then does the
// frame take its height, which in turn gives the popup its size.
void MessagePopup::initialize() {
    ClipBasedPopup::initialize();
    clip = createClip();
    addChild(clip->graphics());
    clip->button_ok->graphics()->setVisible(_showButton);
    clip->button_ok->signal_click.add(this, &MessagePopup::handler_ok);
    clip->setButtonLabel(_buttonLabel);

    // A ribbon hangs over the top edge, so a titled window leaves room under it.
    const bool titled = !_titleText.empty();
    ClipLayout& column = *clip->layout_text;
    column.setLayout(
        Layout::vertical(14).aligned(HAlign::Center).padded({.top = titled ? 48.0 : 28.0, .bottom = 28}));
    clip->header->graphics()->setVisible(titled);
    clip->tf_header->setVisible(titled);
    if (titled) {
        clip->tf_header->setText(_titleText);
        clip->tf_header->adjustSizeToFitWidth();
    }
    // The height set by the artwork is dropped so that the label can follow its text, up to 500,
    // while the width stays within what the artwork allows.
    clip->tf_message->setHeight(UNSET);
    clip->tf_message->setMaxHeight(500);
    clip->tf_message->setMaxWidth(clip->tf_message->assetWidth());
    clip->tf_message->setText(_messageText);
    column.setHeight(UNSET);
    // Without this the height read below would not yet include the new text.
    column.validate();

    DisplayObject& frame = *clip->bg->graphics();
    frame.setHeight(column.height());
    setSize(frame.width(), frame.height());
}

void MessagePopup::handler_ok() {
    dispatchOk();
    // Virtual, so for a critical error this restarts the login and leaves the window open.
    handler_close();
}

void MessagePopup::handler_close() {
    GamePopupManager::instance().removePopUp(this);
    dispose();
}

void MessagePopup::dispose() {
    // Sent from here and not from the button's handler, so listeners hear of the end however the
    // window is disposed of. Clearing the signal afterwards keeps a second `dispose` from telling
    // them again.
    signal_okClose.dispatch(*this);
    signal_okClose.clear();
    signal_ok.clear();
    ClipBasedPopup::dispose();
}

Ref<MessagePopupClip> MessageWideButtonPopup::createClip() {
    return popupTheme().create<MessagePopupClip>("popup_alert_wide_button");
}

void MessageWideButtonPopup::initialize() {
    MessagePopup::initialize();
    // Has to follow the base call, which creates the clip; the clip's `setNode` has set the
    // minimum to 160.
    clip->button_ok->setMinWidth(280);
    // The call through the member pointer is virtual, so a derived window's own `handler_close`
    // runs.
    clip->button_close->signal_click.addOnce(this, &MessageWideButtonPopup::handler_close);
}

PromptPopup::PromptPopup(std::string messageText, std::string titleText, std::string yesText,
                         std::string noText)
    : MessagePopup(std::move(messageText), std::move(titleText), true, std::move(yesText)),
      _noText(std::move(noText)) {}

Ref<MessagePopupClip> PromptPopup::createClip() {
    const auto prompt = popupTheme().create<PromptPopupClip>("popup_prompt");
    // Wired here because only this function sees the clip as a `PromptPopupClip`; `clip` holds it
    // as the base type, which lacks the cancel button.
    prompt->button_cancel->initialize(_noText, {this, &PromptPopup::handler_cancel});
    return prompt;
}

// The base call already takes the window off the popup manager and disposes of it, which sends
// `signal_okClose`. Listeners of `signal_confirm` therefore run after that, with the window gone
// from the manager.
void PromptPopup::handler_ok() {
    MessagePopup::handler_ok();
    signal_confirm.dispatch(*this);
    close();
}

// Here the signal goes out before the window closes, the other way round from `handler_ok`.
void PromptPopup::handler_cancel() {
    signal_cancel.dispatch(*this);
    close();
}

// For an error that is not critical the empty label passes through to `MessagePopup`, which turns
// it into OK.
ErrorPopup::ErrorPopup(std::string messageText, const std::string& titleText, bool critical)
    : MessagePopup(std::move(messageText),
                   titleText.empty() ? Translate::translate("UI_POPUP_ERROR_HEADER") : titleText, true,
                   critical ? Translate::translate("UI_POPUP_ERROR_RELOAD") : ""),
      _critical(critical) {}

Ref<MessagePopupClip> ErrorPopup::createClip() {
    return popupTheme().create<MessagePopupClip>("popup_error");
}

void ErrorPopup::handler_close() {
    if (!_critical)
        return MessagePopup::handler_close();
    // A second login while this one runs would be a critical error of its own.
    clip->button_ok->setEnabled(false);
    // The button comes back once the restart reports ready; this function does not close the
    // window itself.
    core().account->service().restart("console").isReady(this, [this] { clip->button_ok->setEnabled(true); });
}

// The same test decides on the button and on its action, so `navigate` is offered only where
// `mechanicOf` finds a target.
Ref<PopupBase> NotEnoughResourcePopupMediator::createPopup() {
    if (mechanicOf(_coin))
        return make<NotEnoughResourcePopup>(this);
    return make<MessagePopup>(contentText(), windowTitle);
}

std::string NotEnoughResourcePopupMediator::contentText() const {
    return _coin->desc_notEnough();
}

std::string NotEnoughResourcePopupMediator::actionLabel() const {
    // The key ends in the upper-case identifier: "arena" would look up
    // "UI_DIALOG_RESOURCE_NOT_ENOUGH_MECHANIC_ARENA".
    return Translate::translate("UI_DIALOG_RESOURCE_NOT_ENOUGH_MECHANIC_" + toUpper(_coin->mechanicIdent));
}

void NotEnoughResourcePopupMediator::navigate() {
    // Closing comes first, or it would also take away any window that the navigation opens.
    GamePopupManager::closeAll();
    gameNavigator().navigateToMechanic(mechanicOf(_coin), stashParams());
}

// The list holds no changing state, so one shared constant serves all callers and its methods are
// const.
const PopupList& PopupList::instance() {
    static constexpr PopupList list;
    return list;
}

void PopupList::message(const std::string& message, const std::string& title,
                        const std::string& buttonLabel) const {
    openPopup<MessagePopup>({}, message, title, true, buttonLabel);
}

void PopupList::notOpenYet(std::string_view place) const {
    const std::string title = concat("UI_MAINMENU_", toUpper(place));
    message(Translate::translate("UI_MAINMENU_NOT_OPEN_YET"),
            Translate::has(title) ? Translate::translate(title) : std::string());
}

// Returns the open window so that the caller can attach to `signal_confirm` and `signal_cancel`.
Ref<PromptPopup> PopupList::prompt(const std::string& message, const std::string& title,
                                   const std::string& yesText, const std::string& noText) const {
    return openPopup<PromptPopup>({}, message, title, yesText, noText);
}

void PopupList::error(const std::string& message, const std::string& title, bool critical) const {
    openPopup<ErrorPopup>({}, message, title, critical);
}

void PopupList::dialog_not_enough_resource(const CoinDescription* coin, const std::string& title,
                                           const Source& source) const {
    // A coin without a mechanic gets its message directly, with no mediator.
    if (mechanicOf(coin))
        make<NotEnoughResourcePopupMediator>(coin, title)->open(clickFrom(source, "command"));
    else
        message(coin->desc_notEnough(), title);
}

Ref<MessageWideButtonPopup>
PopupList::dialog_not_enough_titan_consumable(const std::string& message, const std::string& title,
                                              const std::string& actionLabel) const {
    return openPopup<MessageWideButtonPopup>({}, message, title, true, actionLabel);
}

void PopupList::dialog_no_titans() const {
    message(Translate::translateArgs("UI_DUNGEON_NO_TITANS", 2));
}

// A source that names no window yields an empty one, so no click is attributed to an unknown
// place.
PopupList::Source PopupList::clickFrom(const Source& source, const std::string& buttonName) {
    return source.windowName().empty() ? Source() : Stash::click(buttonName, source);
}

} // namespace velmora
