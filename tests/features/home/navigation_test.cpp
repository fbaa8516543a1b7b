/*
 * Checks how requests to open a window are routed, from a bare key up to quests, items and shops.
 * The first cases build a KeyNavigator of their own and register executors on it; the later ones
 * use the navigators of the running game. A request is made in code or by a tap, the client is
 * left to rest, and the result is read from the top window, the visible text, the reported errors
 * or the calls on the network. Stub executors write to local variables that they capture by
 * reference, so they must not be called after their test has ended.
 */
#include "display/stage.h"
#include "features/heroes/model/hero_description.h"
#include "features/refills/ui/refill_popup.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/obtain_type.h"
#include "game/data/refillable_storage.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/shell/error_screens.h"
#include "support/client/player_driver.h"

#include <algorithm>
#include <any>
#include <functional>

namespace velmora::test {
namespace {

using M = MechanicStorage;
using Navigating = GameTest;

TEST_F(Navigating, KeysOfDifferentKindsNeverMatchAndAnUnknownOneIsAnError) {
    login();
    KeyNavigator keys;
    const CoinDescription* coin = DataStorage::coin().getByIdent("arena");
    std::string opened;
    // Registering the same key again replaces the executor, it does not add a second one. Both
    // calls would otherwise write to the string, and "replaced" would show up in the comparison
    // below.
    keys.registerExecutor("boss", [&](const Navigation&) { opened += "replaced"; });
    keys.registerExecutor(
        "boss", [&](const Navigation& request) { opened += concat("text", *request.dataAs<int>()); });
    keys.registerExecutor(coin, [&](const Navigation&) { opened += " coin"; });

    // The 7 travels as untyped data and is read back with dataAs<int>, which gives "text7"; the
    // coin's key then appends " coin".
    keys.navigateTo(std::string("boss"), {}, 7);
    keys.navigateTo(coin);
    EXPECT_EQ(opened, "text7 coin");
    // A key is its kind together with its identifier, so the text "boss" does not answer for an
    // adventure action or a shop called "boss", nor the coin for the shortage of that coin.
    EXPECT_FALSE(keys.hasExecutor(WindowKey::adventureAction("boss")));
    EXPECT_FALSE(keys.hasExecutor(WindowKey::notEnough(coin)));
    try {
        keys.navigateTo(WindowKey::shop("boss"));
        ADD_FAILURE();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "executor not registered! target=ShopType{boss}");
    }
}

// An offer's or a page's key may name a window that needs more than it is given, such as a hero's.
TEST_F(Navigating, AKeyFromDataOpensWhatItCanAndReportsAWindowThatRefusesItsData) {
    login();
    KeyNavigator keys;
    keys.registerExecutor("hero", [](const Navigation& request) {
        // dataAs yields null when the data holds another type, so the text passed further down
        // ends in the exception while the number 7 gets through.
        if (!request.dataAs<int>())
            throw std::invalid_argument("illegal hero data");
    });
    EXPECT_TRUE(keys.navigateFromData(std::string("hero"), {}, 7));
    EXPECT_FALSE(keys.navigateFromData(std::string("no_such_window")));
    // Both failures return false, and only the error log tells them apart: an unknown key leaves
    // it empty, a window that throws leaves one entry.
    EXPECT_TRUE(takeErrors().empty()) << "a key without an action is left to the caller";
    EXPECT_FALSE(keys.navigateFromData(std::string("hero"), {}, std::string("an offer")));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"KeyNavigator:: window refused its data"});
}

// Every key, opened alone and with data of the wrong kind, as a careless caller or outside data would: its
// window opens on what it can or refuses with a report, and nothing throws, strands the player or stays half
// built.
TEST_F(Navigating, EveryWindowKeyOpensAloneOrRefusesAndLeavesTheWayHome) {
    login(Profile::Veteran);
    const auto errorScreen = [] {
        return std::ranges::any_of(shownObjects(stage()),
                                   [](DisplayObject* shown) { return as<AlertScreen>(shown) != nullptr; });
    };
    const auto atHome = [] {
        return !topWindow() && Game::instance().screen->isCurrent(GameScreenType::Home);
    };
    // The number is wrapped in Json and is not a plain int, so an executor that asks for an int
    // finds none here either.
    const std::pair<const char*, std::any> given[] = {
        {"nothing", {}}, {"a number", Json(999999)}, {"a text", std::string("junk")}};
    for (const WindowKey& key : view().navigator->keys())
        for (const auto& [kind, data] : given) {
            SCOPED_TRACE(concat(key.toString(), " given ", kind));
            // The rest belongs inside the check, so that an exception thrown while the window is
            // still being built counts against the same key.
            EXPECT_NO_THROW({
                view().navigator->navigateTo(key, {}, data);
                rest();
            });
            // A refusal is an accepted outcome, and so is no report at all; any other message
            // fails for the key and data named in the trace.
            for (const std::string& error : takeErrors())
                EXPECT_EQ(error, "KeyNavigator:: window refused its data");
            EXPECT_FALSE(errorScreen());
            // Back leads home, but from a question that the player must answer, such as the consent.
            for (int press = 0; press < 3 && !atHome(); ++press)
                pressBack();
            // Closes what three presses of Back did not, so that one stubborn window cannot spoil
            // the turn of the next key.
            GamePopupManager::closeAll();
            rest();
            EXPECT_TRUE(atHome()) << topWindowName();
        }
    tap("btn_heroes");
    EXPECT_EQ(topWindowName(), "heroes") << "the town still answers";
}

TEST_F(Navigating, ALowTeamLevelIsExplainedAndOpensNothingElse) {
    login();
    // The airship's expected text quotes the team level of ARTIFACT, not that of ZEPPELIN.
    const std::pair<MechanicSlot, std::string> refusals[] = {
        {M::ARENA, concat("Arena opens at level ", M::ARENA->teamLevel)},
        {M::ZEPPELIN, concat("Airship opens at level ", M::ARTIFACT->teamLevel)},
        {M::RATING, concat("opens at team level ", M::RATING->teamLevel)},
    };
    int opened = 0;
    for (const auto& [mechanic, said] : refusals) {
        // The stub gives each mechanic a way in, so a counter still at zero proves that the level
        // stopped the request and not a lack of anywhere to go.
        gameNavigator().mechanicHelper.add(mechanic, [&](const auto&) { ++opened; });
        gameNavigator().navigateToMechanic(mechanic);
        rest();
        EXPECT_TRUE(showsText(said)) << said;
        tap("button_ok");
    }
    EXPECT_EQ(opened, 0);

    EXPECT_FALSE(gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot({}));
    rest();
    EXPECT_TRUE(showsText("Clan opens at level"));
}

TEST_F(Navigating, AMechanicWithNoWayInFromHereIsRefusedOnlyForItsLevel) {
    login();
    // Both preconditions matter: with a navigator registered, or with the level already reached,
    // the two halves below would no longer tell the level's refusal from the missing way in.
    ASSERT_FALSE(gameNavigator().mechanicHelper.hasNavigatorForMechanic(M::CHAT));
    ASSERT_LT(player().teamLevel(), M::CHAT->teamLevel);
    gameNavigator().navigateToMechanic(M::CHAT);
    rest();
    EXPECT_TRUE(showsText(concat("opens at team level ", M::CHAT->teamLevel)));
    tap("button_ok");
    rest();

    const int level = M::CHAT->teamLevel;
    // Sets exactly the required level, so the gate has to let an equal level through. The request
    // then finds no navigator and must leave the top window as it was.
    arrange([level](sandbox::Call& call) { call.player.set("level", level); });
    const std::string before = topWindowName();
    gameNavigator().navigateToMechanic(M::CHAT);
    rest();
    EXPECT_EQ(topWindowName(), before);
}

TEST_F(Navigating, APlaceNotBuiltYetSaysSoUnderItsName) {
    login(Profile::Veteran);
    const std::pair<std::function<void()>, std::string> taps[] = {
        {[] { gameNavigator().navigateToShop("godfather"); }, "Merchant"},
    };
    for (const auto& [tapOn, title] : taps) {
        tapOn();
        rest();
        EXPECT_TRUE(showsText("The builders are still at work here")) << title;
        EXPECT_TRUE(showsText(title));
        tap("button_ok");
    }
}

TEST_F(Navigating, AQuestGoesByItsHelperBeforeItsMechanic) {
    login(Profile::Veteran);
    std::string went;
    // Each stub records the mechanic's type and the button name it was handed, so
    // "tower/goto_quest:4" shows both who took the quest and what the click is called.
    for (MechanicSlot mechanic : {M::ARENA, M::GRAND, M::TOWER})
        gameNavigator().mechanicHelper.add(mechanic, [&went, mechanic](const PopupStashEventParams& source) {
            went = concat(mechanic.type, "/", source.buttonName());
        });
    view().navigator->registerExecutor("somewhere", [&](const Navigation& request) {
        went = concat("key/", request.dataAs<QuestGoal>()->questId);
    });
    const QuestMechanicNavigator& quests = gameNavigator().questHelper;

    // The order of choice, case by case: quest 1 has a key and a mechanic, and the key wins; quest
    // 3 names "grand" in its own data, which overrides ARENA; quest 5 has only CHAT, which has no
    // navigator, so nothing is recorded.
    const std::pair<QuestGoal, std::string> cases[] = {
        {{1, "somewhere", M::ARENA}, "key/1"},
        {{2, "", M::ARENA}, "arena/"},
        {{3, "", M::ARENA, Json::object({{"type", "grand"}})}, "grand/"},
        {{4, "", M::TOWER}, "tower/goto_quest:4"},
        {{5, "", M::CHAT}, ""},
    };
    for (const auto& [goal, expected] : cases) {
        // Without this, quest 5 would still hold the tower's result from quest 4 instead of an
        // empty string.
        went.clear();
        quests.helpWithQuest(goal, PopupStashEventParams("quests"));
        EXPECT_EQ(went, expected);
        // The query must agree with the action, so a quest reports a navigator exactly when
        // helping with it leads somewhere.
        EXPECT_EQ(quests.hasNavigatorForQuestEntry(goal), !expected.empty());
    }
    EXPECT_FALSE(quests.hasNavigatorForQuestEntry({6, "nowhere"}));
    // A unit that no mission fields is a fault of the static data: it is reported and nothing opens.
    const std::string before = topWindowName();
    quests.helpWithQuest({7, "unitMission", nullptr, Json::object({{"id", 99999}})}, {});
    rest();
    EXPECT_EQ(topWindowName(), before);
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"mission with heroId=99999 not found"});
}

TEST_F(Navigating, AQuestsGoButtonIsOneClickWhicheverHelperTakesIt) {
    login(Profile::Veteran);
    const char* helpers[] = {"heroList", "shop", "skin", "toQuiz", "clanActivity"};
    for (const char* helper : helpers) {
        gameNavigator().questHelper.helpWithQuest({.questId = 8, .mechanicHelper = helper},
                                                  PopupStashEventParams("quests"));
        rest();
        GamePopupManager::closeAll();
        rest();
    }
    // Click events are gathered and sent periodically, so the count has to wait for more than one
    // full period after the last click.
    wait(StashEventAggregator::PERIOD_MS + 100);
    size_t clicks = 0;
    // Events may arrive in one call or spread over several, so they are counted across all of
    // them. Five helpers must give exactly five: a helper that logs nothing and one that logs
    // twice both break the sum.
    for (const Json& call : network().calls("stashClient"))
        for (const Json& event : call["data"].items())
            clicks += event["params"]["buttonName"].asString() == "goto_quest:8";
    EXPECT_EQ(clicks, std::size(helpers));
}

TEST_F(Navigating, AnItemsSourceLeadsWhereItsObtainTypeSays) {
    login(Profile::Veteran);
    const InventoryObtainTypeNavigator& obtain = gameNavigator().heroObtainTypeHelper;
    struct Case {
        std::string type, window, shown;
    };
    // An empty window means that nothing may open, as for an unknown identifier or "disabled".
    // Several rows share a window, so the third column tells them apart: "event::2" must show the
    // stalls, while a bare "event" shows the month's rewards.
    const Case cases[] = {
        {"shop:arena", "store", "Arena Shop"},
        {"shop:soulshop", "store", "Soul Shop"},
        {"tower:tower", "store", "Tower Shop"},
        {"mechanic:arena", "arena", ""},
        {"chest:anything", "chest", ""},
        {"event::2", "special_quest", "Stalls"},
        {"event", "special_quest", "Rewards collected this month"},
        {"tower:nowhere", "", ""},
        {"mechanic:nowhere", "", ""},
        {"disabled", "", ""},
    };
    for (const Case& each : cases) {
        obtain.navigate(*InventoryItemObtainType::getObject(each.type), PopupStashEventParams("item_info"));
        rest();
        EXPECT_EQ(topWindowName(), each.window) << each.type;
        if (!each.shown.empty())
            EXPECT_TRUE(showsText(each.shown)) << each.type;
        // Each case starts with no window open; otherwise a source that leads nowhere would be
        // judged by the window left from the one before.
        GamePopupManager::closeAll();
        rest();
    }
}

TEST_F(Navigating, TheFirstHeroesSoulStonesPointToTheSoulShopWhichWaitsForAHeroWithEveryStar) {
    login();
    PopupList::instance().popup_item_info(DataStorage::hero().getById(1));
    rest();
    EXPECT_TRUE(showsText("Soul stones are sold for Soul Coins in the Soul Shop"));
    tap("button_obtain");
    EXPECT_TRUE(showsText("The Soul Shop opens once you have a hero with"));
}

} // namespace
} // namespace velmora::test
