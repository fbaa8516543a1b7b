/*
 * Tests the merchant's two ways of selling gear: the equip shop, whose offer is worked out from
 * the slots a hero lacks, and the timed visit, whose slots and prices are fixed in a record on the
 * player. Most tests arrange the player's record in the sandbox, open the window through the
 * navigator, buy, and compare gems, rank and slots with what was shown before. Many end by
 * comparing the client's model with a fresh login, which catches a client that reckons a purchase
 * differently from the server. Visits also depend on the clock, so some tests let time run past
 * their end, and others win a mission to bring one.
 */
#include "base/formatters.h"
#include "base/game_timer.h"
#include "clip/gui/gui_elements.h"
#include "features/campaign/model/mission_commands.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/battle_stat_line.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/shops/model/merchant.h"
#include "features/shops/model/shop_service.h"
#include "features/shops/model/special_shop.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/teams/model/team_resolver.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/theme.h"
#include "game/ui/tooltips/tooltip.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/battle_fixture.h"
#include "support/client/merchant_visit.h"
#include "support/client/player_driver.h"

#include <algorithm>

namespace velmora::test {
namespace {

// Holds the two starting points of the tests: heroes who lack all their gear, for the equip shop,
// and a visit written into the player's record, for the merchant who calls.
class Merchants : public GameTest {
protected:
    /// Heroes 1 and 2 at blue with no gear and nothing in the bag that would fill a slot; a young team gets
    /// the merchant's discount.
    void startWithLackingHeroes(bool young = true) {
        loginArranged(Profile::Veteran, [young](sandbox::Call& call) {
            // The veteran's own items must go, or those that fit would fill slots from the bag and
            // change the offer.
            call.player.set("inventory", Json::object());
            if (young)
                call.player.set("level", 30);
            for (int id : {1, 2})
                call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, 30, 1, 3));
        });
    }

    PlayerHeroEntry& hero(int id) const { return *player().heroes->getById(id); }
    SpecialShopModel& visits() const { return *player().specialShop->model; }

    // Fights a real battle to its end, since a visit comes only of a mission that the server
    // accepts as won. The windows are closed before it and after it, so that the merchant's own
    // window can come to the top.
    void winAMission() {
        GamePopupManager::closeAll();
        core().commandManager->mission->missionStart(
            *DataStorage::mission().getMissionById(1),
            player().heroes->teamGathering->gatherDefaultMissionTeam());
        fightToTheEnd(*this);
        GamePopupManager::closeAll();
    }

    /// The veteran at the window of a visit for hero 1 that ends so many seconds from now.
    void openVisit(int id, int secondsLeft) {
        login(Profile::Veteran);
        // The end is reckoned from the server's clock at the moment of arranging, not from the
        // login.
        arrange([=](sandbox::Call& call) { visitFor(call, id, call.now + secondsLeft); });
        GamePopupManager::closeAll();
        gameNavigator().navigateToMechanic(MechanicStorage::PERSONAL_MERCHANT);
        rest();
        // A failed ASSERT leaves this helper only, not the test that called it, so callers that go
        // on to use the window check HasFatalFailure first.
        ASSERT_EQ(topWindowName(), concat("special_shop:", id));
    }

    /// A visit for hero 1, which sells its last four slots.
    static void visitFor(sandbox::Call& call, int id, int64_t until, int discount = 40) {
        // The slots are 2 to 5, with item 14 in each. An item costs 36 gems, so a whole visit
        // costs 4 * 36 = 144. The discount is stored beside that price and does not change it.
        call.player.arrayAt("personalMerchant").push(merchantVisit(id, until, {14, 14, 14, 14}, discount));
    }
};

TEST_F(Merchants, TheHeroWindowLeadsToTheMerchantWhoPromotesTheHeroAtADiscount) {
    startWithLackingHeroes();
    view().navigator->navigateTo("heroPopup", {}, hero(1).hero());
    rest();
    ASSERT_EQ(text("button_promote"), "Buy gear");
    const int colour = hero(1).color()->color->id;
    const int gems = player().starmoney();

    tap("button_promote");
    ASSERT_EQ(topWindowName(), "equipShop");
    EXPECT_TRUE(showsText("-35%"));
    // Each slot that the offer fills shows the discount without the badge's minus sign.
    const auto offered = std::ranges::count(texts(), std::string("35%"));
    EXPECT_GT(offered, 0);
    // And a plus, which the slots already full lack.
    int plussed = 0;
    for (int slot = 0; slot < 6; ++slot)
        plussed += isShown(concat("inventory_slot$", slot, "/image_plus")) ? 1 : 0;
    EXPECT_EQ(plussed, offered);
    // The new skill's hint is the skill's own tooltip at its first level, its numbers written in.
    ASSERT_TRUE(isShown("skill_block"));
    // The tooltip is read from the element's data, without hovering over it.
    const TooltipVO* hint = TooltipHelper::getTooltipData(&element("skill_block"));
    ASSERT_TRUE(hint);
    // The cast throws if the hint holds anything but a string, and the reference points into the
    // hint itself.
    const auto& hintText = std::any_cast<const std::string&>(hint->hintData);
    const std::string name = text("skill_block/tf_skill_name");
    ASSERT_TRUE(hintText.starts_with(name + "\n")) << hintText;
    // The one added to the name's length skips the line break between the name and the
    // description.
    const std::string description = hintText.substr(name.size() + 1);
    EXPECT_NE(description.find("sec"), std::string::npos) << hintText;
    EXPECT_EQ(description.find("%duration%"), std::string::npos) << hintText;
    EXPECT_TRUE(isShown("tf_old_price"));
    // The price is kept as the window writes it, to be held against the gems really spent once the
    // purchase is done.
    const std::string price = text("cost_panel");
    const std::string shown = text("label_name");
    // A hero at an end of the list may have one arrow only, so the step takes whichever is shown.
    // The name has to change and then come back, or the purchase below would be made for another
    // hero.
    tap(isShown("rightArrow") ? "rightArrow" : "leftArrow");
    EXPECT_NE(text("label_name"), shown);
    tap(isShown("leftArrow") ? "leftArrow" : "rightArrow");
    EXPECT_EQ(text("label_name"), shown);

    tap("button_promote");
    EXPECT_EQ(topWindowName(), "hero_color_up");
    // Closing the rank window uncovers the hero's window, so the shop has closed itself after the
    // sale.
    pressBack();
    EXPECT_EQ(topWindowName(), "hero");
    EXPECT_EQ(hero(1).color()->color->id, colour + 1);
    // The gems spent go through the number formatter because the kept price is text, perhaps with
    // separators in it.
    EXPECT_EQ(NumberUtils::numberToString(gems - player().starmoney()), price);
    expectModelMatchesFreshLogin();
}

TEST_F(Merchants, APriceBeyondThePlayersGemsTakesTheWarningColourUntilHeHasThem) {
    startWithLackingHeroes();
    const auto openShop = [this] {
        view().navigator->navigateTo("heroPopup", {}, hero(1).hero());
        rest();
        tap("button_promote");
        EXPECT_EQ(topWindowName(), "equipShop");
    };
    // Finds the label again at each call, so the same check serves the window opened first, the
    // one opened after it, and the one that is open when the gems arrive.
    const auto priceColour = [] { return bound<ClipLabel>("cost_panel/tf_item_cost").textColor(); };
    openShop();
    EXPECT_NE(priceColour(), VelmoraAssetFontColors::TOO_DEAR);
    GamePopupManager::closeAll();
    // Only the player's gems change. The heroes stay as they were, so the second window makes its
    // offer to a hero in the same state.
    arrange([](sandbox::Call& call) { call.player.set("starMoney", 1); });
    openShop();
    EXPECT_EQ(priceColour(), VelmoraAssetFontColors::TOO_DEAR);

    // Gems bought while the window is open.
    player().takeReward(RewardData(Json::parse(R"({"starmoney": 100000})")));
    // The window has not been opened again since the last check, so the label has to follow the
    // player's gems by itself.
    EXPECT_NE(priceColour(), VelmoraAssetFontColors::TOO_DEAR);
}

TEST_F(Merchants, TheRibbonFollowsTheRanksBackgroundAndAnOrangeRankWearsTheGoldOne) {
    // A rank with a plus wears the ribbon of its plain colour, which is why purple+ is paired with
    // the purple one.
    for (const auto& [ident, ribbon] : {std::pair{"blue", "RibbonBlueHeader_76_76_1"},
                                        {"purple+", "RibbonPurpleHeader_76_76_1"},
                                        {"orange", "RibbonGoldHeader_76_76_1"}}) {
        startWithLackingHeroes();
        const int colour = DataStorage::enums().getByIdent_HeroColor(ident)->id;
        arrange([colour](sandbox::Call& call) {
            call.player.objectAt("heroes").set(1, sandbox::makeUnit(call, 1, 30, 1, colour));
        });
        // Opens the shop for the hero's entry directly, without the hero's window in between, as
        // the ribbon depends on the rank alone.
        view().navigator->navigateTo(EquipShopPopup::WINDOW_NAME, {}, &hero(1));
        rest();
        ASSERT_EQ(topWindowName(), "equipShop") << ident;
        // Compares the textures themselves, so a ribbon of the same size in another colour would
        // fail.
        EXPECT_EQ(bound<GuiClipScale3Image>("ribbon_image").image()->textures().texture,
                  popupTheme().getScale3Textures(ribbon).texture)
            << ident;
        GamePopupManager::closeAll();
    }
}

TEST_F(Merchants, TheDiscountedPriceIsRoundedUpAsTheServerChargesIt) {
    startWithLackingHeroes();
    // The proxy is needed only to read the hero's slots; the offer made from them is used after it
    // has been disposed of.
    const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(player(), hero(1));
    const std::optional<MerchantSlots> offer = core().merchant->utils->getSlots(view->inventory());
    view->dispose();
    ASSERT_TRUE(offer && offer->size() == 6u);
    for (const Ref<SpecialShopSlotValueObject>& slot : *offer)
        EXPECT_EQ(slot->discount, 35);
    // 60 gems at 30 percent off.
    EXPECT_EQ(merchantTotalCost(*offer).starmoney, 6 * 42);
    complete(core().merchant->service->equipHero(1, *offer));
    // The client has taken its own rounded total by now. Had the server charged even one gem more
    // or less, the two models would differ here.
    expectModelMatchesFreshLogin();
}

TEST_F(Merchants, AnItemAboveTheHerosLevelSpoilsTheWholeOfferAndAFullHeroHasNothingToBuy) {
    startWithLackingHeroes();
    // The result has three meanings: no value when an item is above the hero's level, an empty
    // list when no slot is left to fill, and otherwise one entry for each slot on sale.
    const auto offer = [this] {
        const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(player(), hero(1));
        std::optional<MerchantSlots> slots = core().merchant->utils->getSlots(view->inventory());
        view->dispose();
        return slots;
    };
    const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(player(), hero(1));
    // Finds the highest level that any of the missing items asks for, so the cases below stand
    // exactly at the limit and one below it, whatever the gear table says.
    int needed = 0;
    for (const Ref<HeroInventorySlotValueObject>& slot : view->inventory())
        needed = std::max(needed, slot->requiredLevel());
    view->dispose();
    const auto heroWith = [this](int level, int fullSlots) {
        arrange([=](sandbox::Call& call) {
            Json unit = sandbox::makeUnit(call, 1, level, 1, 3);
            // A slot counts as filled by having an entry at all; the value 0 is that of an item
            // not enchanted.
            for (int slot = 0; slot < fullSlots; ++slot)
                unit.objectAt("slots").set(slot, 0);
            call.player.objectAt("heroes").set(1, unit);
        });
    };
    const Json equip = Json::object({{"heroId", 1}});

    // One level short of the most demanding item. If the items asked for levels 20 to 30, a hero
    // of level 29 could wear some of them and would still get no offer.
    heroWith(needed - 1, 0);
    EXPECT_FALSE(offer()) << "not even the items that the hero's level allows";
    EXPECT_FALSE(core().merchant->utils->slotsAvailable(hero(1)));
    // The server has to hold to the same rule by itself, as a request can reach it without the
    // window.
    EXPECT_EQ(refusal("personalMerchantEquipHero", equip), "NotAvailable");

    // One slot of the six is full, which leaves 6 - 1 = 5 to sell.
    heroWith(needed, 1);
    ASSERT_TRUE(offer());
    EXPECT_EQ(offer()->size(), 5u) << "the slot already filled is not sold";
    EXPECT_TRUE(core().merchant->utils->slotsAvailable(hero(1)));
    // This purchase goes through, which does not disturb the next case, because heroWith writes
    // the whole hero anew.
    EXPECT_EQ(refusal("personalMerchantEquipHero", equip), "");

    heroWith(needed, 6);
    ASSERT_TRUE(offer());
    // The offer exists but is empty, unlike the one spoiled by level above. Both make
    // slotsAvailable false.
    EXPECT_TRUE(offer()->empty());
    EXPECT_FALSE(core().merchant->utils->slotsAvailable(hero(1)));
    EXPECT_EQ(refusal("personalMerchantEquipHero", equip), "NotAvailable");
}

TEST_F(Merchants, ThePreviewGainsPowerHoweverMuchTheHerosArtifactsAndRunesAdd) {
    startWithLackingHeroes();
    // Builds the preview anew for the hero as he stands, and counts a missing offer as no gain, so
    // the check for a positive gain below also proves that there was an offer.
    const auto gain = [this] {
        const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(player(), hero(1));
        const std::optional<MerchantSlots> offer = core().merchant->utils->getSlots(view->inventory());
        view->dispose();
        return offer ? MerchantOfferPreview(hero(1), *offer).powerIncrease : 0;
    };
    const int plain = gain();
    EXPECT_GT(plain, 0);
    arrange([](sandbox::Call& call) {
        Json unit = sandbox::makeUnit(call, 1, 30, 1, 3);
        // The list gets as many artifacts as the unit already has, so only their levels and stars
        // differ.
        Json artifacts = Json::array();
        for (size_t slot = 0; slot < unit["artifacts"].size(); ++slot)
            artifacts.push(Json::object({{"level", 40}, {"star", 3}}));
        unit.set("artifacts", artifacts);
        unit.set("runes", std::vector<int>(unit["runes"].size(), 1000));
        call.player.objectAt("heroes").set(1, unit);
    });
    ASSERT_GT(hero(1).getPower(), 0);
    // Artifacts and runes stand on both sides of the preview, before and after the gear, so they
    // have to cancel out. Counted on one side only, they would raise the gain or sink it below
    // zero.
    EXPECT_EQ(gain(), plain);
}

TEST_F(Merchants, AWonMissionBringsAVisitWhoseOfferEquipsTheHero) {
    // A chance of 1 makes the visit certain. The rule is added before the login so that the client
    // loads it too, which the check of the daily limit confirms.
    server().content().addSplit(Json::parse(
        R"({"rule": {"personalMerchant": {"type": "temporary", "minChance": 1, "dailyLimit": 2}}})"));
    startWithLackingHeroes(false);
    EXPECT_EQ(core().merchant->lib.personalMerchantRule->dailyLimit(), 2);
    winAMission();
    // The reference keeps the visit alive after the model has let it go, so its slots can still be
    // read once it is bought.
    const Ref<SpecialShopMerchant> visit = visits().getAvailableMerchant();
    ASSERT_TRUE(visit);
    // The visit itself says which hero it is for; the test does not assume one.
    const int heroId = visit->heroId;
    const int colour = hero(heroId).color()->color->id;
    wait(1500);

    ASSERT_EQ(topWindowName(), "special_shop_welcome");
    tap("button_promote");
    // A prefix is compared because the id at the end of the window's name was given by the server.
    ASSERT_EQ(topWindowName().rfind("special_shop:", 0), 0u);
    EXPECT_TRUE(showsText("Leaves in"));
    tap("button_promote");

    EXPECT_FALSE(visits().getAvailableMerchant());
    const Ref<SpecialShopSlotValueObject> first = visit->slots().front();
    EXPECT_EQ(visit->getSlotByHeroSlotId(first->heroSlotId), first.get());
    EXPECT_EQ(first->boughtCount, first->count);
    // The total covers what is still to be bought, so it is empty once each slot has sold its
    // count.
    EXPECT_TRUE(visit->getTotalCost().isEmpty());
    EXPECT_EQ(topWindowName(), "hero_color_up");
    EXPECT_EQ(hero(heroId).color()->color->id, colour + 1);
    expectModelMatchesFreshLogin();
}

// A visit sells what its hero lacked when it came. A player who has promoted the hero since, or equipped it,
// gets what the visit's window shows him for its price: no second promotion, no item over one he has put on
// and enchanted himself, and the item of a slot he has filled since in his inventory.
TEST_F(Merchants, AVisitBoughtAfterThePlayerChangedItsHeroGivesWhatItsWindowShows) {
    struct Case {
        const char* hero;
        int colour;
        Json slots;
        int colourAfter;
        Json after;
        /// Items of the visit whose slots are full, which go to the inventory.
        int spare;
    };
    // In each case the visit brings item 14 for slots 2 to 5. The first hero has moved on to
    // colour 4, so the four items go on and he stays there. The second keeps his own slot 3 with
    // its 40 points, and one item is spare. The third has slots 0, 1 and 3 full: the visit fills
    // 2, 4 and 5, which completes the six, so he rises from 3 to 4 with empty slots, and one item
    // is spare.
    const Case cases[] = {
        {"promoted since the visit came", 4, Json::object(), 4,
         Json::parse(R"({"2": 0, "3": 0, "4": 0, "5": 0})"), 0},
        {"at the last colour, with a slot filled and enchanted since", 10, Json::parse(R"({"3": 40})"), 10,
         Json::parse(R"({"2": 0, "3": 40, "4": 0, "5": 0})"), 1},
        {"below the last colour, with a slot filled since", 3, Json::parse(R"({"0": 0, "1": 0, "3": 0})"), 4,
         Json::object(), 1},
    };
    for (const Case& change : cases) {
        login(Profile::Veteran);
        arrange([&](sandbox::Call& call) {
            Json hero = sandbox::makeUnit(call, 1, 30, 1, change.colour);
            hero.set("slots", change.slots.clone());
            call.player.objectAt("heroes").set(1, hero);
            visitFor(call, 7, call.now + 600);
        });
        GamePopupManager::closeAll();
        gameNavigator().navigateToMechanic(MechanicStorage::PERSONAL_MERCHANT);
        rest();
        ASSERT_EQ(topWindowName(), "special_shop:7") << change.hero;
        const GearItemDescription* item = DataStorage::gear().getById(14);
        // Only the third case changes colour, so the promise of a new rank and the word on the
        // button are expected there alone.
        const bool promotes = change.colourAfter != change.colour;
        EXPECT_EQ(isShown("rank_block") || isShown("skill_block"), promotes) << change.hero;
        EXPECT_EQ(text("button_promote"), promotes ? "Promote" : "Equip all") << change.hero;
        EXPECT_EQ(showsText("Items for slots you have filled since she came go to your inventory."),
                  change.spare > 0)
            << change.hero;
        // The slot filled since is not lit, and its item adds nothing to the hero's stats.
        EXPECT_EQ(isShown("inventory_slot$3/image_plus"), change.spare == 0) << change.hero;
        const BattleStatList gain =
            MerchantOfferPreview(hero(1), visits().getAvailableMerchant()->slots()).battleStatSummary;
        const BattleStatValueObject* health =
            BattleStatValueObject::findStatInList(gain, BattleStatValueObject::STAT_HP);
        ASSERT_TRUE(health) << change.hero;
        // Only items that are put on count: with one spare, the gain is three times the item's
        // health, not four.
        EXPECT_EQ(health->statValue, (4 - change.spare) * item->battleStatData.hp) << change.hero;
        const int gems = player().starmoney();
        // Counted before the purchase, so that the check below sees only what the visit added to
        // the bag.
        const int stock = player().inventory->getItemCount(item);

        tap("button_promote");
        // The whole visit is paid for, 4 * 36 = 144 gems, also when one of its items goes to the
        // inventory.
        EXPECT_EQ(gems - player().starmoney(), 4 * 36) << change.hero;
        EXPECT_EQ(hero(1).color()->color->id, change.colourAfter) << change.hero;
        EXPECT_EQ(player().inventory->getItemCount(item) - stock, change.spare) << change.hero;
        // Read from the server's record, as the client could show the right slots while the server
        // kept others.
        const Json slots = serverPlayer()["heroes"]["1"]["slots"];
        EXPECT_TRUE(slots == change.after) << change.hero << ": " << slots.dump();
        expectModelMatchesFreshLogin();
    }
}

// The sandbox answers a mission that did not replay as claimed with an error, which a visit took for a won
// mission's reward: every start of a mission with a made-up end could bring one.
TEST_F(Merchants, NoVisitComesOfAMissionThatDidNotReplayAsClaimed) {
    server().content().addSplit(Json::parse(
        R"({"rule": {"personalMerchant": {"type": "temporary", "minChance": 1, "dailyLimit": 2}}})"));
    startWithLackingHeroes(false);
    onServer([](sandbox::Call& call) {
        // Hands a request to the server's own handlers within the running batch, so the mission
        // can be ended with a made-up result that the client would not send.
        const auto send = [&](const char* name, Json args) {
            sandbox::Call request(call.batch(), name, std::move(args));
            call.batch().server.registry().dispatch(request);
            return request.response;
        };
        send("missionStart", Json::object({{"id", 1}, {"heroes", Json::array({1, 2})}}));
        // Claims a win with three stars, while the progress sent with it holds no battle to
        // replay.
        const Json claim = Json::object({{"win", true}, {"stars", 3}});
        const Json ended =
            send("missionEnd",
                 Json::object({{"id", 1}, {"result", claim}, {"progress", Json::array({Json::object()})}}));
        EXPECT_TRUE(ended.has("error")) << ended.dump();
    });
    EXPECT_TRUE(serverPlayer()["personalMerchant"].empty());
    // The day's count has to stay at zero as well, or a refused mission would use up a visit
    // without bringing one.
    EXPECT_EQ(serverPlayer()["personalMerchantToday"].asInt(), 0);
}

TEST_F(Merchants, NoVisitComesToAPlayerBelowTheRulesVipLevel) {
    // The chance is certain and the mission is truly won, so the VIP level is the one thing left
    // that can keep the merchant away.
    server().content().addSplit(Json::parse(
        R"({"rule": {"personalMerchant": {"type": "temporary", "minChance": 1, "minVipLevel": 99}}})"));
    startWithLackingHeroes(false);
    winAMission();
    EXPECT_TRUE(visits().merchants().empty());
    EXPECT_EQ(serverPlayer()["personalMerchantToday"].asInt(), 0);
}

TEST_F(Merchants, AVisitThatRunsOutClosesItsWindow) {
    openVisit(7, 60);
    ASSERT_FALSE(HasFatalFailure());

    // One second past the visit's sixty. Nothing is tapped, so the window has to close by the
    // visit's own clock.
    wait(61'000);
    EXPECT_EQ(topWindowName(), "");
    EXPECT_TRUE(visits().merchants().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(Merchants, APurchaseThatReachesTheServerAfterTheVisitEndedIsToldPlainly) {
    openVisit(7, 60);
    ASSERT_FALSE(HasFatalFailure());
    const int gems = player().starmoney();
    // The list may have been asked for before now, so the later check counts from here.
    const size_t asked = network().calls("personalMerchantGetAll").size();

    // The purchase is lost on its way with a call beside it, and their retry goes only once the phone wakes,
    // a day later.
    network().inject("personalMerchantBuy", Fault::DropRequest);
    core().commandManager->shop->specialShopBuy(*visits().getAvailableMerchant());
    // Sent right after the purchase so that both travel in one request and are lost together.
    const Ref<RPCCommandBase> beside = core().commandManager->request("mailGetAll");
    wait(500);
    // Twenty hours are 72,000 seconds, far past the visit's sixty, so the retry finds it over.
    sleepFor(int64_t{20} * 3600 * 1000);
    settle();

    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("The merchant has moved on before your purchase reached her. Nothing was bought."));
    EXPECT_EQ(player().starmoney(), gems);
    EXPECT_TRUE(visits().merchants().empty());
    // The refusal makes the client ask for the list of visits once more, and only once.
    EXPECT_EQ(network().calls("personalMerchantGetAll").size(), asked + 1);
    // The server applied neither, so the call beside it goes again.
    ASSERT_EQ(network().requests("personalMerchantBuy").size(), 2u);
    // The second request still carries the other call: the refused purchase must not take its
    // neighbour down with it.
    EXPECT_NE(network().requests("personalMerchantBuy")[1].body.find("mailGetAll"), std::string::npos);
    EXPECT_TRUE(beside->completeExpectant().isReady());
    expectModelMatchesFreshLogin();
}

TEST_F(Merchants, AVisitCountsOnlyWhatIsLeftAndExpiresBeforeItIsDismissed) {
    login(Profile::Veteran);
    Json record = merchantVisit(4, serverNow() + 90);
    const int discounts[] = {40, 50, 60, 30};
    // Gives the slots different discounts, so that the one the visit reports can be told apart.
    for (int n = 0; n < 4; ++n)
        record["slots"][n].set("discount", discounts[n]);
    // The last slot is sold out, so neither its price nor its discount counts.
    record["slots"][3].set("bought", 1);
    const Ref<SpecialShopMerchant> visit = make<SpecialShopMerchant>(record);
    // Three slots are left at 36 gems each, 108 in all. The stored prices are unaffected by the
    // discounts just set.
    EXPECT_EQ(visit->getTotalCost().starmoney, 3 * 36);
    // The largest of the 40, 50 and 60 still on sale.
    EXPECT_EQ(visit->discountAmount(), 60);

    std::vector<std::string> heard;
    visit->signal_expire.add(nullptr, [&](SpecialShopMerchant&) { heard.push_back("expire"); });
    visit->signal_dismiss.add(nullptr, [&](SpecialShopMerchant&) { heard.push_back("dismiss"); });
    // Stops a second short of the ninety; the next wait reaches 90.5 seconds, so the end falls
    // between the two checks.
    wait(89'000);
    EXPECT_TRUE(heard.empty());
    wait(1'500);
    // The order matters to listeners: they hear that the visit ran out before they hear that it is
    // gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"expire", "dismiss"}));
    EXPECT_FALSE(visit->canBuy());
}

// A visit's end is seconds since 1970: one past 2038 is read whole, and the visit is still open.
TEST_F(Merchants, AVisitEndingPast2038IsOpen) {
    login(Profile::Veteran);
    const int64_t past2038 = 4102444800; // 2100-01-01
    const Ref<SpecialShopMerchant> visit = make<SpecialShopMerchant>(merchantVisit(4, past2038));
    // The number is above 2147483647, the largest that a signed 32-bit integer holds. Cut to 32
    // bits it would become -192522496, a moment before 1970, and the visit would seem long over.
    EXPECT_EQ(visit->availableUntil, past2038);
    EXPECT_GT(visit->timeLeft(), 0);
    EXPECT_TRUE(visit->canBuy());
}

TEST_F(Merchants, APurchaseOfAVisitThatHasEndedIsNotSent) {
    login(Profile::Veteran);
    const int64_t now = serverNow();
    // The visit ended one second before it was made.
    const Ref<SpecialShopMerchant> ended = make<SpecialShopMerchant>(Json::object(
        {{"id", 5},
         {"heroId", 1},
         {"availableUntil", now - 1},
         {"slots",
          Json::array({Json::object({{"heroSlotId", 0}, {"count", 1}, {"cost", Json::object()}})})}}));
    // The visit still says that it can be bought, so what is tested below is the command's own
    // look at the time.
    ASSERT_TRUE(ended->canBuy());
    GamePopupManager::closeAll();

    const Ref<CommandSpecialShopBuy> buy = make<CommandSpecialShopBuy>(*ended);
    // A false result means that the command was turned down in the client; the empty list of calls
    // below confirms that nothing left it.
    EXPECT_FALSE(core().commandManager->executeRPCCommand(buy));
    settle();
    EXPECT_TRUE(network().calls("personalMerchantBuy").empty());
    EXPECT_EQ(topWindowName(), "message_popup");
    EXPECT_TRUE(showsText("The merchant has moved on before your purchase reached her. Nothing was bought."));
}

TEST_F(Merchants, TheOldPriceShowsOnlyWhereADiscountLeavesOne) {
    // At 40 percent off, the 144 gems are six tenths of the old price, which gives 240. At 100
    // percent no old price can be worked back from what is paid, so the label has to stay hidden.
    for (const auto& [discount, oldPrice] : {std::pair{40, "240"}, {100, ""}}) {
        login(Profile::Veteran);
        arrange([discount](sandbox::Call& call) { visitFor(call, 9, call.now + 600, discount); });
        GamePopupManager::closeAll();
        gameNavigator().navigateToMechanic(MechanicStorage::PERSONAL_MERCHANT);
        rest();
        EXPECT_EQ(isShown("tf_old_price") ? text("tf_old_price") : "", oldPrice) << discount;
        EXPECT_EQ(text("cost_panel"), "144");
        // The badge by the price carries the minus sign; each slot shows the bare discount.
        const std::string badge = concat("-", discount, "%");
        int badges = 0;
        // Goes through each text that ends in a percent sign, so a slot that shows the wrong
        // number or a second badge with a minus fails too.
        for (const std::string& shown : texts())
            if (shown.ends_with("%")) {
                badges += shown == badge;
                EXPECT_TRUE(shown == badge || shown == concat(discount, "%")) << shown;
            }
        EXPECT_EQ(badges, 1) << discount;
    }
}

TEST_F(Merchants, AVisitForAHeroThePlayerLacksIsNeverOfferedAndAStraySlotIsIgnored) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        visitFor(call, 8, call.now + 600);
        // The player owns no hero 999, and slot 9 lies outside a hero's six, which are 0 to 5.
        // Both are written before the login, so the client meets them when it first reads the
        // visit.
        call.player["personalMerchant"][0].set("heroId", 999);
        call.player["personalMerchant"][0]["slots"][0].set("heroSlotId", 9);
    });
    ASSERT_EQ(visits().merchants().size(), 1u);
    // The visit stays in the model's list, but it is passed over when one is chosen to be offered.
    EXPECT_FALSE(visits().getAvailableMerchant());
    // The stray slot is dropped and the other three are kept: 4 - 1 = 3.
    EXPECT_EQ(visits().merchants().front()->slots().size(), 3u);
    GamePopupManager::closeAll();
    gameNavigator().navigateToMechanic(MechanicStorage::PERSONAL_MERCHANT);
    rest();
    // With no visit to offer, the navigator opens nothing, not even an empty window.
    EXPECT_EQ(topWindowName(), "");
}

// Two taps that land in one frame, before the purchase has left and locked the screen, buy the hero's gear
// once, from the shop and from a visit alike.
TEST_F(Merchants, APurchaseTappedTwiceInOneFrameIsBoughtAndPaidOnce) {
    startWithLackingHeroes();
    view().navigator->navigateTo("heroPopup", {}, hero(1).hero());
    rest();
    tap("button_promote");
    ASSERT_EQ(topWindowName(), "equipShop");
    const int colour = hero(1).color()->color->id;
    int gems = player().starmoney();
    tapTwiceInOneFrame("button_promote");
    EXPECT_EQ(network().calls(CommandMerchantEquipHero::REQUEST).size(), 1u);
    // Bought twice, the hero might have gained a second rank; one step shows that the gear was
    // applied once.
    EXPECT_EQ(hero(1).color()->color->id, colour + 1);
    EXPECT_LT(player().starmoney(), gems);
    EXPECT_TRUE(takeErrors().empty());

    openVisit(1, 600);
    const Ref<SpecialShopMerchant> visit = visits().getAvailableMerchant();
    ASSERT_TRUE(visit);
    // The price has to be read before the tap, because a visit that has been bought has no cost
    // left.
    const int price = visit->getTotalCost().starmoney;
    // Opening the visit logged in again, so the gems left from the first half no longer serve.
    gems = player().starmoney();
    tapTwiceInOneFrame("button_promote");
    EXPECT_EQ(network().calls("personalMerchantBuy").size(), 1u);
    EXPECT_EQ(player().starmoney(), gems - price);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

} // namespace
} // namespace velmora::test
