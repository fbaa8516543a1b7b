#include "features/quests/model/event_start_controller.h"

#include "base/game_timer.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/server/command_manager.h"

namespace velmora {

void SpecialQuestEventStartController::start() {
    GameTimer& clock = GameTimer::instance();
    clock.removeAlarm(this);
    const int64_t now = clock.currentServerTime();
    _watchedSince = now;
    std::optional<int64_t> next;
    for (const auto& [id, type] : DataStorage::specialQuestEvent().eventTypes())
        if (const std::optional<int64_t> edge = type.nextChangeAfter(now); edge && (!next || *edge < *next))
            next = edge;
    if (next)
        clock.addAlarm({static_cast<double>(*next + SAFETY_DELAY),
                        this,
                        {this, &SpecialQuestEventStartController::onAlarm}});
}

// One full refresh brings every event that should run and drops every one that should not, so it is sent
// only when a window that has opened or closed meanwhile disagrees with the model: at an event's end its own
// alarm has most likely refreshed already. A window in which the server runs no event, as one whose offer has
// ended, disagrees all week, and is no reason to ask at another type's edge.
void SpecialQuestEventStartController::onAlarm() {
    const int64_t now = serverNow();
    for (const auto& [id, type] : DataStorage::specialQuestEvent().eventTypes()) {
        const bool runs = type.runsAt(now);
        if (type.nextChangeAfter(now) && runs != type.runsAt(_watchedSince) && runs != _quests.hasEvent(id)) {
            core().commandManager->quest->questGetAll();
            break;
        }
    }
    start();
}

void SpecialQuestEventStartController::dispose() {
    GameTimer::instance().removeAlarm(this);
}

} // namespace velmora
