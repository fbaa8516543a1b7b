/*
 * Covers the game while it waits for the server, the network or a new login. Each layer keeps a
 * set of owners: the first lock brings it up or starts its timers, and the release of the last
 * owner takes it down. The spinner and the network badge both raise the same lock message after a
 * long wait, each under its own address, so the message stays until both have let go. `LockScreen`
 * feeds the spinner from the blocking calls, and the restart controller locks the message
 * directly.
 */
#include "game/ui/shell/lock_screen.h"

#include "base/translate.h"
#include "display/stage.h"
#include "display/tween.h"
#include "game/assets/loading/byte_loader.h"
#include "game/assets/popup_theme.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/server/rpc/rpc_client.h"
#include "game/ui/game_view.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/shell/packaged_clips.h"
#include "game/ui/shell/screen_cover.h"
#include "game/ui/text/clip_label.h"

namespace velmora {

// Outside the unnamed namespace because the header declares it for the reference that
// `LockMessage` holds.
class StatusMessageClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_message{this, "tf_message"};

    void setTexts(std::string header, std::string message) {
        tf_header->setText(std::move(header));
        tf_message->setText(std::move(message));
    }
};

namespace {

constexpr double FADE_SECONDS = 0.3;
constexpr double DIM_ALPHA = 0.65;
constexpr double DEFAULT_LOCK_DELAY = 20;
/// The badge stands under the screen's centre, where the spinner turns while a call waits on the bad
/// connection, so that it reads as the spinner's caption instead of hiding it.
constexpr double BADGE_BELOW_CENTRE = 80;

class StatusIconClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
};

/// The milliseconds of waiting after which the lock message comes.
int lockDelay(const std::string& rule) {
    const Lib& lib = core().config->lib();
    // A wait can begin before the library is loaded, so the rule is read only once that is ready.
    // Otherwise the default applies: 20 seconds * 1000 = 20000.
    const Json seconds = lib.ready().isReady() ? lib.getRule(rule) : Json();
    return toInt32(seconds.asNumber(DEFAULT_LOCK_DELAY) * 1000);
}

} // namespace

LockLayer::LockLayer() {
    setVisible(false);
    setTouchable(false);
    setAlpha(0);
}

// Drops a fade-out that still runs, whose end would hide the layer just locked again. Touches are
// left to the caller, since the network badge lets them through.
void LockLayer::fadeIn() {
    setVisible(true);
    animationClock().removeTweens(this);
    tween(this, FADE_SECONDS)->fadeTo(1);
}

void LockLayer::fadeOut() {
    setTouchable(false);
    animationClock().removeTweens(this);
    // The time shrinks with what is left to fade: from alpha 0.5 it takes 0.15 seconds, and from 0
    // no time.
    tween(this, FADE_SECONDS * alpha())->fadeTo(0)->onComplete(this, [this] { setVisible(false); });
}

void LockMessage::init() {
    // Index 0 puts the picture behind the texts, which may be there already if a lock came before
    // the view was ready.
    view().viewReady().isReady(
        this, [this] { addChildAt(make<ScreenCover>(popupTheme().getTexture("city_bg")), 0); });
}

// The type is replaced even when the layer is already up, while the fade runs only for the first
// owner. `showTexts` reads the type when the art is in, so of several locks during the loading the
// last one counts.
void LockMessage::lock(Owner owner, std::string messageType) {
    _type = std::move(messageType);
    if (!isLocked()) {
        setTouchable(true);
        fadeIn();
    }
    _owners.insert(owner);
    _art->load().isReady(this, &LockMessage::showTexts);
}

// The clip is made once and gets new texts at each lock; "RESTART" leads to the key
// "UI_LOCK_MESSAGE_HEADER_RESTART".
void LockMessage::showTexts() {
    if (!_clip) {
        _clip = _art->asset().create<StatusMessageClip>("ConnectionInfoMessage");
        add<ScreenCenter>()->addChild(_clip->graphics());
    }
    _clip->setTexts(Translate::translate(HEADER_PREFIX + _type),
                    Translate::translate(MESSAGE_PREFIX + _type));
}

void LockMessage::unlock(Owner owner) {
    if (release(owner))
        fadeOut();
}

int Spiner::messageDelay() {
    return lockDelay("lockScreenRpcDelay");
}

void Spiner::init() {
    view().viewReady().isReady(this, &Spiner::build);
}

void Spiner::build() {
    add<ScreenCover>(COLOR_BLACK, DIM_ALPHA);
    _spinner = SpinnerSprite::create();
    add<ScreenCenter>()->addChild(_spinner->graphics());
    // A lock may precede the spinner. If its delay has already run out, `show` came and found
    // nothing to play, so it is repeated here; if the timer still runs, it will call `show`
    // itself.
    if (isLocked() && !_showTimer.running())
        show();
}

// Touches are blocked at once, but the layer stays at alpha 0 for `SHOW_DELAY`, so a call answered
// within 500 milliseconds dims nothing.
void Spiner::lock(Owner owner, bool useLockScreen) {
    if (!isLocked()) {
        setTouchable(true);
        setVisible(true);
        _showTimer.start(SHOW_DELAY, {this, &Spiner::show});
    }
    // Tested before the owner is inserted, so that only the first one that asks starts the clock;
    // later ones join the same wait.
    if (useLockScreen && _messageOwners.empty())
        _lockTimer.start(messageDelay(), {this, [this] { _message->lock(this); }});
    if (useLockScreen)
        _messageOwners.insert(owner);
    _owners.insert(owner);
}

void Spiner::show() {
    if (!_spinner)
        return;
    _spinner->play();
    fadeIn();
}

void Spiner::unlock(Owner owner) {
    // The message says that the server keeps the game waiting, so it goes with the last wait that asked
    // for it: a purchase holds the spinner on while the player decides in the store's sheet, long after
    // the call that it made first was answered.
    if (_messageOwners.erase(owner) > 0 && _messageOwners.empty()) {
        _lockTimer.stop();
        // Does nothing if the timer had not yet raised the message, because this owner is then not
        // in its set.
        _message->unlock(this);
    }
    if (!release(owner))
        return;
    _showTimer.stop();
    if (_spinner)
        _spinner->stop();
    setTouchable(false);
    setVisible(false);
    animationClock().removeTweens(this);
    // Hidden without a fade, so the game is free at once, and the next lock fades in from nothing.
    setAlpha(0);
}

int NetworkStatus::messageDelay() {
    return lockDelay("lockScreenNetworkDelay");
}

void NetworkStatus::init() {
    core().commandManager->networkEnabled().onValue(
        this, [this](bool online) { online ? unlock(this) : lock(this); });
    // The file loader's trouble locks under the address of its property, apart from the command
    // manager's, so the badge goes only when both are well again.
    const BooleanProperty* files = &ByteArrayAssetLoader::networkTrouble();
    files->onValue(this, [this, files](bool failing) { failing ? lock(files) : unlock(files); });
}

// Only the first trouble starts the timers. With the default rule the badge comes after 1 second
// and the lock message after 20. The layer never takes touches, so the game stays playable until
// the message.
void NetworkStatus::lock(Owner owner) {
    if (!isLocked()) {
        _showTimer.start(SHOW_DELAY, {this, &NetworkStatus::fadeIn});
        _lockTimer.start(messageDelay(), {this, &NetworkStatus::showMessage});
        _art->load().isReady(this, &NetworkStatus::buildBadge);
    }
    _owners.insert(owner);
}

void NetworkStatus::buildBadge() {
    // The art reports ready at the start of each spell of trouble, but one badge is enough.
    if (numChildren() > 0)
        return;
    const auto badge = _art->asset().create<StatusIconClip>("ConnectionInfoStatus");
    badge->tf_header->setText(Translate::translate("UI_DIALOG_BAD_CONNECT_MESSAGE"));
    badge->graphics()->setY(BADGE_BELOW_CENTRE);
    add<ScreenCenter>()->addChild(badge->graphics());
}

void NetworkStatus::showMessage() {
    _message->lock(this);
    // The badge gives way to the message. The owners stay, so `unlock` still knows when to take
    // the message back.
    fadeOut();
}

void NetworkStatus::unlock(Owner owner) {
    if (!release(owner))
        return;
    _showTimer.stop();
    _lockTimer.stop();
    _message->unlock(this);
    fadeOut();
}

LockScreen::LockScreen() {
    const auto art = make<PackagedClips>("preloader/network_state.rsx");
    lockMessage = make<LockMessage>(art);
    spiner = make<Spiner>(lockMessage);
    networkStatus = make<NetworkStatus>(lockMessage, art);
}

void LockScreen::init() {
    spiner->init();
    networkStatus->init();
    lockMessage->init();
    core().commandManager->signal_screenLock.add(this, &LockScreen::onBlockingCalls);
    // The signal tells of changes, so calls already under way are asked for once.
    onBlockingCalls(core().commandManager->rpcClient().hasBlockingRequests());

    Sprite* layers = view().stage->add<Sprite>();
    layers->addChild(spiner);
    layers->addChild(networkStatus);
    // Added last, to cover the spinner and the badge.
    layers->addChild(lockMessage);
}

void LockScreen::onBlockingCalls(bool pending) {
    // Kept apart from the spinner's state, because other owners may hold the spinner while no call
    // is pending.
    _callsPending = pending;
    pending ? spiner->lock(this, true) : spiner->unlock(this);
}

void RestartViewController::init() {
    core().account->model().userChangeStart.add(this, &RestartViewController::onUserChangeStart);
}

void RestartViewController::onUserChangeStart() {
    GamePopupManager::closeAll();
    view().lockScreen->lockMessage->lock(this, "RESTART");
    _leastTime.start(RESTART_DELAY, {this, &RestartViewController::tryUnlock});
}

// Comes from the timer and, if the login is still open then, again from the login. With a login of
// 400 milliseconds the message goes after 1000, with one of 3000 after 3000. If another user
// change has restarted the timer meanwhile, the timer's own call unlocks.
void RestartViewController::tryUnlock() {
    const IExpectant login = core().account->model().loginComplete();
    if (!login.isReady())
        login.isReady(this, &RestartViewController::tryUnlock);
    else if (!_leastTime.running())
        view().lockScreen->lockMessage->unlock(this);
}

} // namespace velmora
