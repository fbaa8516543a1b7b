// Feeds a logged-in client, in his clan, the answers that start and end the battles of his modes: the first
// byte chooses the mode, a mission of the campaign, the tower's floor, the boss of the day, a band of
// robbers, the clan dungeon's floor, the clan raid's boss, the league's rival, the arena's or the grand
// arena's, a trial, the first slot of the enemy's gate in the war between servers, the harvest's boss on its
// second day, or the league's rival in an instant battle, and whether the answer is the start's or the end's.
// The rest, a JSON object, is laid over the sandbox's own answer, each member naming a call and what to
// change in its response. Each battle is started as the mode starts it, fought to its end at once, and its
// end sent; the other of the two calls has the sandbox's answer, unchanged. Those answers come from one real
// battle of each mode, after which the player's document and his clan's war are put back as they were; the
// sandbox never sees the battles that follow, and the modes are fetched again from it after each input, so
// that each input starts from the same floors, tries and purse. The client may refuse an answer; it must
// never crash.

#include "features/adventures/model/adventure_lib.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/grand_battle.h"
#include "features/battles/ui/battle_screen.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_popups.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/trials.h"
#include "features/clan_war/model/war/clan_war_global_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/league/model/league_commands.h"
#include "features/league/model/league_manager.h"
#include "features/raids/model/raids.h"
#include "features/raids/model/raids_manager.h"
#include "features/robbers/model/robbers.h"
#include "features/robbers/model/robbers_manager.h"
#include "features/teams/model/team_resolver.h"
#include "features/tower/model/tower_commands.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/content.h"
#include "sandbox/economy.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"
#include "support/client/battle_fixture.h"
#include "support/client/time_skips.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

/// The tries of the arena and of the grand arena, and the waits between their battles.
constexpr int ARENA_TRIES = 20;
constexpr int ARENA_COOLDOWN = 21;
constexpr int GRAND_TRIES = 22;
constexpr int GRAND_COOLDOWN = 23;

CommandManager& commands() {
    return *core().commandManager;
}

/// How a mode starts its battle, and the calls that start and end it; a battle that the server fights at
/// once comes in the start's answer, and has no end.
struct Mode {
    const char* start;
    const char* end;
    std::function<void(PlayerDriver&)> begin;
    /// A call that the client sends in the same batch as the end, after it.
    const char* besideEnd = nullptr;
};

void startMission(PlayerDriver& client) {
    commands().mission->missionStart(*DataStorage::mission().getMissionById(1),
                                     client.player().heroes->teamGathering->gatherDefaultMissionTeam());
}

void startTower(PlayerDriver& client) {
    commands().tower->towerStartBattle(client.player().heroes->teamGathering->strongest(5));
}

/// The boss of the day, against the heroes that it recommends.
void startBoss(PlayerDriver& client) {
    PlayerBossData& boss = *client.player().boss;
    if (!boss.currentBoss().value()) {
        if (boss.getTodayBosses().empty())
            return;
        boss.action_selectBoss(*boss.getTodayBosses().front()->type());
    }
    const PlayerBossEntry& current = *boss.currentBoss().value();
    PlayerHeroList team;
    for (const HeroDescription* hero : current.type()->recommendedHeroes)
        if (PlayerHeroEntry* owned = client.player().heroes->getById(hero->id))
            team.emplace_back(owned);
    commands().boss->bossAttack(current, team);
}

void startDungeon(PlayerDriver& client) {
    std::vector<Ref<UnitEntry>> team;
    for (int id : {1, 2, 4})
        team.push_back(client.player().heroes->getById(id));
    commands().dungeon->dungeonStartBattle(team, 1)->onClientExecute(
        nullptr, [&client](CommandDungeonStartBattle& start) { start.startBattle(client.player()); });
}

/// The league's first rival.
void startLeague(PlayerDriver&) {
    const ArenaLeagueEnemies& rivals = core().arena->model().getEnemies();
    if (!rivals.empty())
        core().arena->service().startBattle(*rivals.front());
}

/// The league's first rival, in a battle that the server fights at once and the client replays unseen.
void startLeagueInstant(PlayerDriver&) {
    const ArenaLeagueEnemies& rivals = core().arena->model().getEnemies();
    if (!rivals.empty())
        core().arena->service().startInstantBattle(*rivals.front());
}

/// The arena's first rival, attacked as from its window with the team that its picker offers first, the
/// battle coming in the answer.
void startArena(PlayerDriver& client) {
    static const Ref<ArenaPopupMediator> arena = make<ArenaPopupMediator>(client.player());
    const ArenaEnemies rivals = arena->enemies();
    if (!rivals.empty())
        arena->attackWith(rivals.front(), client.player().heroes->teamGathering->gatherDefaultArenaTeam());
}

/// Three teams of five of the veteran's strongest heroes, for the grand arena's defence and its attacks.
std::vector<UnitList> grandTeams(PlayerDriver& client) {
    const UnitList heroes = descriptionsOf(client.player().heroes->teamGathering->strongest(15));
    std::vector<UnitList> teams(3);
    for (size_t index = 0; index < heroes.size(); ++index)
        teams[index / 5 % 3].push_back(heroes[index]);
    return teams;
}

/// The grand arena's first rival, attacked as from its window; its three battles come in the answer, and the
/// first is fought.
void startGrand(PlayerDriver& client) {
    const ArenaEnemies rivals = client.player().grand->getEnemies().value_or(ArenaEnemies{});
    if (rivals.empty())
        return;
    sendCommand<CommandGrandAttack>(rivals.front(), grandTeams(client))
        ->signal_battleReady.addOnce(nullptr, [&client](GrandBattleResult& result) {
            make<GrandBattleThread>(client.player(), &result)->run();
        });
}

/// A trial of one weak wave, which the sandbox's content adds, since the sample's are long and no window
/// starts one.
constexpr int TRIAL = 9;
constexpr const char* A_TRIAL = R"({"trial": {"battle": {"9": {"id": 9, "waves": {"0":
    {"enemies": {"0": {"id": 1001, "lvl": 1, "drop": {"0": {"reward": {"gold": 70}}}}}}}}}}})";

void startTrial(PlayerDriver&) {
    commands().trial->trialStart(*DataStorage::trial().getById(TRIAL), {1, 2});
}

clan_war::ClanWarModel& warBetweenServers() {
    return core().clanWar->getModel(clan_war::ClanWarType::GLOBAL);
}

/// Into the war between servers that the veteran's clan fights, in which he takes part, once it has begun.
void toTheWar(PlayerDriver& client) {
    Scheduler::instance().runTurn([&] {
        core()
            .clanWar->getService(clan_war::ClanWarType::GLOBAL)
            .enableMember(client.player().getUserInfo()->uid(), true);
    });
    client.settle();
    askBy(client, [](PlayerDriver&) {
        return sendCommand<clan_war::CommandClanWarGetBriefInfo>(warBetweenServers());
    });
    if (!warBetweenServers().briefInfo->hasCurrentWar()) {
        skipToServerTime(warBetweenServers().briefInfo->nextWarTime() + 2);
        client.settle();
    }
    // Both are fetched when first asked for.
    Scheduler::instance().runTurn([] {
        warBetweenServers().getCurrentWar();
        warBetweenServers().getNextWarDefence();
    });
    client.settle();
}

/// The harvest's boss of its second day, which wakes with the day's phase, fought by the team saved for it.
constexpr const char* HARVEST_BOSS = "boss_502";
constexpr int64_t DAY = 24 * 3600;

/// The harvest's second day, begun seconds from now, in the sandbox; the modes fetched again bring it.
void toTheHarvestsSecondDay(PlayerDriver& client) {
    client.onServer([](sandbox::Call& call) {
        call.player.objectAt("adventure").set("cycleStart", call.now + 10 - DAY);
    });
}

void startHarvestBoss(PlayerDriver&) {
    const AdventureModel* harvest = adventures().model->byId(1);
    if (AdventureAction* boss = harvest ? harvest->getAction(HARVEST_BOSS) : nullptr)
        adventures().service->runAction(*boss);
}

void startWar(PlayerDriver& client) {
    attackTheGate(client.player());
}

/// The clan raid's stage under way; null when there is none.
RaidStage* raidStage() {
    const std::vector<Ref<RaidModel>>& raids = core().raids->model().getAll();
    return raids.empty() ? nullptr : raids.front()->getActive();
}

void startRaid(PlayerDriver&) {
    if (RaidStage* stage = raidStage())
        core().raids->service().startBattle(*stage);
}

const Mode MODES[] = {
    {"missionStart", "missionEnd", startMission},
    {"towerStartBattle", "towerEndBattle", startTower},
    {"bossAttack", "bossEndBattle", startBoss},
    {"robberStart", "robberEnd",
     [](PlayerDriver&) { core().robbers->service().startBattle(RobberId::valueOf(4)); }},
    {"dungeonStartBattle", "dungeonEndBattle", startDungeon},
    {"clanRaidStartBattle", "clanRaidEndBattle", startRaid},
    {"arenaLeagueAttack", "arenaLeagueEndBattle", startLeague},
    {"arenaAttack", nullptr, startArena},
    {"grandAttack", nullptr, startGrand},
    {"trialStart", "trialEnd", startTrial},
    {"globalClanWarAttack", "globalClanWarEndBattle", startWar},
    {"adventureBossStart", "adventureBossEnd", startHarvestBoss, "adventureGetInfo"},
    {"arenaLeagueInstantBattle", nullptr, startLeagueInstant},
};
constexpr size_t MODE_COUNT = std::size(MODES);

/// The league whose battles may be instant, in whose first group the veteran stands.
constexpr int INSTANT_LEAGUE = 4;

/// Moves the veteran out of his group of the league into the instant league's first.
void toTheInstantLeague(sandbox::Call& call) {
    Json own = call.player["league"];
    Json groups = call.document("league", "groups");
    const std::string from = concat(own["league"].asInt(), '/', own["group"].asInt());
    std::vector<std::string> members = groups[from].asStrings();
    std::erase(members, call.userId());
    groups.set(from, members);
    groups.arrayAt(concat(INSTANT_LEAGUE, "/1")).push(call.userId());
    own.set("league", INSTANT_LEAGUE).set("group", 1);
}

/// The raid's boss fights only the heroes that it recommends, whom its picker would have saved as his team;
/// the tries of both arenas and their waits between battles are full, the grand arena's defence stands, and
/// the veteran fights in a league whose battles may be instant.
void arrangeModes(PlayerDriver& client) {
    std::vector<int> team;
    std::string key;
    if (const RaidStage* stage = raidStage()) {
        key = concat("raid_", stage->desc.bossId->toString());
        for (const auto& hero : recommendedHeroesOf(client.player(), *stage->desc.boss, 100))
            if (team.size() < 5 && client.player().heroes->getById(hero->hero()->id))
                team.push_back(hero->hero()->id);
    }
    client.arrange([&](sandbox::Call& call) {
        if (!key.empty())
            call.player.objectAt("teams").set(key, Json(team));
        call.player.objectAt("teams").set(concat("adventure_", HARVEST_BOSS),
                                          Json(std::vector<int>{1, 2, 3}));
        for (int refillable : {ARENA_TRIES, ARENA_COOLDOWN, GRAND_TRIES, GRAND_COOLDOWN})
            sandbox::Refillable(call, refillable).refill();
        toTheInstantLeague(call);
    });
    askBy(client,
          [](PlayerDriver&) -> Ref<RPCCommandBase> { return sendCommand<CommandArenaFindEnemies>(); });
    // The grand arena's rivals come once its defence stands.
    askBy(client, [](PlayerDriver& driver) -> Ref<RPCCommandBase> {
        return sendCommand<CommandGrandSetHeroes>(grandTeams(driver));
    });
    askBy(client,
          [](PlayerDriver&) -> Ref<RPCCommandBase> { return sendCommand<CommandGrandFindEnemies>(); });
}

/// The sandbox's last response to each call, as it answered it.
std::map<std::string, Json>& answered() {
    static std::map<std::string, Json> responses;
    return responses;
}

/// The answer to the batch of the mode's call; the end's has the sandbox's own answer to the call beside it,
/// which would else miss its result.
HttpResponse answerTo(const Mode& mode, const char* call, const Json& responses) {
    HttpResponse answer = batchAnswer(responses);
    if (call != mode.end || !mode.besideEnd)
        return answer;
    Json body = Json::parse(answer.body);
    body["results"].push(Json::object(
        {{"ident", "group_1_body"}, {"result", Json::object({{"response", answered()[mode.besideEnd]}})}}));
    answer.body = body.dump();
    return answer;
}

/// Starts the mode's battle, fights it to its end at once and lets its end be sent and answered.
void play(PlayerDriver& client, const Mode& mode) {
    Scheduler::instance().runTurn([&] { mode.begin(client); });
    client.settle();
    if (isBattleShown()) {
        fightToTheEnd(client);
        client.settle();
    }
}

/// Fetches the modes again after a battle, its screen closed: the day's reset brings the tower and the boss.
void resetModes(PlayerDriver& client) {
    Scheduler::instance().runTurn([&] {
        if (isBattleShown())
            closeBattleScreen();
        client.player().dungeon->initRequest();
        sendCommand<CommandRobberGetAll>();
        sendCommand<CommandClanRaidGetAll>();
        commands().boss->bossGetAll();
        // The brief state holds the attack under way, whose next battle bars another attack.
        sendCommand<clan_war::CommandClanWarGetBriefInfo>(warBetweenServers());
        sendCommand<clan_war::CommandClanWarGetInfo>(warBetweenServers());
        sendCommand("arenaGetAll");
        adventures().service->update();
        // The sandbox's rivals are those of the start again, whom the client no longer holds.
        sendCommand<CommandArenaLeagueFindEnemies>(Ref<ArenaModel>(&core().arena->model()));
    });
    resetDay(client);
}

/// The player's document and the war of his clan before the first battle. The war is a document of its own,
/// whose slots the attacks change.
struct Start {
    Json player;
    Json war;
};

const Start& atTheStart(PlayerDriver& client) {
    static const Start start = [&] {
        Start kept{.player = client.serverPlayer()};
        client.onServer([&](sandbox::Call& call) { kept.war = sandbox::globalClanWarOf(call).clone(); });
        return kept;
    }();
    return start;
}

/// Puts both back as they were at the start, after a real battle, and fetches the modes again.
void putBackAll(PlayerDriver& client) {
    const Start& start = atTheStart(client);
    putBack(client, start.player);
    client.onServer([&](sandbox::Call& call) {
        Json now = sandbox::globalClanWarOf(call);
        for (const JsonMember& member : start.war.members())
            now.set(member.key, member.value.clone());
    });
    resetModes(client);
}

/// The veteran, with a trial of one wave, in the war between servers once it has begun, past the
/// minute in which the raid's first companion holds its boss, and before the tower's enemy that he has
/// chosen. The sandbox's answers are kept as it gives them.
PlayerDriver& afterRealBattles() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started =
            loggedIn([](PlayerDriver& driver) { driver.server().options().globalClanWar = true; });
        started.server().registry().afterCall(
            [](sandbox::Call& call) { answered()[call.name] = call.response.clone(); });
        started.server().content().addSplit(Json::parse(A_TRIAL));
        arrangeModes(started);
        toTheWar(started);
        toTheHarvestsSecondDay(started);
        Scheduler::instance().skip(60000);
        // The tower's floor waits for the choice of its enemy before its battle.
        askBy(started, [](PlayerDriver&) -> Ref<RPCCommandBase> {
            return sendCommand<CommandTowerChooseDifficulty>(TowerBattleDifficulty::NORMAL);
        });
        resetModes(started);
        atTheStart(started);
        return started;
    }();
    return client;
}

/// The sandbox's answer to the call, from a real battle of the mode; the run ends when it has none.
const Json& storedAnswer(PlayerDriver& client, const Mode& mode, const char* call) {
    static std::map<std::string, Json> stored;
    if (!stored.contains(call)) {
        play(client, mode);
        for (const char* name : {mode.start, mode.end}) {
            if (!name)
                continue;
            if (!answered().contains(name)) {
                std::fprintf(stderr, "fuzzer: the sandbox did not answer %s; the client sent %s\n", name,
                             join(client.network().callNames(), ", ").c_str());
                digest(client);
                std::abort();
            }
            stored[name] = Json::object({{RpcRequest::BODY, answered()[name]}});
        }
        putBackAll(client);
    }
    return stored[call];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    PlayerDriver& client = afterRealBattles();
    const Mode& mode = MODES[data[0] % MODE_COUNT];
    const char* call = data[0] / MODE_COUNT % 2 && mode.end ? mode.end : mode.start;
    const Json responses = responsesWith(storedAnswer(client, mode, call), textOf(data + 1, size - 1));
    if (responses.isAbsent())
        return 0;
    client.network().answer(call, answerTo(mode, call, responses));
    // The other call has the sandbox's answer too, so that the sandbox never sees the battle.
    if (const char* other = call == mode.start ? mode.end : mode.start)
        client.network().answer(other, answerTo(mode, other, storedAnswer(client, mode, other)));
    play(client, mode);
    client.network().clearPlans();
    resetModes(client);
    digest(client);
    return 0;
}
