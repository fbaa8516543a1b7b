/*
 * Builds the windows that ask about notifications and carries out what follows a yes. The model's
 * trigger signals reach NotificationsPopupControler, which opens the question; a yes switches the
 * trigger's kinds on and, in the accept chain, goes on to the how-to window or to the permission
 * step. The tutorial's window skips the switches and leads straight to that step. Separately,
 * StartupDialogController_Notification takes the ident the client was launched with and navigates
 * to the window its kind names.
 */
#include "features/notifications/ui/notification_popups.h"

#include "base/collections.h"
#include "features/notifications/model/notifications_model.h"
#include "features/quests/model/player_quests.h"
#include "game/assets/popup_theme.h"
#include "game/config/game_context.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/stackable_popup.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_layout.h"
#include "platform/platform.h"

namespace velmora {

using Translate::translate;

// Stands outside the unnamed namespace because the header declares it and
// create_dialog_push_notifications() returns it.
class PushNotificationPermissionPopupClip : public GuiClipNestedContainer {
public:
    Child<ClipLabelNoFilter> tf{this, "tf"};
    Child<ClipButtonLabeled> buttonYes{this, "buttonYes"};
    Child<ClipButtonLabeled> buttonNo{this, "buttonNo"};
    Child<ClipSprite> heroClip{this, "heroClip"};
    Child<ClipSprite> heroClipMask{this, "heroClipMask"};

    void setNode(const Node& node) override;
};

namespace {

constexpr const char* ASSET = "aurora_messages.rsx";
// All three windows here pass this same name, so it does not tell them apart.
constexpr const char* WINDOW_NAME = "notificationAcceptPopup";
constexpr size_t HOWTO_STEPS = 3;

NotificationsManager& notifications() {
    return *core().notifications;
}

class NotificationAcceptPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    Child<ClipButtonLabeled> button_reject{this, "button_reject"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    // Each layout is built around its label, so the label must be declared before it: members are
    // initialised in the order of declaration.
    Child<ClipLayout> layout_text{this, "layout_text", ClipLayout::verticalMiddleCenter(10, tf_message)};
    Child<ClipLayout> layout_title{this, "layout_title", ClipLayout::verticalMiddleCenter(10, tf_title)};
    Child<GuiClipScale9Image> back{this, "back"};
};

class NotificationHowtoRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
};

class NotificationHowtoPopupClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> button_confirm{this, "button_confirm"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<ClipLayout> layout_title{this, "layout_title", ClipLayout::verticalCenter(10, tf_title)};
    Child<ClipLayout> layout_message{this, "layout_message", ClipLayout::verticalCenter(10, tf_message)};
    /// "list_item$1" to "list_item$3", so the first is empty.
    Children<NotificationHowtoRowClip> list_item{this, "list_item"};
    Child<GuiClipScale9Image> back{this, "back"};
};

/// Asks whether the player wants to be told of one kind of moment.
class NotificationAcceptPopup : public AssetPopup<NotificationAcceptPopupClip>, public IStackablePopup {
public:
    Signal<> signal_complete;
    Signal<> signal_reject;

    NotificationAcceptPopup(std::string title, std::string message)
        : AssetPopup(nullptr, ASSET, "notification_accept_window", WINDOW_NAME),
          _title(std::move(title)),
          _message(std::move(message)) {}

private:
    void build() override {
        clip->tf_title->setText(_title);
        clip->tf_message->setText(_message);
        clip->button_confirm->initialize(translate("UI_DIALOG_PUSH_YES"),
                                         {this, [this] { answer(signal_complete); }});
        clip->button_reject->initialize(translate("UI_DIALOG_PUSH_NO"),
                                        {this, [this] { answer(signal_reject); }});
    }

    // Takes the signal of the chosen button and raises it before closing, so a window opened by a
    // listener appears while this one is still open.
    void answer(Signal<>& signal) {
        // Holds the popup, and with it the signal being dispatched, until close() has returned,
        // even if a listener or the closing drops the last other reference.
        const Ref<NotificationAcceptPopup> self = this;
        signal.dispatch();
        close();
    }

    std::string _title;
    std::string _message;
};

/// Where the device's own switch for the game's notifications is.
class NotificationHowtoPopup : public AssetPopup<NotificationHowtoPopupClip> {
public:
    Signal<> signal_complete;

    NotificationHowtoPopup() : AssetPopup(nullptr, ASSET, "notification_howto_window", WINDOW_NAME) {}

private:
    void build() override {
        clip->tf_message->setText(concat(translate("LIB_NOTIFICATION_IF_NO_PERM_TITLE"), "\n",
                                         translate("LIB_NOTIFICATION_IF_NO_PERM_TITLE2")));
        clip->tf_title->setText(translate("UI_NOTIFICATION_ASK_USER_WINDOW_TITLE"));
        // Each network has its own texts: an ident "abc" gives
        // "LIB_NOTIFICATION_IF_NO_PERM_DES_ABC_2" for step 2. The loop is bounded by the clip's
        // list as well, so a list of size 3, with indexes 0 to 2, gets only steps 1 and 2.
        const std::string network = toUpper(core().context->networkIdent());
        // The clip numbers its steps from 1.
        for (size_t step = 1; step <= HOWTO_STEPS && step < clip->list_item.size(); ++step)
            if (const auto& row = clip->list_item[step])
                row->tf_text->setText(
                    translate(concat("LIB_NOTIFICATION_IF_NO_PERM_DES_", network, "_", step)));
        clip->button_confirm->initialize(translate("UI_COMMON_OK"),
                                         {this, [this] {
                                              // Keeps the window alive through the dispatch and
                                              // the close, as in
                                              // NotificationAcceptPopup::answer().
                                              const Ref<NotificationHowtoPopup> self = this;
                                              signal_complete.dispatch();
                                              close();
                                          }});
    }
};

/// The tutorial's question, beside a hero; either answer closes it.
class PushNotificationPermissionWindow : public ClipBasedPopup {
public:
    PushNotificationPermissionWindow() : ClipBasedPopup(nullptr, WINDOW_NAME) {}

private:
    void initialize() override {
        ClipBasedPopup::initialize();
        // The button labels are set by the clip's own setNode(), so only the question's text and
        // the clicks are left to do here.
        _clip = create_dialog_push_notifications();
        addChild(_clip->graphics());
        setSize(_clip->graphics()->width(), _clip->graphics()->height());
        _clip->tf->setText(translate("UI_NOTIFICATION_ASK_PERM_DESC"));
        _clip->buttonYes->signal_click.add(this, [this] { answer(true); });
        _clip->buttonNo->signal_click.add(this, [this] { answer(false); });
    }

    // Closes first, unlike the accept popup, so the permission step starts after this window has
    // been told to close. A no does nothing more.
    void answer(bool yes) {
        // Needed because close() may release the last other reference while this method is still
        // running.
        const Ref<PushNotificationPermissionWindow> self = this;
        close();
        if (yes)
            view().pushNotifications->fakeIosWindow();
    }

    Ref<PushNotificationPermissionPopupClip> _clip;
};

} // namespace

void PushNotificationPermissionPopupClip::setNode(const Node& node) {
    // The base call comes first, since the children used below are expected to be bound to the
    // node by it.
    GuiClipNestedContainer::setNode(node);
    buttonYes->setLabel(translate("UI_DIALOG_PUSH_YES"));
    buttonNo->setLabel(translate("UI_DIALOG_PUSH_NO"));
    // The mask's box, in whole units, is the part of the hero that shows.
    DisplayObject& mask = *heroClipMask->graphics();
    // A mask of 120.7 by 88.2 gives a clip rectangle of 120 by 88, starting at the hero's own
    // origin.
    heroClip->graphics()->setClipRect(Rect{0, 0, std::floor(mask.width()), std::floor(mask.height())});
    mask.setTouchable(false);
}

Ref<PushNotificationPermissionPopupClip> create_dialog_push_notifications() {
    return popupTheme().create<PushNotificationPermissionPopupClip>("DialogPushPermission");
}

void PushNotificationPermissionPopup::show() {
    make<PushNotificationPermissionWindow>()->open();
}

NotificationsPopupControler::NotificationsPopupControler() {
    NotificationsModel& model = *notifications().model;
    model.notificationAcceptTrigger.add(this, &NotificationsPopupControler::showAcceptChain);
    model.notificationSettingTrigger.add(this, &NotificationsPopupControler::showSettingChain);
    model.notificationCantInteract.add(this, &NotificationsPopupControler::showHowtoPopup);
    // The signal carries a trigger id, which this step does not use: no kinds are switched on
    // along this path.
    model.notificationStartupChain.add(this, &NotificationsPopupControler::fakeIosWindow);
}

void NotificationsPopupControler::showAcceptChain(const NotificationTriggerId* id) {
    openAccept(id, true);
}

void NotificationsPopupControler::showSettingChain(const NotificationTriggerId* id) {
    openAccept(id, false);
}

// Both chains show the same window and differ only in acceptChain, which the callback carries to
// onAccepted(). The text depends on the trigger: id "3" reads "UI_NOTIFICATION_ASK_USER_WINDOW_3".
// Only the yes is listened to, so a no closes the window and leaves the settings as they were. The
// callback keeps the bare id pointer, which must still be valid when the player answers.
void NotificationsPopupControler::openAccept(const NotificationTriggerId* id, bool acceptChain) {
    const auto popup = make<NotificationAcceptPopup>(translate("UI_NOTIFICATION_ASK_USER_WINDOW_TITLE"),
                                                     translate("UI_NOTIFICATION_ASK_USER_WINDOW_" + id->id));
    popup->signal_complete.add(this, [this, id, acceptChain] { onAccepted(id, acceptChain); });
    popup->open();
}

// Switches the kinds on in either chain, before any further window. The setting chain ends there.
void NotificationsPopupControler::onAccepted(const NotificationTriggerId* id, bool acceptChain) {
    switchOn(id);
    if (!acceptChain)
        return;
    // On Android, or once the push service has started, the player is shown where the device's
    // switch is. Elsewhere, with no service started yet, starting it is the next step.
    if (Platform::isAndroid || notifications().model->FCMisInited())
        showHowtoPopup();
    else
        fakeIosWindow();
}

/// Each kind that the trigger lists, and that has a switch.
void NotificationsPopupControler::switchOn(const NotificationTriggerId* id) {
    // A trigger without a row, or a row without a list of kinds, changes nothing, though the chain
    // in onAccepted() still goes on.
    const NotificationTriggerData* row = notifications().lib->getTriggerData(id);
    if (!row || !row->notificationIds)
        return;
    const auto& switches = GameModel::player().settings->notificationsSettings;
    for (const std::string& ident : *row->notificationIds)
        if (const auto found = switches.find(ident); found != switches.end())
            found->second->setValue(true);
}

void NotificationsPopupControler::showHowtoPopup() {
    openPopup<NotificationHowtoPopup>({});
}

void NotificationsPopupControler::fakeIosWindow() {
    // Off Android no window of the game's own is shown: the push service is started directly.
    if (!Platform::isAndroid)
        return notifications().service->initFCM();
    // The "later" button has no handler, so only a yes reaches the push service from here.
    view().dialogManager->nativeWindow(translate("UI_NOTIFICATION_ASK_PERM_TITLE"),
                                       translate("UI_NOTIFICATION_ASK_PERM_DESC"),
                                       {{translate("UI_NOTIFICATION_ASK_PERM_LATER"), nullptr},
                                        {translate("UI_NOTIFICATION_ASK_PERM_YES"), [] {
                                             // The quest data is updated straight after the
                                             // request, without a check of how the service
                                             // answered.
                                             notifications().service->initFCM();
                                             GameModel::player().questData->update();
                                         }}});
}

// The lists stay optional so that a missing one differs from an empty one: an empty "included"
// admits no ident, while a missing one admits them all.
StartupDialogController_Notification::StartupDialogController_Notification(const Json& payload) {
    if (payload["included"].hasValue())
        _included = payload["included"].asStrings();
    if (payload["excluded"].hasValue())
        _excluded = payload["excluded"].asStrings();
}

// Needs both a window for the launching notification and an executor for its key; otherwise the
// dialog is not ready.
bool StartupDialogController_Notification::isReadyToShow() {
    const std::optional<std::string> key = window();
    return key && view().navigator->hasExecutor(*key);
}

// Relies on isReadyToShow() having returned true: window() is worked out again here and its value
// is taken without a test.
void StartupDialogController_Notification::showDialog() {
    view().navigator->navigateTo(*window(), PopupStashEventParams("global"));
}

// Exclusion wins over inclusion: with "a" and "b" included and "b" excluded, "a" passes while "b"
// and "c" do not.
bool StartupDialogController_Notification::admits(const std::string& ident) const {
    return (!_included || contains(*_included, ident)) && (!_excluded || !contains(*_excluded, ident));
}

// Empty in three cases: the ident belongs to no known kind, the lists do not admit it, or the kind
// names no window.
std::optional<std::string> StartupDialogController_Notification::window() const {
    const std::string& ident = core().context->notificationIdent;
    const NotificationDescription* kind = core().notifications->lib->getNotificationData(ident);
    return kind && admits(ident) ? kind->openWindow : std::nullopt;
}

} // namespace velmora
