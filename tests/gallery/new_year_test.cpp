#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "sandbox/adventure.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

constexpr AdventureId NEW_YEAR = 2;

} // namespace

GALLERY(new_year, tree) {
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR, {}, NEW_YEAR);
}

} // namespace velmora::test
