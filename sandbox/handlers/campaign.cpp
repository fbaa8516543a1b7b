#include "sandbox/campaign.h"

#include "sandbox/battles.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/units.h"

#include <algorithm>

// A player's "missions" holds, by mission id, {"id", "stars"} and for an elite one also today's "triesSpent"
// and "resetToday" (the refills bought today).
//
// A mission's "normalMode" has, besides what the client reads, the server's own "reward" for a win and the
// "heroXp" of each hero who fought. An enemy's drops fall with their "chance" (1 when absent), and all of
// them on the mission's first win.

namespace velmora::sandbox {

namespace {

/// The missions that the veteran has not won yet.
constexpr size_t MISSIONS_AHEAD = 2;

void giveProgress(Call& call, Profile profile) {
    Json progress = call.player.objectAt("missions");
    if (profile != Profile::Veteran)
        return;
    const std::vector<Json> missions = call.lib()["mission"].items();
    for (size_t i = 0; i + MISSIONS_AHEAD < missions.size(); ++i) {
        const Json id = missions[i]["id"];
        progress.set(id.asInt(), Json::object({{"id", id}, {"stars", i % 5 == 4 ? 2 : 3}}));
    }
}

void restoreEliteTries(Call& call) {
    for (Json record : call.player["missions"].items()) {
        record.remove("triesSpent");
        record.remove("resetToday");
    }
}

Json missionOf(const Call& call, int id) {
    const Json mission = call.lib()["mission"][id];
    // An absent mission's id reads as 0.
    require(mission.hasValue() && mission["id"].asInt() == id, "NotFound",
            concat("there is no mission ", id));
    return mission;
}

int starsOf(const Call& call, const Json& mission) {
    return mission ? missionStars(call, mission["id"].asInt()) : 0;
}

/// The mission before it in the order of play, or absent for the first.
Json previousOf(const Call& call, const Json& mission) {
    Json previous;
    const auto place = [](const Json& m) { return std::pair(m["world"].asInt(), m["index"].asInt()); };
    for (const Json& other : call.lib()["mission"].items())
        if (place(other) < place(mission) && (!previous || place(previous) < place(other)))
            previous = other;
    return previous;
}

void requireOpen(const Call& call, const Json& mission) {
    const Json world = call.lib()["world"][mission["world"].asInt()];
    requireTeamLevel(call, world["teamLevel"].asInt(), concat("world ", mission["world"].asInt()));
    const Json previous = previousOf(call, mission);
    require(starsOf(call, mission) > 0 || !previous || starsOf(call, previous) > 0, "NotAvailable",
            "the mission before it has not been won");
}

Json eliteTries(const Call& call) {
    return findRecord(call.lib()["refillable"], "ident", "eliteMission");
}

int eliteTriesLeft(const Call& call, const Json& record) {
    return eliteTries(call)["maxValue"][0].asInt() - record["triesSpent"].asInt();
}

/// The player's record of a mission, made on its first battle.
Json recordOf(Call& call, const Json& mission) {
    const int id = mission["id"].asInt();
    Json missions = call.player.objectAt("missions");
    if (!missions[id])
        missions.set(id, Json::object({{"id", id}, {"stars", 0}}));
    return missions[id];
}

Json wavesOf(const Call& call, const Json& mission) {
    Json waves = Json::array();
    for (const Json& wave : mission["normalMode"]["waves"].items())
        waves.push(enemyTeam(call, wave["enemies"]));
    return waves;
}

/// The energy that a won run costs in all, which is also what it counts for the player's clan.
int staminaOf(const Json& mission) {
    return mission["normalMode"]["cost"]["stamina"].asInt() +
           mission["normalMode"]["tryCost"]["stamina"].asInt();
}

/// One run's reward: the mission's own, and what its enemies drop. The mission's team experience comes with
/// its first win; every run brings as much as the energy it costs, so raids do not outrun the next world's
/// wins.
Json runReward(Call& call, const Json& mission, bool firstWin) {
    Json reward = mission["normalMode"]["reward"].clone();
    reward.set("experience", (firstWin ? reward["experience"].asInt() : 0) + staminaOf(mission));
    for (const Json& wave : mission["normalMode"]["waves"].items())
        for (const Json& enemy : wave["enemies"].items())
            for (const Json& drop : enemy["drop"].items())
                if (firstWin || call.random(1, 1000) <= 1000 * drop["chance"].asNumber(1))
                    reward = sum(reward, drop["reward"]);
    return reward;
}

/// Gives each hero who fought the mission's experience, after the team's so that a new team level raises the
/// cap first, and names in the reward what each truly gained: a hero at the cap gains nothing.
void grantHeroXp(Call& call, Json reward, const Json& attackers, int amount) {
    for (const Json& attacker : attackers.items()) {
        const Json hero = call.player["heroes"][attacker["id"].asInt()];
        const double before = hero["xp"].asNumber();
        if (hero)
            addExperience(call, hero, amount);
        reward.objectAt("heroXp").set(attacker["id"].asString(), hero["xp"].asNumber() - before);
    }
}

Json missionStart(Call& call) {
    const Json mission = missionOf(call, call.intArg("id"));
    requireOpen(call, mission);
    if (mission["isHeroic"].asBool())
        if (const Json record = call.player["missions"][mission["id"].asInt()])
            require(eliteTriesLeft(call, record) > 0, "NotEnough", "no tries are left today");
    const std::vector<int> heroes = call.arg("heroes").asInts();
    const Json team = battleTeam(call, call.player, heroes);
    requireHeroes(call, heroes, "missions");
    charge(call, mission["normalMode"]["tryCost"]);
    // The start request is how a picked team reaches the server.
    saveTeam(call, "mission", heroes);
    return issueBattle(call, {"mission", "pve", team, wavesOf(call, mission), mission["id"].asString()});
}

Json missionEnd(Call& call) {
    const Verdict verdict = judgeBattle(call, "mission");
    if (!verdict.valid)
        return invalidBattle();
    const Json mission = missionOf(call, verdict.record["typeId"].asInt());
    require(mission["id"].asInt() == call.intArg("id"), "NotFound", "another mission is being fought");
    const bool firstWin = verdict.win && starsOf(call, mission) == 0;
    Json record = recordOf(call, mission);
    if (!verdict.win)
        return Json::object();

    // A raid may have spent the day's last try while this battle was being fought.
    if (mission["isHeroic"].asBool()) {
        require(eliteTriesLeft(call, record) > 0, "NotEnough", "no tries are left today");
        record.set("triesSpent", record["triesSpent"].asInt() + 1);
    }
    record.set("stars", std::max(record["stars"].asInt(), verdict.stars));
    charge(call, mission["normalMode"]["cost"]);
    addClanActivity(call, staminaOf(mission), 0);
    Json reward = runReward(call, mission, firstWin);
    grant(call, reward);
    grantHeroXp(call, reward, verdict.record["attackers"], mission["normalMode"]["heroXp"].asInt());
    return reward;
}

Json missionRaid(Call& call) {
    const Json mission = missionOf(call, call.intArg("id"));
    const int runs = call.intArg("times");
    require(runs >= 1, "InvalidArgument", "a raid needs at least one run");
    require(starsOf(call, mission) == 3, "NotAvailable", "only a mission won with three stars can be raided");
    requireOpen(call, mission);
    const int vip = vipLevel(call);
    require(runs == 1 || vip >= call.rule("vip")["missionMultiRaid"].asInt(), "NotAvailable",
            "several runs at once need a higher VIP level");
    if (mission["isHeroic"].asBool()) {
        Json record = call.player["missions"][mission["id"].asInt()];
        require(eliteTriesLeft(call, record) >= runs, "NotEnough", "too few tries are left today");
        record.set("triesSpent", record["triesSpent"].asInt() + runs);
    }
    Json one = sum(mission["normalMode"]["tryCost"], mission["normalMode"]["cost"]);
    if (vip <= 0)
        one = sum(one, call.rule("raidTickets")["raidCost"]);
    charge(call, times(one, runs));
    // Each run is drawn on its own. Refused only once the price is found, which a count that passes the whole
    // numbers does not pay; the refusal takes the charge back with the rest of the call.
    require(runs <= MAX_DRAWS_AT_ONCE, "InvalidArgument",
            concat("a raid runs no more than ", MAX_DRAWS_AT_ONCE, " times at once"));
    addClanActivity(call, staminaOf(mission) * runs, 0);

    Json answer = Json::object();
    for (int run = 1; run <= runs; ++run) {
        const Json reward = runReward(call, mission, false);
        grant(call, reward);
        answer.set(std::to_string(run), reward);
    }
    answer.set("raid", Json::object());
    return answer;
}

Json missionBuyTries(Call& call) {
    const Json mission = missionOf(call, call.intArg("id"));
    Json record = call.player["missions"][mission["id"].asInt()];
    require(mission["isHeroic"].asBool() && record.hasValue(), "NotAvailable", "the mission has no tries");
    const Json tries = eliteTries(call);
    const int bought = record["resetToday"].asInt();
    // Each mission counts its own purchases, so the player's refillable of that ident is not the one to ask.
    require(bought < atLevel(tries["maxRefillCount"], vipLevel(call)).asInt(), "NotAvailable",
            "no more tries can be bought today");
    // The day may have turned while the purchase was on its way, and brought the tries back.
    if (record["triesSpent"].asInt() == 0)
        return softError("NotAvailable", "The tries of this mission are back already. Nothing was bought.");
    charge(call, atLevel(tries["refillCost"], bought));
    record.set("triesSpent", 0).set("resetToday", bought + 1);
    return {};
}

Json missionBuyRaidTickets(Call& call) {
    const Json offer = call.rule("raidTickets")["buy"];
    charge(call, offer["cost"]);
    grant(call, offer["reward"]);
    return offer["reward"].clone();
}

Json trialGetAvailable(Call& call) {
    return call.lib()["trial"]["type"].keys();
}

} // namespace

int missionStars(const Call& call, int missionId) {
    return call.player["missions"][missionId]["stars"].asInt();
}

bool missionToWin(const Call& call) {
    // The offers' schedule asks this after every call, so the player's missions are found once.
    const Json missions = call.player["missions"];
    return std::ranges::any_of(call.lib()["mission"].items(), [&](const Json& mission) {
        return missions[mission["id"].asInt()]["stars"].asInt() == 0;
    });
}

bool missionEndWon(const Call& call) {
    return call.name == "missionEnd" && !call.response.empty() && !call.response.has("error");
}

void registerCampaign(Registry& registry) {
    registry.profile(giveProgress);
    registry.onNewDay(restoreEliteTries);
    registry.on("missionGetAll", [](Call& call) { return Json(call.player["missions"].items()); });
    registry.on("missionStart", missionStart);
    registry.on("missionEnd", missionEnd);
    registry.on("missionRaid", missionRaid);
    registry.on("missionBuyTries", missionBuyTries);
    registry.on("missionBuyRaidTickets", missionBuyRaidTickets);
    registry.on("trialGetAvailable", trialGetAvailable);
}

} // namespace velmora::sandbox
