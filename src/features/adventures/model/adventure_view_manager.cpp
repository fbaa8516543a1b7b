#include "features/adventures/model/adventure_view_manager.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"

namespace velmora {

std::string AdventureViewManager::key(std::optional<AdventurePhaseId> phase, AdventureId adventure) {
    // A separator, so that adventure 3's phase 12 and adventure 31's phase 2 keep keys of their own.
    return phase ? concat("AdventurePhaseShown_", adventure, "_", *phase)
                 : concat("AdventurePhaseShown_", adventure);
}

void AdventureViewManager::setPhaseShown(std::optional<AdventurePhaseId> phase, AdventureId adventure) {
    core().settings->local().setValue(key(phase, adventure), serverNow());
}

int64_t AdventureViewManager::getPhaseShownTime(std::optional<AdventurePhaseId> phase,
                                                AdventureId adventure) const {
    return core().settings->local().get(key(phase, adventure), 0).asInt64();
}

} // namespace velmora
