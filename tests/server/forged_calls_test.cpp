#include "base/collections.h"
#include "base/scheduler.h"
#include "battle/headless/headless_battle.h"
#include "features/heroes/model/hero_description.h"
#include "features/new_year/new_year_season.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/content.h"
#include "sandbox/economy.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"
#include "support/client/time_skips.h"

#include <chrono>
#include <climits>
#include <set>

// Calls that no honest client sends: counts past the whole numbers, claims the sandbox must not believe, ids
// of what the player does not own. The sandbox refuses each, and the player keeps what they had.

namespace velmora::test {
namespace {

using ForgedCalls = ClientTest;

/// The sandbox's answer to a request of the player, made within the call.
Json answer(sandbox::Call& call, const std::string& name, Json args) {
    sandbox::Call request(call.batch(), name, std::move(args));
    call.batch().server.registry().dispatch(request);
    return request.response;
}

/// A mission of the campaign that the player has won with three stars, and may raid.
int raidableMission(const sandbox::Call& call) {
    for (const Json& mission : call.lib()["mission"].items())
        if (!mission["isHeroic"].asBool() && call.player["missions"][mission["id"].asInt()]["stars"] == 3)
            return mission["id"].asInt();
    return 0;
}

Json someHeroes(const sandbox::Call& call) {
    Json ids = Json::array();
    for (const std::string& id : call.player["heroes"].keys())
        if (ids.size() < 5)
            ids.push(Json(id).asInt());
    return ids;
}

/// Four of the player's heroes and one of his titans, as one team.
Json heroesAndATitan(const sandbox::Call& call) {
    Json ids = someHeroes(call);
    ids.set(4, Json(call.player["titans"].keys().front()).asInt());
    return ids;
}

/// So many of the player's richest rune stones, which count for the clan's activity.
Json runeStones(const sandbox::Call& call, double amount) {
    Json richest;
    for (const Json& item : call.lib()["inventoryItem"]["consumable"].items())
        if (item["rewardType"] == "enchantValue" &&
            call.player["inventory"]["consumable"][item["id"].asInt()] &&
            item["enchantValue"].asInt() > richest["enchantValue"].asInt())
            richest = item;
    const Json stones = Json::object({{richest["id"].asString(), amount}});
    return Json::object({{"items", Json::object({{"consumable", stones}})}});
}

/// Spends every battle of an arena, which starts its wait.
Json waitWithNoBattleLeft(sandbox::Call& call, std::string_view battles, std::string_view wait) {
    sandbox::Refillable tries(call, battles);
    tries.spend(tries.value());
    sandbox::Refillable(call, wait).spend(1);
    return Json::object();
}

/// A player in no clan, who has never been in the caller's.
std::string stranger(sandbox::Call& call) {
    call.document("user", "stranger").set("id", "stranger").set("name", "Stranger");
    return "stranger";
}

/// A member of another clan, whom the caller's clan's log never names.
std::string strangerInAClan(sandbox::Call& call) {
    return sandbox::clanTitled(call, "Open Hearth")["members"].asStrings().front();
}

struct Forgery {
    const char* what;
    const char* name;
    std::function<Json(sandbox::Call&)> args;
    const char* refusal;
};

TEST_F(ForgedCalls, AreRefusedWithNothingTaken) {
    login(Profile::Veteran);
    const Forgery forgeries[] = {
        // Six energy a run, so many times over, comes to 2^32 and two: a count that wrapped around would cost
        // two
        // energy, and the raid would then run for hours.
        {"a raid whose price passes the whole numbers", "missionRaid",
         [](sandbox::Call& call) {
             return Json::object({{"id", raidableMission(call)}, {"times", 715827883}});
         },
         "NotEnough"},
        // Each run is drawn on its own: the energy of the largest stock would hold the sandbox for hours.
        {"more runs of a raid at once than are drawn", "missionRaid",
         [](sandbox::Call& call) {
             sandbox::Refillable stamina(call, "stamina");
             stamina.add(INT_MAX - stamina.value());
             return Json::object({{"id", raidableMission(call)}, {"times", sandbox::MAX_DRAWS_AT_ONCE + 1}});
         },
         "InvalidArgument"},
        {"a war that another clan declares", "testClanWarMakeWar",
         [](sandbox::Call& call) {
             const Json own = call.player["clanId"];
             for (const Json& clan : call.documents("clan"))
                 if (clan["id"].hasValue() && clan["id"] != own)
                     return Json::object({{"attackers", clan["id"]}, {"defenders", own}});
             return Json();
         },
         "NotAvailable"},
        {"half a rune stone", "clanItemsForActivity",
         [](sandbox::Call& call) { return runeStones(call, 1.5); }, "InvalidArgument"},
        // Counted before they were charged, so many stones made more points than a whole number holds.
        {"rune stones past the whole numbers", "clanItemsForActivity",
         [](sandbox::Call& call) { return runeStones(call, 2147483647); }, "NotEnough"},
        // Missions and trials are fought by heroes: a titan among them would win what they cannot.
        {"a mission fought with a titan", "missionStart",
         [](sandbox::Call& call) {
             const Json mission = call.lib()["mission"].items().front();
             return Json::object({{"id", mission["id"]}, {"heroes", heroesAndATitan(call)}});
         },
         "InvalidArgument"},
        // No mission has the id 0: its battle, of no waves and at no price, was issued all the same.
        {"a mission that the campaign does not have", "missionStart",
         [](sandbox::Call& call) { return Json::object({{"id", 0}, {"heroes", someHeroes(call)}}); },
         "NotFound"},
        {"a trial fought with a titan", "trialStart",
         [](sandbox::Call& call) {
             const Json trial = call.lib()["trial"]["battle"].items().front();
             return Json::object({{"id", trial["id"]}, {"heroes", heroesAndATitan(call)}});
         },
         "InvalidArgument"},
        {"a trial with no try of its type left today", "trialStart",
         [](sandbox::Call& call) {
             const Json trial = call.lib()["trial"]["battle"].items().front();
             sandbox::Refillable tries(
                 call, call.lib()["trial"]["type"][trial["type"].asString()]["tries"].asInt());
             tries.spend(tries.value());
             return Json::object({{"id", trial["id"]}, {"heroes", someHeroes(call)}});
         },
         "NotEnough"},
        {"a skin of the shop that the hero has already", "heroSkinBuy",
         [](sandbox::Call& call) {
             for (const Json& skin : call.lib()["skin"].items())
                 if (Json hero = call.player["heroes"][skin["heroId"].asInt()]; hero && skin["skinShop"]) {
                     hero.objectAt("skins").set(skin["id"].asInt(), 1);
                     return Json::object({{"skinId", skin["id"]}});
                 }
             return Json();
         },
         "NotAvailable"},
        // The skin of a hero not owned waits among the fragments; a second purchase would only take coins.
        {"a skin of the shop bought already for a hero not owned", "heroSkinBuy",
         [](sandbox::Call& call) {
             for (const Json& skin : call.lib()["skin"].items())
                 if (!call.player["heroes"][skin["heroId"].asInt()] && skin["skinShop"]) {
                     const Json args = Json::object({{"skinId", skin["id"]}});
                     sandbox::grant(call, sandbox::times(skin["skinShop"]["cost"], 2));
                     answer(call, "heroSkinBuy", args);
                     return args;
                 }
             return Json();
         },
         "NotAvailable"},
        // Read as one, it took one key for one summon: the count must be whole, as every other count is.
        {"half a summon of the circle", "titanUseSummonCircle",
         [](sandbox::Call&) { return Json::object({{"circleId", 1}, {"paid", false}, {"amount", 1.5}}); },
         "InvalidArgument"},
        // Each summon is drawn on its own: a stock of keys near the largest number would hold the sandbox for
        // hours.
        {"more summons of the circle at once than are drawn", "titanUseSummonCircle",
         [](sandbox::Call& call) {
             sandbox::setOwned(call, "coin", sandbox::coinId(call, "summon_key"), INT_MAX);
             return Json::object(
                 {{"circleId", 1}, {"paid", false}, {"amount", sandbox::MAX_DRAWS_AT_ONCE + 1}});
         },
         "InvalidArgument"},
        // The arenas' windows offer to skip the wait only while a battle is left to fight after it.
        {"a skip of the arena's wait with no battle left", "arenaSkipCooldown",
         [](sandbox::Call& call) { return waitWithNoBattleLeft(call, "arena_battle", "arena_cooldown"); },
         "NotAvailable"},
        {"a skip of the grand arena's wait with no battle left", "grandSkipCooldown",
         [](sandbox::Call& call) {
             return waitWithNoBattleLeft(call, "grand_arena_battle", "grand_arena_cooldown");
         },
         "NotAvailable"},
        // A clanmate who has just left is told so softly; a stranger, in a clan or none, was never a member.
        {"a promotion of a stranger in no clan", "clanChangeRole",
         [](sandbox::Call& call) {
             return Json::object({{"id", stranger(call)}, {"newRole", sandbox::OFFICER}});
         },
         "NotFound"},
        {"a dismissal of a stranger in no clan", "clanDismissMember",
         [](sandbox::Call& call) { return Json::object({{"id", stranger(call)}}); }, "NotFound"},
        {"a gift for a stranger in no clan", "clanSendGifts",
         [](sandbox::Call& call) { return Json::object({{"ids", Json::array({stranger(call)})}}); },
         "NotFound"},
        {"a promotion of a member of another clan", "clanChangeRole",
         [](sandbox::Call& call) {
             return Json::object({{"id", strangerInAClan(call)}, {"newRole", sandbox::OFFICER}});
         },
         "NotFound"},
        {"a dismissal of a member of another clan", "clanDismissMember",
         [](sandbox::Call& call) { return Json::object({{"id", strangerInAClan(call)}}); }, "NotFound"},
        {"a gift for a member of another clan", "clanSendGifts",
         [](sandbox::Call& call) { return Json::object({{"ids", Json::array({strangerInAClan(call)})}}); },
         "NotFound"},
        // A mate who has just left is told so softly, as the clan's log tells his going; no log names a
        // stranger.
        {"a New Year present for a stranger in no clan", "newYearGiftSend",
         [](sandbox::Call& call) {
             startSeason(call);
             return Json::object(
                 {{"userId", stranger(call)}, {"giftNum", 1}, {"amount", 1}, {"inReplayTo", 0}});
         },
         "NotFound"},
        {"a New Year present for a member of another clan", "newYearGiftSend",
         [](sandbox::Call& call) {
             startSeason(call);
             return Json::object(
                 {{"userId", strangerInAClan(call)}, {"giftNum", 1}, {"amount", 1}, {"inReplayTo", 0}});
         },
         "NotFound"},
        // Read as one, it sent one box for one box's price: the count must be whole here too.
        {"half a present of the New Year", "newYearGiftSend",
         [](sandbox::Call& call) {
             startSeason(call);
             const std::vector<std::string> members = sandbox::ownClan(call)["members"].asStrings();
             const auto mate =
                 std::ranges::find_if(members, [&](const auto& id) { return id != call.userId(); });
             return Json::object({{"userId", *mate}, {"giftNum", 1}, {"amount", 1.5}, {"inReplayTo", 0}});
         },
         "InvalidArgument"},
    };
    for (const Forgery& forgery : forgeries) {
        Json args;
        onServer([&](sandbox::Call& call) { args = forgery.args(call); });
        EXPECT_EQ(refusal(forgery.name, args), forgery.refusal) << forgery.what;
    }
}

// The shops, the merchants and the town chest sell only what the player's own document says is on sale.
TEST_F(ForgedCalls, ShopsMerchantsAndTheChestSellNothingThatIsNotOnSale) {
    login();
    const Forgery forgeries[] = {
        {"a free opening of the chest with none left", "chestBuy",
         [](sandbox::Call& call) {
             const Json chest = call.lib()["chest"]["town"];
             sandbox::Refillable openings(call, chest["freeRefill"].asInt());
             openings.spend(openings.value());
             return Json::object({{"chest", "town"}, {"free", true}, {"pack", false}});
         },
         "There are no free openings of this chest left today. Nothing was spent."},
        {"a free pack of the chest", "chestBuy",
         [](sandbox::Call& call) {
             const Json chest = call.lib()["chest"]["town"];
             sandbox::Refillable openings(call, chest["freeRefill"].asInt());
             openings.spend(openings.value());
             return Json::object({{"chest", "town"}, {"free", true}, {"pack", true}});
         },
         "There are no free openings of this chest left today. Nothing was spent."},
        {"a chest that does not exist", "chestBuy",
         [](sandbox::Call&) { return Json::object({{"chest", "gold"}, {"free", false}, {"pack", false}}); },
         "NotFound"},
        {"the goods of a shop above the player's level", "shopGet",
         [](sandbox::Call& call) {
             for (const Json& shop : call.lib()["shop"].items())
                 if (shop["teamLevelToUnlock"].asInt() > sandbox::teamLevel(call) && !shop["mechanic"])
                     return Json::object({{"shopId", shop["id"]}});
             return Json();
         },
         "NotAvailable"},
        {"a refresh of a shop that is not refreshed", "shopRefresh",
         [](sandbox::Call& call) {
             for (const Json& shop : call.lib()["shop"].items())
                 if (shop["teamLevelToUnlock"].asInt() == 1 && !shop["resetRefillableId"])
                     return Json::object({{"shopId", shop["id"]}});
             return Json();
         },
         "NotAvailable"},
        {"a slot that the shop does not have", "shopBuy",
         [](sandbox::Call& call) {
             const Json goods = answer(call, "shopGet", Json::object({{"shopId", 1}}));
             return Json::object({{"shopId", 1}, {"slot", 99}, {"refreshTime", goods["refreshTime"]}});
         },
         "NotFound"},
        {"a merchant's offer with no merchant visiting", "personalMerchantBuy",
         [](sandbox::Call&) { return Json::object(); }, "NotAvailable"},
        {"the permanent merchant's offer for a hero not owned", "personalMerchantEquipHero",
         [](sandbox::Call& call) {
             call.player.set("level", 30);
             return Json::object({{"heroId", 6}});
         },
         "NotFound"},
    };
    for (const Forgery& forgery : forgeries) {
        Json args;
        onServer([&](sandbox::Call& call) { args = forgery.args(call); });
        EXPECT_EQ(refusal(forgery.name, args), forgery.refusal) << forgery.what;
    }
}

/// The call that puts the piece of gear of a slot that `picks` chooses into its hero, with the piece at hand
/// unless told otherwise. `picks` may change the hero to make the slot fit.
Json gearInsertion(sandbox::Call& call,
                   const std::function<bool(Json hero, int slot, const Json& gear)>& picks,
                   bool atHand = true) {
    for (const auto& [id, hero] : call.player["heroes"].members()) {
        const Json colour = call.describe("hero", Json(id).asInt())["color"][hero["color"].asInt()];
        for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot) {
            const Json gear = sandbox::describeItem(call, "gear", colour["items"][slot].asInt());
            if (!picks(hero, slot, gear))
                continue;
            if (atHand)
                sandbox::grant(call, sandbox::resource("gear", gear["id"].asInt(), 1));
            return Json::object({{"heroId", Json(id).asInt()}, {"slot", slot}});
        }
    }
    return Json();
}

bool emptySlot(const Json& hero, int slot) {
    return !hero["slots"][slot].hasValue();
}

// A piece of gear goes into an empty slot of the hero's own colour, once, and only when the hero has its
// level.
// A shop renewed at midnight draws one assortment a day, however its player hops between the farthest zones:
// at ten UTC the day has begun fourteen hours east, at noon twelve hours west, and a hop west at ten and back
// east at noon finds a midnight passed each time, but no day later by his calendar than the one drawn.
TEST_F(ForgedCalls, AShopRenewsOnceADayHoweverTheZoneHopsAcrossTheDateLine) {
    login(Profile::Veteran);
    const std::string userId = serverPlayer()["id"].asString();
    quit();
    std::set<int64_t> assortments;
    int64_t now = 0;
    const auto visitIn = [&](int zone) {
        server().act(userId, [&](sandbox::Call& call) {
            answer(call, "setTimeZone", Json::object({{"timeZone", zone}}));
            answer(call, "shopGet", Json::object({{"shopId", 3}}));
            assortments.insert(call.player["shops"]["3"]["period"].asInt64());
            now = call.now;
        });
    };
    const auto skip = [](int64_t seconds) { Scheduler::instance().skip(seconds * 1000); };
    visitIn(14);
    skip(sandbox::DAY - (now - 10 * sandbox::HOUR) % sandbox::DAY + 30);
    const int days = 4;
    for (int day = 0; day < days; ++day) {
        visitIn(-12);
        skip(2 * sandbox::HOUR);
        visitIn(14);
        skip(22 * sandbox::HOUR);
    }
    EXPECT_LE(assortments.size(), days + 1);
}

// The debug console's call has the caller's clan take part in the war between servers, with its companions as
// champions, armed for it. Another player of the clan keeps the heroes and titans he had.
TEST_F(ForgedCalls, TheWarTestCallArmsNoOtherPlayerOfTheClan) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        const std::vector<std::string> members = clan["members"].asStrings();
        const auto mate = std::ranges::find_if(members, [&](const auto& id) { return id != call.userId(); });
        ASSERT_NE(mate, members.end());
        Json other = call.user(*mate);
        other.remove("hoursAway");
        other.set("heroes", Json::object({{"1", sandbox::makeUnit(call, 1, 10, 1, 1)}}))
            .set("titans", Json::object());
        answer(call, "globalClanWarTestMakeWar",
               Json::object({{"attackersId", clan["id"]}, {"defendersId", 0}}));
        ASSERT_TRUE(sandbox::ownClan(call)["globalWar"]["enabled"].asBool());
        EXPECT_EQ(call.user(*mate)["heroes"].keys(), std::vector<std::string>{"1"});
        EXPECT_EQ(call.user(*mate)["titans"].size(), 0u);
        EXPECT_FALSE(velmora::contains(sandbox::ownClan(call)["guardsmen"].asStrings(), *mate));
    });
}

// The console's test start of the war on the server counts for the week's standing and its letters, as the
// day's matching does: only a member of the war's level who may name the clan's champions starts it, and only
// against another clan of its server.
TEST_F(ForgedCalls, TheTestWarOnTheServerIsStartedOnlyByWhoMayNameChampionsAgainstAClanOfItsServer) {
    login(Profile::Veteran);
    Json own, rival, stranger;
    int warLevel = 0;
    onServer([&](sandbox::Call& call) {
        const Json clan = sandbox::ownClan(call);
        own = clan["id"];
        rival = call.document("clanWarRival", clan["serverId"].asString())["clanId"];
        // Another clan, moved to a server of its own.
        for (Json other : call.documents("clan"))
            if (other["id"].hasValue() && other["id"] != own && other["id"] != rival) {
                other.set("serverId", clan["serverId"].asInt() + 1);
                stranger = other["id"];
                break;
            }
        warLevel = sandbox::mechanicLevel(call, "clan_pvp");
    });
    ASSERT_TRUE(rival.hasValue() && stranger.hasValue());
    const auto war = [&](const Json& defenders) {
        return Json::object({{"attackers", own}, {"defenders", defenders}});
    };

    EXPECT_EQ(anyRefusal("testClanWarMakeWar", war(stranger)), "NotFound") << "a clan of another server";
    onServer([&](sandbox::Call& call) { call.player.set("level", warLevel - 1); });
    EXPECT_EQ(anyRefusal("testClanWarMakeWar", war(rival)), "NotAvailable") << "below the war's level";
    onServer([&](sandbox::Call& call) { call.player.set("level", warLevel); });
    for (const int rank : {sandbox::MEMBER, sandbox::OFFICER}) {
        takeClanRole(rank);
        EXPECT_EQ(anyRefusal("testClanWarMakeWar", war(rival)), "NotPermitted") << "the rank " << rank;
    }
    takeClanRole(sandbox::WARLORD);
    EXPECT_EQ(anyRefusal("testClanWarMakeWar", war(rival)), "") << "the warlord, who names the champions";
    onServer([](sandbox::Call& call) { EXPECT_TRUE(sandbox::clanWarOf(call).hasValue()); });
}

// Enemies asked for before the defence was set are those of the ladder's foot. A team past the novices'
// levels enters above them, and the first offered would be a novice below him: a sure win.
TEST_F(ForgedCalls, AnArenaAttackTakesOnlyEnemiesOfThePlaceThatThePlayerEntered) {
    login();
    const Json team = Json::array({1, 2, 3, 4, 5});
    std::string novice;
    onServer([&](sandbox::Call& call) {
        call.player.set("level", 35);
        for (const Json& id : team.items())
            call.player.objectAt("heroes").set(id.asInt(), sandbox::makeUnit(call, id.asInt(), 35, 2, 4));
        novice = answer(call, "arenaFindEnemies", Json::object()).items().front()["userId"].asString();
        answer(call, "arenaSetHeroes", Json::object({{"heroes", team}}));
        const std::vector<std::string> ladder = call.document("arena", "ladder")["arena"].asStrings();
        ASSERT_GT(std::ranges::find(ladder, novice), std::ranges::find(ladder, call.userId()))
            << "the novice stands below him";
    });
    EXPECT_EQ(refusal("arenaAttack", Json::object({{"userId", novice}, {"heroes", team}})), "NotAvailable");
}

TEST_F(ForgedCalls, GearGoesOnlyIntoAnEmptySlotOfAHeroOfItsLevel) {
    login();
    const Forgery forgeries[] = {
        {"a piece into a slot that holds one", "heroInsertItem",
         [](sandbox::Call& call) {
             return gearInsertion(call, [](Json hero, int slot, const Json&) {
                 hero.objectAt("slots").set(slot, 0);
                 return true;
             });
         },
         "NotAvailable"},
        {"a piece for a hero below its level", "heroInsertItem",
         [](sandbox::Call& call) {
             return gearInsertion(call, [](Json hero, int slot, const Json& gear) {
                 if (!emptySlot(hero, slot) || gear["heroLevel"].asInt() <= 1)
                     return false;
                 hero.set("level", gear["heroLevel"].asInt() - 1);
                 return true;
             });
         },
         "NotAvailable"},
        {"a piece not at hand", "heroInsertItem",
         [](sandbox::Call& call) {
             return gearInsertion(
                 call,
                 [&call](Json hero, int slot, const Json& gear) {
                     return emptySlot(hero, slot) && hero["level"].asInt() >= gear["heroLevel"].asInt() &&
                            !call.player["inventory"]["gear"][gear["id"].asInt()];
                 },
                 false);
         },
         "NotEnough"},
        {"a seventh slot", "heroInsertItem",
         [](sandbox::Call&) { return Json::object({{"heroId", 1}, {"slot", HeroColorData::SLOTS_COUNT}}); },
         "NotFound"},
        {"a slot before the first", "heroInsertItem",
         [](sandbox::Call&) { return Json::object({{"heroId", 1}, {"slot", -1}}); }, "NotFound"},
        {"a hero not owned", "heroInsertItem",
         [](sandbox::Call& call) {
             for (const Json& hero : call.lib()["hero"].items())
                 if (!call.player["heroes"][hero["id"].asInt()])
                     return Json::object({{"heroId", hero["id"]}, {"slot", 0}});
             return Json();
         },
         "NotFound"},
    };
    for (const Forgery& forgery : forgeries) {
        Json args;
        onServer([&](sandbox::Call& call) { args = forgery.args(call); });
        ASSERT_TRUE(args.hasValue()) << forgery.what;
        EXPECT_EQ(refusal(forgery.name, args), forgery.refusal) << forgery.what;
    }
}

// No window enchants gear, but the call stays: it raises an item no further than its colour's last step, and
// takes no stone that the step would take for nothing.
TEST_F(ForgedCalls, GearIsEnchantedNoFurtherThanItsColoursLastStep) {
    login(Profile::Veteran);
    Json one;
    Json stock;
    Json beyondAnyStock;
    onServer([&](sandbox::Call& call) {
        for (const auto& [id, hero] : call.player["heroes"].members()) {
            const Json items =
                call.describe("hero", Json(id).asInt())["color"][hero["color"].asInt()]["items"];
            for (const auto& [slot, points] : hero["slots"].members()) {
                const Json gear = sandbox::describeItem(call, "gear", items[slot].asInt());
                const std::vector<Json> steps =
                    sandbox::findRecord(call.lib()["enum"]["itemColor"], "id", gear["color"])["enchantCost"]
                        .items();
                if (steps.empty())
                    continue;
                hero["slots"].set(slot, steps.back()["enchantValue"].asInt() - 5);
                const int stone = Json(runeStones(call, 1)["items"]["consumable"].keys().front()).asInt();
                sandbox::setOwned(call, "consumable", stone, INT_MAX);
                const auto stones = [&](double amount) {
                    return Json::object(
                        {{"items",
                          Json::object({{"consumable", Json::object({{std::to_string(stone), amount}})}})},
                         {"heroId", Json(id).asInt()},
                         {"slot", Json(slot).asInt()}});
                };
                one = stones(1);
                stock = stones(INT_MAX);
                beyondAnyStock = stones(9e18);
                return;
            }
        }
    });
    ASSERT_TRUE(one.hasValue()) << "no hero wears gear that enchants";
    // A whole stock of stones is worth more points than a whole number holds.
    EXPECT_EQ(refusal("heroEnchantItem", stock), "MaxLevel") << "all but one would be lost";
    // Nor may a count past any stock wrap the points around to a few, before the stones are counted.
    EXPECT_EQ(refusal("heroEnchantItem", beyondAnyStock), "MaxLevel");
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(answer(call, "heroEnchantItem", one).asInt(), 5) << "its points past the step are lost";
    });
    EXPECT_EQ(refusal("heroEnchantItem", one), "MaxLevel");
}

// Whatever is locked behind a team level (a world, a trial, a clan, an expedition's slot), a call past it is
// refused by the one name.
TEST_F(ForgedCalls, ATeamLevelTooLowIsRefusedByOneName) {
    login();
    struct Case {
        const char* what;
        const char* name;
        int level;
        std::function<Json(sandbox::Call&)> args;
    };
    const Case cases[] = {
        {"the first mission of a world above the team", "missionStart", 1,
         [](sandbox::Call& call) {
             for (const Json& mission : call.lib()["mission"].items())
                 if (call.lib()["world"][mission["world"].asInt()]["teamLevel"].asInt() > 1)
                     return Json::object({{"id", mission["id"]}, {"heroes", someHeroes(call)}});
             return Json();
         }},
        {"a trial above the team", "trialStart", 1,
         [](sandbox::Call& call) {
             for (const Json& trial : call.lib()["trial"]["battle"].items())
                 if (trial["teamLevel"].asInt() > 1)
                     return Json::object({{"id", trial["id"]}, {"heroes", someHeroes(call)}});
             return Json();
         }},
        {"a clan that asks for more than the clans' opening level", "clanJoin", 20,
         [](sandbox::Call& call) {
             return Json::object({{"clanId", sandbox::clanTitled(call, "Stormcallers")["id"]}});
         }},
    };
    for (const Case& c : cases) {
        Json args;
        onServer([&](sandbox::Call& call) {
            call.player.set("level", c.level);
            args = c.args(call);
        });
        ASSERT_TRUE(args.hasValue()) << c.what;
        EXPECT_EQ(refusal(c.name, args), "NotEnoughTeamLevel") << c.what;
    }
}

/// A skin of a hero of the player's: a default one, or one that the shop sells and that he has not got.
Json ownedHerosSkin(const sandbox::Call& call, bool forSale) {
    for (const Json& skin : call.lib()["skin"].items()) {
        const Json hero = call.player["heroes"][skin["heroId"].asInt()];
        const bool fits =
            forSale ? skin["skinShop"] && !hero["skins"][skin["id"].asInt()] : skin["isDefault"].asBool();
        if (hero && fits)
            return Json::object({{"heroId", skin["heroId"]}, {"skinId", skin["id"]}});
    }
    return Json();
}

// The forge's runes and titan gifts, the artifacts and the skins open with their features' team levels, which
// the client's windows wait for: below them the same call is refused, at them it is judged as ever.
TEST_F(ForgedCalls, RunesGiftsArtifactsAndSkinsOpenWithTheirFeatures) {
    login(Profile::Veteran);
    struct Case {
        const char* name;
        const char* feature;
        std::function<Json(sandbox::Call&, const Json& hero)> args;
    };
    const Case cases[] = {
        {"heroEnchantRune", "enchant",
         [](sandbox::Call& call, const Json& hero) {
             return runeStones(call, 1).set("heroId", hero).set("tier", 0);
         }},
        {"heroEnchantRuneStarmoney", "enchant",
         [](sandbox::Call&, const Json& hero) {
             return Json::object({{"heroId", hero}, {"tier", 0}, {"starmoney", 0}});
         }},
        {"heroTitanGiftLevelUp", "titan_gift",
         [](sandbox::Call&, const Json& hero) { return Json::object({{"heroId", hero}}); }},
        {"heroTitanGiftDrop", "titan_gift",
         [](sandbox::Call&, const Json& hero) { return Json::object({{"heroId", hero}}); }},
        {"heroArtifactEvolve", "artifact",
         [](sandbox::Call&, const Json& hero) { return Json::object({{"heroId", hero}, {"slotId", 0}}); }},
        {"artifactFragmentBuy", "artifact",
         [](sandbox::Call& call, const Json&) {
             const Json artifact = call.lib()["artifact"]["id"].items().front();
             return Json::object({{"artifactId", artifact["id"]}, {"amount", 1}});
         }},
        // The same fragments through the general buy, which no window sends.
        {"inventoryBuy", "artifact",
         [](sandbox::Call& call, const Json&) {
             const Json artifact = call.lib()["artifact"]["id"].items().front();
             return Json::object(
                 {{"type", "artifact"}, {"libId", artifact["id"]}, {"amount", 1}, {"fragment", true}});
         }},
        {"heroSkinUpgrade", "skin",
         [](sandbox::Call& call, const Json&) { return ownedHerosSkin(call, true); }},
        {"heroSkinChange", "skin",
         [](sandbox::Call& call, const Json&) { return ownedHerosSkin(call, false); }},
        {"heroSkinBuy", "skin", [](sandbox::Call& call, const Json&) { return ownedHerosSkin(call, true); }},
    };
    for (const Case& c : cases) {
        Json args;
        int opening = 0;
        onServer([&](sandbox::Call& call) {
            args = c.args(call, Json(call.player["heroes"].keys().front()).asInt());
            opening = sandbox::mechanicLevel(call, c.feature);
            call.player.set("level", opening);
        });
        ASSERT_TRUE(args.hasValue()) << c.name;
        EXPECT_NE(refusal(c.name, args), "NotAvailable") << c.name << " at team level " << opening;
        onServer([&](sandbox::Call& call) { call.player.set("level", opening - 1); });
        EXPECT_EQ(refusal(c.name, args), "NotAvailable") << c.name << " at team level " << opening - 1;
    }
}

TEST_F(ForgedCalls, AMissionThatDidNotReplayAsClaimedCountsForNoQuest) {
    constexpr int MISSIONS_TODAY = 10001;
    login(Profile::Veteran);
    onServer([&](sandbox::Call& call) {
        const int mission = raidableMission(call);
        const Json quest = call.player["quests"][MISSIONS_TODAY];
        ASSERT_TRUE(quest.hasValue());
        const int progress = quest["progress"].asInt();

        answer(call, "missionStart", Json::object({{"id", mission}, {"heroes", someHeroes(call)}}));
        const Json claim = Json::object({{"win", true}, {"stars", 4}});
        const Json ended = answer(
            call, "missionEnd",
            Json::object({{"id", mission}, {"result", claim}, {"progress", Json::array({Json::object()})}}));
        EXPECT_TRUE(ended.has("error")) << ended.dump();
        EXPECT_EQ(call.player["quests"][MISSIONS_TODAY]["progress"].asInt(), progress);

        answer(call, "missionRaid", Json::object({{"id", mission}, {"times", 1}}));
        EXPECT_EQ(call.player["quests"][MISSIONS_TODAY]["progress"].asInt(), progress + 1) << "a raid counts";
    });
}

/// A battle of the clan raid's open stage, begun by the player with the boss's recommended heroes whom he
/// has.
struct RaidBattle {
    Json stage;
    Json boss;
    Json started;
};

RaidBattle startRaidBattle(sandbox::Call& call) {
    RaidBattle raid;
    for (const Json& candidate : call.lib()["raid"]["stage"].items())
        if (candidate["startDate"].asInt64() <= call.now && call.now < candidate["endDate"].asInt64())
            raid.stage = candidate;
    if (!raid.stage.hasValue())
        return raid;
    raid.boss = sandbox::findRecord(call.lib()["raid"]["boss"], "id", raid.stage["stageData"]["raidboss"]);
    Json heroes = Json::array();
    for (const int id : raid.boss["recommendedHeroes"].asInts())
        if (call.player["heroes"][id] && heroes.size() < 5)
            heroes.push(id);
    raid.started = answer(call, "clanRaidStartBattle",
                          Json::object({{"raidId", raid.stage["raidId"]}, {"heroes", heroes}}));
    return raid;
}

battle::BattleOutcome fight(sandbox::Call& call, const Json& record) {
    const battle::BattleTables& tables = call.batch().server.content().battleTables();
    return battle::runBattleRecord(record, tables.config(record["config"].asString()), tables);
}

/// A skip to a minute of the next hour that no companion holds the raid's boss in.
double aMinuteNoCompanionHolds(double now) {
    return static_cast<double>((static_cast<int64_t>(now) / sandbox::HOUR + 1) * sandbox::HOUR + 90);
}

// The replay reads each unit's end under its place in the team, so a progress may name other units before the
// boss: a fallen one first would have counted the boss's whole health as the battle's damage.
TEST_F(ForgedCalls, ARaidBattlesDamageIsWhatTheBossHimselfLost) {
    login(Profile::Veteran);
    skipToServerTime(aMinuteNoCompanionHolds(serverNow()));
    onServer([](sandbox::Call& call) {
        const auto [stage, boss, started] = startRaidBattle(call);
        ASSERT_TRUE(stage.hasValue());
        ASSERT_FALSE(started.has("error")) << started.dump();
        const Json record = started["battle"];
        const battle::BattleOutcome fought = fight(call, record);
        Json progress = fought.progress();
        Json ends = progress[progress.size() - 1]["defenders"];
        const Json own = ends["heroes"];
        const int before = record["defenders"][0].items().front()["state"]["hp"].asInt();
        const int lost = before - own.items().front()["hp"].asInt();
        ends.set("heroes", Json::object({{"0", Json::object({{"hp", 0}, {"isDead", true}})}}).merge(own));
        const Json ended =
            answer(call, "clanRaidEndBattle",
                   Json::object({{"id", boss["id"]},
                                 {"result", Json::object({{"win", fought.win}, {"stars", fought.stars}})},
                                 {"progress", progress}}));
        ASSERT_FALSE(ended.has("error")) << ended.dump();
        EXPECT_EQ(ended["damage"].asInt(), lost);
        EXPECT_LT(lost, before) << "the battle left the boss standing";
    });
}

/// The answer of "clanRaidGetAll", asked by that member of his clan.
Json raidsSeenBy(sandbox::Call& call, const Json& member) {
    sandbox::Call look(call.batch(), "clanRaidGetAll", Json::object());
    look.player = member;
    call.batch().server.registry().dispatch(look);
    return look.response;
}

Json raidRecord(sandbox::Call& call, const Json& member, const Json& stage) {
    return sandbox::findRecord(raidsSeenBy(call, member)["raids"], "stageId", stage["id"]);
}

int raidTriesLeft(sandbox::Call& call, const Json& member, const Json& stage) {
    return raidsSeenBy(call, member)["tries"][stage["raidId"].asString()][stage["id"].asString()].asInt();
}

// A member who leaves his clan, or is dismissed, in the middle of a raid battle takes it with him: the boss
// he held is free to his former clanmates at once, the try is his again, since the battle counts for nothing,
// and the battle, ended in a clan he has joined since, takes nothing off that clan's boss, which it never
// fought.
TEST_F(ForgedCalls, ARaidBattleUnderWayAsItsMemberLeavesTheClanGoesWithHim) {
    login(Profile::Veteran);
    skipToServerTime(aMinuteNoCompanionHolds(serverNow()));
    onServer([](sandbox::Call& call) {
        const auto [stage, boss, started] = startRaidBattle(call);
        ASSERT_FALSE(started.has("error")) << started.dump();
        Json former = sandbox::ownClan(call);
        const Json mate = call.document("user", former["members"].asStrings().back());
        ASSERT_NE(mate["id"].asString(), call.userId());
        ASSERT_EQ(raidRecord(call, mate, stage)["blockUserId"].asString(), call.userId());
        const int triesLeft = raidTriesLeft(call, call.player, stage);
        sandbox::dismissFromClan(call, former, call.userId(), call.userId());
        EXPECT_NE(raidRecord(call, mate, stage)["blockUserId"].asString(), call.userId())
            << "the boss is free to the clan he has left";

        Json joined = sandbox::clanTitled(call, "Open Hearth");
        sandbox::enrol(joined, call.player, sandbox::MEMBER);
        EXPECT_EQ(raidTriesLeft(call, call.player, stage), triesLeft + 1);
        const int health = raidRecord(call, call.player, stage)["enemy"][0]["state"]["hp"].asInt();
        const battle::BattleOutcome fought = fight(call, started["battle"]);
        std::string refused;
        try {
            answer(call, "clanRaidEndBattle",
                   Json::object({{"id", boss["id"]},
                                 {"result", Json::object({{"win", fought.win}, {"stars", fought.stars}})},
                                 {"progress", fought.progress()}}));
        } catch (const sandbox::CallError& error) {
            refused = error.name;
        }
        EXPECT_EQ(refused, "NotFound");
        EXPECT_EQ(raidRecord(call, call.player, stage)["enemy"][0]["state"]["hp"].asInt(), health);
    });
}

// An elite mission's battle may end after a raid has spent the day's last try: its win has no try to count.
TEST_F(ForgedCalls, AnEliteWinAfterARaidTookTheLastTryIsRefused) {
    login(Profile::Veteran);
    Json args;
    onServer([&](sandbox::Call& call) {
        for (const Json& mission : call.lib()["mission"].items())
            if (mission["isHeroic"].asBool() &&
                call.player["missions"][mission["id"].asInt()]["stars"] == 3) {
                const Json id = mission["id"];
                call.player["missions"][id.asInt()].set("triesSpent", 2);
                const Json started =
                    answer(call, "missionStart", Json::object({{"id", id}, {"heroes", someHeroes(call)}}));
                ASSERT_FALSE(started.has("error")) << started.dump();
                const Json raid = answer(call, "missionRaid", Json::object({{"id", id}, {"times", 1}}));
                ASSERT_FALSE(raid.has("error")) << raid.dump();
                const battle::BattleTables& tables = call.batch().server.content().battleTables();
                const battle::BattleOutcome fought =
                    battle::runBattleRecord(started, tables.config(started["config"].asString()), tables);
                ASSERT_TRUE(fought.win);
                args = Json::object({{"id", id},
                                     {"result", Json::object({{"win", true}, {"stars", fought.stars}})},
                                     {"progress", fought.progress()}});
                return;
            }
    });
    ASSERT_TRUE(args.hasValue()) << "the veteran has won no elite mission with three stars";
    EXPECT_EQ(refusal("missionEnd", args), "NotEnough");
}

// The daily bonus's month starts once: hopping west across the turn of the month, and east again, found a
// month other than the one kept each time and opened its first day anew.
TEST_F(ForgedCalls, ADailyBonusMonthStartsOnceHoweverTheZoneHopsAcrossItsTurn) {
    login();
    // An hour into a month by UTC: the month has begun fourteen hours east, and not yet twelve hours west.
    using namespace std::chrono;
    const year_month_day today{floor<days>(sys_seconds(seconds(serverNow())))};
    const sys_days nextMonth{(today.year() / today.month() / 1) + months(1)};
    skipToServerTime(static_cast<double>(nextMonth.time_since_epoch() / 1s + sandbox::HOUR));
    onServer([&](sandbox::Call& call) {
        answer(call, "setTimeZone", Json::object({{"timeZone", 14}}));
        const Json taken = answer(call, "dailyBonusFarm", Json::object({{"vip", 0}}));
        ASSERT_FALSE(taken.has("error")) << taken.dump();
        answer(call, "setTimeZone", Json::object({{"timeZone", -12}}));
    });
    EXPECT_EQ(refusal("dailyBonusFarm", Json::object({{"vip", 0}})), "NotAvailable") << "in the month before";
    onServer([&](sandbox::Call& call) { answer(call, "setTimeZone", Json::object({{"timeZone", 14}})); });
    EXPECT_EQ(refusal("dailyBonusFarm", Json::object({{"vip", 0}})), "NotAvailable")
        << "back in the new month";
}

// The league arena's offer is made for the player's place, and the client asks for another after each battle:
// kept, it let him beat the rival worth double again once he had passed him.
TEST_F(ForgedCalls, ALeagueArenaOfferServesOneBattle) {
    login(Profile::Veteran);
    // Two hours into the next day, well inside its period.
    int64_t nextDay = 0;
    onServer([&](sandbox::Call& call) { nextDay = call.nextDayTs(); });
    skipToServerTime(static_cast<double>(nextDay + 2 * sandbox::HOUR));
    Json args;
    onServer([&](sandbox::Call& call) {
        const Json doubled = answer(call, "arenaLeagueFindEnemies", Json::object())[0];
        ASSERT_EQ(doubled["pointsMultiplier"].asInt(), 2);
        args = Json::object({{"userId", doubled["userId"]}, {"heroes", someHeroes(call)}});
        const Json record = answer(call, "arenaLeagueAttack", args)["battle"];
        ASSERT_TRUE(record.hasValue());
        const battle::BattleTables& tables = call.batch().server.content().battleTables();
        const battle::BattleOutcome fought =
            battle::runBattleRecord(record, tables.config(record["config"].asString()), tables);
        const Json ended =
            answer(call, "arenaLeagueEndBattle",
                   Json::object({{"result", Json::object({{"win", fought.win}, {"stars", fought.stars}})},
                                 {"progress", fought.progress()}}));
        ASSERT_FALSE(ended.has("error")) << ended.dump();
    });
    EXPECT_EQ(refusal("arenaLeagueAttack", args), "NotAvailable") << "the offer of the battle before";
    onServer([&](sandbox::Call& call) { answer(call, "arenaLeagueFindEnemies", Json::object()); });
    const Json offered = serverPlayer()["league"]["enemies"];
    ASSERT_FALSE(offered.empty());
    args.set("userId", offered[0]["id"]);
    EXPECT_EQ(refusal("arenaLeagueAttack", args), "") << "a new offer";
}

TEST_F(ForgedCalls, AUserWhoMovedToAnotherServerPlaysThereAlone) {
    login(Profile::Veteran);
    EXPECT_EQ(refusal("userMigrate", Json::object({{"serverId", 2}})), "NotAvailable") << "he leads a clan";
    std::string moved;
    onServer([&](sandbox::Call& call) {
        moved = call.userId();
        answer(call, "clanDisband", Json::object());
        answer(call, "userMigrate", Json::object({{"serverId", 2}}));
        EXPECT_FALSE(call.document("user", call.player[sandbox::MOVED_TO].asString()).has("clanId"));
    });
    // The client has not yet heard of the move, and names the old user.
    EXPECT_EQ(refusal("heroGetAll", Json::object()), "Migrated");
    EXPECT_EQ(refusal("userChange", Json::object({{"id", moved}})), "Migrated");
    EXPECT_EQ(refusal("userMigrate", Json::object({{"serverId", 3}})), "Migrated") << "a second copy of it";
    EXPECT_EQ(refusal("serverGetAll", Json::object()), "") << "its account's calls still go through";
}

// A purchase whose confirmation had not reached the server when its user moved waits in the account's queue;
// the user left behind plays no more, so the one he became takes it, once.
TEST_F(ForgedCalls, APurchaseUnconfirmedAsItsUserMovedIsTheNewUsersOnce) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        const Json order = Json::object({{"op", "purchase"},
                                         {"account", call.player["accountId"].clone()},
                                         {"user", call.userId()},
                                         {"productId", "velmora.gems.100"},
                                         {"order", "1"}});
        const Json receipt = sandbox::TestStore(call.batch().documents, call.lib()).answer(order)["receipt"];
        answer(call, "clanDisband", Json::object());
        answer(call, "userMigrate", Json::object({{"serverId", 2}}));
        sandbox::Call moved(call.batch(), "billingCompleteMobileTransaction",
                            Json::object({{"receipt", receipt.clone()}}));
        moved.player = call.document("user", call.player[sandbox::MOVED_TO].asString());
        const int gems = moved.player["starMoney"].asInt();
        call.batch().server.registry().dispatch(moved);
        EXPECT_FALSE(moved.response.has("softError")) << moved.response.dump();
        EXPECT_GT(moved.player["starMoney"].asInt(), gems);

        call.batch().server.registry().dispatch(moved);
        EXPECT_EQ(moved.response["error"], "Already: completed");
    });
}

} // namespace
} // namespace velmora::test
