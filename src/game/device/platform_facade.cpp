/*
 * Runs invitations and wall posts as commands. inviteFriends() and storyPost() each create one and
 * give it to the command manager, and its execute() calls back into the facade with a Stash method
 * to receive the result. The mobile facade also starts the social service and marks it available
 * once the game model is ready and the rule allows it.
 */
#include "game/device/platform_facade.h"

#include "base/translate.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {

namespace {

class CommandSocialInviteFriends : public PlatformCommand {
public:
    void execute() override {
        GameContext::instance().platformFacade->showInviteBox(
            {this, [](const U2URequestSendResult& result) { Stash::stat_u2u(result); }});
    }
};

class CommandSocialStoryPost : public PlatformCommand {
public:
    explicit CommandSocialStoryPost(StoryPostParams params) : _params(std::move(params)) {}

    void execute() override {
        GameContext::instance().platformFacade->postToWall(_params, {this, &Stash::stat_storyPost});
    }

private:
    // The command's own copy, so it does not depend on the caller's story staying alive.
    StoryPostParams _params;
};

} // namespace

// Searches only the friends who play, and gives null before that list is known. The pointer leads
// into the list, so it must not be kept across setFriends().
const PlatformUser* PlatformFacade::getPlatformUserById(const std::string& id) const {
    if (_appFriends)
        for (const PlatformUser& user : *_appFriends)
            if (user.id == id)
                return &user;
    return nullptr;
}

std::string PlatformFacade::billingCurrencyTranslate(double cost) const {
    // Each platform has its own text: an alias "ios" would select "BILLING_CURRENCY_IOS".
    return Translate::translateArgs("BILLING_CURRENCY_" + toUpper(Platform::alias), cost);
}

void PlatformFacade::completeProducts(const std::vector<std::string>&, const Delegate<>& onComplete) {
    onComplete();
}

void PlatformFacade::inviteFriends() {
    // Held in a field because the manager is given only a reference. The next invitation replaces
    // it.
    _inviteCommand = make<CommandSocialInviteFriends>();
    core().commandManager->executeSocialCommand(*_inviteCommand);
}

void MobilePlatformFacade::construct() {
    SocialService* social = Platform::instance().social;
    // Connected before start(), so that an initialization that ends inside that call is heard too.
    social->signal_initialized.add(this, [this, social] { _accessToken = social->accessToken(); });
    social->start(ClientConfig::instance().service("socialAppId"));
    GameModel::instance().ready().isReady(this, &MobilePlatformFacade::onModelReady);
}

void MobilePlatformFacade::onModelReady() {
    // With the rule off nothing is set, and whoever waits for socialAvailable() goes on waiting.
    if (core().config->lib().getRule("fbEnabled"))
        _socialAvailable.setReady();
}

void MobilePlatformFacade::showInviteBox(Delegate<const U2URequestSendResult&> onComplete) {
    _onInviteComplete = onComplete;
}

void MobilePlatformFacade::postToWall(const StoryPostParams& story,
                                      Delegate<const StoryPostResult&> onComplete) {
    _pendingPost = story;
    _onPostComplete = onComplete;
}

void MobilePlatformFacade::storyPost(const StoryPostParams& post) {
    _postCommand = make<CommandSocialStoryPost>(post);
    core().commandManager->executeSocialCommand(*_postCommand);
}

} // namespace velmora
