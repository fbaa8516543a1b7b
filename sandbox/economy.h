#pragma once

#include "sandbox/call.h"

#include <functional>

namespace velmora::sandbox {

// Costs and rewards are the resource and reward objects of the static data:
// `{"gold": 100, "gear": {"12": 1}, "fragmentHero": {"4": 30}}`.

/// Takes a cost from the player; refuses the call with "NotEnough" when they cannot pay all of it.
void charge(Call& call, const Json& cost);
/// Whether the player holds all of a cost, so that a refusal may come before anything changes.
bool affords(Call& call, const Json& cost);
/// Gives the player a reward, with the rewards of the team levels that it reaches; refuses the call with
/// "TooMuch", naming the first thing that it finds full, when an amount would pass the largest one.
void grant(Call& call, const Json& reward);

/// The object for so many of one thing: `resource("consumable", 3, 10)`, `resource("fragmentHero", 4, 30)`.
Json resource(std::string_view key, int id, int amount);
/// A new object with every amount multiplied.
Json times(const Json& resources, int factor);
/// A new object with the amounts of both.
Json sum(const Json& a, const Json& b);

/// How many the player has; `key` as for `resource`.
int owned(const Call& call, std::string_view key, int id);
/// Grants or takes what makes the player own exactly that many, as a profile wants.
void setOwned(Call& call, std::string_view key, int id, int amount);
/// A record of "inventoryItem", such as `describeItem(call, "gear", 7)`; refuses an unknown one.
Json describeItem(const Call& call, std::string_view type, int id);
/// The first record of a table whose member `key` has that value, or absent.
Json findRecord(const Json& table, std::string_view key, const Json& value);
int coinId(const Call& call, std::string_view ident);
/// The most boxes, summons, raid runs or the like that one call takes, each drawn on its own, so that an
/// answer stays quick and small whatever the player holds.
constexpr int MAX_DRAWS_AT_ONCE = 1000;
/// The reward of one entry of a list of `{"chance", "reward"}`, drawn by weight. An entry of nothing but
/// avatars that the player has is passed over.
Json rollDrop(Call& call, const Json& dropTable);
/// Draws so many rewards from the table, each granted before the next is drawn, so that an avatar that one
/// gives is not drawn again; `paid` may turn a drop into what the player gets instead. The rewards in order.
Json grantDrops(
    Call& call, const Json& dropTable, int count,
    const std::function<Json(Json)>& paid = [](Json drop) { return drop; });

int teamLevel(const Call& call);
/// The player's row of the team level table, with "maxHeroLevel" and the like.
Json teamLevelRow(const Call& call);
int vipLevel(const Call& call);
/// The team level from which the mechanic of that type is open.
int mechanicLevel(const Call& call, std::string_view type);
/// Whether the player's team level has reached the mechanic's.
bool mechanicOpen(const Call& call, std::string_view type);
/// Refuses the call while the player's team level is below the mechanic's.
void requireMechanic(const Call& call, std::string_view type);
/// Refuses the call, as "NotEnoughTeamLevel", while the player's team level is below what one thing of a
/// mode asks (a world, a trial, a clan, an expedition's slot); `what` says what is locked.
void requireTeamLevel(const Call& call, int level, std::string_view what);

/// The entry for a level of a list by level, such as a price by the purchases made today; the last one serves
/// all higher levels.
Json atLevel(const Json& list, int level);
/// The answer to a purchase beyond the day's limit: the player is told, and nothing changes.
Json limitReached();

/// One of the player's refillables. Every record of the table "refillable" gives each player one, full at
/// first, whose purchases are counted anew each day.
class Refillable {
public:
    Refillable(Call& call, int id);
    Refillable(Call& call, std::string_view ident);

    int value() const;
    int maxValue() const;
    int boughtToday() const { return _state["boughtToday"].asInt(); }
    /// The player's entry, as the list "refillable" of the profile gives it.
    const Json& record() const { return _state; }
    /// Whether the player's VIP level allows so many more purchases today.
    bool canBuy(int purchases = 1) const;

    /// Refuses the call with "NotEnough" when the value is lower.
    void spend(int amount);
    /// Spends as `spend()` does, and the wait for the next unit starts over even below the maximum; what
    /// time had brought so far is kept.
    void spendRestartingRefill(int amount);
    void add(int amount);
    /// Brings the value up to the maximum, as a new day does for a chest's free openings.
    void fill();
    /// Charges the price of today's next purchase and refills. The daily limit is the caller's to check; a
    /// purchase beyond it is answered with `limitReached()`.
    void buy();
    /// Buys as `buy()` does, and answers with the price charged: a purchase met after the day's turn pays
    /// the new day's first price, not the one its client showed.
    Json buyAnswered();
    /// Counts a purchase and adds what it buys.
    void refill();
    /// Counts a purchase and no more, as a free opening of a chest does.
    void countPurchase() { _state.set("boughtToday", boughtToday() + 1); }

    /// The player's list "refillable", with an entry for every record of the static data.
    static Json all(Call& call);

private:
    struct Record {
        Json description;
    };

    Refillable(Call& call, Record record);

    Call& _call;
    Json _description;
    Json _state;
};

} // namespace velmora::sandbox
