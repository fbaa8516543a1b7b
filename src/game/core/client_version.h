#pragma once

#include "base/global.h"
#include "base/strings.h"

namespace velmora {

/// The versions that the debug console prints.
struct ClientVersion {
    std::string preloader_ver = "null";
    std::string lib_ver = "null";
    std::string game_ver = "null";

    static ClientVersion& instance() { return global<ClientVersion>(); }
    std::string version() const { return concat(preloader_ver, " * ", lib_ver, " * ", game_ver); }
};

} // namespace velmora
