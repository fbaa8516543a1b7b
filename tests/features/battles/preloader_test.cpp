/*
 * Checks the popup that covers the wait for a battle's assets from two sides: opened directly by a
 * fixture, where its bar and its closing can be observed, and raised by a request for an asset
 * that is still loading. Callbacks and close signals are counted rather than flagged, so a second
 * firing would show. The direct cases rely on the fixture having waited until the popup is ready,
 * because their frame counts start there.
 */
#include "base/scheduler.h"
#include "features/battles/ui/battle_preloader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "support/client/player_driver.h"

#include <cmath>

namespace velmora::test {
namespace {

class BattlePreloaderBar : public GameTest {
protected:
    BattlePreloaderBar() {
        login();
        _preloader = make<BattlePreloaderPopup>();
        _preloader->open();
        waitUntil([this] { return _preloader->ready().isReady(); });
    }

    static double shownProgress() { return bound<ClipProgressBar>("progress").value(); }
    /// The emblem's animation runs at the frame rate from the moment the preloader is ready.
    void waitForFrame(int frame) { wait(frame * 1000 / Scheduler::FRAME_RATE); }

    Ref<BattlePreloaderPopup> _preloader;
};

TEST_F(BattlePreloaderBar, CreepsTowardsAThirdWhileNothingLoadsButNeverReachesIt) {
    EXPECT_FALSE(isShown("progress")) << "the bar waits for the emblem's tenth frame";

    // The bar starts at frame 10, so frame 110 is a hundred frames into the climb from 0.1 towards
    // 0.3. One time constant has passed by then: 0.1 + 0.2 * (1 - 1/e) is about 0.226.
    waitForFrame(110);
    EXPECT_NEAR(shownProgress(), 0.1 + 0.2 * (1 - std::exp(-1)), 0.01);

    wait(10000);
    EXPECT_LT(shownProgress(), 0.3);
    EXPECT_GT(shownProgress(), 0.29);
}

TEST_F(BattlePreloaderBar, AnAssetThatIsInAlreadyStartsTheBattleAtOnceAndClosesThePreloaderOnce) {
    RsxGameAsset* loaded = AssetStorage::rsx().getByName("logo_anim.rsx");
    ASSERT_TRUE(loaded && loaded->completed());
    int started = 0;
    int closed = 0;
    _preloader->closeSignal.add(this, [&] { ++closed; });

    _preloader->loadAsset(*loaded, {this, [&] { ++started; }});
    rest();

    EXPECT_EQ(started, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(GamePopupManager::instance().isPopUp(_preloader.get()));
}

// Asked of the battle assets, the preloader comes up of itself, stays until the asset is in, starts once and
// goes.
class BattlePreloaderRequest : public GameTest {};

TEST_F(BattlePreloaderRequest, AnAssetAskedForWithAPreloaderStartsOnceItIsInAndThePreloaderGoes) {
    login();
    RsxGameAsset* asset = AssetStorage::rsx().getByName("dialog_skin_unlock.rsx");
    // The asset must still be loading here, or the preloader would have nothing to wait for.
    ASSERT_TRUE(asset && !asset->completed());
    int started = 0;
    BattlePreloaderPopup::requestAssetWithPreloader(asset, {this, [&] {
                                                                EXPECT_TRUE(asset->completed());
                                                                ++started;
                                                            }});
    EXPECT_TRUE(topWindow<BattlePreloaderPopup>());

    waitUntil([&] { return started > 0; });
    rest();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(topWindow<BattlePreloaderPopup>());
}

} // namespace
} // namespace velmora::test
