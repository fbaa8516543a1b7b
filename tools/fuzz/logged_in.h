#pragma once

// What the fuzzers that feed a running client share.

#include "base/json.h"
#include "support/client/player_driver.h"
#include "support/environment.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace velmora::test {

/// One client for the whole run, logged in as the veteran, since a login takes far longer than an input.
/// `prepare` puts in device services before the first launch. It runs on virtual time, as the tests do, so
/// that what waits for a timer costs no real time.
inline PlayerDriver& loggedIn(const std::function<void(PlayerDriver&)>& prepare = {}) {
    static PlayerDriver* const client = [&] {
        isolateProcess();
        resetProcess();
        auto* started = new PlayerDriver;
        if (prepare)
            started->prepareDevice = [started, prepare](Platform&) { prepare(*started); };
        started->login(Profile::Veteran);
        return started;
    }();
    return *client;
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The input as JSON; absent when it is not JSON.
inline Json jsonOf(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const JsonError&) {
        return Json();
    }
}

/// Lets the client take in what it was given, and forgets the errors that it reported: refusing is fine.
/// Each kind of error is told once, for a look at what the client refuses and why. The requests that it
/// logged go too, so that what a long run holds is what the client holds.
inline void digest(PlayerDriver& client) {
    client.wait(20);
    client.network().log.clear();
    static std::set<std::string> told;
    for (const std::string& key : client.takeErrors())
        if (told.insert(key).second)
            std::fprintf(stderr, "fuzzer: the client reported: %s\n", key.c_str());
}

} // namespace velmora::test
