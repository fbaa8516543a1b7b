/*
 * Asks the platform's identity service for the advertising id and the player's account, and passes
 * the answers on through a latch and a callback.
 */
#include "game/server/account/device_identity.h"

#include "base/global.h"
#include "game/core/error_reports.h"
#include "game/server/account/accounts_model.h"
#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora {

AdvertisingId& AdvertisingId::instance() {
    return global<AdvertisingId>();
}

void AdvertisingId::construct() {
    IdentityService& identity = *Platform::instance().identity;
    // The timer starts before the request, so that an answer given at once can stop it; otherwise
    // the empty id would overwrite that answer five seconds later.
    _timeout.start(AD_DELAY, {this, [this] { setAdId({}); }});
    identity.signal_advertisingId.add(this, &AdvertisingId::setAdId);
    identity.requestAdvertisingId();
}

void AdvertisingId::setAdId(const std::string& id) {
    _timeout.stop();
    _adId = id;
    _ready.setReady();
}

AccountSyncProvider& AccountSyncProvider::instance() {
    return global<AccountSyncProvider>();
}

void AccountSyncProvider::sync(SyncAuthData& data, const Delegate<>& callback) {
    _callback = callback;
    // During a sync a further call only replaces the callback; the answer still goes into the
    // first call's data.
    if (_data)
        return;
    _data = &data;
    if (_prevented)
        return onSyncData({}, {});

    IdentityService& identity = *Platform::instance().identity;
    identity.signal_account.add(this, &AccountSyncProvider::onSyncData);
    try {
        identity.requestAccount();
    } catch (const std::exception& error) {
        reportError("AccountSyncProvider:Failed", {}, error.what());
        // Without this the next sync would return early, as if this one were still under way.
        _data = nullptr;
        data.setReady();
    }
}

void AccountSyncProvider::onSyncData(const std::string& id, const std::string& name) {
    // Cleared before the callback, which may therefore start another sync; a second answer finds
    // null and is ignored.
    SyncAuthData* data = std::exchange(_data, nullptr);
    if (!data)
        return;
    data->syncId = id;
    data->syncNickname = name;
    _callback();
}

} // namespace velmora
