#include "features/teams/ui/gather_mediator.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(expeditions, zeppelin) {
    tap("button_expeditions");
}

GALLERY(expeditions, map) {
    tap("button_expeditions");
    tap("btn_desk");
}

// The veteran's team back with its reward, collected.
GALLERY(expeditions, farmed) {
    showTimeMs = 4000;
    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$0/button_action");
}

// The heroes that no expedition holds, the five strongest picked.
GALLERY(expeditions, team_gather) {
    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$2/button_action");
}

// One hero short of a team: Send looks disabled.
GALLERY(expeditions, team_gather_short) {
    tap("button_expeditions");
    tap("btn_desk");
    tap("expedition$2/button_action");
    auto* gathering = as<TeamGatherPopupMediator>(topWindow()->popupMediator());
    gathering->action_pick(*gathering->teamListDataProvider->items().back());
}

} // namespace
} // namespace velmora::test
