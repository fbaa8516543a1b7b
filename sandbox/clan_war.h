#pragma once

#include "sandbox/call.h"

#include <functional>
#include <optional>

namespace velmora::sandbox {

// The clan war between the clans of one server. A clan keeps its plan, its league and its past wars under
// "clanWar"; a member keeps their two defence teams under "clanWar" of their own document; a running war is a
// document of kind "clanWar", which both clans name, and a past day's battles one of kind "clanWarDay".

/// The rival clan's next champion attacks the player's clan now, as the calendar would have him do later; a
/// rival without champions does nothing.
void clanWarRivalAttacks(Call& call);
/// A player joins a clan that the sandbox's characters lead: unless it has a plan already, they take up its
/// war as members would, its champions with their defence teams in the plan's slots.
void clanWarCharactersJoinIn(Call& call, Json clan);
/// Sets the player's clan against its rival at once, as the day's matching would at the war's hour.
void clanWarStartNow(Call& call);
/// The war of the player's clan that is under way; absent when there is none.
Json clanWarOf(Call& call);
/// Brings the player's clan up to the clock, its war's end first, then the seasons that have ended: the
/// league standing moves, and the members get their letters.
void clanWarTurnSeasons(Call& call);
/// A member leaves the clan, however he goes: he is none of its champions any more, and his teams leave its
/// plan.
void clanWarMemberLeaves(Json clan, const std::string& userId);
/// The clan is disbanded, its members gone: its war under way ends, filed in the enemy's history alone, which
/// frees the enemy for its next matching; its past days' logs go, and with them the battles they held.
void clanWarClanDisbands(Call& call, const Json& clan);
/// When the season that holds the time ends: the midnight that starts the next week's, on a Monday.
int64_t clanWarSeasonEnd(int64_t time);

// What both wars share. Each keeps its wars in documents of its own, but a side of either is an object of
// "points", "tries" by champion and "slots" by the id of the static data's slot, on the fortifications of the
// static data.

/// The members in which the two wars' sides and fortifications differ.
struct WarKind {
    /// The member of a side's slot that says how it stands: "empty", "ready", "defeated" and so on.
    std::string_view stateKey;
    /// The member of a fortification that holds the bonus for taking its last slot.
    std::string_view bonusKey;
    /// The ids of a user's team, or teams, of a slot's kind; empty when he has none.
    Json (*teamFor)(const Json& user, const Json& slot);
};

/// A clan as the wars' windows name it: its id, title, flag and server.
Json clanCard(const Json& clan);
/// The slots of the static data's fortifications, in their order.
Json fortificationSlots(Call& call);
/// The ids of the static data's slots of a type, "hero" or "titan", in their order.
std::vector<std::string> slotIdsOfType(Call& call, std::string_view type);
/// The fortification that a slot of the static data stands in.
Json fortificationOf(Call& call, const Json& slot);
/// Whether the tier of a slot of the static data may be attacked on a side: the first tier always, a later
/// one once every slot of a fortification that unlocks it is defeated.
bool tierOpen(Call& call, const Json& side, const Json& slot, const WarKind& kind);
/// The side of a war of the clan with that id.
Json warSide(Json war, int clanId);
/// The one change of a plan that a call names: a slot's key and the member whose team goes into it, or null
/// to empty it.
struct PlanChange {
    std::string slotKey;
    Json userId;
};
/// Refuses a change of more than one slot and a member who is not named by his id; the placing of another
/// member's team by a player whose role may not name champions is answered softly.
PlanChange readPlanChange(const Call& call);
/// Places a member's team in a slot of a plan, and takes it out of any other slot of the same kind: a team
/// stands in one slot at a time. Each slot that changes is noted in `changes`.
void placeInPlan(Call& call, Json plan, const Json& slot, const std::string& userId, Json changes);
/// A former champion's teams leave a plan; answers the slots that they held, emptied.
Json leavePlan(Json plan, const std::string& userId);
/// Refuses the call unless the player is a champion of the side.
void requireChampion(const Call& call, const Json& side);
/// Refuses the call unless the player is a champion of the side with a try left.
void requireAttacker(const Call& call, const Json& side);
/// Takes one of a champion's tries, if he has any left.
void spendTry(Json side, const std::string& userId);
/// The slot of the static data that a character attacks: the first whose defenders stand ready in an open
/// tier and that he has a team of its kind for. Absent when there is none.
Json slotToAttack(Call& call, const Json& defending, const Json& attacker, const WarKind& kind);
/// What a character's attack on the other side of a war stands on.
struct CharacterAttack {
    Json defending;
    Json attacking;
    /// The character's user document.
    Json attacker;
    /// The slot of the static data that he attacks (`slotToAttack`), and the defending side's entry of it.
    Json slot;
    Json entry;
};
/// The attack of a character of the clan `attackingId` on the side of `defendingId`; absent when he has no
/// tries left or no slot is open to him.
std::optional<CharacterAttack> characterAttack(Call& call, Json war, int attackingId, int defendingId,
                                               const std::string& attackerId, const WarKind& kind);
/// The slot falls to its attacker, with all its points farmed; the attacking side counts its points itself.
/// When the slot is the last of its fortification to fall, the attacking side gets the fortification's
/// bonus, which it returns: 0 while the fortification stands.
int takeSlot(Call& call, Json attacking, Json defending, const Json& slot, const std::string& attackerId,
             const WarKind& kind);
/// When a side's characters attack: the first so many seconds into the war, then one every `period`.
struct AttackPace {
    int64_t first;
    int64_t period;
};
/// Fights the attacks that are due at the pace, from the war's start up to its end or now, each of them once,
/// as the war's member `key` counts them. `attack` is given the attack's number, from 0.
void forEachDueAttack(Call& call, Json war, std::string_view key, AttackPace pace,
                      const std::function<void(int64_t)>& attack);
/// Whether every slot of a side has fallen.
bool allTaken(const Json& side, const WarKind& kind);
/// A push to the members of both clans of a war.
void pushToBoth(Call& call, const Json& clan, const Json& other, const std::string& type, const Json& body);

// The calendar of both wars. A day's war is the server's, not its members': it is held whoever calls first,
// and a day that nobody called is held at the next call, as it would have been.

/// At the first call of anyone after the war's hour of the rule, or after a day's end, `holdEveryClan` brings
/// every clan of the war up to the clock. The record of `calendarKind` keeps the turn last taken, so that the
/// calls between two turns read no clan.
void holdAtEachTurn(Call& call, std::string_view rule, const std::string& calendarKind,
                    const std::function<void()>& holdEveryClan);
/// The starts of the days that have ended since the one that holds `first`, the earliest first: only the last
/// `kept` of them, those that a war's history still tells.
std::vector<int64_t> endedDaysSince(Call& call, int64_t first, int kept);

} // namespace velmora::sandbox
