#pragma once

// The device of the fuzzers that find or make the account at the start: it has an id, and its player is
// signed in to a platform's account, so that the start looks the account up by both.

#include "platform/device_services.h"
#include "platform/platform.h"

namespace velmora::test {

/// The device's id, which the lookup by device names.
class KnownDevice : public NativeExtension {
public:
    Json call(const std::string& function, const std::vector<Json>&) override {
        return function == "device_id" ? Json("fuzz-device") : Json();
    }
};

/// The platform's account that the player is signed in to, which the lookup by the platform names.
class SignedIn : public IdentityService {
public:
    void requestAccount() override { signal_account.dispatch("fuzz-sync", "Fuzz"); }
    void requestAdvertisingId() override {}
};

inline void knownDevice(Platform& platform) {
    platform.deviceDataExtension = make<KnownDevice>();
    platform.identity = make<SignedIn>();
}

} // namespace velmora::test
