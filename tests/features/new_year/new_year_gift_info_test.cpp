// What a gift box holds, as its info window tells it.

#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/new_year_season.h"
#include "features/new_year/ui/gift_info_popup.h"
#include "features/skins/model/skin_description.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/player.h"
#include "support/client/player_driver.h"

namespace velmora::test {

namespace {

// Checks a gift box's info window on two levels: the order and choice of its contents as plain
// data, and what the opened window shows on screen. The login in the season comes before each
// test, and infoOf() then builds the window's mediator for that player from a box description. The
// description comes either from the game's data or from JSON written in the test, which lets a
// test fix the contents itself.
class NewYearGiftInfo : public GameTest {
protected:
    void SetUp() override { loginInTheSeason(*this, 0); }
    Ref<NYGiftInfoPopupMediator> infoOf(const NYGiftDescription& box) {
        return make<NYGiftInfoPopupMediator>(player(), box);
    }
};

TEST_F(NewYearGiftInfo, ContentsListCoinsFirstThenTheRarerThenTheHigherId) {
    const auto item = [](const InventoryItemDescription* desc) { return make<InventoryItem>(desc, 1); };
    const auto& consumables = DataStorage::consumable();
    // Consumables 4 and 12 are of rarity 4, 6 of rarity 2.
    InventoryItemList items{item(consumables.getById(6)), item(consumables.getById(4)),
                            item(DataStorage::coin().getCoinById(44)), item(consumables.getById(12))};
    // The input order differs from the expected one, so the sort has to do the work: the coin goes
    // in third and the rarity 2 item first. Consumables 4 and 12 tie on rarity and the id decides,
    // 12 before 4, while 6 stays last although its id is higher than 4.
    sortGiftContents(items);
    std::vector<std::string> order;
    for (const Ref<InventoryItem>& entry : items)
        order.push_back(entry->item()->toString());
    EXPECT_EQ(order, (std::vector<std::string>{"coin.44", "consumable.12", "consumable.4", "consumable.6"}));
}

TEST_F(NewYearGiftInfo, ABoxOfSkinsShowsThemByDescendingIdAndLeavesItsLootBoxOut) {
    // The skins are one comma-separated string, deliberately out of order. Dropping 999999 and
    // sorting the rest gives 1052, 1051, 1050, which is why the tile skin_$0 below must carry the
    // name of 1052.
    const NYGiftDescription box(Json::parse(R"({
        "id": 3, "asset": "user_box_blue", "sortIndex": 3, "cost": {"coin": {"44": 60}},
        "recipientReward": {"lootBox": "ny_box_big", "randomSkin": "1050,999999,1052,1051", "reward": {"gold": 5}}
    })"));
    const Ref<NYGiftInfoPopupMediator> info = infoOf(box);
    std::vector<int> skins;
    for (const SkinDescription* skin : info->skins())
        skins.push_back(skin->id);
    EXPECT_EQ(skins, (std::vector<int>{1052, 1051, 1050})) << "an unknown id is left out";

    info->open();
    rest();
    EXPECT_EQ(topWindowName(), "NYGiftWithSkinInfoPopup");
    EXPECT_EQ(text("skin_$0/tf_name"), DataStorage::skin().getSkinById(1052)->name());
    EXPECT_FALSE(showsText("Titan Spark")) << "nothing of the loot box";
    tap("skin_$0");
    EXPECT_EQ(topWindowName(), "skin_info");
}

TEST_F(NewYearGiftInfo, ALootBoxOfFewThingsFitsTheSmallWindowAndATapBesideItClosesIt) {
    infoOf(*DataStorage::nyGifts().getNYGifyById(1))->open();
    rest();
    EXPECT_EQ(topWindowName(), "NYGiftInfoPopup");
    EXPECT_TRUE(showsText("Gift Ribbon"));
    EXPECT_EQ(shownObjects(element("scroll_slider_container")).size(), 1) << "no bar: nothing to scroll";
    tapBesideWindow();
    // An empty name means that no window is left open, so what is read next belongs to the second
    // box.
    EXPECT_EQ(topWindowName(), "");

    infoOf(*DataStorage::nyGifts().getNYGifyById(4))->open();
    rest();
    EXPECT_TRUE(showsText("Gems")) << "a box without a loot box shows its fixed reward";
}

} // namespace
} // namespace velmora::test
