#pragma once

#include "base/scheduler.h"
#include "controls/list.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class ClipProgressBar;
class PopupResourceList;
class ShopHoverSound;
class TowerScreenClip;
class TowerScreenMediator;

/// The floors from the top down to the basement. Only the screen and the moves between floors scroll it.
class TowerScreenFloorList : public List {
public:
    TowerScreenFloorList();

    /// The index of the last scroll request, -1 before the first.
    int lastIndex() const { return _lastIndex; }
    void scrollToDisplayIndex(int index, double seconds = 0);
    /// How far the view stands out above the screen.
    void setReachAbove(double reach);

private:
    int _lastIndex = -1;
};

/// The tower's full-screen window, drawn from "tower_floors": the floor list, and over it the floor plate,
/// the counters, the points, the buffs, the shop and rules buttons and, on the completed tower, its panel.
class TowerScreen : public ClipBasedPopup {
public:
    static constexpr const char* WINDOW_NAME = "tower";
    static constexpr int ENTRANCE_DELAY_MS = 50;

    explicit TowerScreen(TowerScreenMediator* mediator);

    /// The tower's hover sound, which the town's building plays.
    static ShopHoverSound& music();

    bool isBuilt() const { return _built; }
    /// The number of the row last scrolled to; -1 before the first scroll.
    int getCurrentFloor() const;
    IExpectant loaded() override { return _loaded; }
    void onScreenResize() override;
    /// A floor's window and the others opened here stand on the tower's floors, not on the town.
    Texture* backdrop() const override;
    void dispose() override;

protected:
    void load() override;
    void onActivate() override;
    void onBackActionWhileLoading() override { close(); }

private:
    void onDataReady();
    void onAssetLoaded(RequestableAsset& asset);
    void onProgress();
    void tryBuild();
    void build();
    void notePlaces();
    void buildTopBar();
    void layOut();
    void placeList(const FullScreenPopupParams& screen);
    void fitRowsTo(double width);
    void wireButtons();
    void onRendererAdd(ItemRenderer& renderer);
    void onRendererRemove(ItemRenderer& renderer);
    void showPoints();
    void showFloor();
    void showBuffs();
    void markTopElements();
    void updateTopInfo();
    void hideCompletion();

    Ref<TowerScreenMediator> _mediator;
    Ref<TowerScreenClip> _clip;
    Ref<TowerScreenFloorList> _list;
    Ref<PopupResourceList> _resources;
    Ref<ClipProgressBar> _progressBar;
    Ref<class AssetProgressProvider> _progress;
    /// Where the clip puts what the layout moves.
    std::vector<std::pair<DisplayObject*, double>> _topElements;
    /// The completion panels, which stay in the middle of the screen's height.
    std::vector<std::pair<DisplayObject*, double>> _middleElements;
    std::vector<std::pair<DisplayObject*, double>> _leftElements;
    Point _closePlace;
    double _groundY = 0;
    double _rowWidth = 0;
    Timer _entrance;
    Expectant _loaded;
    bool _dataReady = false;
    bool _assetReady = false;
    bool _requested = false;
    bool _built = false;
    bool _elementsVisible = false;
};

} // namespace velmora
