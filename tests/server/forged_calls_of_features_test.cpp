#include "base/collections.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/offers.h"
#include "sandbox/server.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

// Forged calls of the chests, the boss, the clan and its war: arguments of a shape that no window sends, and
// calls of a feature below the team level at which its windows open; and of the profile, the heroes, the
// tower, the campaign, the New Year and the quiz: what the player's document does not hold.

namespace velmora::test {
namespace {

using ForgedCalls = ClientTest;

/// The name of the error with which the sandbox refuses the call on the player's own document, which fails
/// the test if the call changed it or his clan's first.
std::string refusalWithNothingChanged(sandbox::Call& call, const std::string& name, const Json& args) {
    const std::string player = call.player.dump();
    const std::string clan = sandbox::ownClan(call).dump();
    sandbox::Call request(call.batch(), name, args);
    std::string refused;
    try {
        call.batch().server.registry().dispatch(request);
    } catch (const sandbox::CallError& error) {
        refused = error.name;
    }
    EXPECT_TRUE(call.player.dump() == player) << name << " " << args.dump();
    EXPECT_TRUE(sandbox::ownClan(call).dump() == clan) << name << " " << args.dump();
    return refused;
}

/// A clanmate of the player's, the first that is not the player.
Json clanmate(sandbox::Call& call) {
    for (const std::string& id : sandbox::ownClan(call)["members"].asStrings())
        if (id != call.userId())
            return Json(id);
    return Json();
}

TEST_F(ForgedCalls, ArgumentsOfAShapeThatNoWindowSendsAreRefused) {
    server().options().globalClanWar = true;
    login(Profile::Veteran);
    struct Case {
        const char* what;
        const char* name;
        std::function<Json(sandbox::Call&)> args;
        const char* refusal;
    };
    const Case cases[] = {
        // Ten and a half would open ten for the price of ten, and says that the client is not ours.
        {"ten and a half openings of the artifact chest", "artifactChestOpen",
         [](sandbox::Call&) { return Json::object({{"amount", 10.5}, {"free", false}}); }, "InvalidArgument"},
        // The clan's window sends each of the day's most active members once; twice would give one member
        // the gift of another.
        {"two gifts of the clan to one member", "clanSendGifts",
         [](sandbox::Call& call) {
             return Json::object({{"ids", Json::array({clanmate(call), clanmate(call)})}});
         },
         "InvalidArgument"},
        {"a role's name that is no text", "clanUpdateRoleNames",
         [](sandbox::Call&) {
             return Json::object({{"roleNames", Json::object({{"owner", Json::array({1})}})}});
         },
         "InvalidArgument"},
        // The window sends only names and a flag that change what the clan has; the price paid for nothing.
        {"role names with no name", "clanUpdateRoleNames",
         [](sandbox::Call&) { return Json::object({{"roleNames", Json::object()}}); }, "InvalidArgument"},
        {"role names that the roles have", "clanUpdateRoleNames",
         [](sandbox::Call& call) {
             sandbox::ownClan(call).objectAt("roleNames").set("officer", "Marshal");
             return Json::object({{"roleNames", Json::object({{"officer", "Marshal"}})}});
         },
         "InvalidArgument"},
        {"the flag that the clan flies", "clanUpdateIcon",
         [](sandbox::Call& call) { return Json::object({{"icon", sandbox::ownClan(call)["icon"].clone()}}); },
         "InvalidArgument"},
        // Written out as text, they were taken: a number for a title, an object for the clan's news or a
        // message.
        {"a clan's title that is no text", "clanUpdateTitle",
         [](sandbox::Call&) { return Json::object({{"title", 123456}}); }, "InvalidArgument"},
        {"a clan's news that is no text", "clanUpdate",
         [](sandbox::Call&) { return Json::object({{"news", Json::object({{"a", 1}})}}); },
         "InvalidArgument"},
        {"a chat message that is no text", "chatSendText",
         [](sandbox::Call&) { return Json::object({{"chatType", "clan"}, {"text", 12345}}); },
         "InvalidArgument"},
        // The windows ask for the leagues of the static data; a table of another was made up, and the
        // points of one far enough off ran past the whole numbers.
        {"the table of a league past the last", "clanWarGetLeagueTop",
         [](sandbox::Call&) { return Json::object({{"league", 2147483647}, {"current", true}}); },
         "NotFound"},
        {"the table of a league before the first", "clanWarGetLeagueTop",
         [](sandbox::Call&) { return Json::object({{"league", -1}, {"current", false}}); }, "NotFound"},
        // Read as a number, these named the day of 1 January 1970 and answered its made-up battles.
        {"a day of the war between servers named by text", "globalClanWarGetDayHistory",
         [](sandbox::Call& call) { return Json::object({{"timestamp", toText(call.now)}}); },
         "InvalidArgument"},
        {"a day of the war between servers named by a list", "globalClanWarGetDayHistory",
         [](sandbox::Call& call) { return Json::object({{"timestamp", Json::array({call.now})}}); },
         "InvalidArgument"},
        {"a day of the war between servers named by a flag", "globalClanWarGetDayHistory",
         [](sandbox::Call&) { return Json::object({{"timestamp", true}}); }, "InvalidArgument"},
        // Read as a flag, any text named a champion and an empty list released one.
        {"a champion between servers named by text", "globalClanWarEnableWarrior",
         [](sandbox::Call& call) { return Json::object({{"userId", clanmate(call)}, {"enable", "yes"}}); },
         "InvalidArgument"},
        {"a champion between servers named by a number", "globalClanWarEnableWarrior",
         [](sandbox::Call& call) {
             return Json::object({{"userId", std::stoi(clanmate(call).asString())}, {"enable", true}});
         },
         "InvalidArgument"},
        {"a champion of the clan war named by text", "clanWarEnableWarrior",
         [](sandbox::Call& call) {
             return Json::object({{"users", Json::object({{clanmate(call).asString(), "no"}})}});
         },
         "InvalidArgument"},
        // Read as a list, one id on its own named nobody and was answered as done; "no" was this week.
        {"one id taken off the black list, not in a list", "clanRemoveFromBlackList",
         [](sandbox::Call& call) { return Json::object({{"ids", sandbox::ownClan(call)["blackList"][0]}}); },
         "InvalidArgument"},
        {"the league's table of a week named by text", "clanWarGetLeagueTop",
         [](sandbox::Call&) { return Json::object({{"league", 2}, {"current", "no"}}); }, "InvalidArgument"},
        {"no champions of the clan war, as a list", "clanWarEnableWarrior",
         [](sandbox::Call&) { return Json::object({{"users", Json::array()}}); }, "InvalidArgument"},
    };
    for (const Case& c : cases) {
        Json args;
        onServer([&](sandbox::Call& call) { args = c.args(call); });
        EXPECT_EQ(refusal(c.name, args), c.refusal) << c.what;
    }
}

// The boss's and the clan war's windows open with their features' team levels: a call from below comes from
// no window and is refused, one at the level is judged as ever.
TEST_F(ForgedCalls, TheBossAndTheClanWarOpenWithTheirFeatures) {
    login(Profile::Veteran);
    struct Case {
        const char* name;
        const char* feature;
        std::function<Json(sandbox::Call&)> args;
    };
    const Case cases[] = {
        {"bossBuyTries", "boss", [](sandbox::Call&) { return Json::object(); }},
        {"clanWarSetDefenceTeam", "clan_pvp",
         [](sandbox::Call&) {
             return Json::object({{"team", Json::array({1, 2})}, {"type", "clanDefence_heroes"}});
         }},
        {"clanWarEnableWarrior", "clan_pvp",
         [](sandbox::Call& call) {
             return Json::object({{"users", Json::object({{call.userId(), true}})}});
         }},
        // The leader takes a champion's team out of the plan.
        {"clanWarFillFortification", "clan_pvp",
         [](sandbox::Call& call) {
             for (const JsonMember& slot : sandbox::ownClan(call)["clanWar"]["plan"].members())
                 if (slot.value.isString())
                     return Json::object({{"slots", Json::object({{slot.key, nullptr}})}});
             return Json();
         }},
    };
    for (const Case& c : cases) {
        Json args;
        int opening = 0;
        onServer([&](sandbox::Call& call) {
            args = c.args(call);
            opening = sandbox::mechanicLevel(call, c.feature);
            call.player.set("level", opening);
        });
        ASSERT_TRUE(args.hasValue()) << c.name;
        EXPECT_EQ(refusal(c.name, args), "") << c.name << " at team level " << opening;
        onServer([&](sandbox::Call& call) { call.player.set("level", opening - 1); });
        EXPECT_EQ(refusal(c.name, args), "NotAvailable") << c.name << " at team level " << opening - 1;
    }
}

// Only a manager takes a slot from the member who holds it: a member who named it under a key written
// otherwise, "01" for "1", found no holder there and put his own team in its place.
TEST_F(ForgedCalls, AMemberTakesNoOnesSlotUnderAKeyWrittenOtherwise) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        call.player.set("clanRole", sandbox::MEMBER);
        const Json plan = sandbox::ownClan(call)["clanWar"]["plan"];
        std::string slotId;
        for (const std::string& id : sandbox::slotIdsOfType(call, "hero"))
            if (slotId.empty() && plan[id].isString() && plan[id].asString() != call.userId())
                slotId = id;
        ASSERT_FALSE(slotId.empty()) << "no clanmate holds a hero slot";
        const std::string holder = plan[slotId].asString();
        for (const std::string& key : {"0" + slotId, slotId + ".0"}) {
            sandbox::Call request(call.batch(), "clanWarFillFortification",
                                  Json::object({{"slots", Json::object({{key, call.userId()}})}}));
            call.batch().server.registry().dispatch(request);
            EXPECT_EQ(plan[slotId].asString(), holder) << key;
        }
    });
}

// A push tells the clan what changed: naming a champion again, a slot to whom it holds, a member's own role,
// or the clan's settings as they stand, answers as ever and tells nobody.
TEST_F(ForgedCalls, ACallOfTheWarsOrTheClanThatChangesNothingTellsNobody) {
    server().options().globalClanWar = true;
    login(Profile::Veteran);
    struct Case {
        const char* what;
        const char* name;
        std::function<Json(sandbox::Call&)> args;
    };
    const auto heldSlot = [](sandbox::Call& call, const char* war) {
        for (const JsonMember& slot : sandbox::ownClan(call)[war]["plan"].members())
            if (slot.value.isString())
                return Json::object({{"slots", Json::object({{slot.key, slot.value}})}});
        return Json();
    };
    const auto emptySlot = [](sandbox::Call& call, const char* war) {
        for (const std::string& id : sandbox::slotIdsOfType(call, "hero"))
            if (!sandbox::ownClan(call)[war]["plan"][id].hasValue())
                return Json::object({{"slots", Json::object({{id, nullptr}})}});
        return Json();
    };
    const Case cases[] = {
        {"a champion between servers named again", "globalClanWarEnableWarrior",
         [](sandbox::Call& call) {
             return Json::object({{"userId", sandbox::ownClan(call)["guardsmen"][0]}, {"enable", true}});
         }},
        {"a member between servers who is no champion released", "globalClanWarEnableWarrior",
         [](sandbox::Call& call) {
             for (const std::string& id : sandbox::ownClan(call)["members"].asStrings())
                 if (!contains(sandbox::ownClan(call)["guardsmen"].asStrings(), id))
                     return Json::object({{"userId", id}, {"enable", false}});
             return Json();
         }},
        {"a slot between servers given to whom it holds", "globalClanWarFillFortification",
         [&](sandbox::Call& call) { return heldSlot(call, "globalWar"); }},
        {"a slot of the clan war given to whom it holds", "clanWarFillFortification",
         [&](sandbox::Call& call) { return heldSlot(call, "clanWar"); }},
        {"an empty slot between servers emptied", "globalClanWarFillFortification",
         [&](sandbox::Call& call) { return emptySlot(call, "globalWar"); }},
        {"an empty slot of the clan war emptied", "clanWarFillFortification",
         [&](sandbox::Call& call) { return emptySlot(call, "clanWar"); }},
        // The settings window saves what it shows, changed or not.
        {"the clan's settings saved as they stand", "clanUpdate",
         [](sandbox::Call& call) {
             const Json clan = sandbox::ownClan(call);
             return Json::object({{"description", clan["description"]}, {"minLevel", clan["minLevel"]}});
         }},
        {"the clan's settings with nothing in them", "clanUpdate",
         [](sandbox::Call&) { return Json::object(); }},
        {"a member's own role given again", "clanChangeRole",
         [](sandbox::Call& call) {
             for (const std::string& id : sandbox::ownClan(call)["members"].asStrings())
                 if (call.user(id)["clanRole"].asInt() == sandbox::MEMBER)
                     return Json::object({{"id", id}, {"newRole", sandbox::MEMBER}});
             return Json();
         }},
    };
    for (const Case& c : cases)
        onServer([&](sandbox::Call& call) {
            const Json args = c.args(call);
            ASSERT_TRUE(args.hasValue()) << c.what;
            const std::string clan = sandbox::ownClan(call).dump();
            const size_t pushes = call.batch().pushes.size();
            sandbox::Call request(call.batch(), c.name, args);
            call.batch().server.registry().dispatch(request);
            EXPECT_FALSE(request.response["softError"].hasValue()) << c.what;
            EXPECT_EQ(sandbox::ownClan(call).dump(), clan) << c.what;
            EXPECT_EQ(call.batch().pushes.size(), pushes) << c.what;
        });
}

// The window hands in rune stones as a list of ids and counts, one stone at least: stones named otherwise
// were taken for no points.
TEST_F(ForgedCalls, RuneStonesNamedByNoListOfThemAreRefusedWithNothingChanged) {
    login(Profile::Veteran);
    for (const Json& stones : {Json(5), Json::array({5}), Json("5"), Json::object()})
        onServer([&](sandbox::Call& call) {
            const Json items = Json::object({{"items", Json::object({{"consumable", stones}})}});
            EXPECT_EQ(refusalWithNothingChanged(call, "clanItemsForActivity", items), "InvalidArgument");
        });
}

// Read part by part as whole numbers, a flag of another shape was a flag of zeros, or a part of it was, and
// the clan flew it for the price. Each case starts from a flag of threes, which every such reading changes,
// so that none is refused only as the flag that the clan flies already.
TEST_F(ForgedCalls, AFlagOfAnotherShapeIsRefusedWithNothingChanged) {
    login(Profile::Veteran);
    const auto flyThrees = [](sandbox::Call& call) {
        Json icon = sandbox::ownClan(call).objectAt("icon");
        for (const char* part : {"flagColor1", "flagColor2", "flagShape", "iconColor", "iconShape"})
            icon.set(part, 3);
    };
    const auto flownWith = [](sandbox::Call& call, const char* part, Json value) {
        return sandbox::ownClan(call)["icon"].clone().set(part, std::move(value));
    };
    const std::function<Json(sandbox::Call&)> flags[] = {
        [](sandbox::Call&) { return Json(5); },
        [](sandbox::Call&) { return Json("zz"); },
        [](sandbox::Call&) { return Json::array({2, 4, 9, 0, 30}); },
        [&](sandbox::Call& call) { return flownWith(call, "flagColor1", "5"); },
        [&](sandbox::Call& call) { return flownWith(call, "flagShape", 0.5); },
        [&](sandbox::Call& call) { return flownWith(call, "iconShape", Json::array({1})); },
    };
    for (const auto& flag : flags)
        onServer([&](sandbox::Call& call) {
            flyThrees(call);
            const Json args = Json::object({{"icon", flag(call)}});
            EXPECT_EQ(refusalWithNothingChanged(call, "clanUpdateIcon", args), "InvalidArgument")
                << args.dump();
        });
}

// Read as flags, a number, a text or a list opened the chests free, paid for the circle's summons and
// ran the alchemy ten times: a flag is true or false.
TEST_F(ForgedCalls, AFlagThatIsNeitherTrueNorFalseIsRefusedWithNothingChanged) {
    login(Profile::Veteran);
    const std::pair<const char*, Json> calls[] = {
        {"chestBuy", Json::object({{"chest", "town"}, {"free", 1}, {"pack", false}})},
        {"chestBuy", Json::object({{"chest", "town"}, {"free", false}, {"pack", "no"}})},
        {"artifactChestOpen", Json::object({{"amount", 1}, {"free", "yes"}})},
        {"titanUseSummonCircle", Json::object({{"circleId", 1}, {"paid", Json::array()}, {"amount", 1}})},
        {"refillableAlchemyUse", Json::object({{"multi", "no"}})},
    };
    for (const auto& [name, args] : calls)
        onServer([&](sandbox::Call& call) {
            EXPECT_EQ(refusalWithNothingChanged(call, name, args), "InvalidArgument") << name << args.dump();
        });
}

// The league caps the tries of the whole clan, which the sample clans' few champions never reach; with enough
// champions who have spent theirs, the one who has tries left finds none left to the clan.
TEST_F(ForgedCalls, TheClanWarsCapOfTriesBindsTheWholeClan) {
    login(Profile::Veteran);
    onServer([](sandbox::Call& call) {
        sandbox::clanWarStartNow(call);
        Json tries =
            sandbox::warSide(sandbox::clanWarOf(call), sandbox::ownClan(call)["id"].asInt())["tries"];
        for (int champion = 0; champion < 50; ++champion)
            tries.set(std::to_string(990000 + champion), 0);
    });
    EXPECT_EQ(refusal("clanWarTakeEmptySlots", Json::object()), "NotEnough");
}

// Each names what the player's document does not hold, and the sandbox refuses it.
TEST_F(ForgedCalls, OfTheRestAreJudgedByThePlayersOwnDocument) {
    login(Profile::Veteran);
    struct Case {
        const char* what;
        const char* name;
        std::function<Json(sandbox::Call&)> args;
        const char* refusal;
    };
    const Case cases[] = {
        {"a border not owned", "userSetBorder",
         [](sandbox::Call&) { return Json::object({{"borderId", 99}}); }, "NotAvailable"},
        {"a second user on a server where the account has one", "userCreate",
         [](sandbox::Call& call) { return Json::object({{"serverId", call.player["serverId"]}}); },
         "AlreadyExists"},
        {"a hero summoned again", "heroCraft", [](sandbox::Call&) { return Json::object({{"heroId", 1}}); },
         "AlreadyOwned"},
        // The veteran's second hero lacks a piece of gear.
        {"a new colour short of a piece of gear", "heroPromote",
         [](sandbox::Call&) { return Json::object({{"heroId", 2}}); }, "NotAvailable"},
        {"a skill raised past its hero's level", "heroUpgradeSkill",
         [](sandbox::Call& call) {
             Json hero = call.player["heroes"][1];
             const auto [skill, tier] = sandbox::skillsOf(call, 1).front();
             hero.objectAt("skills").set(skill, hero["level"].asInt());
             return Json::object({{"heroId", 1}, {"skill", tier}});
         },
         "NotAvailable"},
        {"tries of a heroic mission past the day's purchases", "missionBuyTries",
         [](sandbox::Call& call) {
             for (const Json& mission : call.lib()["mission"].items())
                 if (Json record = call.player["missions"][mission["id"].asInt()];
                     record && mission["isHeroic"].asBool()) {
                     record.set("triesSpent", 1).set("resetToday", 1000);
                     return Json::object({{"id", mission["id"]}});
                 }
             return Json();
         },
         "NotAvailable"},
        // A new climb stands on its first floor, a battle not yet fought.
        {"the next floor of the tower past a battle not won", "towerNextFloor",
         [](sandbox::Call& call) {
             call.player.remove("tower");
             return Json::object();
         },
         "NotAvailable"},
        {"a New Year present sent to another player", "newYearGiftOpen",
         [](sandbox::Call& call) {
             for (const Json& gift : call.documents("nyGift"))
                 if (gift["from"].asString() == call.userId() && gift["to"].asString() != call.userId())
                     return Json::object({{"giftId", gift["id"]}});
             return Json();
         },
         "NotFound"},
        {"an answer of the quiz with no question asked", "quizAnswer",
         [](sandbox::Call& call) {
             sandbox::startOffer(call, 180);
             call.player.objectAt("quiz").remove("question");
             return Json::object({{"answerId", 1}, {"time", 0}});
         },
         "InvalidState"},
    };
    for (const Case& c : cases) {
        Json args;
        onServer([&](sandbox::Call& call) { args = c.args(call); });
        ASSERT_TRUE(args.hasValue()) << c.what;
        EXPECT_EQ(refusal(c.name, args), c.refusal) << c.what;
    }
}

} // namespace
} // namespace velmora::test
