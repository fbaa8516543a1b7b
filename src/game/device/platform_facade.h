#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/object.h"
#include "base/signal.h"
#include "game/device/social.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

class Player;

/// An action done through the platform. Success fires `onComplete` and then `onClientCommand`.
class PlatformCommand : public Object {
public:
    Signal<PlatformCommand&> onClientCommand;
    Signal<PlatformCommand&> onComplete;
    Signal<PlatformCommand&> onError;

    virtual void execute() {}
    /// Applies the action's effect to the player model.
    virtual void clientExecute(Player&) {}
};

/// The game's way to the platform's user, friends and social network; this one has no social network.
class PlatformFacade : public Object {
public:
    using Users = std::vector<PlatformUser>;

    Signal<> socialStateUpdate;

    const PlatformUser& user() const { return _user; }
    /// Friends who play, and friends who can be invited; absent until a social network has told.
    const std::optional<Users>& appFriends() const { return _appFriends; }
    const std::optional<Users>& notAppFriends() const { return _notAppFriends; }
    const PlatformUser* getPlatformUserById(const std::string& id) const;
    const std::optional<PlatformFacadeReferrerInfo>& referrer() const { return _referrer; }
    const std::string& session_key() const { return _sessionKey; }

    /// The text of a price in the platform's currency.
    std::string billingCurrencyTranslate(double cost) const;
    void completeProducts(const std::vector<std::string>& productIds, const Delegate<>& onComplete);

    IExpectant socialAvailable() const { return _socialAvailable; }
    virtual bool isConnectedToSocial() const { return false; }
    virtual void connectToSocial() {}
    virtual void disconnectFromSocial() {}
    virtual void showInviteBox(Delegate<const U2URequestSendResult&> /*onComplete*/ = {}) {}
    virtual void sendRequests(const Users& /*people*/, const std::string& /*text*/,
                              Delegate<const U2URequestSendResult&> /*onSuccess*/, Delegate<> /*onError*/) {}
    virtual void postToWall(const StoryPostParams& /*story*/,
                            Delegate<const StoryPostResult&> /*onComplete*/ = {}) {}

    void inviteFriends();
    virtual void storyPost(const StoryPostParams& /*post*/) {}

protected:
    /// What a social network tells of the player's friends.
    void setFriends(std::optional<Users> appFriends, std::optional<Users> notAppFriends) {
        _appFriends = std::move(appFriends);
        _notAppFriends = std::move(notAppFriends);
    }

    Expectant _socialAvailable;

private:
    PlatformUser _user;
    std::optional<Users> _appFriends;
    std::optional<Users> _notAppFriends;
    std::optional<PlatformFacadeReferrerInfo> _referrer;
    std::string _sessionKey;
    Ref<PlatformCommand> _inviteCommand;
};

/// Offers the social network when the rule "fbEnabled" says so. No login is wired, so it never connects.
class MobilePlatformFacade : public PlatformFacade {
public:
    void connectToSocial() override { _connecting = true; }
    void showInviteBox(Delegate<const U2URequestSendResult&> onComplete = {}) override;
    void postToWall(const StoryPostParams& story, Delegate<const StoryPostResult&> onComplete = {}) override;
    void storyPost(const StoryPostParams& post) override;

protected:
    void construct() override;

private:
    void onModelReady();

    bool _connecting = false;
    Json _accessToken;
    std::optional<StoryPostParams> _pendingPost;
    Delegate<const StoryPostResult&> _onPostComplete;
    Delegate<const U2URequestSendResult&> _onInviteComplete;
    Ref<PlatformCommand> _postCommand;
};

} // namespace velmora
