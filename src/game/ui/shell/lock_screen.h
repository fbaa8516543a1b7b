#pragma once

#include "base/scheduler.h"
#include "display/sprite.h"
#include "game/ui/view_services.h"

#include <set>

namespace velmora {

class PackagedClips;
class SpinnerSprite;
class StatusMessageClip;

/// A layer of the lock screen, which stays up while at least one owner holds it.
class LockLayer : public Sprite {
public:
    /// Only the address matters. An owner that locks twice is held once.
    using Owner = const void*;

    LockLayer();

    bool isLocked() const { return !_owners.empty(); }

protected:
    void fadeIn();
    void fadeOut();
    /// Whether that was the last owner.
    bool release(Owner owner) { return _owners.erase(owner) > 0 && _owners.empty(); }

    std::set<Owner> _owners;
};

/// A full-screen message that takes every touch.
class LockMessage : public LockLayer {
public:
    static constexpr const char* HEADER_PREFIX = "UI_LOCK_MESSAGE_HEADER_";
    static constexpr const char* MESSAGE_PREFIX = "UI_LOCK_MESSAGE_MESSAGE_";

    explicit LockMessage(Ref<PackagedClips> art) : _art(std::move(art)) {}

    void init();
    /// The latest lock decides the texts.
    void lock(Owner owner, std::string messageType = "CONNECT_ERROR");
    void unlock(Owner owner);

private:
    void showTexts();

    Ref<PackagedClips> _art;
    Ref<StatusMessageClip> _clip;
    std::string _type;
};

/// Keeps touches from the game at once, and dims it behind a spinner if the wait goes on.
class Spiner : public LockLayer {
public:
    static constexpr int SHOW_DELAY = 500;

    explicit Spiner(Ref<LockMessage> message) : _message(std::move(message)) {}

    /// How long a wait goes on before a lock that asks for it raises the lock message, in milliseconds.
    static int messageDelay();

    void init();
    /// With `useLockScreen`, a long wait also raises the lock message, which stays until the last owner that
    /// asked for it unlocks; the owners that did not ask keep only the spinner.
    void lock(Owner owner, bool useLockScreen);
    void unlock(Owner owner);

private:
    void build();
    void show();

    Ref<LockMessage> _message;
    Ref<SpinnerSprite> _spinner;
    Timer _showTimer;
    Timer _lockTimer;
    /// The owners whose wait raises the lock message once it has lasted long enough.
    std::set<Owner> _messageOwners;
};

/// Says that the connection is bad: first with a badge, then with the lock message.
class NetworkStatus : public LockLayer {
public:
    static constexpr int SHOW_DELAY = 1000;

    NetworkStatus(Ref<LockMessage> message, Ref<PackagedClips> art)
        : _message(std::move(message)), _art(std::move(art)) {}

    /// How long the trouble goes on before it raises the lock message, in milliseconds.
    static int messageDelay();

    void init();
    void lock(Owner owner);
    void unlock(Owner owner);

private:
    void buildBadge();
    void showMessage();

    Ref<LockMessage> _message;
    Ref<PackagedClips> _art;
    Timer _showTimer;
    Timer _lockTimer;
};

/// The topmost layers, which tell the player to wait.
class LockScreen : public Object {
public:
    Ref<Spiner> spiner;
    Ref<NetworkStatus> networkStatus;
    Ref<LockMessage> lockMessage;

    LockScreen();

    /// Puts the layers on the stage, and starts following the server calls and the network.
    void init();
    /// Whether the game waits for the server with the player's keys: while the lock message stands over it,
    /// or while a blocking call is on its way, whose answer may open a window over the one that the back key
    /// would close, as a chest's rewards do.
    bool holdsKeys() const { return _callsPending || lockMessage->touchable(); }

private:
    void onBlockingCalls(bool pending);

    bool _callsPending = false;
};

/// Covers the game with the restart message while the client logs in again.
class RestartViewController : public ViewController {
public:
    static constexpr int RESTART_DELAY = 1000;

private:
    void init() override;
    void onUserChangeStart();
    void tryUnlock();

    Timer _leastTime;
};

} // namespace velmora
