/*
 * Puts the windows around rewarded videos into set states for the gallery: the gift window from
 * untouched to fully opened, the reward list, and the bank, mail and town views. Cases on the gift
 * fixture first give the device a scripted ad service and write the player's gift progress, and
 * only then navigate, so a window opens on state that is already in place.
 */
#include "features/ads/ui/ad_windows.h"
#include "game/core/game_core.h"
#include "game/data/reward.h"
#include "game/offers/video.h"
#include "game/ui/game_view.h"
#include "platform/platform.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"
#include "support/client/scripted_ad_service.h"

namespace velmora::test {
namespace {

/// The gift window on a device with videos; `found` maps gift rewards to the boxes they came out of.
class GiftGallery : public Gallery {
protected:
    void openGifts(std::vector<std::pair<int, int>> found = {}) {
        useAds(found);
        view().navigator->navigateTo(AdWindows::GIFT);
    }
    void useAds(std::vector<std::pair<int, int>> found = {}) {
        prepareDevice = [](Platform& platform) { platform.ads = make<ScriptedAdService>(); };
        arrange([found](sandbox::Call& call) {
            Json state = call.player.objectAt("cinema");
            // The reward is the key and the box the value: {1, 2} stores box 2 under reward 1.
            for (const auto& [reward, box] : found)
                state.objectAt("found").set(reward, box);
            // Keeps the view count in step with the gifts found: none gives 0, three give 3.
            state.set("placementViewed", static_cast<int>(found.size()));
        });
        settle();
    }
};

#define GIFT_GALLERY(window) GALLERY_OF(GiftGallery, ads, window, AtArrange)

GIFT_GALLERY(gift_mixing) {
    showTimeMs = 400;
    openGifts();
}

// Differs from gift_mixing only in the later show time.
GIFT_GALLERY(gift_boxes) {
    showTimeMs = 2500;
    openGifts();
}

GIFT_GALLERY(gift_one_opened) {
    openGifts({{1, 2}});
}

GIFT_GALLERY(gift_all_found) {
    openGifts({{0, 1}, {1, 2}, {2, 0}});
}

// Uses the plain gallery, so no scripted ad service is installed here.
GALLERY(ads, gift_unavailable) {
    view().navigator->navigateTo(AdWindows::GIFT);
}

GALLERY(ads, reward_one_row) {
    showTimeMs = 100;
    view().navigator->navigateTo(
        AdWindows::REWARD_MULTI_LINE, {},
        RewardData(Json::parse(R"({"starmoney": 50, "gold": 20000, "coin": {"8": 2}})")));
}

GALLERY(ads, reward_two_rows) {
    showTimeMs = 100;
    view().navigator->navigateTo(
        AdWindows::REWARD_MULTI_LINE, {},
        RewardData(Json::parse(
            R"({"starmoney": 50, "gold": 20000, "coin": {"8": 2}, "consumable": {"1": 3, "2": 1}, "gear": {"20": 1}})")));
}

GIFT_GALLERY(first_video_message) {
    openGifts();
    // openGifts returns right after navigating, so the window has to settle before the signal
    // arrives.
    settle();
    core().offers->video->successCompleteSignal.dispatch();
}

GIFT_GALLERY(town_gift_button) {
    useAds();
    GamePopupManager::closeAll();
}

GIFT_GALLERY(bank_offer_wall) {
    useAds();
    view().navigator->navigateTo("bank_gems");
}

// Without VIP, the raid's promotion stands beside the wall's banner.
GIFT_GALLERY(bank_offer_wall_without_vip) {
    useAds();
    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 0); });
    view().navigator->navigateTo("bank_gems");
}

GIFT_GALLERY(mail_offer_wall) {
    useAds();
    // Set directly on the client's table, not through the player's arranged state.
    core().offers->table->isActionAvailable.setData(true);
    view().navigator->navigateTo("mail");
}

} // namespace
} // namespace velmora::test
