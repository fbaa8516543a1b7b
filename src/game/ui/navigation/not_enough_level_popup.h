#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class MechanicDescription;

/// Shows a feature that the player's team level has not opened yet.
class MechanicNotEnoughLevelPopupMediator : public PopupMediator {
public:
    explicit MechanicNotEnoughLevelPopupMediator(const MechanicDescription& mechanic) : _mechanic(mechanic) {}

    Ref<PopupBase> createPopup() override;
    int level() const;
    const std::string& mechanicType() const;
    bool isClanMechanic() const;

private:
    const MechanicDescription& _mechanic;
};

} // namespace velmora
