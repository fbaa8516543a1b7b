#pragma once

#include "base/expectant.h"
#include "base/signal.h"

#include <string>

namespace velmora {

class AuthData;
struct UserDto;

/// A choice between two accounts that only the player can make. The start-up waits for one of the callbacks.
struct AccountChoice {
    /// The platform account's user, as far as the server told it.
    const UserDto* syncUser;
    Delegate<> accept;
    Delegate<> cancel;
    /// Whether the platform account has a game, which accepting loads; else accepting starts a new one.
    bool savedGame = false;
};

/// Decides at start-up between the device's account and the platform account's, or has a new one registered.
class MobileRegistrationController : public Object {
public:
    /// Fires no earlier than `onAssetsComplete`, since its dialog needs them.
    Signal<const AccountChoice&> signal_choice;

    void onAssetsComplete() { _assetsReady.setReady(); }

private:
    void construct() override;
    void onInvoke(const std::vector<std::string>& arguments);
    void decide();
    void ask(const UserDto* syncUser, const Delegate<>& accept, bool savedGame);
    void use(const AuthData& credentials);

    Expectant _assetsReady;
};

} // namespace velmora
