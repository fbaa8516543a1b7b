/*
 * Covers the game with a full-screen notice whose art ships with the client. The base class blocks
 * touches at once, loads the art, then lays the city picture and asks the derived screen for its
 * clip. The derived screens differ in texts, buttons and statistics. Those that open a link keep
 * their message label, so that a failed link can be told in place of the message.
 */
#include "game/ui/shell/error_screens.h"

#include "base/translate.h"
#include "game/config/client_config.h"
#include "game/server/stash.h"
#include "game/ui/shell/packaged_clips.h"
#include "game/ui/shell/screen_cover.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"
#include "platform/application.h"
#include "platform/platform.h"

namespace velmora {

namespace {

using Translate::translate;

class CriticalPopupClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_message{this, "tf_message", make<ClipLabel>(true)};
    Child<ClipButtonLabeled> button_help{this, "button_help"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    // Members are initialised in the order of declaration, so each layout has to stay below the
    // labels and buttons that it is given.
    Child<ClipLayout> layout_text{this, "layout_text", ClipLayout::verticalMiddleCenter(0, tf_message)};
    Child<ClipLayout> button_layout{this, "button_layout",
                                    ClipLayout::horizontalMiddleCentered(16, button_help, button_ok)};
};

class UpdateGamePopupClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_message{this, "tf_message", make<ClipLabel>(true)};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipLayout> layout_text{this, "layout_text", ClipLayout::verticalMiddleCenter(0, tf_message)};
};

// The label is set to its asset's width before the text goes in, so the translated text is laid
// out against the drawn width.
void setMessage(ClipLabel& label, const std::string& key) {
    label.setWidth(label.assetWidth());
    label.setText(translate(key));
}

// An empty action takes the button off the clip, so that no button is left that does nothing. The
// caller decides what is offered simply by passing a delegate or not.
void offer(ClipButtonLabeled& button, const char* labelKey, const Delegate<>& action) {
    if (action)
        button.initialize(translate(labelKey), action);
    else
        button.graphics()->removeFromParent();
}

// Shared by the update and maintenance screens, which use the same drawn popup. The clip is
// returned so that the caller can keep its message label if the text has to change later.
Ref<UpdateGamePopupClip> createNotice(const RsxGameAsset& art, const char* messageKey, const char* labelKey,
                                      const Delegate<>& action) {
    const auto clip = art.create<UpdateGamePopupClip>("popup_alert_error");
    setMessage(*clip->tf_message, messageKey);
    offer(*clip->button_ok, labelKey, action);
    return clip;
}

void sendUserStat(const char* type, const char* action) {
    Stash::sendClientStat(type, Json::object({{"action", action}}), true, ".user.");
}

/// The leading blank is part of the name under which these are counted.
constexpr const char* IMPRESSION = " impression";

} // namespace

// The art may arrive later, so this only starts the loading; the rest of the screen appears in
// `build`.
void AlertScreen::construct() {
    // Takes the touches already while the art loads.
    add<ScreenCover>(COLOR_BLACK, 0);
    _art = make<PackagedClips>("preloader/login_error.rsx");
    _art->load().isReady(this, &AlertScreen::build);
}

// The order of adding is the order of drawing: the picture goes over the transparent cover, and
// the clip over both.
void AlertScreen::build() {
    add<ScreenCover>(_art->asset().getTexture("city_bg"));
    add<ScreenCenter>()->addChild(createClip(_art->asset())->graphics());
}

Ref<IGuiClip> ErrorView::createClip(const RsxGameAsset& art) {
    const auto clip = art.create<CriticalPopupClip>("popup_alert_critical");
    clip->tf_header->setText(translate(_content.headerKey));
    setMessage(*clip->tf_message, _content.messageKey);
    offer(*clip->button_help, "UI_DIALOG_SUPPORT_BUTTON_LABEL", _content.support);
    offer(*clip->button_ok, "UI_POPUP_ERROR_RELOAD", _content.reload);
    // Kept before the signal is followed, because `onUrlFailed` writes to this label without
    // checking it.
    _message = clip->tf_message;
    if (_content.support)
        Application::instance().signal_urlFailed.add(this, &ErrorView::onUrlFailed);
    return clip;
}

// Support is the only link that the screen offers, and it covers the message that tells of any failure.
void ErrorView::onUrlFailed() {
    _message->setText(translate("UI_LINK_CANNOT_OPEN"));
}

Ref<IGuiClip> UpdateGamePopup::createClip(const RsxGameAsset& art) {
    // Counted here, when the art is in and the notice is being built, and not when the screen is
    // constructed.
    sendUserStat("forceUpdate", IMPRESSION);
    const auto clip = createNotice(art, "UI_DIALOG_UPDATE_GAME_MESSAGE", "UI_DIALOG_UPDATE_GAME_BUTTON_LABEL",
                                   {this, &UpdateGamePopup::action_update});
    _message = clip->tf_message;
    Application::instance().signal_urlFailed.add(this, &UpdateGamePopup::onUrlFailed);
    return clip;
}

void UpdateGamePopup::action_update() {
    sendUserStat("forceUpdate", "click");
    // A configuration without a store of its own, such as the sandbox's, still leads somewhere.
    const std::string page = ClientConfig::instance().service("storeUrl");
    // Remembered before the browser is asked, since `onUrlFailed` compares the failed address with
    // it. An empty "storeUrl" gives `DEFAULT_STORE_PAGE`.
    _page = page.empty() ? DEFAULT_STORE_PAGE : page;
    Application::instance().openUrl(_page);
}

// The signal belongs to the whole application, so a failure of another address leaves the message
// alone. The text includes the address, which the player can then open by hand.
void UpdateGamePopup::onUrlFailed(const std::string& url) {
    if (url == _page)
        _message->setText(Translate::translateArgs("UI_DIALOG_UPDATE_GAME_LINK_FAILED", url));
}

Ref<IGuiClip> TechnicalWorksPopup::createClip(const RsxGameAsset& art) {
    sendUserStat("technicalWorks", IMPRESSION);
    // An iOS application may not end itself.
    const Delegate<> quit =
        Platform::isIos ? nullptr : Delegate<>(this, [] { Application::instance().exit(); });
    // On iOS the delegate is empty, so `offer` removes the button and the notice stands without a
    // way out.
    return createNotice(art, "UI_DIALOG_TECHNICAL_WORK_MESSAGE", "UI_DIALOG_TECHNICAL_WORK_BUTTON_LABEL",
                        quit);
}

} // namespace velmora
