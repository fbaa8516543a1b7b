/*
 * Shows a full-screen logo with a progress bar while a battle's files load, then starts the battle
 * and closes. It loads in two stages: first its own logo and title behind a spinner, then, once it
 * is ready, the asset it was opened for. The bar moves with the frames, on a made-up curve until
 * the loader can tell the real progress. A usage holds the popup's own files from construct() to
 * dispose().
 */
#include "features/battles/ui/battle_preloader.h"

#include "base/logger.h"
#include "clip/gui/gui_animation.h"
#include "game/assets/battle_gui_asset.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/config_manager.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/shell/lock_screen.h"
#include "game/ui/widgets/clip_progress_bar.h"

#include <cmath>

namespace velmora {
namespace {

constexpr int FIRST_BAR_FRAME = 10;

/// Creeps from 0.1 towards 0.3, so that the wait for the server does not look like a hang.
double placeholderProgress(double frame) {
    // Frame 10 gives 0.1, and frame 110 about 0.23.
    return 0.1 + 0.2 * (1 - std::exp(-(frame - FIRST_BAR_FRAME) * 0.01));
}

RsxGameAsset* titleAsset() {
    const std::string own = concat("logo_anim_localization_", core().config->locale().localeId(), ".rsx");
    const bool exists = AssetStorage::instance().findAssetFile(own) != nullptr;
    return AssetStorage::rsx().getByName(exists ? own : "logo_anim_localization_en.rsx");
}

AssetLoader& loader() {
    return *AssetStorage::instance().globalLoader;
}

} // namespace

class BattlePreloaderAnimClip : public GuiClipNestedContainer {
public:
    Child<GuiAnimation> anim{this, "anim"};
    Child<ClipProgressBar> progress{this, "progress"};
};

void BattlePreloaderPopup::requestAssetWithPreloader(Ref<RequestableAsset> asset,
                                                     const Delegate<>& startBattle) {
    BattlePreloaderPopup* preloader = openPopup<BattlePreloaderPopup>({});
    // The lambda keeps its own copies of the asset's reference and of the delegate, as the popup's
    // files may arrive after this call has returned.
    preloader->ready().isReady(preloader, [=] { preloader->loadAsset(*asset, startBattle); });
}

void BattlePreloaderPopup::construct() {
    ClipBasedPopup::construct();
    _logoAsset = AssetStorage::rsx().getByName("logo_anim.rsx");
    _titleAsset = titleAsset();
    ensure(_logoAsset && _titleAsset, "the battle preloader's files are not in the index");
    _ownFiles = make<GroupRequestableAsset>();
    _ownFiles->addAsset(_logoAsset);
    _ownFiles->addAsset(_titleAsset);
    _ownFiles->addUsage(this);
    setBgData({AssetStorage::rsx().battle_interface(), "preloader_bg"});
}

void BattlePreloaderPopup::load() {
    takeFullScreen();
    view().lockScreen->spiner->lock(this, true);
    loader().requestAssetWithCallback(*_ownFiles, {this, &BattlePreloaderPopup::onOwnFilesLoaded});
}

void BattlePreloaderPopup::onOwnFilesLoaded() {
    view().lockScreen->spiner->unlock(this);
    _clip = _logoAsset->create<BattlePreloaderAnimClip>("preloader_clip");
    _clip->progress->graphics()->setVisible(false);
    addChild(_clip->graphics());
    const auto title = _titleAsset->create<GuiAnimation>("IDLE");
    title->playOnce();
    title->show(this);
    signal_enterFrame.add(this, &BattlePreloaderPopup::onFrame);
    // Set last, since a waiter may start the battle and close the popup at once.
    _ready.setReady();
}

void BattlePreloaderPopup::onFrame(double seconds) {
    _frame += seconds * Scheduler::FRAME_RATE;
    if (_frame < FIRST_BAR_FRAME)
        return;
    double loaded = 0;
    // The curve stops where it is when real progress turns up, and loading fills the rest, so that
    // the bar does not jump back: from 0.2, half loaded gives 0.2 + 0.8 * 0.5 = 0.6. A total of 0
    // counts as nothing loaded and is not divided by.
    if (!_progress)
        _startProgress = placeholderProgress(_frame);
    else if (_progress->progressTotal() > 0)
        loaded = _progress->progressCurrent() / _progress->progressTotal();
    _clip->progress->setValue(_startProgress + (1 - _startProgress) * loaded);
    _clip->progress->graphics()->setVisible(true);
}

void BattlePreloaderPopup::loadAsset(RequestableAsset& asset, const Delegate<>& startBattle) {
    // Stored before the request, as the callback may come during it if the asset is already there;
    // the check below then asks for no progress.
    _startBattle = startBattle;
    loader().requestAssetWithCallback(asset, {this, &BattlePreloaderPopup::onAssetLoaded});
    if (!asset.completed())
        _progress = loader().getAssetProgress(asset);
}

void BattlePreloaderPopup::onAssetLoaded() {
    std::exchange(_startBattle, nullptr)();
    close();
}

void BattlePreloaderPopup::dispose() {
    if (disposed())
        return;
    loader().cancelCallback({this, &BattlePreloaderPopup::onOwnFilesLoaded});
    view().lockScreen->spiner->unlock(this);
    if (_progress)
        _progress->dispose();
    // The clips were made from these files, so the base is disposed first, and only then are the
    // usage and the data dropped.
    ClipBasedPopup::dispose();
    _ownFiles->dropUsage(this);
    _ownFiles->dropData();
    // With the callback cancelled above, onOwnFilesLoaded no longer does this for those still
    // waiting.
    _ready.setReady();
}

} // namespace velmora
