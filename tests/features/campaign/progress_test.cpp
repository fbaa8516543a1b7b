#include "base/game_timer.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/model/trials.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/team_resolver.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/player/player.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "sandbox/battles.h"
#include "sandbox/units.h"
#include "support/client/client_fixture.h"

#include <map>
#include <set>
#include <span>

namespace velmora::test {

namespace {

class MissionProgress : public ClientTest {
protected:
    PlayerMissionData& missions() const { return *player().missions; }
    static const MissionDescription* mission(size_t position) {
        return DataStorage::mission().getNormalModeList().at(position);
    }
    static const MissionDescription* firstElite() {
        return DataStorage::mission().findIf([](const MissionDescription& m) { return m.isHeroic; });
    }
    void fight(const MissionDescription* where, int stars) {
        missions().updateMissionProgress(*where, Json::object({{"win", stars > 0}, {"stars", stars}}));
    }
};

template <class Storage>
concept LooksUpById = requires(const Storage& storage) { storage.getById(1); };
// A mission is asked for by its mode; the trials keep the storages' common lookup.
static_assert(!LooksUpById<MissionStorage> && LooksUpById<TrialStorage>);

TEST_F(MissionProgress, TheChainRunsInOrderOfPlayOverGapsAndWorlds) {
    MissionStorage storage;
    storage.init(Json::parse(R"([
        {"id": 1, "world": 3, "index": 1}, {"id": 2, "world": 1, "index": 4},
        {"id": 3, "world": 1, "index": 1, "normalMode": {"tryCost": {"stamina": 1}, "cost": {"stamina": 5}}}])"));
    const MissionDescription* first = storage.getByWorldIndex(1, 1);

    EXPECT_EQ(first->totalCost.stamina, 6);
    EXPECT_EQ(storage.getPreviousMission(first), nullptr);
    EXPECT_EQ(storage.getNextMission(first)->id, 2);
    EXPECT_EQ(storage.getPreviousMission(storage.getMissionById(1))->id, 2);
    EXPECT_EQ(storage.getNextMission(storage.getMissionById(1)), nullptr);
}

TEST_F(MissionProgress, OnlyAWinOpensTheNextMissionAndStarsNeverFall) {
    login();
    EXPECT_EQ(missions().getNextPlayableMission(), mission(0));

    fight(mission(0), 0);
    EXPECT_EQ(missions().getNextPlayableMission(), mission(0));
    EXPECT_FALSE(missions().isMissionAvailable(mission(1)));

    fight(mission(0), 3);
    fight(mission(0), 2);
    EXPECT_EQ(missions().getByDesc(mission(0))->stars(), 3);
    EXPECT_TRUE(missions().isMissionAvailable(mission(1)));
    EXPECT_EQ(missions().getNextPlayableMission(), mission(1));

    fight(DataStorage::mission().getNormalModeList().back(), 1);
    EXPECT_EQ(missions().getCurrentWorldMap(), nullptr);
}

TEST_F(MissionProgress, EliteTriesGoWithWinsAndRaidsAndComeBack) {
    login(Profile::Veteran);
    const int id = firstElite()->id;
    const auto tries = [&] { return missions().eliteMissionGetById(id)->eliteTries->value(); };

    fight(firstElite(), 0);
    fight(firstElite(), 3);
    EXPECT_EQ(tries(), 2);
    missions().missionRaid(firstElite(), 2);
    EXPECT_EQ(tries(), 0);
    while (missions().eliteMissionCanRefill(id))
        missions().missionEliteRefill(id);
    EXPECT_EQ(tries(), 3);

    missions().missionRaid(firstElite(), 1);
    Scheduler::instance().skip(GameTimer::ONE_DAY * 1000);
    wait(1100);
    settle();
    EXPECT_EQ(tries(), 3);
    EXPECT_TRUE(missions().eliteMissionCanRefill(id));
    expectModelMatchesFreshLogin();
}

TEST_F(MissionProgress, AnItemOfAClosedMissionIsListedButNotDropable) {
    login();
    const InventoryItemDescription* hero =
        firstElite()->consolidatedDrop.fragmentCollection.toArray().at(0)->item();
    EXPECT_FALSE(missions().getItemDropList(hero).at(0).enabled);
    EXPECT_FALSE(missions().itemIsDropableRightNow(hero));

    fight(DataStorage::mission().getPreviousMission(firstElite()), 1);
    EXPECT_TRUE(missions().getItemDropList(hero).at(0).enabled);
    EXPECT_TRUE(missions().itemIsDropableRightNow(hero));
}

TEST_F(MissionProgress, TrialsAreGroupedByTheirType) {
    server().content().addSplit(Json::parse(R"({"trial": {
        "type": {"sky": {"type": "sky", "questType": 2}},
        "battle": {"91": {"id": 91, "type": "sky", "effects": {"attackers": ["gale"]}},
                   "92": {"id": 92, "type": "lost"}}}})"));
    login();

    const auto trials = DataStorage::trial().getByGroup(TrialStorage::GROUP_TYPE_TRIAL);
    const auto ids = mapped(trials, [](const TrialDescription* trial) { return trial->id; });
    EXPECT_TRUE(contains(ids, 91) && !contains(ids, 92));
    EXPECT_EQ(DataStorage::trial().getById(91)->attackersEffects, std::vector<std::string>{"gale"});
    EXPECT_EQ(DataStorage::trial().getById(92)->type, nullptr);
    EXPECT_TRUE(player().trials->isTypeAvailable("sky"));
}

// The sample trials are all open, each in its group, and the veteran wins the first for what its enemies
// carry; the win spends a try of its type and starts the type's cooldown, so it cannot be won again at once.
TEST_F(MissionProgress, TheSampleTrialsAreOpenAndPayTheirDrop) {
    login(Profile::Veteran);
    const TrialStorage& storage = DataStorage::trial();
    EXPECT_EQ(storage.getByGroup(TrialStorage::GROUP_TYPE_TRIAL).size(), 2u);
    EXPECT_EQ(storage.getByGroup(TrialStorage::GROUP_TYPE_CHRONO_PORTAL).size(), 1u);
    for (const TrialDescription* trial : storage.getList())
        EXPECT_TRUE(trial->type && player().trials->isTypeAvailable(trial->type->type)) << trial->id;

    const TrialDescription& first = *storage.getById(1);
    const int gold = player().gold();
    const int tries = player().refillable->getById(first.type->tries->id)->value();
    const std::vector<int> team = mapped(player().heroes->teamGathering->strongest(5),
                                         [](const Ref<PlayerHeroEntry>& hero) { return hero->id(); });
    core().commandManager->trial->trialStart(first, team);
    waitUntil([&] { return player().gold() == gold + first.consolidatedDrop.gold; });
    EXPECT_EQ(player().refillable->getById(first.type->tries->id)->value(), tries - 1);
    const int id = first.id;
    // A fresh login builds the static data again, and `first` with it.
    expectModelMatchesFreshLogin();
    EXPECT_EQ(refusal("trialStart", Json::object({{"id", id}, {"heroes", team}})), "NotAvailable");
}

/// Whether the player's heroes win a mission, both sides on auto, in the battle of that seed.
bool winsMission(sandbox::Call& call, const Json& mission, const std::vector<int>& heroes, int seed) {
    Json waves = Json::array();
    for (const Json& wave : mission["normalMode"]["waves"].items())
        waves.push(sandbox::enemyTeam(call, wave["enemies"]));
    return sandbox::fightBattle(call, {"mission",
                                       "pve",
                                       sandbox::battleTeam(call, call.player, heroes),
                                       waves,
                                       mission["id"].asString(),
                                       {},
                                       seed})
        .win;
}

/// The gear that the first wins of the missions from `first` to `last` bring, by id: all that their enemies
/// carry falls on a first win.
std::map<int, int> firstWinsGear(const sandbox::Call& call, int first, int last) {
    std::map<int, int> gear;
    for (int n = first; n <= last; ++n)
        for (const Json& wave : call.lib()["mission"][n]["normalMode"]["waves"].items())
            for (const Json& enemy : wave["enemies"].items())
                for (const Json& drop : enemy["drop"].items())
                    for (const JsonMember& piece : drop["reward"]["gear"].members())
                        gear[std::stoi(piece.key)] += piece.value.asInt();
    return gear;
}

/// The heroes of a team whose six slots of a colour the stock fills, each in turn taking what the colour
/// wants of what the ones before left.
std::vector<int> promotedBy(const sandbox::Call& call, const std::vector<int>& team, int color,
                            std::map<int, int> stock) {
    std::vector<int> promoted;
    for (int id : team) {
        std::map<int, int> left = stock;
        bool complete = true;
        for (const Json& item : call.describe("hero", id)["color"][color]["items"].items())
            complete = --left[item.asInt()] >= 0 && complete;
        if (complete) {
            stock = left;
            promoted.push_back(id);
        }
    }
    return promoted;
}

/// A mission fought by the first world's five heroes as they were summoned, at a level and colour.
struct MissionCase {
    int mission;
    int level;
    int color;
    bool wins;
};

/// Checks on three seeds that the newcomer's team wins each mission as its case says. Its skills stand at the
/// heroes' level, or where a `skillCap` is given no higher, though never below a skill's first level.
void expectNewcomersTeamWins(sandbox::Call& call, std::span<const MissionCase> cases, int skillCap = 0) {
    const std::vector<int> team = {1, 2, 3, 4, 9};
    for (const MissionCase& c : cases) {
        for (int id : team) {
            Json unit = sandbox::makeUnit(call, id, c.level, 0, c.color);
            if (skillCap > 0) {
                const Json first = sandbox::makeUnit(call, id, 1, 0, c.color)["skills"];
                for (const JsonMember& skill : unit["skills"].members())
                    unit.objectAt("skills").set(skill.key, std::max(first[skill.key].asInt(),
                                                                    std::min(skill.value.asInt(), skillCap)));
            }
            call.player.objectAt("heroes").set(id, unit);
        }
        for (int seed : {1, 2, 3})
            EXPECT_EQ(winsMission(call, call.lib()["mission"][c.mission], team, seed), c.wins)
                << "mission " << c.mission << ", level " << c.level << ", colour " << c.color << ", seed "
                << seed;
    }
}

// The first world's boss against the team that a newcomer brings: the stones that its seventh mission drops
// make a fifth hero, and four heroes without him win from team level 7.
TEST_F(MissionProgress, ANewcomersTeamBeatsTheFirstWorldsBossAndAWeakerOneDoesNot) {
    login();
    struct Case {
        std::vector<int> heroes;
        int level;
        bool wins;
    };
    const Case cases[] = {{{1, 2, 3, 4, 9}, 6, true},
                          {{1, 2, 3, 4}, 7, true},
                          {{1, 2, 3, 4}, 6, false},
                          {{1, 2, 3, 4, 9}, 5, false}};
    onServer([&](sandbox::Call& call) {
        const Json boss = call.lib()["mission"][10];
        for (const Case& c : cases) {
            for (int id : c.heroes)
                call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, c.level));
            for (int seed : {1, 2, 3})
                EXPECT_EQ(winsMission(call, boss, c.heroes, seed), c.wins)
                    << c.heroes.size() << " heroes of level " << c.level << ", seed " << seed;
        }
    });
}

// The third world's boss, after two waves of his guard: the veteran's five win, and so do heroes of their
// stars and colour without gear at the boss's level; heroes as they were summoned, promoted only to green,
// lose even above it. (Promoted to colour 3 and trained to their level, they win from team level 30.)
TEST_F(MissionProgress, TheVeteransBestBeatTheThirdWorldsBossAndWeakerHeroesDoNot) {
    login(Profile::Veteran);
    struct Case {
        int level;
        int star;
        int color;
        bool wins;
    };
    const Case cases[] = {{29, 4, 7, true}, {31, 0, 2, false}, {33, 0, 2, false}};
    const std::vector<int> team = {1, 2, 3, 4, 5};
    onServer([&](sandbox::Call& call) {
        const Json boss = call.lib()["mission"][30];
        for (int seed : {1, 2, 3})
            EXPECT_TRUE(winsMission(call, boss, team, seed)) << "the veteran's own, seed " << seed;
        for (const Case& c : cases) {
            for (int id : team)
                call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, c.level, c.star, c.color));
            for (int seed : {1, 2, 3})
                EXPECT_EQ(winsMission(call, boss, team, seed), c.wins)
                    << "level " << c.level << ", star " << c.star << ", colour " << c.color << ", seed "
                    << seed;
        }
    });
}

// Each later world's first two missions against the team that opens it: the first world's five heroes at the
// team level that opens the world, in the colour that the earlier worlds' gear makes, as they were summoned.
TEST_F(MissionProgress, ATeamJustAtAWorldsLevelWinsItsFirstMissions) {
    login();
    struct Case {
        int world;
        int color;
    };
    const Case cases[] = {{2, 1}, {3, 2}, {4, 4}};
    const std::vector<int> team = {1, 2, 3, 4, 9};
    onServer([&](sandbox::Call& call) {
        for (const Case& c : cases) {
            const int level = call.lib()["world"][c.world]["teamLevel"].asInt();
            for (int id : team)
                call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, level, 0, c.color));
            for (int index : {1, 2}) {
                const Json mission = call.lib()["mission"][(c.world - 1) * 10 + index];
                for (int seed : {1, 2, 3})
                    EXPECT_TRUE(winsMission(call, mission, team, seed))
                        << "world " << c.world << ", mission " << index << ", seed " << seed;
            }
        }
    });
}

// The second world against the first world's five heroes as a newcomer brings them, mission by mission at
// the team level that its first wins bring: in green they win each normal mission, the Clockwork Chapel at
// the level that they meet it with and the boss a level or two later; as they were summoned they lose the
// boss there. The next test tries the Chapel as a newcomer meets it.
TEST_F(MissionProgress, ANewcomersGreenTeamWinsTheSecondWorldAsItGrows) {
    login();
    const MissionCase cases[] = {{13, 10, 2, true}, {14, 10, 2, true}, {16, 10, 2, true}, {17, 15, 2, true},
                                 {19, 12, 2, true}, {20, 12, 2, true}, {20, 13, 1, false}};
    onServer([&](sandbox::Call& call) { expectNewcomersTeamWins(call, cases); });
}

// The gear that the first wins before the Clockwork Chapel bring, put on the first world's five heroes one by
// one: it fills the six slots of the first colour of four of them, so that a newcomer who plays every mission
// once meets the Chapel with four in green; the fifth's gear falls on the second world's raids. Once the
// second world's wins brought none of it, and a newcomer came to the Chapel able to promote no hero. Then, at
// the level that its wins bring and with no skill trained beyond its first level, four in green and one as
// summoned win the Chapel, and five as summoned do not. At four a wave it beat even five in green there,
// untrained, while every other mission of the world fell to them.
TEST_F(MissionProgress, TheFirstWinsBeforeTheChapelPromoteFourOfANewcomersFive) {
    login();
    const std::vector<int> team = {1, 2, 3, 4, 9};
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(promotedBy(call, team, 1, firstWinsGear(call, 1, 16)).size(), 4U);

        for (int promotedCount : {4, 0}) {
            for (size_t i = 0; i < team.size(); ++i) {
                Json unit =
                    sandbox::makeUnit(call, team[i], 15, 0, static_cast<int>(i) < promotedCount ? 2 : 1);
                for (const JsonMember& skill : unit["skills"].members())
                    unit.objectAt("skills").set(skill.key, 1);
                call.player.objectAt("heroes").set(team[i], unit);
            }
            for (int seed : {1, 2, 3})
                EXPECT_EQ(winsMission(call, call.lib()["mission"][17], team, seed), promotedCount > 0)
                    << promotedCount << " in green, seed " << seed;
        }
    });
}

// The third world against the first world's five heroes as a newcomer brings them, mission by mission at the
// team level that its first wins bring, their skills no higher than level 10: ten skills so trained cost some
// 52,000 gold, and at level 20 some 241,000, while the first two worlds' wins and the team level's quests
// bring about 24,000. In green they win its first five missions, the first elite one a level after they meet
// it or a colour up; from the sixth on, where its enemies go up a colour, they want a colour more, and for
// the last two another. With its enemies a colour higher, heroes of colour 4 and skills at 8 to 12 lost the
// ninth mission until team level 30 and the Barrow King even there, three promotions beyond green.
TEST_F(MissionProgress, ANewcomersTeamWinsTheThirdWorldAsItGrows) {
    login();
    const MissionCase cases[] = {{21, 20, 2, true},  {23, 20, 2, true}, {24, 21, 2, false}, {24, 22, 2, true},
                                 {24, 21, 3, true},  {25, 22, 2, true}, {26, 23, 2, false}, {26, 23, 3, true},
                                 {27, 24, 3, true},  {28, 25, 3, true}, {29, 26, 3, false}, {29, 26, 4, true},
                                 {30, 28, 3, false}, {30, 28, 4, true}};
    onServer([&](sandbox::Call& call) { expectNewcomersTeamWins(call, cases, 10); });
}

// The fourth world against the first world's five heroes as the third world leaves them, in colour 4 with
// their skills no higher than level 10, mission by mission at the team level that its first wins bring. They
// win its first five missions; from the sixth on, where its enemies go up a colour, they want a colour more,
// and win the rest in colour 5, the Deep One too. With its enemies a colour higher, colour 5 lost four of the
// last five missions, and only colour 6, two promotions within five missions, won them.
TEST_F(MissionProgress, ANewcomersTeamWinsTheFourthWorldAsItGrows) {
    login();
    const MissionCase cases[] = {{31, 30, 4, true},  {33, 30, 4, true},  {34, 31, 4, true},
                                 {35, 32, 4, true},  {36, 33, 4, false}, {36, 33, 5, true},
                                 {37, 34, 4, false}, {37, 34, 5, true},  {38, 36, 5, true},
                                 {39, 37, 5, true},  {40, 38, 4, false}, {40, 38, 5, true}};
    onServer([&](sandbox::Call& call) { expectNewcomersTeamWins(call, cases, 10); });
}

// The coast's first wins before its sixth mission, where its enemies go up a colour, bring every piece of
// the fourth colour's slots for the first world's five heroes, whom colour 5 takes through the rest of the
// world (the test above). Once those wins brought nine pieces, none of the six that the marksman's and the
// mage's slots want, and a newcomer had to raid the earlier worlds for the colour that the later missions
// ask; with four promoted, the second elite mission beat them on seven seeds in twenty where the wins bring
// them (team level 34).
TEST_F(MissionProgress, TheCoastsFirstWinsBeforeItsSixthMissionPromoteANewcomersFive) {
    login();
    const std::vector<int> team = {1, 2, 3, 4, 9};
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(promotedBy(call, team, 4, firstWinsGear(call, 31, 35)), team);
    });
}

// The first world's second half against the heroes that a newcomer brings: each at the level that the first
// wins' hero experience gives him, the first three from the start, the fourth summoned after the fourth
// mission and the fifth after the seventh, so that those two lag behind. All five win the eighth and ninth
// missions and the boss as they come, in the colour they were summoned in, and so do four without the fifth;
// the three that he starts with lose the ninth mission and the boss, so summoning the fourth is the way on.
TEST_F(MissionProgress, ANewcomersTeamWinsTheFirstWorldsSecondHalfAsItGrows) {
    login();
    struct Case {
        int mission;
        std::vector<std::pair<int, int>> levels;
        bool wins;
    };
    const Case cases[] = {{8, {{1, 6}, {2, 6}, {3, 6}, {4, 5}, {9, 1}}, true},
                          {9, {{1, 7}, {2, 7}, {3, 7}, {4, 6}, {9, 3}}, true},
                          {9, {{1, 7}, {2, 7}, {3, 7}, {4, 6}}, true},
                          {9, {{1, 7}, {2, 7}, {3, 7}}, false},
                          {10, {{1, 8}, {2, 8}, {3, 8}, {4, 7}, {9, 4}}, true},
                          {10, {{1, 8}, {2, 8}, {3, 8}, {4, 7}}, true},
                          {10, {{1, 8}, {2, 8}, {3, 8}}, false}};
    onServer([&](sandbox::Call& call) {
        for (const Case& c : cases) {
            std::vector<int> team;
            for (const auto& [id, level] : c.levels) {
                call.player.objectAt("heroes").set(id, sandbox::makeUnit(call, id, level));
                team.push_back(id);
            }
            for (int seed : {1, 2, 3})
                EXPECT_EQ(winsMission(call, call.lib()["mission"][c.mission], team, seed), c.wins)
                    << "mission " << c.mission << ", " << team.size() << " heroes, seed " << seed;
        }
    });
}

// The three heroes that a newcomer starts with, at the levels that the first wins give them, their skills
// untrained and wearing what those wins and the start bring, each in turn taking what its first colour wants
// of what is left. Bare, they lose the ninth mission (above); so dressed they win it, and still lose the
// boss, which wants the fourth hero whose stones the fourth mission brings.
TEST_F(MissionProgress, TheStartingThreeInTheFirstWinsGearWinTheNinthMissionButNotTheBoss) {
    login();
    const std::vector<int> team = {1, 2, 3};
    onServer([&](sandbox::Call& call) {
        std::map<int, int> stock = firstWinsGear(call, 1, 8);
        for (const JsonMember& gear : call.player["inventory"]["gear"].members())
            stock[std::stoi(gear.key)] += gear.value.asInt();
        for (int level : {6, 7}) {
            std::map<int, int> left = stock;
            for (int id : team) {
                Json unit = sandbox::makeUnit(call, id, level);
                for (const JsonMember& skill : unit["skills"].members())
                    unit.objectAt("skills").set(skill.key, 1);
                int slot = 0;
                for (const Json& item : call.describe("hero", id)["color"][1]["items"].items()) {
                    if (left[item.asInt()] > 0) {
                        --left[item.asInt()];
                        unit.objectAt("slots").set(std::to_string(slot), 0);
                    }
                    ++slot;
                }
                call.player.objectAt("heroes").set(id, unit);
            }
            for (int seed : {1, 2, 3}) {
                EXPECT_TRUE(winsMission(call, call.lib()["mission"][9], team, seed))
                    << "level " << level << ", seed " << seed;
                EXPECT_FALSE(winsMission(call, call.lib()["mission"][10], team, seed))
                    << "level " << level << ", seed " << seed;
            }
        }
    });
}

// The heroes that the first wins alone bring a newcomer, who summons each one whose stones are all there: the
// seventh mission's Gorran makes five, and each elite mission of a one-star hero brings all ten of his
// stones, so that the expeditions (team level 25) find a sixth soon after, the grand arena's three teams (30)
// seven and the war between servers' two (35) eight. The heroes of more stars want 30 or 80 stones, which
// come five to eight a win, so they come from the elite missions' daily tries. Once the 27th, 30th and 34th
// missions brought half a summon or less, and a newcomer who won each mission once had five heroes from team
// level 9 to 40.
TEST_F(MissionProgress, ANewcomersFirstWinsBringAHeroBeforeEachFeatureThatWantsMore) {
    login();
    const std::map<int, size_t> heroesAfter = {{7, 5}, {26, 5}, {27, 6}, {30, 7}, {34, 8}, {40, 8}};
    onServer([&](sandbox::Call& call) {
        std::set<int> owned;
        for (const JsonMember& hero : call.player["heroes"].members())
            owned.insert(std::stoi(hero.key));
        std::map<int, int> stones;
        for (const JsonMember& held : call.player["inventory"]["fragmentHero"].members())
            stones[std::stoi(held.key)] = held.value.asInt();
        for (int n = 1; n <= 40; ++n) {
            for (const Json& wave : call.lib()["mission"][n]["normalMode"]["waves"].items())
                for (const Json& enemy : wave["enemies"].items())
                    for (const Json& drop : enemy["drop"].items())
                        for (const JsonMember& hero : drop["reward"]["fragmentHero"].members())
                            stones[std::stoi(hero.key)] += hero.value.asInt();
            for (const auto& [id, count] : stones)
                if (!owned.contains(id) && count >= sandbox::summonFragments(call, id))
                    owned.insert(id);
            if (const auto expected = heroesAfter.find(n); expected != heroesAfter.end())
                EXPECT_EQ(owned.size(), expected->second) << "after mission " << n;
        }
    });
}

} // namespace

} // namespace velmora::test
