#include "features/billing/model/player_billing_data.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/billing_dialogs.h"
#include "features/billing/ui/bundle_reward_popup.h"
#include "features/billing/ui/raid_promo_popups.h"
#include "features/billing/ui/subscription_popups.h"
#include "features/billing/ui/vip_popups.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

void openBank() {
    PopupList::instance().dialog_bank();
}

GALLERY(billing, bank) {
    openBank();
}

// Coins of every kind fly in over the bank: ten panels stand in one row above it, made smaller, or, where the
// bank is as tall as the screen, in a column beside it, rather than in rows down over its frame and its
// cards.
GALLERY(billing, bank_with_ten_resources) {
    openBank();
    rest();
    PopupResourceList& bar = *GamePopupManager::instance().resourcePanel().panel();
    for (const char* ident :
         {"arena", "grand_arena", "tower", "guild", "social", "soul", "skull", "boss", "summon_key"})
        bar.addPanelItem(DataStorage::coin().getByIdent(ident));
}

// In its last hour the subscription's tile says "less than an hour", the longest of its times, on its plate.
ARRANGED_GALLERY(billing, bank_in_the_subscriptions_last_hour) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("endTime", call.now + 1800);
    });
    openBank();
}

ARRANGED_GALLERY(billing, bank_of_a_new_player) {
    arrange([](sandbox::Call& call) {
        call.player.set("vipPoints", 0);
        call.player.objectAt("billing").remove("subscription");
    });
    openBank();
}

GALLERY(billing, test_store) {
    openBank();
    tap("billings_item$1");
}

GALLERY(billing, purchase_success) {
    openBank();
    tap("billings_item$1");
    tap("test_store_dialog/button_buy");
}

// The player turns the store's sheet down, and is told what became of the purchase.
GALLERY(billing, purchase_error) {
    openBank();
    tap("billings_item$1");
    tap("test_store_dialog/button_cancel");
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"onPurchaseError"});
}

// A newcomer's first pouch of gems leaves him short of VIP 1: his badge reads VIP 0.
ARRANGED_GALLERY(billing, purchase_success_at_vip_0) {
    arrange([](sandbox::Call& call) {
        call.player.set("vipPoints", 0);
        call.player.objectAt("billing").remove("subscription");
    });
    openBank();
    tap("billings_item$1");
    tap("test_store_dialog/button_buy");
}

// The purchase that brings VIP 1, and the level's few lines after it.
ARRANGED_GALLERY(billing, vip_level_up_to_1) {
    arrange([](sandbox::Call& call) { call.player.set("vipPoints", 10); });
    make<VipLevelUpPopupMediator>(GameModel::player(), 1)->open();
}

GALLERY(billing, vip_level_up) {
    make<VipLevelUpPopupMediator>(GameModel::player(), 6)->open();
}

GALLERY(billing, vip_benefits) {
    openBank();
    tap("button_benefits");
}

GALLERY(billing, not_enough_vip) {
    PopupList::instance().popup_vip_needed(Translate::translateArgs("UI_POPUP_NOT_ENOUGH_VIP_BIG_RAID", 4),
                                           4);
}

GALLERY(billing, raid_promotion) {
    openPopup<GoldRaidTicketPromoPopup>({});
}

GALLERY(billing, raid_reward) {
    openPopup<GoldRaidTicketRewardPopup>({});
}

GALLERY(billing, subscription) {
    make<SubscriptionPopupMediator>()->open();
}

// Below the airship's level, without its gift.
ARRANGED_GALLERY(billing, subscription_of_a_new_player) {
    arrange([](sandbox::Call& call) {
        call.player.set("level", 20);
        call.player.objectAt("billing").remove("subscription");
    });
    make<SubscriptionPopupMediator>()->open();
}

// Near its end, when the bank sells the next one: the way to the bank stands beside the day's gift.
ARRANGED_GALLERY(billing, subscription_to_renew) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("renewTime", call.now - 3600);
    });
    make<SubscriptionPopupMediator>()->open();
}

GALLERY(billing, subscription_activated) {
    make<SubscriptionActivateRewardPopupMediator>(GameModel::player())->open();
}

// Renewed at the top level, whose gifts stay as they were.
ARRANGED_GALLERY(billing, subscription_renewed_at_the_top_level) {
    arrange([](sandbox::Call& call) {
        call.player.objectAt("billing").objectAt("subscription").set("level", 2);
    });
    make<SubscriptionActivateRewardPopupMediator>(GameModel::player())->open();
}

ARRANGED_GALLERY(billing, close_offer) {
    arrange([](sandbox::Call& call) {
        call.player.set("vipPoints", 0);
        call.player.objectAt("billing").remove("subscription");
    });
    openBank();
    tap("billings_item$3");
    tap("test_store_dialog/button_cancel");
    takeErrors();
    tap("button_ok");
    tap("button_close");
}

// A newcomer's purchase gift comes with the close offer's gems, and is told under them.
ARRANGED_GALLERY(billing, close_offer_with_purchase_gift) {
    arrange([](sandbox::Call& call) {
        call.player.set("vipPoints", 0);
        call.player.objectAt("billing").remove("subscription");
        call.player.set("specialOffersScheduled", true);
    });
    wait(1500);
    GamePopupManager::closeAll();
    openBank();
    tap("billings_item$4");
    tap("test_store_dialog/button_cancel");
    takeErrors();
    tap("button_ok");
    tap("button_close");
}

GALLERY(billing, already_subscribed) {
    openBank();
    tap("billings_item$5");
}

GALLERY(billing, refund_block) {
    RefundBlockExecutor::execute(*make<RPCCommandBase>("billingCompleteMobileTransaction"));
}

GALLERY(billing, bundle_reward_of_six) {
    showTimeMs = 3000;
    openPopup<HeroBundleRewardPopup>(
        {},
        HeroBundleRewardPopupDescription{
            .title = "Purchase complete",
            .buttonLabel = "OK",
            .reward = RewardData(Json::parse(
                R"({"starmoney": 500, "gold": 100000, "fragmentHero": {"1": 10}, "consumable": {"10": 5, "1": 3}})"))});
}

} // namespace
} // namespace velmora::test
