#pragma once

#include "features/home/ui/town.h"

namespace velmora {

/// The home town and its buildings.
class HomeScreenScene : public TownClip {
public:
    Ref<HomeScreenBuildingButton> button_campaign;
    Ref<HomeScreenGuiChestClipButton> button_chest;
    Ref<HomeScreenBuildingButton> button_shop;
    Ref<HomeScreenBuildingButton> button_arena;
    Ref<HomeScreenBuildingButton> button_grand;
    Ref<HomeScreenBuildingButton> button_tower;
    Ref<HomeScreenBuildingButton> button_boss;
    Ref<HomeScreenBuildingButton> button_clan;
    Ref<HomeScreenBuildingButton> button_rating;
    Ref<HomeScreenExpeditionsButton> button_expeditions;
    Ref<GuiAnimation> life;

    void bind(ClipBinder& clip) override;
    void connect(DestinationButtons& buttons) override;
};

} // namespace velmora
