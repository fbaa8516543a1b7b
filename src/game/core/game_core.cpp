#include "game/core/game_core.h"

#include "base/global.h"
#include "game/core/core_manager.h"

namespace velmora {

namespace {

// Its own type, so that no other global of the same vector is this one.
struct Managers {
    std::vector<WeakRef<CoreManager>> list;
};

} // namespace

GameCore& core() {
    return global<GameCore>();
}

CoreManager::CoreManager() {
    global<Managers>().list.emplace_back(this);
}

void CoreManager::initAll(const Json& libData) {
    // A copy, since a manager that is made during the pass is not part of it.
    const std::vector<WeakRef<CoreManager>> managers = global<Managers>().list;
    for (CoreManager* manager : managers)
        if (manager)
            manager->init(libData);
}

} // namespace velmora
