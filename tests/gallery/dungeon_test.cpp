#include "features/dungeon/ui/dungeon_screen.h"
#include "game/player/game_model.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(dungeon, screen) {
    make<DungeonScreenMediator>(GameModel::player())->open();
}

} // namespace
} // namespace velmora::test
