#pragma once

#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

/// The player's switches, and the way to support.
class SettingsPopup : public ClipBasedPopup {
public:
    SettingsPopup() : ClipBasedPopup(nullptr, "settings") {}

private:
    void load() override;
};

} // namespace velmora
