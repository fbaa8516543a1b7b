#include "game/ui/navigation/not_enough_level_popup.h"

#include "game/data/mechanic_storage.h"
#include "game/ui/popups/popup.h"

namespace velmora {

Ref<PopupBase> MechanicNotEnoughLevelPopupMediator::createPopup() {
    return make<ClipBasedPopup>(this); // TODO(home): the window
}

int MechanicNotEnoughLevelPopupMediator::level() const {
    return _mechanic.teamLevel;
}

const std::string& MechanicNotEnoughLevelPopupMediator::mechanicType() const {
    return _mechanic.type;
}

bool MechanicNotEnoughLevelPopupMediator::isClanMechanic() const {
    return &_mechanic == MechanicStorage::CLAN.get();
}

} // namespace velmora
