#include "features/home/ui/clan_screen.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/navigation/not_enough_level_popup.h"
#include "support/client/gallery.h"

namespace velmora {

GALLERY(home, town) {}

GALLERY(home, clan_town) {
    openPopup<ClanScreen>({});
}

GALLERY(home, locked_mechanic) {
    make<MechanicNotEnoughLevelPopupMediator>(*MechanicStorage::CLAN.get())->open();
}

GALLERY(home, settings) {
    tap("btn_settings");
}

GALLERY(home, profile) {
    tap("btn_profile");
}

GALLERY(home, inventory) {
    tap("btn_inventory");
}

GALLERY(home, sell_item) {
    tap("btn_inventory");
    tap("button_sell");
}

} // namespace velmora
