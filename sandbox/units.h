#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

// A unit is the record that "heroGetAll" and "titanGetAll" send: "id", "xp", "level" and "star", and for a
// hero "color", "slots", "skills", "runes", "artifacts", "skins" and so on. A user's document keeps its units
// by id under "heroes" and "titans", and its saved teams by key under "teams". Its titans' spirits are kept
// by element under "titanSpirits", each with its "level" and "star"; a titan's battle record carries what the
// spirit of its element gives it.

constexpr int GEAR_SLOTS = 6;
/// The most units that one team holds.
constexpr size_t TEAM_SIZE = 5;

/// A hero or titan with no gear and with its open skills at its level. A star or colour that is too low for
/// the unit, such as 0, gives its starting one.
Json makeUnit(const Call& call, int id, int level = 1, int star = 0, int color = 0);
/// An enemy unit modelled on one of the player's: of its star, and a hero's skills as far behind his level as
/// the model's are behind the model's, so that a team whose skills were never raised meets one like it.
Json makeUnitLike(const Call& call, int id, int level, int color, const Json& model);
/// A unit as battle data carries it: with its stats, its skills and its "power".
Json battleRecord(const Call& call, const Json& unit);
/// The battle records of some of a user's units, keyed by id, each titan's with its owner's spirit. Refuses a
/// team that is empty or too large, or that names a unit twice or one that the user does not own.
Json battleTeam(const Call& call, const Json& user, const std::vector<int>& ids);
/// Refuses a team that is empty, holds more than a team does, or names a unit twice.
void requireTeam(const std::vector<int>& ids);
/// Refuses a team with any other unit than a hero, for the modes that heroes alone fight.
void requireHeroes(const Call& call, const std::vector<int>& ids, std::string_view mode);
/// Refuses a team with a hero whom the boss does not take: its team gathering offers only the boss's
/// "recommendedHeroes".
void requireRecommendedHeroes(const std::vector<int>& ids, const Json& boss);
int powerOf(const Call& call, const Json& unit);
/// What the records of a team are worth together, each a `unitSummary` or a `battleRecord` with its "power".
int summedPower(const Json& records);
/// The last star of a star-grade table such as "evolutionStar": its ids counted from 1 up to the first gap,
/// as the client counts them.
int topStar(const Json& grades);
/// A unit as a team's short record shows it: "id", "level", "star", a hero's "color", and "power"; a titan of
/// an owner's also what its spirit gives it, which a team made from the record keeps.
Json unitSummary(const Call& call, const Json& unit, const Json& owner = {});
/// What the owner's spirit of a titan's element gives the titan's records: the spirit artifact's element
/// stats at its star and level, with "elementSpiritLevel" and "elementSpiritStar". Nothing for a hero, or for
/// a spirit not yet awakened.
Json spiritStats(const Call& call, const Json& owner, int unitId);
/// The ids of the titans that a player may own, in order.
std::vector<int> playableTitans(const Call& call);
/// The ids of the units of a type ("hero" or "titan") that the game gives out, in the order of the static
/// data.
std::vector<int> obtainableUnits(const Call& call, std::string_view type);
/// At most `count` of the player's units of a group ("heroes" or "titans"), strongest first; of equals, the
/// one the group lists first.
std::vector<Json> strongestUnits(const Call& call, std::string_view group, size_t count);
/// The summed power of a user's `count` strongest units of a group ("heroes" or "titans").
int64_t strongestPower(const Call& call, const Json& user, std::string_view group, size_t count);
/// Keeps a team of the player's for "teamGetAll".
void saveTeam(Call& call, std::string_view key, const std::vector<int>& ids);
/// Keeps a mode's several teams, such as the grand arena's three, for "teamGetAll".
void saveTeams(Call& call, std::string_view key, const std::vector<std::vector<int>>& teams);

/// The player's units, to be changed in place; both refuse the call for one that is not owned.
Json ownedHero(const Call& call, int id);
Json ownedTitan(const Call& call, int id);
/// The answer to a request for all "heroes" or all "titans": each with its power, a titan with its spirit's
/// share.
Json listUnits(Call& call, std::string_view group);

/// Charges the stones and the gold for a unit that the player lacks, and gives the unit.
void summon(Call& call, int id);
/// The stones that summon the unit at its first star.
int summonFragments(const Call& call, int id);
/// Charges the stones and the gold for a unit's next star, and gives the star.
void evolve(Call& call, Json unit);
/// Charges the potions that the call names, which must give `rewardType`, and returns their experience.
/// Potions that the unit's cap would take for nothing are refused: those for a unit at the cap, and any
/// beyond the one that reaches it.
double drinkPotions(Call& call, const Json& unit, std::string_view rewardType);
/// Stops at the cap of the player's team level.
void addExperience(Call& call, Json unit, double amount);
/// Gives a hero's closed skills their first level, as far as its colour opens them.
void openSkills(const Call& call, Json hero);
/// The ids of a unit's present skills but the auto attack, with their tiers.
std::vector<std::pair<int, int>> skillsOf(const Call& call, int unitId);
/// The last row of the rune level table that a slot's points have reached.
Json runeLevel(const Call& call, int points);

/// The units and the unit experience of a reward. A unit that the player owns already stays as it is.
void grantUnits(Call& call, const Json& reward);
/// Turns the inventory's skin fragments of owned heroes into skin levels.
void applySkinFragments(Call& call);
/// A reward whose skins all find room: what an owned skin cannot rise by any more comes as the skin coins of
/// its top level, once for each level it misses, where the skin would only be capped and lost.
Json withSkinsSettled(Call& call, const Json& reward);
/// The same for the skins of another user, to whom the reward goes.
Json withSkinsSettled(Call& call, const Json& reward, const Json& owner);

} // namespace velmora::sandbox
