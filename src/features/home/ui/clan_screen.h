/*
 * Declares the clan's town and the window around it. The window first loads its asset; only then
 * does it create the town, connect the buildings to their destinations and add the corner menus
 * and the close button. It closes itself when the player no longer has a clan.
 */
#pragma once

#include "features/home/ui/town.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

/// The clan's town and its buildings.
class ClanCityClip : public TownClip {
public:
    ClanCityClip();

    Child<HomeScreenBuildingButton> button_dungeon{this, "button_dungeon"};
    Child<HomeScreenBuildingButton> button_summoncircle{this, "button_summoncircle"};
    Child<HomeScreenBuildingButton> button_blacksmith{this, "button_blacksmith"};
    Child<HomeScreenBuildingButton> button_titanhall{this, "button_titanhall"};
    Child<HomeScreenBuildingButton> button_titanSoulShop{this, "button_titanSoulShop"};
    Child<HomeScreenBuildingButton> button_raid{this, "button_raid"};

    void connect(DestinationButtons& buttons) override;
};

/// The window that shows the clan's town over the whole screen.
class ClanScreen : public AsyncPopupBase, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    ClanScreen();

    TutorialNode tutorialNode() const override { return TutorialNodes::CLAN_SCREEN; }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void onScreenResize() override;
    Texture* backdrop() const override;
    bool hidesStage() const override;
    void dispose() override;

private:
    void onAssetLoaded() override;
    void addMenus();
    void moveClouds(double seconds);
    void onClanUpdate();

    // This and the next two stay null until the asset has loaded, so whatever can run earlier has
    // to check first.
    Ref<DestinationButtons> _buttons;
    Ref<ClanCityClip> _city;
    Ref<ClipButton> _close;
    // The menu buttons point at the states inside these two markers, so both must live as long as
    // the buttons do.
    Ref<class ChatNotifyIconController> _chatMarker;
    Ref<class ClanWarButtonMarker> _warMarker;
    // Seconds summed over the frames since the town was built.
    double _time = 0;
};

} // namespace velmora
