/*
 * Declares the home town as a clip whose buildings are bound by name to the children of the drawn
 * scene. connect has to be called once the clip is created, since until then the buildings lead
 * nowhere.
 */
#pragma once

#include "features/home/ui/town.h"

namespace velmora {

/// The home town and its buildings.
class HomeScreenScene : public TownClip {
public:
    HomeScreenScene();

    // The string is the child's name in the asset, so renaming it here alone would break the
    // binding.
    Child<HomeScreenBuildingButton> button_campaign{this, "button_campaign"};
    Child<HomeScreenGuiChestClipButton> button_chest{this, "button_chest"};
    Child<HomeScreenBuildingButton> button_shop{this, "button_shop"};
    Child<HomeScreenBuildingButton> button_arena{this, "button_arena"};
    Child<HomeScreenBuildingButton> button_grand{this, "button_grand"};
    Child<HomeScreenBuildingButton> button_tower{this, "button_tower"};
    Child<HomeScreenBuildingButton> button_boss{this, "button_boss"};
    Child<HomeScreenBuildingButton> button_clan{this, "button_clan"};
    Child<HomeScreenBuildingButton> button_rating{this, "button_rating"};
    Child<HomeScreenExpeditionsButton> button_expeditions{this, "button_expeditions"};
    Child<HomeScreenBuildingButton> button_robbers{this, "button_robbers"};
    // Not a building: connect gives it no destination.
    Child<GuiAnimation> life{this, "life"};

    void connect(DestinationButtons& buttons) override;
};

} // namespace velmora
