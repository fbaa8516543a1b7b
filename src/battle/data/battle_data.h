#pragma once

#include "battle/core/version.h"
#include "battle/data/hero_description.h"
#include "battle/data/input.h"

#include <cstdint>

namespace velmora::battle {

/// One side of a battle: its units and what its player did.
class BattleTeamDescription {
public:
    std::vector<BattleHeroDescription*> heroes;
    /// 1 for the attackers, -1 for the defenders.
    int direction = 0;
    /// The input to replay, or the input being recorded.
    InputEventList input;
    bool logInput = false;
    bool autoCastOnStart = true;
    bool initialized = false;
    /// The environment effects that the server gave this team.
    Json effectsObject;
    std::string owner;
    std::string libver;
    BattleTeamStatistics stat;

    /// Appends an empty unit that lives as long as this description.
    BattleHeroDescription& addHero();
    BattleHeroDescription* getHeroById(int id) const;
    void sortByOrder();
    /// Binds the skills of every unit, once. The scripts belong to the current battle context.
    void initialize(SkillFactory skillFactory);
    void applyEffects(const Json& rawEffects) { effectsObject = rawEffects; }

    /// Starts recording the player's input.
    void setUserInput(bool manualOnStart);
    void logCastEvent(const BattleHeroDescription& hero, double time, int eventIndex);
    void logCustomEvent(const BattleHeroDescription& hero, int id, double time, int eventIndex);
    void logTeamInput(int actionId, double time, int eventIndex);
    void logAutoToggleEvent(double time, int eventIndex);
    void clearInput() { input.clear(); }

    /// The states of the living units that have hp, by unit id.
    Json getStatesArray() const;

private:
    std::vector<std::unique_ptr<BattleHeroDescription>> _ownHeroes;
};

/// One wave of a battle: its version, seed and teams, and after the run its result.
///
/// The waves of a mission share their attackers, so each starts where the last one ended.
class BattleData {
public:
    int v = Version::current();
    std::string r{Version::revision};
    std::uint32_t seed = 0;
    /// Set when a team was emptied; a battle that ran out of time is not over.
    bool over = false;
    std::shared_ptr<BattleTeamDescription> attackers;
    std::shared_ptr<BattleTeamDescription> defenders;

    /// Reads what `serialize` writes. A malformed description is an error that says where.
    void parseRawDescription(const Json& raw);
    static std::shared_ptr<BattleTeamDescription> parseRawTeamDescription(const Json& rawTeam, int direction);
    Json serialize() const;

    /// Takes the recorded input and the expected final states from what `serializeResult` writes.
    bool parseRawResult(const Json& raw);
    static bool parseRawTeamResult(BattleTeamDescription* team, const Json& rawTeamResult);
    Json serializeResult() const;

    /// After a run: whether every unit ended in the state that the stored result expects.
    bool isValid() const;
    /// After a run: the attackers' stars, 0 to 3.
    int getStars() const;
    bool isOver() const { return over; }
    bool isActualVersion() const { return Version::isActualVersion(v); }
    static int getTotalTeamMembersCount(const BattleTeamDescription& team);
    static int getAliveTeamMembersCount(const BattleTeamDescription& team);

    void clearInput();
};

} // namespace velmora::battle
