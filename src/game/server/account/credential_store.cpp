#include "game/server/account/credential_store.h"

#include "base/strings.h"
#include "game/config/game_context.h"
#include "game/config/settings.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/server/form.h"
#include "platform/platform.h"

namespace velmora {

namespace {

constexpr const char* ACCOUNT_ID = "accountId";
constexpr const char* AUTH_KEY = "authKey";
constexpr const char* SYNC_ID = "localSyncId";

/// Empty for a value of another type, which no version wrote and no server would know.
std::string setting(const char* key) {
    const Json value = core().settings->local().get(key, {}, true);
    return value.isString() || value.isNumber() ? value.asString() : "";
}

/// Without its key the auth key is lost for this run only, and the account is then looked up by the device.
std::string revealed(const std::string& sealed) {
    try {
        return Platform::instance().secrets.reveal(sealed).value_or("");
    } catch (const StorageError& error) {
        reportError("credentials not read", {},
                    concat(error.what(), "; the saved account comes back once the file can be read"));
        return {};
    }
}

void setSetting(const char* key, const std::string& value) {
    core().settings->local().setValue(key, textOrNull(value), true);
}

StoredCredentials loadFromSettings() {
    StoredCredentials stored{setting(ACCOUNT_ID), setting(AUTH_KEY), setting(SYNC_ID)};
    if (SecretStore::isProtected(stored.authKey))
        stored.authKey = revealed(stored.authKey);
    else if (!stored.authKey.empty())
        CredentialStore::save(stored);
    return stored;
}

} // namespace

StoredCredentials CredentialStore::load() {
    StoredCredentials stored = loadFromSettings();
    KeyValueStore& older = core().context->so();
    if (!older.has(ACCOUNT_ID) && !older.has(AUTH_KEY))
        return stored;

    // Whatever the settings hold was written later than the older store.
    if (stored.accountId.empty() || stored.authKey.empty()) {
        stored = {older.get(ACCOUNT_ID).asString(), older.get(AUTH_KEY).asString(),
                  older.get(SYNC_ID).asString()};
        if (!save(stored))
            return stored;
    }
    for (const char* key : {ACCOUNT_ID, AUTH_KEY, SYNC_ID})
        older.remove(key);
    older.flush();
    return stored;
}

bool CredentialStore::save(const StoredCredentials& credentials) {
    try {
        setSetting(AUTH_KEY, Platform::instance().secrets.protect(credentials.authKey));
    } catch (const StorageError& error) {
        reportError("credentials not stored", {}, error.what());
        return false;
    }
    setSetting(ACCOUNT_ID, credentials.accountId);
    setSetting(SYNC_ID, credentials.syncId);
    return core().settings->local().flush();
}

void CredentialStore::saveSyncId(const std::string& syncId) {
    setSetting(SYNC_ID, syncId);
}

} // namespace velmora
