#pragma once

#include "base/json.h"
#include "base/scheduler.h"

#include <string>

namespace velmora {

class KeyValueStore;

/// Settings kept on the device, for the current user or for all users.
class LocalSettings : public Object {
public:
    explicit LocalSettings(KeyValueStore& store) : _store(store) {}

    /// A stored null is given as null, not as the default.
    Json get(const std::string& key, const Json& fallback = {}, bool forAllUsers = false) const;
    /// Readable at once; the writes of 20 ms reach the device together.
    void setValue(const std::string& key, const Json& value, bool forAllUsers = false);
    /// Writes to the device now, for values that must not be lost. False when that fails.
    bool flush();
    void updateUid(std::string uid) { _uid = std::move(uid); }

private:
    std::string storedKey(const std::string& key, bool forAllUsers) const;

    KeyValueStore& _store;
    std::string _uid = "null";
    Timer _flushTimer;
};

/// Holds the local settings, and keeps their user prefix on the current user.
class Settings : public Object {
public:
    Settings();

    LocalSettings& local() const { return *_local; }
    void init();

private:
    void followCurrentUser();

    Ref<LocalSettings> _local;
};

} // namespace velmora
