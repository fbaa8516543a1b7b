/*
 * Decides when to ask for the data-protection consent and runs the windows that ask for it. The
 * controller reads the stored answer and the "GDPRStart" rule, then asks before the game goes on,
 * after a tutorial step, or not at all. The first window leads to the full text or straight to the
 * confirmation, each handing itself on as the opener of the next. Only the confirmation records
 * the consent, and its closing then runs back down the chain of openers.
 */
#include "game/ui/shell/consent.h"

#include "base/logger.h"
#include "controls/layout.h"
#include "game/assets/popup_theme.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/player_settings.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/scrolled_list.h"
#include "platform/application.h"

namespace velmora {

namespace {

using Translate::translate;

constexpr Logger logger("game.ui::GDPRPopup");

/// What all three windows have.
class GDPRClipBase : public PopupClipBase {
public:
    Child<ClipLabel> tf_description{this, "tf_description"};
    Child<ClipButtonLabeled> button_accept{this, "button_accept"};
};

class GDPRPopupClip : public GDPRClipBase {
public:
    Child<ClipButtonLabeled> button_read{this, "button_read"};
};

class GDPRFullTextPopupClip : public GDPRClipBase {
public:
    Child<GameScrolledContainerClip> list_clip{this, "list_clip"};

    // Replaces the plain label made by the base class, before any node is set.
    GDPRFullTextPopupClip() { tf_description = make<SpecialClipLabel>(true); }

    void setNode(const Node& node) override {
        GDPRClipBase::setNode(node);
        // Fixes the width to that of the asset, so that the text grows downwards within the scroll
        // area.
        tf_description->setWidth(tf_description->assetWidth());
        list_clip->scrollContainer->setLayout(
            Layout::vertical().padded({.top = 42, .bottom = 42, .left = 39}));
        // As a child of the view port, the description scrolls with the container's content.
        list_clip->scrollContainer->viewPort().addChild(tf_description);
        if (list_clip->top_line)
            list_clip->top_line->graphics()->setVisible(false);
    }
};

class GDPRAcceptPopupClip : public GDPRClipBase {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
};

/// The player's answer, kept on the device from the click on until the server has it for sure: the request
/// leaves a moment later, and a client killed in between would ask again.
constexpr const char* ACCEPTED_HERE = "gdprAccepted";

// The player's own setting, as opposed to the device's note under `ACCEPTED_HERE`.
PlayerSetting<bool>& consent() {
    return *GameModel::player().settings->gdprAccepted;
}

template <class Popup>
void openOver(const Navigation& request) {
    // Null when the request carries no `PopupBase*`; the window then opens without an opener to
    // close.
    PopupBase* const* opener = request.dataAs<PopupBase*>();
    openPopup<Popup>(request.source, opener ? *opener : nullptr);
}

} // namespace

void GDPRViewController::construct() {
    bool accepted = consent().getValue();
    // The device has the answer but the player's settings do not, so it is set again and the
    // player is not asked twice.
    if (!accepted && core().settings->local().get(ACCEPTED_HERE).asBool()) {
        logger.debug("the consent given before the last stop is sent again");
        consent().setValue(true);
        accepted = true;
    }
    // An empty flow, from a given consent or a missing rule, settles at once and opens nothing.
    const std::string flow =
        accepted ? "" : core().config->lib().getRuleOrDefault("GDPRStart", {})["type"].asString();
    if (flow == "beforeTutorial") {
        // The game waits here for the first window to close, which the confirmation brings about
        // through `closeOpener`.
        openPopup<GDPRPopup>({})->closeSignal.addOnce(this, [this] { _onSettled(); });
        return;
    }
    _onSettled();
    if (flow == "afterTutorial") {
        // Tried again after each closed window, and once right away in case the tutorial step is
        // already complete.
        view().dialogManager->popupClose.add(this, &GDPRViewController::askAfterTutorial);
        askAfterTutorial();
    }
}

void GDPRViewController::askAfterTutorial() {
    const Json rule = core().config->lib().getRuleOrDefault("GDPRStart", {});
    // Both must hold: the named tutorial chain is complete, and the tutorial does not block input
    // at this moment. Otherwise the subscription stays for the next try.
    if (!Tutorial::flags().checkChainComplete(rule["tutorialStep"].asString()) || Tutorial::inputIsBlocked())
        return;
    // Must come before the window opens. This method does not look at the consent, so the closing
    // of the consent windows would otherwise ask again.
    view().dialogManager->popupClose.removeAll(this);
    openPopup<GDPRPopup>({});
}

// On a desktop the back key is Escape, which a player presses to be rid of a window: the game then ends with
// no window of its own, so the terminal says why.
void GDPRPopupBase::onBackAction() {
    logger.warn(
        "The game quits: the back key on the privacy terms ends it, since it is played only once they "
        "are accepted.");
    Application::instance().exit();
}

// The cast matters, since `openOver` reads the data back as exactly `PopupBase*`. The key is
// captured as a bare pointer, so it must outlive the button, as the `WINDOW_NAME` constants do.
Delegate<> GDPRPopupBase::leadsTo(const char* key) {
    return {this,
            [this, key] { view().navigator->navigateTo(key, stashParams(), static_cast<PopupBase*>(this)); }};
}

void GDPRPopupBase::closeOpener() {
    // The reference is cleared before the call, so a repeated call finds nothing to close. An
    // opener that was disposed in the meantime is skipped.
    if (PopupBase* opener = std::exchange(_opener, nullptr); opener && !opener->disposed())
        opener->close();
}

void registerConsentWindows(KeyNavigator& keys) {
    keys.registerExecutor(GDPRPopup::WINDOW_NAME, GDPRPopup::getExecutor());
    keys.registerExecutor(GDPRFullTextPopup::WINDOW_NAME, GDPRFullTextPopup::getExecutor());
    keys.registerExecutor(GDPRAcceptPopup::WINDOW_NAME, GDPRAcceptPopup::getExecutor());
}

NavigateExecutor GDPRPopup::getExecutor() {
    return [](const Navigation&) { openPopup<GDPRPopup>({}); };
}

void GDPRPopup::onAssetLoaded() {
    const auto clip = setupClip<GDPRPopupClip>("dialog_gdpr");
    clip->setTitle(translate("UI_GDPR_TITLE"));
    clip->tf_description->setText(translate("UI_GDPR_TEXT"));
    clip->button_read->initialize(translate("UI_GDPR_READ"), leadsTo(GDPRFullTextPopup::WINDOW_NAME));
    clip->button_accept->initialize(translate("UI_GDPR_ACCEPT"), leadsTo(GDPRAcceptPopup::WINDOW_NAME));
}

NavigateExecutor GDPRFullTextPopup::getExecutor() {
    return openOver<GDPRFullTextPopup>;
}

void GDPRFullTextPopup::onAssetLoaded() {
    const auto clip = setupClip<GDPRFullTextPopupClip>("dialog_gdpr_full_text");
    clip->setTitle(translate("UI_GDPR_TITLE"));
    clip->tf_description->setText(translate("UI_GDPR_TEXT2"));
    clip->button_accept->initialize(translate("UI_GDPR_ACCEPT"), leadsTo(GDPRAcceptPopup::WINDOW_NAME));
}

// Passes the closing on to the first window. When the confirmation was opened from here, its
// `closeOpener` thus closes both windows beneath it.
void GDPRFullTextPopup::close() {
    GDPRPopupBase::close();
    closeOpener();
}

GDPRAcceptPopup::GDPRAcceptPopup(PopupBase* opener) : GDPRPopupBase(opener) {
    setBgData({&popupTheme(), "dark_bg"});
}

NavigateExecutor GDPRAcceptPopup::getExecutor() {
    return openOver<GDPRAcceptPopup>;
}

void GDPRAcceptPopup::open() {
    // Added as non-modal, over the window that led here.
    GamePopupManager::instance().addPopUp(this, /*isModal*/ false);
}

void GDPRAcceptPopup::onAssetLoaded() {
    const auto clip = setupClip<GDPRAcceptPopupClip>("dialog_gdpr_accept");
    clip->tf_title->setText(translate("UI_GDPR_CONFIRM_TITLE"));
    clip->tf_description->setText(translate("UI_GDPR_CONFIRM_TEXT"));
    clip->button_accept->initialize(translate("UI_GDPR_CONFIRM_ACCEPT"),
                                    {this, &GDPRAcceptPopup::action_accept});
}

// The order guards the answer: first written to the device and flushed, then set in the player's
// settings, and only then do the windows close. A failed flush is logged but does not hold the
// consent back.
void GDPRAcceptPopup::action_accept() {
    LocalSettings& local = core().settings->local();
    local.setValue(ACCEPTED_HERE, true);
    if (!local.flush())
        logger.warn("the consent could not be kept on the device");
    consent().setValue(true);
    close();
    closeOpener();
}

} // namespace velmora
