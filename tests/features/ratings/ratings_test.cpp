// The ratings: when a top is fetched, how an answer becomes rows, and the window played by taps.

#include "base/formatters.h"
#include "base/translate.h"
#include "display/stage.h"
#include "features/arena/model/player_arena_data.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/profile/model/users_manager.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/rating_popup.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

/// The sandbox's answer to a top of that kind, asked within the call.
Json topOf(sandbox::Call& call, const char* type) {
    sandbox::Call request(call.batch(), "topGet", Json::object({{"type", type}}));
    call.batch().server.registry().dispatch(request);
    return request.response;
}

class Ratings : public GameTest {
protected:
    RatingsManager& ratings() const { return *core().ratings; }
    size_t fetches() { return network().calls("topGet").size(); }
    void openRatings() {
        GamePopupManager::closeAll();
        rest();
        tap("button_rating");
        settle();
    }
};

TEST_F(Ratings, ATopIsFetchedOnceInTwoHundredSecondsUnlessMarkedStale) {
    login(Profile::Veteran);
    const size_t before = fetches();
    ratings().getRating(RatingType::POWER);
    settle();
    EXPECT_EQ(fetches(), before + 1);
    wait(100000);
    ratings().getRating(RatingType::POWER);
    EXPECT_EQ(fetches(), before + 1);
    player().heroes->signal_heroesPowerChange.dispatch();
    EXPECT_EQ(fetches(), before + 1) << "a stale mark alone sends nothing";
    ratings().getRating(RatingType::POWER);
    settle();
    EXPECT_EQ(fetches(), before + 2);
    wait(RatingsManager::UPDATE_DELAY);
    ratings().getRating(RatingType::POWER);
    settle();
    EXPECT_EQ(fetches(), before + 3);
}

TEST_F(Ratings, TheClansTopsGoStaleWithTheClansPoints) {
    login(Profile::Veteran);
    ASSERT_NE(player().clan->clan(), nullptr);
    for (const RatingType* type : {RatingType::CLAN, RatingType::CLAN_DUNGEON}) {
        const auto fetchOf = [&] {
            ratings().getRating(type);
            settle();
            return fetches();
        };
        const size_t fetched = fetchOf();
        EXPECT_EQ(fetchOf(), fetched) << type->alias << ": fresh";
        player().clan->clan()->signal_activityPointsUpdated.dispatch();
        EXPECT_EQ(fetchOf(), fetched + 1) << type->alias;
        // As the end of a dungeon battle brings them.
        ClanPrivateInfoValueObject& clan = *player().clan->clan();
        clan.updateDungeonActivityOnly(clan.dungeonActivityPoints.value() + 5);
        EXPECT_EQ(fetchOf(), fetched + 2) << type->alias;
        player().clan->clan()->activityUpdateManager.invalidDataSignal.dispatch();
        EXPECT_EQ(fetchOf(), fetched + 3) << type->alias << ": the activity fetch found new figures";
    }
}

// The own row shows the player, and the clan's row his clan, as they are named now: a top kept for a while is
// asked for anew after a rename, a new avatar or a new title.
TEST_F(Ratings, TheOwnRowsFollowARenameOfThePlayerOrOfHisClan) {
    login(Profile::Veteran);
    const auto fresh = [this](const RatingType* type) {
        ratings().getRating(type);
        settle();
        return ratings().getRating(type).self();
    };
    fresh(RatingType::POWER);
    fresh(RatingType::CLAN);
    complete(core().users->service().setName("Dawnkeeper"));
    EXPECT_EQ(fresh(RatingType::POWER)->user->nickname(), "Dawnkeeper");
    complete(core().users->service().setAvatar(5));
    EXPECT_EQ(fresh(RatingType::POWER)->user->avatarId(), 5);
    complete(core().commandManager->clan->clanUpdateTitle("Ember Guard"));
    EXPECT_EQ(fresh(RatingType::CLAN)->clan->title(), "Ember Guard");
    EXPECT_EQ(fresh(RatingType::POWER)->user->clanInfo()->title(), "Ember Guard");
}

// The New Year's window and the raid's boss ask for these; a refusal would end in the error screen.
TEST_F(Ratings, TheSeasonsAndTheRaidsKindsAreRankedByTheSandbox) {
    login(Profile::Veteran);
    for (const RatingType* type :
         {RatingType::NY_SEND, RatingType::NY_OPEN, RatingType::NY_TREE_EXP, RatingType::RAID_BOSS_DAMAGE})
        EXPECT_EQ(refusal("topGet", Json::object({{"type", type->alias}, {"extraId", 190}})), "")
            << type->alias;
}

// Behind the top stand every player who has entered the arenas and every clan made: the answer sends the
// records of the rows that it gives, whatever the crowd.
TEST_F(Ratings, ATopSendsTheRecordsOfItsOwnRowsOnlyWhateverTheCrowdBehindThem) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        Json ladder = call.document("arena", "ladder");
        for (int n = 0; n < 300; ++n) {
            const std::string id = concat("crowd", n);
            call.document("user", id).set("id", id).set("name", id);
            for (const char* arena : {"arena", "grand"})
                ladder.arrayAt(arena).push(id);
            if (n < 100)
                call.document("clan", toText(870000 + n))
                    .merge(Json::object({{"id", 870000 + n},
                                         {"title", id},
                                         {"serverId", call.player["serverId"]},
                                         {"members", Json::array({id})}}));
        }
        for (const char* type : {"arena", "grand", "clan", "power"}) {
            const Json answer = topOf(call, type);
            const bool clans = type == std::string_view("clan");
            std::set<std::string> described;
            for (const Json& record : answer[clans ? "clans" : "users"].items())
                described.insert(record["id"].asString());
            std::set<std::string> shown = {clans ? call.player["clanId"].asString() : call.userId()};
            for (const Json& row : answer["top"].items())
                shown.insert(row["objectId"].asString());
            EXPECT_EQ(described, shown) << type;
            EXPECT_GT(answer["place"].asInt(), 0) << type;
        }
    });
    onServer([](sandbox::Call& call) {
        topOf(call, "clan");
        EXPECT_LT(call.batch().documents.loaded("user").size(), 20u) << "the members' documents whole";
    });
}

// The league's ratings place a player only with something to count, as they do the other players of his
// server: a veteran without gods or a winning streak stands in none of them, and one god places him.
TEST_F(Ratings, TheLeaguesRatingsPlaceAPlayerOnlyWithSomethingToCount) {
    login(Profile::Veteran);
    const std::array<const char*, 3> types = {"arenaLeagueGods", "arenaLeagueChampions",
                                              "arenaLeagueWinningStreak"};
    onServer([&](sandbox::Call& call) {
        call.player.objectAt("league").set("godCount", 0).set("winningStreak", 0);
        for (const char* type : types) {
            const Json top = topOf(call, type);
            EXPECT_EQ(top["place"].asInt(), 0) << type;
            EXPECT_EQ(top["points"].asInt(), 0) << type;
            for (const Json& row : top["top"].items())
                EXPECT_NE(row["objectId"].asString(), call.userId()) << type;
        }
        call.player.objectAt("league").set("godCount", 1).set("winningStreak", 1);
        for (const char* type : types) {
            const Json top = topOf(call, type);
            EXPECT_GT(top["place"].asInt(), 0) << type;
            EXPECT_EQ(top["points"].asInt(), 1) << type;
        }
    });
}

TEST_F(Ratings, AnAnswerBecomesNumberedRowsAndTheOwnRow) {
    login();
    RatingModel model(RatingType::ARENA);
    const Json users = Json::object({{"7", Json::object({{"id", "7"}, {"name", "Orla"}})}});
    const Json top = Json::array({Json::object({{"objectId", "7"}, {"points", 50}, {"place", 9}}),
                                  Json::object({{"objectId", player().id()}, {"points", 40}, {"place", 5}}),
                                  Json::object({{"objectId", "8"}, {"points", 30}})});
    RatingsManager::parse(model, Json::object({{"top", top}, {"users", users}}));
    ASSERT_EQ(model.getList().size(), 3u);
    EXPECT_EQ(model.getList()[0]->place, 1);
    EXPECT_EQ(model.getList()[0]->user->nickname(), "Orla");
    EXPECT_EQ(model.getList()[2]->place, 3);
    EXPECT_EQ(model.getList()[2]->user, nullptr);
    EXPECT_EQ(model.self()->place, 5) << "without a place of its own the answer's entry gives it";
    EXPECT_EQ(model.self()->ratingValue, 40);
    EXPECT_TRUE(model.ready().isReady());

    model.setSelfProvider([] { return 77; });
    RatingsManager::parse(model, Json::object({{"top", Json::array()}, {"points", 12}, {"delta", -2}}));
    EXPECT_TRUE(model.getList().empty());
    EXPECT_EQ(model.self()->place, 0);
    EXPECT_EQ(model.self()->ratingValue, 77);
    EXPECT_EQ(model.playerPlaceDelta(), -2);

    RatingModel clans(RatingType::CLAN);
    RatingsManager::parse(
        clans, Json::object({{"top", Json::array({Json::object({{"objectId", "3"}, {"points", 9}})})},
                             {"clans", Json::array({Json::object({{"id", 3}, {"title", "Owls"}})})},
                             {"place", 0}}));
    ASSERT_EQ(clans.getList().size(), 1u);
    EXPECT_EQ(clans.getList()[0]->clan->title(), "Owls");
}

TEST_F(Ratings, TheWindowShowsSevenTabsTheTopAndTheOwnRow) {
    login(Profile::Veteran);
    openRatings();
    ASSERT_EQ(topWindowName(), "rating");
    for (const char* tab :
         {"Power", "Titans", "Arena", "Grand Arena", "Clans", "Clan dungeon", "Deepest floor"})
        EXPECT_TRUE(showsText(tab)) << tab;
    // The window is titled as the building that opens it is named.
    EXPECT_EQ(Translate::translate("UI_DIALOG_RATING_TITLE"), Translate::translate("UI_MAINMENU_RATING"));
    EXPECT_TRUE(showsText("Hall of Fame"));
    const RatingModel& power = ratings().getRating(RatingType::POWER);
    EXPECT_EQ(text("item_self/tf_name"), player().nickname());
    EXPECT_EQ(text("item_self/tf_place"), toText(power.self()->place));
    EXPECT_TRUE(isShown("rating_row_1"));

    tapText("Clans");
    settle();
    EXPECT_EQ(topWindow<RatingPopup>()->currentType(), RatingType::CLAN);
    EXPECT_TRUE(showsText("Clans' Hall of Fame"));
    EXPECT_TRUE(showsText("The Lanterns"));
    tap("item_self");
    EXPECT_EQ(topWindowName(), "clan_info") << "the own clan's row leads to its window";
    pressBack();
    rest();

    const size_t fetched = fetches();
    openRatings();
    EXPECT_EQ(fetches(), fetched) << "a second opening within 200 s reuses the tops";
    player().heroes->signal_heroesPowerChange.dispatch();
    openRatings();
    EXPECT_EQ(fetches(), fetched + 1);
    EXPECT_EQ(network().calls("topGet").back()["type"].asString(), "power");
}

// The rows stand as near the list's bar as to its left edge, with no empty strip before the bar, and the own
// change of place stands under the own place, clear of the own row, the caption and the list.
TEST_F(Ratings, TheRowsReachTheBarAndTheChangeOfPlaceStandsUnderTheOwnPlace) {
    loginArranged(Profile::Veteran,
                  [](sandbox::Call& call) { call.player.objectAt("ratings").set("power", 30); });
    openRatings();
    const auto bounds = [](std::string_view path) { return element(path).getBounds(&stage()); };
    const Rect list = bounds("list_backdrop");
    const Rect bar = bounds("list_clip/scroll_slider_container");
    const Rect row = bounds("rating_row_1");
    EXPECT_NEAR(bar.x - row.right(), row.x - list.x, 8);

    ASSERT_EQ(text("delta/tf_delta"), "3");
    const Rect delta = bounds("delta/tf_delta").united(bounds("delta/arrow_up"));
    for (const char* other : {"item_self", "tf_value_caption", "list_backdrop"})
        EXPECT_FALSE(delta.intersects(bounds(other))) << other;
    const Rect place = bounds("item_self/tf_place");
    const Rect arrow = bounds("delta/arrow_up");
    EXPECT_TRUE(arrow.x >= place.x && arrow.right() <= place.right()) << "the arrow is under the own place";
}

// A top that is still on its way shows a spinner, and the page fades in over 0.3 s once it arrives.
TEST_F(Ratings, AnArrivingTopFadesIn) {
    login(Profile::Veteran);
    rest();
    tap(&element("button_rating"));
    waitUntil([] { return isShown("item_self"); });
    EXPECT_LT(element("item_self").alpha(), 0.5);
    EXPECT_LT(element("list_clip").alpha(), 0.5);
    wait(400);
    EXPECT_EQ(element("item_self").alpha(), 1);
    EXPECT_EQ(element("list_clip").alpha(), 1);

    tapText("Titans");
    settle();
    tapText("Power");
    EXPECT_EQ(element("item_self").alpha(), 1) << "a top at hand shows at once";
}

// The top then takes the own row's room, its frame with it.
TEST_F(Ratings, APlayerWithoutAClanHasNoRowOfHisOwnInTheClansRatings) {
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("level", 10); });
    openRatings();
    tapText("Power");
    settle();
    const auto frame = [] { return element("list_backdrop").getBounds(&stage()); };
    const Rect belowOwnRow = frame();
    tapText("Clans");
    settle();
    EXPECT_TRUE(showsText("The Lanterns"));
    EXPECT_FALSE(isShown("item_self"));
    EXPECT_LT(frame().y, belowOwnRow.y);
    EXPECT_EQ(frame().bottom(), belowOwnRow.bottom());
    tapText("Power");
    settle();
    EXPECT_EQ(text("item_self/tf_name"), player().nickname());
}

// The arenas rank by their ladders, so a row's value is what its defence is worth, not its place once more.
TEST_F(Ratings, TheArenasRowsShowTheDefencesPowerBesideThePlace) {
    login(Profile::Veteran);
    openRatings();
    for (const char* tab : {"Arena", "Grand Arena"}) {
        tapText(tab);
        settle();
        for (const char* row : {"item_self", "rating_row_1", "rating_row_2"})
            EXPECT_NE(text(concat(row, "/tf_value")), text(concat(row, "/tf_place"))) << tab << ": " << row;
        const PlayerArenaData& arena = tab == std::string_view("Arena") ? *player().arena : *player().grand;
        int power = 0;
        for (const UnitList& team : arena.getDefenders())
            for (const UnitDescription* unit : team)
                power += player().heroes->getById(unit->id)->getPower();
        EXPECT_EQ(text("item_self/tf_value"), NumberUtils::numberToString(power)) << tab;
    }
}

// The sandbox's rivals of the arena and of the other tops are different players, so no name stands for two.
TEST_F(Ratings, ANameStandsForOnePlayerInEveryTop) {
    login(Profile::Veteran);
    openRatings();
    tapText("Arena");
    settle();
    std::map<std::string, std::string> idOfName;
    for (const char* kind : {"power", "arena"})
        for (const Ref<RatingValueObject>& row : ratings().getRating(RatingType::valueOf(kind)).getList()) {
            ASSERT_TRUE(row->user) << kind << " " << row->place;
            const auto [known, added] = idOfName.emplace(row->user->nickname(), row->user->id());
            EXPECT_EQ(known->second, row->user->id()) << kind << ": " << known->first;
        }
    EXPECT_GE(idOfName.size(), 30u);
}

// The number beside a name measures something else on each tab, and the arenas' are not in order, so a
// caption over the list says what it is; a kind without one gives its room to the list.
TEST_F(Ratings, ACaptionOverTheListSaysWhatTheValuesMeasure) {
    login(Profile::Veteran);
    openRatings();
    const std::pair<const char*, const char*> captions[] = {
        {"Power", "Power of the five strongest heroes"},
        {"Titans", "Power of the five strongest titans"},
        {"Arena", "Power of the defence"},
        {"Grand Arena", "Power of the three defences"},
        {"Clans", "Activity of the clan"},
        {"Clan dungeon", "Activity in the clan dungeon"},
        {"Deepest floor", "Deepest floor reached"},
    };
    for (const auto& [tab, caption] : captions) {
        tapText(tab);
        settle();
        EXPECT_TRUE(isShown("tf_value_caption")) << tab;
        EXPECT_EQ(text("tf_value_caption"), caption) << tab;
        EXPECT_GE(element("list_backdrop").getBounds(&stage()).y,
                  element("tf_value_caption").getBounds(&stage()).bottom())
            << tab << ": the caption stands above the list";
    }
    GamePopupManager::closeAll();
    PopupList::instance().dialog_rating("arenaLeagueWinningStreak", {"arenaLeague"}, {});
    settle();
    EXPECT_FALSE(isShown("tf_value_caption"));
}

// The dungeon ranks by the deepest floor reached: the veteran's 13.
TEST_F(Ratings, TheDungeonsOwnRowShowsTheDeepestFloorReached) {
    login(Profile::Veteran);
    openRatings();
    tapText("Deepest floor");
    settle();
    EXPECT_EQ(text("item_self/tf_value"), "13");
}

// The league's ratings share one tab, whose own row of tabs picks among them; a player without a place among
// the gods has no own row there, and the top takes its room.
TEST_F(Ratings, AContainerTabPicksAmongItsKindsInARowOfTabs) {
    login();
    PopupList::instance().dialog_rating("arenaLeagueChampions", {"power", "arenaLeague"}, {});
    settle();
    ASSERT_EQ(topWindowName(), "rating");
    RatingPopup& window = *topWindow<RatingPopup>();
    EXPECT_EQ(window.currentType(), RatingType::ARENA_LEAGUE);
    EXPECT_EQ(window.currentSubtype(), RatingType::ARENA_LEAGUE_CHAMPIONS);
    for (const char* tab : {"Winning streak", "Gods", "Champions"})
        EXPECT_TRUE(showsText(tab)) << tab;
    EXPECT_TRUE(isShown("item_self")) << "the champions show the own row without a place";

    tapText("Gods");
    settle();
    EXPECT_EQ(window.currentSubtype(), RatingType::ARENA_LEAGUE_GODS);
    ASSERT_EQ(core().ratings->getRating(RatingType::ARENA_LEAGUE_GODS).self()->place, 0);
    EXPECT_FALSE(isShown("item_self"));

    tapText("Power");
    settle();
    tapText("League");
    settle();
    EXPECT_EQ(window.currentSubtype(), RatingType::ARENA_LEAGUE_GODS) << "the row of tabs keeps its choice";
    EXPECT_TRUE(showsText("Hall of Fame"));
}

} // namespace
} // namespace velmora::test
