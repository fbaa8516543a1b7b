/*
 * Sets up the account's model and service, refreshes the server list when a user comes in, and
 * builds the texts that describe a server's languages.
 */
#include "game/server/account/account_manager.h"

#include "base/collections.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/player/user_info.h"
#include "game/server/account/device_identity.h"
#include "game/server/account/registration_controller.h"
#include "platform/platform.h"

namespace velmora {

// The service works on the same model, which is declared first in the class and so exists by the
// time the service is made.
AccountManager::AccountManager() : _model(make<AccountsModel>()), _service(make<AccountService>(_model)) {}

Ref<MobileRegistrationController> AccountManager::init() {
    // The rule can be read only once the library has loaded.
    core().config->lib().ready().isReady(this, [] {
        AccountSyncProvider::instance().preventSync(core().config->lib().getRule("preventSync").asBool());
    });
    return make<MobileRegistrationController>();
}

void AccountManager::onUser(const UserId&) {
    // Cleared before the request, so that old entries do not mix with the answer.
    _model->reset();
    _service->getAllServers();
}

std::string AccountUtils::getServerName(const ServerId& server) {
    return Translate::translate(concat("LIB_SERVER_NAME_", server));
}

std::vector<Ref<UserInfo>> AccountUtils::getFriendsList(const ServerId&) {
    return {};
}

std::string AccountUtils::getLocalesString(const ServerData& server) {
    if (server.locales.size() < 2)
        return getFullLocales(server);
    const std::string& own = core().config->locale().localeId();
    // The size check above guarantees that there is a front element. With "en", "de" and "fr", a
    // player using "de" sees "DE +2" and one using "it" sees "EN +2".
    const std::string& first = contains(server.locales, own) ? own : server.locales.front();
    return concat(toUpper(first), " +", server.locales.size() - 1);
}

std::string AccountUtils::getFullLocales(const ServerData& server) {
    return server.locales.empty() ? Translate::translate("UI_DIALOG_SERVER_WORLD_TEXT")
                                  : toUpper(join(server.locales, ","));
}

bool AccountUtils::isSyncAvailable() {
    return Platform::isAndroid;
}

} // namespace velmora
