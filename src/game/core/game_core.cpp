#include "game/core/game_core.h"

#include "base/global.h"
#include "game/core/core_manager.h"

namespace velmora {

namespace {

struct ManagerLists {
    std::vector<WeakRef<CoreManager>> managers;
    std::vector<WeakRef<ICoreManager>> implementers;
};

} // namespace

GameCore& core() {
    return global<GameCore>();
}

CoreManager::CoreManager() {
    global<ManagerLists>().managers.emplace_back(this);
}

void CoreManager::registerManager(WeakRef<ICoreManager> manager) {
    global<ManagerLists>().implementers.push_back(manager);
}

void CoreManager::initAll(const Json& libData) {
    // A copy, since a manager that is made during the pass is not part of it.
    const ManagerLists lists = global<ManagerLists>();
    for (CoreManager* manager : lists.managers)
        if (manager)
            manager->init(libData);
    for (ICoreManager* manager : lists.implementers)
        if (manager)
            manager->init(libData);
}

} // namespace velmora
