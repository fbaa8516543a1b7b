#pragma once

#include "game/tutorial/tutorial.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class BattlePreloaderAnimClip;

/// Fills the screen with the battle's emblem and a bar, while a battle is requested and its assets load.
class BattlePreloaderPopup : public ClipBasedPopup, public ITutorialNodePresenter {
public:
    /// Loads an asset under a preloader of its own.
    static void requestAssetWithPreloader(Ref<RequestableAsset> asset, const Delegate<>& startBattle);

    /// The emblem is showing, or the window has gone.
    IExpectant ready() const { return _ready; }
    /// Calls back once the asset is complete, and then closes.
    void loadAsset(RequestableAsset& asset, const Delegate<>& startBattle);

    void dispose() override;
    TutorialNode tutorialNode() const override { return TutorialNavigator::IN_GAME_PRELOADER; }

private:
    void construct() override;
    void load() override;
    void onBackAction() override {}
    void onOwnFilesLoaded();
    void onFrame(double seconds);
    void onAssetLoaded();

    Ref<RsxGameAsset> _logoAsset;
    Ref<RsxGameAsset> _titleAsset;
    Ref<GroupRequestableAsset> _ownFiles;
    Ref<BattlePreloaderAnimClip> _clip;
    Ref<AssetProgressProvider> _progress;
    Delegate<> _startBattle;
    Expectant _ready;
    double _frame = 0;
    /// Where the bar stood when the real progress took over.
    double _startProgress = 0;
};

} // namespace velmora
