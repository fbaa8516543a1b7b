#pragma once

#include <string>

namespace velmora {

/// The credentials as the device keeps them; what it does not have is empty.
struct StoredCredentials {
    std::string accountId;
    std::string authKey;
    std::string syncId;
};

/// Keeps the credentials in the local settings, the auth key sealed.
namespace CredentialStore {

/// Also seals, or moves out of the older store, whatever earlier versions left in the clear.
StoredCredentials load();
/// False, after a report, when the device could not keep them.
bool save(const StoredCredentials& credentials);
void saveSyncId(const std::string& syncId);

} // namespace CredentialStore

} // namespace velmora
