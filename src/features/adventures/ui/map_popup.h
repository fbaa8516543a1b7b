#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/adventure_window.h"

#include <array>
#include <map>

namespace velmora {

class AdventureMapClip;
class AdventureMapInterfaceClip;
class AdventureMentor;
class AdventureSector;
class AdventureSectorModel;
class AdventureSplashScreen;
class ClipTiledImage;
class ScrollContainer;

/// The main window of a running adventure: the map and its sectors, the mentor, the story and the timer.
class AdventureMapPopup : public AdventureWindow {
public:
    static constexpr const char* WINDOW_NAME = "adventure_map";

    explicit AdventureMapPopup(AdventureId id);

    /// Takes the `AdventureId`.
    static NavigateExecutor getExecutor();

    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    /// Once built: its ground is opaque, and every resize covers the screen with it again at once.
    bool hidesStage() const override;
    AdventureMentor* mentor() const { return _mentor.get(); }
    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onActivate() override;
    void onScreenResize() override;

private:
    void buildMap();
    /// Spreads the backdrop and the scroller over the screen and fits the map to its height.
    void placeMap();
    /// Carries a map narrower than the screen on to its edges with the adventure's wing, if it draws one.
    void placeWings(double left, double scale);
    void buildInterface();
    void buildSectors();
    void wireControls();
    void comicsAtOpening();
    void showSlides(ComicsSlides slides);
    void onSplashClosed();
    bool requirementsMet() const;

    void showDesc();
    void onEvent();
    void onShop();
    void onRating();
    void onRules();
    void updateRatingGlow();

    void onActionStateChange(AdventureAction&);
    void setActionToMentor();
    AdventureAction* calcActionToShow() const;
    bool hasButton(const AdventureAction& action) const;
    void scrollToAction(const AdventureAction* action);
    /// Brings a spot of the map, in the map's own units, to the middle of the view as far as the map allows.
    void scrollTo(double mapX);
    void onTime();
    void onPhaseStart(const AdventurePhaseDesc*);

    std::map<int, Ref<AdventureSectorModel>> _sectorModels;
    std::map<int, Ref<AdventureSector>> _sectors;
    Ref<AdventureMentor> _mentor;
    Ref<AdventureSplashScreen> _splash;
    const AdventurePhaseDesc* _currentPhase = nullptr;
    Ref<ClipTiledImage> _decor;
    /// The wings to the map's left and to its right.
    std::array<Ref<DisplayObject>, 2> _wings;
    Ref<AdventureMapClip> _map;
    Ref<AdventureMapInterfaceClip> _interface;
    Ref<ScrollContainer> _scroller;
    bool _ready = false;
};

} // namespace velmora
