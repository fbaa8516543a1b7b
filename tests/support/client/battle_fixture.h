#pragma once

#include "features/battles/model/battle_thread.h"
#include "support/client/player_driver.h"

namespace velmora::test {

/// So many of the sample units, all alike in level, as `sandbox::enemyTeam` reads them.
Json unitsAt(int level, const std::vector<int>& ids, int star = 3, int color = 7);
/// A battle that the sandbox has issued to the player, of the type "mission"; `waves` is a list of teams.
Json issueRecord(TestClient& client, const Json& attackers, const Json& waves);
/// A battle that the sandbox has fought and filed under that type, against the player's own account.
Json foughtRecord(TestClient& client, const std::string& type, const std::string& config,
                  const Json& attackers, const Json& defenders);

/// An expectant that has its record already.
Ref<BattleExpectant> expectantOf(const Json& record);
/// Lets time pass until the thread's current wave has been fought for that long.
void waitForBattleTime(TestClient& client, const BattleThread& thread, double seconds);

/// Attacks the first slot of the enemy's gate in the war between servers that is ready, with the teams of the
/// player's own defence. False, and nothing sent, while no slot is ready or the defence is not loaded.
bool attackTheGate(Player& player);

/// Waits for a battle to be shown, then fights each of its waves to the end at once, or until the battle is
/// left without one, as when the engine refuses it on its way.
void fightToTheEnd(TestClient& client);

/// Leaves the battle shown by its pause window's "Leave", as a player does.
void leaveTheBattle(PlayerDriver& player);

/// Waits for a battle to be shown, taps its Auto where the mode has one, as a player does, and waits until
/// the battle has played out and its screen has gone.
void playTheBattleOnAuto(PlayerDriver& player);

/// Makes a thread in a turn of its own, as a game mode would, and waits until its first wave runs.
template <class Thread = BattleThread, class... Args>
Ref<Thread> showBattle(TestClient& client, Args&&... args) {
    Ref<Thread> thread;
    Scheduler::instance().runTurn([&] { thread = make<Thread>(std::forward<Args>(args)...); });
    waitForBattleTime(client, *thread, 0.01);
    return thread;
}

} // namespace velmora::test
