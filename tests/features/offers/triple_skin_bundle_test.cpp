/*
 * Drives the window of offer 130 from the side bar through the test store's dialog, then checks
 * the slots, the gems, the fragments and the skin levels that follow. The fixture turns the timed
 * packs on before a test logs in, and the tests with a new player raise him to level 12 first. Two
 * tests also reach the offer through its shop object, one to find which slot to buy, the other to
 * read the window's clip without opening it.
 */
#include "base/strings.h"
#include "controls/label.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/offers/ui/skin_shop_view.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/bundle_offers.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/server.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class TripleSkinBundle : public GameTest {
protected:
    TripleSkinBundle() { server().options().timedPacks = true; }
};

TEST_F(TripleSkinBundle, ASkinBoughtFromTheBundleTurnsItsSlotOwned) {
    login(Profile::New);
    // The skin bundle waits for the skins, which open at level 12.
    arrange([](sandbox::Call& call) { call.player.set("level", 12); });
    // Clears the windows already open, so that the top window checked below is the one that the
    // side bar opened.
    GamePopupManager::closeAll();
    tapOnSideBar("offer_130");
    ASSERT_EQ(topWindowName(), "tripleSkinBundle");
    for (const char* slot : {"renderer$0", "renderer$1", "renderer$2"}) {
        EXPECT_EQ(text(concat(slot, "/tf_discount")), "-80%");
        EXPECT_EQ(text(concat(slot, "/tf_old_price")), "9.95 USD");
        EXPECT_FALSE(isShown(concat(slot, "/bought_symbol")));
    }

    tap("renderer$1/button_to_store");
    tap("test_store_dialog/button_buy");
    EXPECT_EQ(text("tf_header"), "Congratulations!");
    // The first purchase also brings the first VIP level, whose windows follow.
    GamePopupManager::closeAll();
    // The call above closed the bundle too, so the bought slot is read from a window opened anew.
    tapOnSideBar("offer_130");
    EXPECT_TRUE(isShown("renderer$1/bought_symbol"));
    EXPECT_FALSE(isShown("renderer$1/button_to_store"));
    // The slot sells no second copy, and says so in full.
    EXPECT_EQ(text("renderer$1/tf_skin_owned"), "You have this skin.");
    EXPECT_FALSE(bound<Label>("renderer$1/tf_skin_owned").isTruncated());
    EXPECT_TRUE(isShown("renderer$0/button_to_store"));
    expectModelMatchesFreshLogin();
}

// A purchase gift comes with a skin as with any purchase: the window says so before, and it arrives once.
TEST_F(TripleSkinBundle, TheWindowTellsOfThePurchaseGiftThatComesWithASkin) {
    // Adds to the option that the fixture has set; it must come before the login, whose offers the
    // window then reads.
    server().options().specialOffers = true;
    login(Profile::New);
    arrange([](sandbox::Call& call) { call.player.set("level", 12); });
    GamePopupManager::closeAll();
    tapOnSideBar("offer_130");
    ASSERT_EQ(topWindowName(), "tripleSkinBundle");
    EXPECT_EQ(text("tf_purchase_extras"), "An offer adds 150 gems and 30 Vixa (soul stone).");
    const auto* vixa = DataStorage::hero().getById(5);
    // Taken before the purchase, since the check is on the difference: a gift paid twice would
    // give 300 more, not 150.
    const int gems = player().starmoney();

    tap("renderer$0/button_to_store");
    tap("test_store_dialog/button_buy");
    EXPECT_EQ(player().starmoney(), gems + 150);
    // An absolute count, unlike the gems: it holds because the new player starts with no fragments
    // of this hero.
    EXPECT_EQ(player().inventory->getFragmentCount(vixa), 30);
    expectModelMatchesFreshLogin();
}

// A skin of a hero the player owns goes straight onto the hero; the purchase's window still shows it.
TEST_F(TripleSkinBundle, ASkinOfAnOwnedHeroShowsInThePurchasesWindow) {
    login(Profile::Veteran);
    GamePopupManager::closeAll();
    tapOnSideBar("offer_130");
    ASSERT_EQ(topWindowName(), "tripleSkinBundle");
    const Ref<QuestEventSkinShopValueObject> shop = QuestEventSkinShopValueObject::forPlayer(player());
    ASSERT_TRUE(shop);
    const auto& skins = shop->mediator().offer()->dataList();
    const auto owned =
        std::ranges::find_if(skins, [](const auto& entry) { return entry->playerOwnsHero().value(); });
    // Stops the test before the iterator is dereferenced, should no skin belong to an owned hero.
    ASSERT_NE(owned, skins.end()) << "the veteran owns the hero of one of the skins";
    ASSERT_FALSE((*owned)->playerOwnsSkin().value());
    // The slot's number is the skin's place in the offer's list: the second entry, at distance 1
    // from the start, gives "renderer$1".
    const std::string slot = concat("renderer$", owned - skins.begin());
    const std::string name = text(concat(slot, "/tf_label_skin_name"));
    // The level before the purchase, which must rise by exactly one.
    const int level =
        player().heroes->getById((*owned)->hero()->id)->skinData().getSkinLevelByID((*owned)->id());

    tap(concat(slot, "/button_to_store"));
    tap("test_store_dialog/button_buy");
    EXPECT_EQ(text("tf_header"), "Congratulations!");
    // Kept in a variable because the search and the end it is compared with must come from the
    // same vector.
    const std::vector<std::string> shown = texts();
    EXPECT_NE(std::ranges::find(shown, name), shown.end()) << "the bought skin is listed";
    EXPECT_EQ(player().heroes->getById((*owned)->hero()->id)->skinData().getSkinLevelByID((*owned)->id()),
              level + 1);
    expectModelMatchesFreshLogin();
}

TEST_F(TripleSkinBundle, TheSkinShopKnowsTheClipOfTheOffersWindow) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 12); });
    const Ref<QuestEventSkinShopValueObject> shop = QuestEventSkinShopValueObject::forPlayer(player());
    ASSERT_TRUE(shop);
    const std::optional<AssetClipLink> asset = shop->mediator().asset();
    ASSERT_TRUE(asset);
    EXPECT_TRUE(asset->asset);
    EXPECT_EQ(asset->clipName, "dialog_bundle_triple_skin");
}

} // namespace
} // namespace velmora::test
