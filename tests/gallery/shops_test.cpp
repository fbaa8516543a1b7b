#include "features/shops/model/shop_data.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

GALLERY(shops, store) {
    tap("button_shop");
}

GALLERY(shops, soul_shop) {
    gameNavigator().navigateToShop(std::string(ShopType::SOUL_SHOP));
}

GALLERY(shops, war_shop) {
    gameNavigator().navigateToShop(std::string(ShopType::CLAN_WAR));
}

} // namespace
} // namespace velmora::test
