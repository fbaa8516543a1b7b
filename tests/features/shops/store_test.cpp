/*
 * Drives the shop windows the way a player does, with taps, navigation and clock skips, against a
 * sandbox server, then checks what went over the network, what the shop models hold and what the
 * screen shows. Many tests start at openStore(), which logs in and taps the shop button; those
 * that need special goods or balances change the server first or pass a hook to the login. The
 * fixture's shop() and slotShown() read the client's live models, so a slot taken before a tap can
 * show its new state after it. Work set off by a tap or a skip has to finish, through settle() or
 * rest(), before its result is checked.
 */
#include "base/formatters.h"
#include "clip/gui/gui_animation.h"
#include "display/stage.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/ui/shop_popup.h"
#include "features/shops/ui/single_shop_popup.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/item_type.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/server/server_clock.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/scrolled_list.h"
#include "sandbox/adventure.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

namespace velmora::test {
namespace {

// The helpers return references into the client's models, not snapshots, so a test that needs an
// old value must copy it first, as the gold and refresh time are copied below.
class Store : public GameTest {
protected:
    void openStore(Profile profile = Profile::Veteran, const sandbox::Registry::Hook& change = {}) {
        // An empty hook means a plain login. A hook that is set goes with the profile to
        // loginArranged(), so its changes are part of the state that the player logs in to.
        change ? loginArranged(profile, change) : login(profile);
        settle();
        tap("button_shop");
    }

    /// Another member dismisses the veteran, who is told so.
    void dismissFromTheClan() {
        // Runs on the server's side, since the client under test must learn of the dismissal from
        // outside. The clan needs a second member: the search result is dereferenced at once, and
        // the player cannot stand in as the one who dismisses.
        onServer([](sandbox::Call& call) {
            const Json clan = sandbox::ownClan(call);
            const std::vector<std::string> members = clan["members"].asStrings();
            const std::string other =
                *std::ranges::find_if(members, [&](const auto& id) { return id != call.userId(); });
            sandbox::dismissFromClan(call, clan, call.userId(), other);
        });
        rest();
        // A fatal assertion in a helper ends the helper alone, so the calling test goes on to its
        // own checks. The tap after it puts away the notice, so that the window beneath is on top
        // again.
        ASSERT_EQ(player().clan->clan(), nullptr);
        tap("button_ok");
    }

    // The result is dereferenced without a check, so the type must be one that the model knows for
    // the logged-in player. Shops added by a test therefore go into the server's content before
    // the login.
    ShopModel& shop(std::string_view type) const { return *core().shop->model->getShopByType(type); }
    /// The tiles are in the order of the slots' ids, the first two rows shown.
    ShopSlotValueObject& slotShown(int index) const {
        // The list is local but its entries point at the slots, so the returned reference leads to
        // the slot itself and not into the list. Ask again after a refresh, which may put other
        // slots in place.
        ShopSlots slots = shop(ShopType::MERCHANT).getSlots();
        std::ranges::stable_sort(slots, {}, &ShopSlotValueObject::id);
        return *slots.at(index);
    }
};

TEST_F(Store, TheTownsShopOpensOnTheMerchantAndABuyGoesOutOnce) {
    openStore();
    ASSERT_EQ(topWindowName(), "store");
    EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::MERCHANT);
    EXPECT_TRUE(isShown("layout_icon_1"));
    // Kept as a reference, so that the bought flag read after the taps is the live one.
    ShopSlotValueObject& first = slotShown(0);
    // The gold check at the end says something only if this slot costs gold.
    ASSERT_GT(first.cost.gold, 0);
    const int gold = player().gold();

    // The answer is slow, and the second tap comes before it.
    network().inject("shopBuy", Fault::Delay);
    // A bare name finds the first match and "#1" the second, so the two taps fall on different
    // slots. One call and an unsold slot 1 show that the second tap was dropped while the first
    // buy was pending, not queued behind it.
    tap(&element("button_buy"));
    tap(&element("button_buy#1"));
    settle();

    EXPECT_EQ(network().calls("shopBuy").size(), 1u);
    EXPECT_TRUE(first.bought);
    EXPECT_FALSE(slotShown(1).bought);
    EXPECT_TRUE(isShown("tf_bought"));
    EXPECT_EQ(player().gold(), gold - first.cost.gold);
    expectModelMatchesFreshLogin();
}

TEST_F(Store, ABuyThatReachesTheServerAfterTheResetIsRefusedWithAMessage) {
    openStore();
    // Copied as a number, because the model's own value moves on at the reset and is compared with
    // this one.
    const int64_t refreshTime = shop(ShopType::MERCHANT).refreshTime();
    const int gold = player().gold();

    // A slow answer holds the buy back while the phone sleeps past the reset.
    network().inject("cinemaGetCounters", Fault::Delay);
    sendCommand("cinemaGetCounters");
    wait(100);
    tap(&element("button_buy"));
    // The time left is in seconds and skip() takes milliseconds. With 100 seconds left, the skip
    // is (100 + 60) * 1000 = 160000 ms, a minute past the reset.
    Scheduler::instance().skip((shop(ShopType::MERCHANT).getTimeLeft() + 60) * int64_t(1000));
    settle();

    // Exactly one call: the buy did reach the server, and it was not sent again after the refusal.
    // The refusal must come as a message to the player and not be logged among the errors.
    ASSERT_EQ(network().calls("shopBuy").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_GT(shop(ShopType::MERCHANT).refreshTime(), refreshTime);
    EXPECT_EQ(player().gold(), gold);
    expectModelMatchesFreshLogin();
}

TEST_F(Store, ASlotThatThePlayerCannotPayLeadsToMoreGems) {
    openStore(Profile::Veteran, [](sandbox::Call& call) { call.player.set("starMoney", 0); });
    int gemSlot = 0;
    // The index found is also the tile's number, since slotShown() sorts the way the tiles stand.
    // The search has no bound of its own and relies on the merchant having a slot priced in gems.
    while (slotShown(gemSlot).cost.starmoney == 0)
        ++gemSlot;

    tap(concat("button_buy#", gemSlot));
    settle();

    // With no gems the client turns to the bank by itself, without asking the server.
    EXPECT_TRUE(network().calls("shopBuy").empty());
    EXPECT_EQ(topWindowName(), "bank_gems");
    EXPECT_FALSE(slotShown(gemSlot).bought);
    EXPECT_FALSE(slotShown(gemSlot).buying) << "its button is free again";
}

// The sample game has no friends who send gifts: its Friendship Chips are the robbers' loot.
TEST_F(Store, ARobbersShopSlotShortOfChipsSaysTheRobbersBringThem) {
    openStore(Profile::Veteran, [](sandbox::Call& call) {
        // The chip's id is looked up by its ident, so the test does not depend on the number.
        sandbox::setOwned(call, "coin", sandbox::coinId(call, "social"), 0);
    });
    tapText("Robbers' Shop");
    ASSERT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::SOCIAL_SHOP);

    tap("button_buy#0");
    EXPECT_TRUE(showsText("Robbers' Camp"));
    EXPECT_FALSE(showsText("friends"));
    EXPECT_TRUE(network().calls("shopBuy").empty());
}

TEST_F(Store, APriceThatThePlayerCannotPayTakesTheWarningColourAndLosesItWhenHeCan) {
    int price = 0;
    // The shop draws its goods at the first login, so the change comes after it.
    login(Profile::Veteran);
    // The hook works both ways: it sets the balance and hands the chosen price back through the
    // captured reference. The test on price being zero keeps the first match, so gold costs of 0,
    // 500 and 800 would give 500.
    arrange([&price](sandbox::Call& call) {
        // Just enough gold for the first gold slot, and no gems.
        for (const Json& slot : call.player["shops"]["1"]["slots"].items())
            if (const int gold = slot["cost"]["gold"].asInt(); gold > 0 && !price)
                price = gold;
        call.player.set("gold", price).set("starMoney", 0);
    });
    tap("button_shop");
    // Held from the start: a bought tile hides its price, and the names of the later ones move up.
    std::vector<const ClipLabel*> prices;
    // Eight tiles are the two rows of four that the grid shows.
    for (int tile = 0; tile < 8; ++tile)
        prices.push_back(&bound<ClipLabel>(concat("cost_panel#", tile, "/tf_item_cost")));
    int first = 0, gems = 0;
    // The price came from the server's stored slots, whose order need not be that of the tiles, so
    // its tile is looked up again here.
    while (slotShown(first).cost.gold != price)
        ++first;
    while (slotShown(gems).cost.starmoney == 0)
        ++gems;
    // Makes sure that the label held for this tile really is the one with the gem price, since the
    // colour checks below depend on the pairing.
    ASSERT_EQ(prices[gems]->text(), NumberUtils::numberToString(slotShown(gems).cost.starmoney));
    // The first gold slot costs exactly what the player has, so its colour is that of a payable
    // price.
    const Color plain = prices[first]->textColor();
    EXPECT_NE(prices[gems]->textColor(), plain);

    // Once he has spent it, every gold price is beyond him, and gems from elsewhere make theirs payable.
    tap(concat("button_buy#", first));
    settle();
    ASSERT_EQ(player().gold(), 0);
    // The bought tile is left out because its price is hidden, and tiles without a gold cost
    // because the spent gold says nothing about them.
    for (int tile = 0; tile < 8; ++tile)
        if (tile != first && slotShown(tile).cost.gold > 0)
            EXPECT_NE(prices[tile]->textColor(), plain) << tile;
    RewardData reward;
    // Exactly the price and no more, so this also checks the limit: a balance equal to the cost is
    // enough. The reward goes straight to the player's model, and the label must follow without
    // the window being opened again.
    reward.starmoney = slotShown(gems).cost.starmoney;
    player().takeReward(reward);
    EXPECT_EQ(prices[gems]->textColor(), plain);
}

TEST_F(Store, APaidRefreshShowsNewGoodsAndTheNextPrice) {
    openStore();
    EXPECT_EQ(text("refresh_block_layout_container/cost_panel"), "10");
    const int firstItem = slotShown(0).item->id();
    const int64_t refreshTime = shop(ShopType::MERCHANT).refreshTime();

    tap("refresh_button");
    settle();

    EXPECT_EQ(network().calls("shopRefresh").size(), 1u);
    EXPECT_EQ(text("refresh_block_layout_container/cost_panel"), "20");
    // A paid refresh changes the goods but leaves the time of the next free one where it was.
    EXPECT_EQ(shop(ShopType::MERCHANT).refreshTime(), refreshTime);
    // A new draw may put the same item in the first slot again, so a change is accepted in either
    // of two slots. The check fails only if both now hold the old first item.
    EXPECT_TRUE(slotShown(0).item->id() != firstItem || slotShown(1).item->id() != firstItem);
    expectModelMatchesFreshLogin();
}

// The price follows the refreshes bought today, so the next day's first refresh is at the first price again,
// shown in the open window and charged so.
TEST_F(Store, TheRefreshPriceComesBackToTheFirstWithTheDay) {
    openStore();
    tap("refresh_button");
    settle();
    ASSERT_EQ(text("refresh_block_layout_container/cost_panel"), "20");

    turnTheDay(*this);
    EXPECT_EQ(text("refresh_block_layout_container/cost_panel"), "10");
    // Read after the day has turned and just before the tap, so that the difference is this
    // refresh alone. The charge must be the 10 on show, not the 20 shown the day before.
    const int gems = player().starmoney();
    tap("refresh_button");
    settle();
    EXPECT_EQ(player().starmoney(), gems - 10);
    EXPECT_EQ(text("refresh_block_layout_container/cost_panel"), "20");
    expectModelMatchesFreshLogin();
}

TEST_F(Store, EveryTabOfTheVeteransStoreStandsAboveTheRefreshRow) {
    openStore();
    // Taken with the same null target as the labels' bounds below, so that the edges can be
    // compared.
    const Rect refresh = element("refresh_block_layout_container").getBounds(nullptr);
    // tabShops() is static, so the expected count does not come from the labels that are being
    // measured.
    const size_t tabs = ShopPopup::tabShops().size();
    ASSERT_GE(tabs, 9u);

    // One tab is selected, the others are up.
    size_t seen = 0;
    // The inner loop stops at the first number that finds nothing, while the count of seen labels
    // runs on over both names. With nine tabs, eight labels up and one selected bring it to 9.
    for (std::string_view name : {"tf_label_up", "tf_label_selected"})
        for (int index = 0; DisplayObject* label = find(concat(name, "#", index)); ++index, ++seen)
            EXPECT_LE(label->getBounds(nullptr).bottom(), refresh.y) << pathOf(*label);
    // Without this count the test would pass with no label found at all.
    EXPECT_EQ(seen, tabs);
}

// One grid serves every tab: a shop chosen after another is shown from its first row.
TEST_F(Store, AnotherTabStartsAtItsFirstRow) {
    openStore();
    GameScrolledList& list = *bound<GameScrolledListClip>("list_clip").list;
    // If everything fitted without scrolling, the position would be 0 from the start and the last
    // check would prove nothing.
    ASSERT_GT(list.maxVerticalScrollPosition(), 0);
    list.setVerticalScrollPosition(list.maxVerticalScrollPosition());
    rest();

    tapText("Clan Shop");
    ASSERT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::GUILD);
    EXPECT_EQ(list.verticalScrollPosition(), 0);
}

// The clan's shop sells only to its members: once the player has no clan, its tab goes, and the window shows
// the first shop still open in its place rather than goods whose purchase the server would refuse.
TEST_F(Store, TheClansShopLeavesTheWindowWithTheClan) {
    openStore();
    tapText("Clan Shop");
    ASSERT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::GUILD);

    dismissFromTheClan();
    ASSERT_NE(topWindow<ShopPopup>(), nullptr);
    EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::MERCHANT);
    EXPECT_FALSE(showsText("Clan Shop"));
    // The remaining tabs must still lead to their own shops once one of them has gone from the
    // row.
    tapText("Arena Shop");
    EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::ARENA);
}

// The titans' soul shop, a window of its own in the clan's town, sells only to members too.
TEST_F(Store, TheTitansSoulShopClosesWithTheClan) {
    login(Profile::Veteran);
    // Without spare stones no sale stands in front of the shop.
    arrange([](sandbox::Call& call) { call.player["inventory"].remove("fragmentTitan"); });
    gameNavigator().navigateToShop("titanSoulShop");
    rest();
    ASSERT_NE(topWindow<SingleShopPopup>(), nullptr);
    dismissFromTheClan();
    // Null here means that the top window is no longer a shop of this kind, which the check before
    // the dismissal showed it to be.
    EXPECT_EQ(topWindow<SingleShopPopup>(), nullptr);
}

TEST_F(Store, TheGoodsFetchedAheadComeAtTheirTimeAndTheTimerStartsAgain) {
    openStore();
    // Stops short of the reset by the leeway and two seconds. That is late enough for the next
    // goods to be fetched ahead, and the settle() lets that call finish before the calls are
    // counted.
    Scheduler::instance().skip((shop(ShopType::MERCHANT).getTimeLeft() - SERVER_CLOCK_LEEWAY - 2) *
                               int64_t(1000));
    settle();
    const size_t fetched = network().calls("shopGet").size();

    // The leeway and two seconds were left, so three seconds instead of two land one second past
    // the reset. The wait adds another, and a timer that starts again at eight hours then shows
    // 07:59:58.
    Scheduler::instance().skip((SERVER_CLOCK_LEEWAY + 3) * 1000);
    wait(1000);

    // The goods that appear are those already in hand: passing the reset asks the server for
    // nothing more.
    EXPECT_EQ(network().calls("shopGet").size(), fetched);
    EXPECT_EQ(text("tf_refresh_time"), "07:59:58");
    expectModelMatchesFreshLogin();
}

TEST_F(Store, TheSoulShopOffersToSellSpareSoulStones) {
    openStore();
    tapText("Soul Shop");
    // The veteran is left as he is, and his spare stones bring up the sale on top of the shop
    // window.
    EXPECT_EQ(topWindowName(), "soulshop_sell_fragments");
}

TEST_F(Store, AShopWithAWindowOfItsOwnShowsItsCaptionAndItsOwnCurrencyOnly) {
    login(Profile::Veteran);
    settle();
    gameNavigator().navigateToShop(std::string(ShopType::CLAN_WAR));
    settle();

    ASSERT_EQ(topWindowName(), "store:clanWar");
    EXPECT_TRUE(showsText("Spend the coins that your clan wins in its wars."));
    const Ref<ResourcePanelValueObjectGroup> panels = topWindow<SingleShopPopup>()->resourcePanelList();
    // The shop's currency is the coin whose ident is "guild", although the shop itself goes by
    // another name, and the gems must have no panel here.
    EXPECT_FALSE(panels->getResourceByDescription(DataStorage::pseudo().STARMONEY));
    EXPECT_TRUE(panels->getResourceByDescription(DataStorage::coin().getByIdent("guild")));
}

TEST_F(Store, TheClanWarShopOpensOnTheSlotOfTheItemThatItIsAskedFor) {
    login(Profile::Veteran);
    settle();
    gameNavigator().navigateToShop(std::string(ShopType::CLAN_WAR));
    settle();
    const ShopSlots slots = shop(ShopType::CLAN_WAR).getSlots();
    // The wanted slot is the last one, so at least two are needed: with a single slot, a window
    // that merely lit its first tile would pass.
    ASSERT_GE(slots.size(), 2u);
    const ShopSlotValueObject& wanted = *slots.back();
    // The first visit was made to have the shop's slots in the model. The window is closed again
    // so that the next one opens with the item in its arguments.
    pressBack();

    const InventoryItemDescription& item = *wanted.item->item();
    view().navigator->navigateTo("clanWar", {},
                                 Json::object({{"type", std::string(toString(item.type))}, {"id", item.id}}));
    settle();

    ASSERT_EQ(topWindowName(), "store:clanWar");
    // Gathers the name on each tile whose highlight has left frame 0. Comparing the whole list
    // shows that the wanted tile is lit and that no other is, whatever order the tiles stand in.
    std::vector<std::string> lit;
    for (size_t tile = 0; tile < slots.size(); ++tile)
        if (bound<GuiAnimation>(concat("highlight_item#", tile)).currentFrame() > 0)
            lit.push_back(text(concat("tf_item_name#", tile)));
    EXPECT_THAT(lit, testing::ElementsAre(wanted.item->name()));
}

TEST_F(Store, TheItemWindowLeadsToTheShopThatSellsTheItem) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.set("inventory", Json::object()); });
    settle();
    // slotShown() reads the model, so it gives the merchant's first slot though no shop window is
    // open yet.
    const InventoryItemDescription* gear = slotShown(0).item->item();
    PopupList::instance().popup_item_info(gear, nullptr);
    rest();

    tap("button_shop");
    ASSERT_EQ(topWindowName(), "store");
    EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::MERCHANT);
}

// A shop that only an event's own window sells from is no way to the item: the shop window would open at the
// merchant, who does not sell it. The window offers the merchant once he does, even at a price beyond reach.
TEST_F(Store, TheItemWindowOffersNoShopThatTheShopWindowCannotShow) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.set("inventory", Json::object());
        sandbox::startAdventureRun(call, "new_year");
    });
    settle();
    ShopModel& fair = shop("new_year_fair");
    ShopModel& merchant = shop(ShopType::MERCHANT);
    ShopSlots fairSlots = fair.getSlots();
    ASSERT_FALSE(fairSlots.empty());
    ShopSlotValueObject& wanted = slotShown(0);
    const InventoryItemDescription* gear = wanted.item->item();
    // Puts the same item into the fair's first slot for 1 gold and into the merchant's slot for
    // two billion gems, then opens the item window afresh. With false, the merchant's slot counts
    // as sold, which leaves the fair alone in offering the item. Both updates pass the old refresh
    // time, so the goods change without moving the timers.
    const auto sell = [&](bool atTheMerchant) {
        fairSlots[0]->item = wanted.item;
        fairSlots[0]->cost = ResourceListData(Json::object({{"gold", 1}}));
        fairSlots[0]->bought = false;
        fair.update(fairSlots, fair.refreshTime());
        wanted.cost = ResourceListData(Json::object({{"starmoney", 2000000000}}));
        wanted.bought = !atTheMerchant;
        merchant.update(merchant.getSlots(), merchant.refreshTime());
        // The window from the call before has to go first, so that the checks look at one built
        // from the new goods.
        GamePopupManager::closeAll();
        PopupList::instance().popup_item_info(gear, nullptr);
        rest();
    };

    sell(false);
    // The shop search itself still finds the fair. The missing button below is therefore the
    // window's own choice and not the result of an empty search.
    ASSERT_THAT(core().shop->utils->getShopsByItem(*wanted.item, true),
                testing::ElementsAre("new_year_fair"));
    EXPECT_FALSE(isShown("current_drop_sources/button_shop"));

    sell(true);
    tap("current_drop_sources/button_shop");
    ASSERT_EQ(topWindowName(), "store");
    EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::MERCHANT);
}

TEST_F(Store, TheItemWindowPointsAtTheFirstSlotOfTheItemThatThePlayerCanPayFor) {
    login(Profile::Veteran);
    settle();
    ShopModel& merchant = shop(ShopType::MERCHANT);
    ShopSlots slots = merchant.getSlots();
    ASSERT_GE(slots.size(), 3u);
    // Held apart from the slots, because the helper below writes this item over theirs.
    const Ref<InventoryItem> item = slots[0]->item;
    const ResourceListData tooDear(Json::object({{"starmoney", 2000000000}}));
    // Gives the first slots the same item, one for each cost passed, and returns the slot picked
    // for it. The list must not be longer than the slots that the test made sure of.
    const auto sellOnly = [&](std::initializer_list<ResourceListData> costs) {
        for (size_t i = 0; i < costs.size(); ++i) {
            slots[i]->item = item;
            slots[i]->cost = costs.begin()[i];
            slots[i]->bought = false;
        }
        merchant.update(slots, merchant.refreshTime());
        return core().shop->utils->getSlotForItem(ShopType::MERCHANT, *item);
    };
    EXPECT_EQ(sellOnly({tooDear, tooDear}), slots[0]) << "none affordable: the first";
    // The first slot costs two billion gems and the second 1 gold, so the first is passed over
    // although it comes earlier.
    EXPECT_EQ(sellOnly({tooDear, ResourceListData(Json::object({{"gold", 1}}))}), slots[1]);
    // Set on the slot directly, with no update of the model. The payable slot is now sold, so the
    // choice falls back to slot 0, too dear as it is.
    slots[1]->bought = true;
    EXPECT_EQ(core().shop->utils->getSlotForItem(ShopType::MERCHANT, *item), slots[0])
        << "a sold slot is passed";
}

TEST_F(Store, AQuestLeadsToTheShopThatTakesItsCoin) {
    login(Profile::Veteran);
    settle();
    // A quest without arguments leads to the merchant, and one that names coin 6 to the shop which
    // takes that coin. Inside the loop the name shop is the expected type and hides the fixture's
    // helper.
    for (const auto& [args, shop] : {std::pair{Json::object(), ShopType::MERCHANT},
                                     {Json::object({{"type", "coin"}, {"id", 6}}), ShopType::SOUL_SHOP}}) {
        gameNavigator().questHelper.helpWithQuest(
            {.questId = 1, .mechanicHelper = "shop", .functionArgs = args}, {});
        rest();
        ASSERT_EQ(topWindowName(), "store");
        EXPECT_EQ(topWindow<ShopPopup>()->currentShop(), shop);
        // Both rounds end in a window named "store", so the first must be closed, or the second
        // could pass on the window left over from it.
        GamePopupManager::closeAll();
        rest();
    }
}

TEST_F(Store, TheBossShopSplitsItsGoodsByKindInTheOrderOfTheirSlots) {
    // The slots are written out of order and each costs as many gems as its own number, so a price
    // on the screen tells which slot the tile shows. Slots 1 and 4 hold keys, slots 2 and 3 plain
    // gold.
    server().content().addSplit(Json::parse(
        R"({"shop": {"9": {"id": 9, "ident": "boss", "nameKey": "UI_MAINMENU_BOSS", "teamLevelToUnlock": 1,
        "slots": {
            "3": [{"reward": {"gold": 300}, "cost": {"starmoney": 3}}],
            "1": [{"reward": {"coin": {"11": 1}}, "cost": {"starmoney": 1}, "clientData": {"slotType": "adventureKey"}}],
            "2": [{"reward": {"gold": 200}, "cost": {"starmoney": 2}}],
            "4": [{"reward": {"coin": {"11": 4}}, "cost": {"starmoney": 4}, "clientData": {"slotType": "adventureKey"}}]
        }}}})"));
    login(Profile::Veteran);
    settle();
    gameNavigator().navigateToShop(std::string(ShopType::BOSS));
    rest();
    ASSERT_EQ(topWindow<ShopPopup>()->currentShop(), ShopType::BOSS);

    // The keys' tab comes first, since it has the lowest slot, and is chosen.
    EXPECT_TRUE(showsText("Keys"));
    EXPECT_EQ(text("cost_panel"), "1");
    EXPECT_EQ(text("cost_panel#1"), "4");
    EXPECT_FALSE(isShown("cost_panel#2"));
    // This tab begins with slots 2 and 3, the goods without a slot type. Had the keys been among
    // them, slot 1 would have come first.
    tapText("All");
    EXPECT_EQ(text("cost_panel"), "2");
    EXPECT_EQ(text("cost_panel#1"), "3");
}

// Two rows of four fill the grid, which must show them whole under the row of slot-type tabs.
TEST_F(Store, UnderItsSlotTabsTheGridShowsTwoWholeRows) {
    Json slots = Json::object();
    // Eight goods of one slot type, so that they share a tab and fill both rows.
    for (int slot = 1; slot <= 8; ++slot)
        slots.set(std::to_string(slot),
                  Json::parse(concat(
                      R"([{"reward": {"gold": )", slot * 100,
                      R"(}, "cost": {"starmoney": 1}, "clientData": {"slotType": "adventureKey"}}])")));
    server().content().addSplit(
        Json::object({{"shop", Json::object({{"30", Json::object({{"id", 30},
                                                                  {"ident", "boss"},
                                                                  {"nameKey", "UI_MAINMENU_BOSS"},
                                                                  {"teamLevelToUnlock", 1},
                                                                  {"slots", slots}})}})}}));
    login(Profile::Veteran);
    settle();
    gameNavigator().navigateToShop(std::string(ShopType::BOSS));
    rest();

    // The list and the buttons are measured against the stage, because positions within different
    // parents could not be compared.
    const Rect list = element("list_clip").getBounds(&stage());
    // The first and the eighth button stand for the two rows: one would show a grid that starts
    // too high, the other one that is cut off below.
    for (const char* tile : {"button_buy", "button_buy#7"}) {
        const Rect shown = element(tile).getBounds(&stage());
        EXPECT_GE(shown.y, list.y) << tile;
        EXPECT_LE(shown.bottom(), list.bottom()) << tile;
    }
}

TEST_F(Store, ALongPriceStaysClearOfItsBuyButton) {
    server().content().addSplit(Json::parse(
        R"({"shop": {"9": {"id": 9, "ident": "boss", "nameKey": "UI_MAINMENU_BOSS", "teamLevelToUnlock": 1,
        "slots": {
            "1": [{"reward": {"gold": 300}, "cost": {"gold": 110000}}],
            "2": [{"reward": {"gold": 300}, "cost": {"gold": 90000}}],
            "3": [{"reward": {"gold": 300}, "cost": {"starmoney": 150}}]
        }}}})"));
    login(Profile::Veteran);
    settle();
    gameNavigator().navigateToShop(std::string(ShopType::BOSS));
    rest();
    // Thousands are set apart by a space, which makes this the widest of the three prices.
    ASSERT_EQ(text("cost_panel"), "110 000");

    // The plate itself ends short of the button: run under it, a five-figure price seemed to touch it.
    for (const std::string suffix : {"", "#1", "#2"}) {
        const Rect plate = element("cost_panel" + suffix + "/pricePlate").getBounds(nullptr);
        EXPECT_LT(plate.right(), element("button_buy" + suffix).getBounds(nullptr).x) << suffix;
        // The panel must not gain its room by running out over the left edge of the tile either.
        EXPECT_GE(element("cost_panel" + suffix).getBounds(nullptr).x,
                  element("bg" + suffix).getBounds(nullptr).x)
            << suffix;
    }
    // A price that fits keeps its type.
    const auto height = [](const std::string& panel) {
        // The height of the text stands in for the size of its type: a price made smaller to fit
        // is also lower.
        return element(panel + "/tf_item_cost").getBounds(nullptr).height;
    };
    // The six-figure price is shrunk, while the five-figure one keeps the same size as the 150
    // gems.
    EXPECT_LT(height("cost_panel"), height("cost_panel#2"));
    EXPECT_EQ(height("cost_panel#1"), height("cost_panel#2"));
}

TEST_F(Store, AnAdventuresShopIsFetchedAgainWhenAHeroThatItSellsComesOrEvolves) {
    // It sells heroes 1 and 2, whom the player has, and gold.
    server().content().addSplit(Json::parse(
        R"({"shop": {"10": {"id": 10, "ident": "harvestShop", "teamLevelToUnlock": 1,
        "requirements": {"adventure": {"id": 1}},
        "slots": {
            "1": [{"reward": {"fragmentHero": {"1": 10}}, "cost": {"coin": {"40": 100}}, "clientData": {"slotType": "adventureHero"}}],
            "2": [{"reward": {"fragmentHero": {"2": 10}}, "cost": {"coin": {"40": 100}}, "clientData": {"slotType": "adventureHero"}}],
            "3": [{"reward": {"gold": 300}, "cost": {"coin": {"40": 10}}}]
        }}}})"));
    login(Profile::Veteran);
    settle();
    ASSERT_TRUE(core().shop->utils->isShopAvailable("harvestShop"));
    // Other shops are fetched through the same call, so only those for shop 10 are counted.
    const auto fetches = [this] {
        return std::ranges::count_if(network().calls("shopGet"),
                                     [](const Json& args) { return args["shopId"].asInt() == 10; });
    };
    // The login may have fetched this shop already, so the checks count from here.
    const auto before = fetches();

    PlayerHeroEntry& sold = *player().heroes->getById(2);
    // The signals are sent by hand, without a real evolution or a new hero on the server. They
    // concern heroes 2 and 1, one each, and must bring a fetch apiece, hence two more even though
    // both are sent before settle().
    sold.signal_evolve.dispatch(sold);
    player().heroes->signal_newHeroObtained.dispatch(*player().heroes->getById(1));
    settle();
    EXPECT_EQ(fetches(), before + 2);

    // A hero that the shop does not sell changes nothing.
    PlayerHeroEntry& other = *player().heroes->getById(3);
    other.signal_evolve.dispatch(other);
    player().heroes->signal_newHeroObtained.dispatch(other);
    settle();
    // Still the two fetches from before: hero 3 is in none of the shop's slots, so neither of his
    // signals may add one.
    EXPECT_EQ(fetches(), before + 2);
}

TEST_F(Store, ANewPlayerFindsTheMerchantAndNoShopAboveTheirLevel) {
    openStore(Profile::New);
    ASSERT_EQ(topWindowName(), "store");
    // The whole list is compared, so a further tab would fail the test as surely as a missing
    // merchant.
    EXPECT_EQ(topWindow<ShopPopup>()->tabShops(), std::vector<std::string>{std::string(ShopType::MERCHANT)});
    EXPECT_FALSE(isShown("button_close#1"));
}

} // namespace
} // namespace velmora::test
