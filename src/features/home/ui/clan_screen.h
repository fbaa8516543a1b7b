#pragma once

#include "features/home/ui/town.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

/// The clan's town and its buildings.
class ClanCityClip : public TownClip {
public:
    Ref<HomeScreenBuildingButton> button_dungeon;
    Ref<HomeScreenBuildingButton> button_summoncircle;
    Ref<HomeScreenBuildingButton> button_blacksmith;
    Ref<HomeScreenBuildingButton> button_titanhall;
    Ref<HomeScreenBuildingButton> button_titanSoulShop;

    void bind(ClipBinder& clip) override;
    void connect(DestinationButtons& buttons) override;
};

/// The window that shows the clan's town over the whole screen.
class ClanScreen : public AsyncPopupBase, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    ClanScreen() : AsyncPopupBase("clan_screen.rsx", nullptr, true, "clan_screen") {}

    TutorialNode tutorialNode() const override { return TutorialNodes::CLAN_SCREEN; }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void onScreenResize() override;
    void dispose() override;

private:
    void onAssetLoaded() override;
    void addMenus();
    void moveClouds(double seconds);

    Ref<DestinationButtons> _buttons;
    Ref<ClanCityClip> _city;
    Ref<ClipButton> _close;
    double _time = 0;
};

} // namespace velmora
