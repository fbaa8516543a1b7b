#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_popups.h"
#include "game/offers/next_payment.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

constexpr int NEXT_PAYMENT = 102;

void offersRun(sandbox::Call& call) {
    call.player.set("specialOffersScheduled", true);
}

PlayerNextPaymentRewardSpecialOffer& nextPayment() {
    return dynamic_cast<PlayerNextPaymentRewardSpecialOffer&>(
        *GameModel::player().specialOffer->getSpecialOfferById(NEXT_PAYMENT));
}

/// The town once the hero offer, which opens by itself, has been closed.
void closeHeroOffer(PlayerDriver& driver) {
    driver.wait(1500);
    GamePopupManager::closeAll();
    driver.waitUntil([] { return PlayerDriver::isShown("offer_next_payment_hero"); });
}

ARRANGED_GALLERY(offers, town) {
    arrange(offersRun);
    closeHeroOffer(*this);
}

// The campaign's week counts down beside the portal's foot, clear of the portal, the clan's castle above it
// and every other building, which have all opened at team level 22.
GALLERY(offers, campaign_week) {
    arrange([](sandbox::Call& call) {
        offersRun(call);
        call.player.set("level", 22);
    });
    closeHeroOffer(*this);
}

ARRANGED_GALLERY(offers, hero_offer) {
    arrange(offersRun);
    nextPayment().action_details(false, {});
}

ARRANGED_GALLERY(offers, bank_with_offer) {
    arrange(offersRun);
    closeHeroOffer(*this);
    tap("button_plus");
}

ARRANGED_GALLERY(offers, town_chest_sale_badge) {
    arrange(offersRun);
    closeHeroOffer(*this);
}

ARRANGED_GALLERY(offers, town_chest_sale) {
    arrange(offersRun);
    closeHeroOffer(*this);
    tap("button_chest");
}

/// The boss chests of today's first boss are open, with the boss chest sale running.
void bossChestsOnSale(sandbox::Call& call) {
    offersRun(call);
    Json boss = call.player.objectAt("boss");
    for (const Json& entry : call.lib()["boss"]["list"].items())
        boss.objectAt("bosses").set(entry["id"].asString(),
                                    Json::object({{"bossMapId", 2}, {"chestMapId", 2}, {"chestsOpened", 0}}));
    boss.set("starmoneySpent", 5000);
}

ARRANGED_GALLERY(offers, boss_chest_sale) {
    arrange(bossChestsOnSale);
    closeHeroOffer(*this);
    PlayerBossData& boss = *GameModel::player().boss;
    boss.action_selectBoss(*boss.getTodayBosses().front()->type());
    make<BossMapScreenMediator>(GameModel::player())->open();
    tap("button_chests");
}

ARRANGED_GALLERY(offers, boss_timetable_sale) {
    arrange(offersRun);
    closeHeroOffer(*this);
    make<BossTimetablePopupMediator>(GameModel::player())->open();
}

} // namespace
} // namespace velmora::test
