#pragma once

#include "game/tutorial/actions.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class ClipProgressBar;
class MissionDescription;
class QuestPanel;
class WorldMapControlsGuiClip;
class WorldMapListValueObject;
class WorldMapViewMediator;
class WorldMapViewScrollContainer;
struct FullScreenPopupParams;
struct QuestGoal;

/// The campaign: the worlds side by side in one scrolled row, with arrows between them and the quest on the
/// way.
class WorldMapView : public ClipBasedPopup, public ITutorialNodePresenter, public ITutorialActionProvider {
public:
    static constexpr const char* WINDOW_NAME = "campaign";

    explicit WorldMapView(WorldMapViewMediator* mediator);

    /// Opens on a mission, whether or not the player has reached it.
    static Ref<PopupBase> openMission(const MissionDescription& mission,
                                      const PopupStashEventParams& source = {});
    /// For the key "campaign": the map at its default world.
    static NavigateExecutor getExecutor();
    /// A mission quest opens the map on the mission that it names, or at its default world.
    static void helpWithQuest(const QuestGoal& quest, const PopupStashEventParams& source);

    IExpectant loaded() override { return _ready; }
    TutorialNode tutorialNode() const override;
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    void dispose() override;
    /// The windows opened over it, a mission's among them, stand on the map's own backdrop, its
    /// "campaign_back_picture", and not on the town.
    Texture* backdrop() const override;
    /// Once built: its sea is opaque, and every resize covers the screen with it again at once.
    bool hidesStage() const override;

protected:
    void load() override;
    void onActivate() override;
    void onDeactivate() override;
    /// Until the parts in view are in, the back key is the only way out.
    void onBackActionWhileLoading() override { close(); }

private:
    void build();
    /// Places everything for the screen as it is now, and builds the map anew for it.
    void layOut();
    void startMap(const FullScreenPopupParams& screen);
    void onProgress();
    void reveal();
    void onLoadComplete();
    void onScroll();
    void onWorldSelect(WorldMapListValueObject& world);
    void updateControls();
    void updateQuest();

    Ref<WorldMapViewMediator> _mediator;
    Ref<WorldMapViewScrollContainer> _container;
    Ref<WorldMapControlsGuiClip> _controls;
    Ref<QuestPanel> _questPanel;
    Ref<ClipProgressBar> _progressBar;
    Ref<DisplayObject> _decor;
    int _currentPage = -1;
    double _halfWidth = 0;
    double _pageStep = 0;
    bool _isReady = false;
    bool _requested = false;
    Expectant _ready;
};

} // namespace velmora
