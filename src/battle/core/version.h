#pragma once

#include <string_view>

namespace velmora::battle {

/// The engine version that a battle runs under.
///
/// Every rule that changed over time branches on `current()`, so that a stored battle runs again under
/// the rules it was fought with.
struct Version {
    static constexpr int last = 159;
    static constexpr std::string_view revision = "87c3bfd";
    /// Numbers that count as the current version everywhere.
    static constexpr int debug = 0;
    static constexpr int test = 0;
    static constexpr int hero47EnergyFix = 159;

    /// The keys of a stored result or a verdict that give the version it was fought or checked under: the
    /// server's, else the client's, each a number or an object with the number under `F_VERSION`.
    static constexpr const char* F_SERVER_VERSION = "serverVersion";
    static constexpr const char* F_CLIENT_VERSION = "clientVersion";
    static constexpr const char* F_VERSION = "version";

    /// The version of the battle being run; `last` outside a battle.
    static int current();
    static bool isActualVersion(int version);
};

} // namespace velmora::battle
