#pragma once

#include "game/server/account/account_service.h"
#include "game/server/account/session_data.h"

namespace velmora {

class MobileRegistrationController;

/// Owns the account's model and service, and reads the server list after every login.
class AccountManager : public SessionDataItem {
public:
    AccountManager();

    AccountsModel& model() const { return *_model; }
    AccountService& service() const { return *_service; }

    /// Starts looking for the account, once the command manager exists.
    Ref<MobileRegistrationController> init();
    void onUser(const UserId& uid) override;

private:
    Ref<AccountsModel> _model;
    Ref<AccountService> _service;
};

/// The texts with which game servers are shown.
namespace AccountUtils {

std::string getServerName(const ServerId& server);
/// Friends are not looked up across servers: the list is always empty.
std::vector<Ref<UserInfo>> getFriendsList(const ServerId& server);
/// Such as "DE +2", the player's own language first.
std::string getLocalesString(const ServerData& server);
std::string getFullLocales(const ServerData& server);
bool isSyncAvailable();

} // namespace AccountUtils

} // namespace velmora
