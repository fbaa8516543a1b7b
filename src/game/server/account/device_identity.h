#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"

#include <string>

namespace velmora {

class SyncAuthData;

/// The device's advertising id. The first use starts the query, which gets five seconds.
class AdvertisingId : public Object {
public:
    static constexpr int AD_DELAY = 5000;

    static AdvertisingId& instance();

    /// Empty while there is none. A late answer still fills it in.
    const std::string& adId() const { return _adId; }
    IExpectant ready() const { return _ready; }
    void setAdId(const std::string& id);

private:
    void construct() override;

    std::string _adId;
    Expectant _ready;
    Timer _timeout;
};

/// Asks the platform for the player's account with it.
class AccountSyncProvider : public Object {
public:
    static AccountSyncProvider& instance();

    /// Fills in the sync id and the nickname, then calls back. After a failure it makes `data` ready instead.
    void sync(SyncAuthData& data, const Delegate<>& callback);
    /// While set, a sync finds no platform account.
    void preventSync(bool prevented) { _prevented = prevented; }

private:
    void onSyncData(const std::string& id, const std::string& name);

    /// Set while a sync is under way.
    SyncAuthData* _data = nullptr;
    Delegate<> _callback;
    bool _prevented = false;
};

} // namespace velmora
