/*
 * Takes costs from the player's document and pays rewards into it, rolls weighted drops, and works
 * out levels and refillable stocks. Amounts pass through one helper that refuses a decrease below
 * zero and anything above INT_MAX. Reward groups are first expanded into plain items, in costs and
 * rewards alike. Granting experience can raise the team level, which grants that level's reward in
 * turn. A cost is taken piece by piece, so a refusal can come after earlier pieces were written; a
 * caller who needs to know beforehand asks `affords()`. Json values act as handles here: setting a
 * member of a copy changes the same document, and `clone()` detaches it.
 */
#include "sandbox/economy.h"

#include "base/collections.h"
#include "sandbox/clans.h"
#include "sandbox/units.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmora::sandbox {

namespace {

// Only these keys of a cost or reward reach the inventory. The loops over this list pass over any
// other key without an error.
constexpr std::string_view INVENTORY_KEYS[] = {
    "gear",         "scroll",         "consumable",   "coin",          "artifact",     "border",
    "fragmentGear", "fragmentScroll", "fragmentHero", "fragmentTitan", "fragmentSkin", "fragmentArtifact"};

/// Changes the amount of what a resource object names by `type`, and by `id` for an item: a refusal for too
/// much names it as such an object, so that the player can be told what is full.
void adjust(Json holder, std::string_view key, double change, std::string_view type,
            std::string_view id = {}) {
    // The sum is a double so that it can pass INT_MAX without wrapping: 2147483647 + 1 stays
    // 2147483648 and is refused below.
    const double total = holder[key].asNumber() + change;
    const auto what = [&] { return id.empty() ? std::string(type) : concat(type, " ", id); };
    // Only a decrease can be refused here. A change of zero passes, so a cost without gold needs
    // no special case.
    require(change >= 0 || total >= 0, "NotEnough", concat("not enough ", what()));
    if (total > INT_MAX) {
        // The 1 only marks what is full and is not the excess: {"gold": 1} for a plain amount,
        // {"gear": {"12": 1}} for an item.
        const Json one = id.empty() ? Json(1) : Json::object({{std::string(id), 1}});
        throw CallError("TooMuch", concat("too much ", what()), Json::object({{std::string(type), one}}));
    }
    holder.set(key, total);
}

/// Adds the object's items and fragments to the inventory or, with a sign of -1, takes them out.
void adjustInventory(Call& call, const Json& resources, int sign) {
    for (std::string_view key : INVENTORY_KEYS) {
        for (const auto& [id, amount] : resources[key].members()) {
            const double count = amount.asNumber();
            // With a sign of -1 a negative amount would add items instead of taking them, and a
            // fraction such as 1.5 would leave a broken stock.
            require(count >= 0 && count == std::floor(count), "InvalidArgument",
                    concat("a negative or broken amount of ", key, " ", id));
            Json stock = call.player.objectAt("inventory").objectAt(key);
            adjust(stock, id, sign * amount.asNumber(), key, id);
            // An item that comes down to zero leaves the stock entirely, so the inventory holds no
            // zero entries.
            if (!stock[id])
                stock.remove(id);
        }
    }
}

/// Where a line of a reward group pays, as the client reads it: a kind of item as items, and a fragment
/// key or a kind that only has fragments (a hero, a titan, a skin) as fragments. "fragmentTitan" is not among
/// the fragment names that the client reads, so it pays nothing, nor does any other name.
std::string_view groupLineKey(std::string_view type) {
    constexpr std::pair<std::string_view, std::string_view> FRAGMENTS_ONLY[] = {
        {"hero", "fragmentHero"}, {"titan", "fragmentTitan"}, {"skin", "fragmentSkin"}};
    for (const auto& [kind, fragments] : FRAGMENTS_ONLY)
        if (type == kind)
            return fragments;
    // This has to come before the lookup, because INVENTORY_KEYS does contain the name and would
    // let it through.
    if (type == "fragmentTitan")
        return "";
    const auto* found = std::ranges::find(INVENTORY_KEYS, type);
    return found != std::end(INVENTORY_KEYS) ? *found : "";
}

/// The object with the items that its reward groups stand for.
Json withGroupsExpanded(const Call& call, const Json& resources) {
    // `sum()` builds new objects, so the caller's object is not changed; without groups it is
    // returned as it is. The group entry itself stays in the result, where the inventory loops
    // ignore it. A group held twice, with a line of 5 for the gear ids 3 and 4, adds 10 of each.
    Json expanded = resources;
    for (const auto& [ident, count] : resources["lootBoxRewardGroup"].members())
        for (const Json& line :
             findRecord(call.lib()["lootBoxRewardGroup"], "ident", ident)["reward"].items())
            if (const std::string_view key = groupLineKey(line["type"].asString()); !key.empty())
                for (int id : line["ids"].asInts())
                    expanded = sum(expanded, resource(key, id, line["amount"].asInt() * count.asInt()));
    return expanded;
}

// The player's "experience" counts from the start of the current level, while "exp" in the table
// is the total at which a level begins. If level 3 begins at 300 and level 4 at 600, a total of
// 350 gives level 3 with 50 experience. Several levels may be passed at once, and their rewards
// are added up.
void grantExperience(Call& call, int amount) {
    const Json levels = call.lib()["level"]["teamDelta"];
    Json row = teamLevelRow(call);
    const double total = row["exp"].asNumber() + call.player["experience"].asNumber() + amount;

    Json rewards = Json::object();
    Json next;
    while ((next = findRecord(levels, "level", row["level"].asInt() + 1)) &&
           next["exp"].asNumber() <= total) {
        row = next;
        rewards = sum(rewards, row["reward"]);
    }
    // Without a next level the surplus is dropped and experience stays 0. The level must be stored
    // before the rewards are granted, since a reward with experience comes back into this function
    // and starts from the stored level.
    call.player.set("level", row["level"]).set("experience", next ? total - row["exp"].asNumber() : 0);
    grant(call, rewards);
}

// The ids are the keys of the object and their amounts are not read. An avatar already held is
// skipped, which keeps the list free of duplicates.
void grantAvatars(Call& call, const Json& avatars) {
    for (const std::string& key : avatars.keys())
        if (const int id = Json(key).asInt(); !contains(call.player["avatars"].asInts(), id))
            call.player.arrayAt("avatars").push(id);
}

} // namespace

void charge(Call& call, const Json& cost) {
    // The amounts are negated below, so a negative price would pay the player.
    for (const char* key : {"gold", "starmoney", "stamina"})
        require(!(cost[key].asNumber() < 0), "InvalidArgument", concat("a negative price in ", key));
    // Costs spell the second currency "starmoney", but the player's document spells it
    // "starMoney".
    adjust(call.player, "gold", -cost["gold"].asNumber(), "gold");
    adjust(call.player, "starMoney", -cost["starmoney"].asNumber(), "starmoney");
    // A price multiplied by a count past the whole numbers would wrap around to a small one.
    require(!(cost["stamina"].asNumber() > INT_MAX), "NotEnough", "not enough stamina");
    if (cost["stamina"])
        Refillable(call, "stamina").spend(cost["stamina"].asInt());
    adjustInventory(call, withGroupsExpanded(call, cost), -1);
}

// Takes nothing, though asking about stamina adds the player's refillable entry if it is not there
// yet.
bool affords(Call& call, const Json& cost) {
    if (cost["gold"].asNumber() > call.player["gold"].asNumber() ||
        cost["starmoney"].asNumber() > call.player["starMoney"].asNumber() ||
        (cost["stamina"] && cost["stamina"].asNumber() > Refillable(call, "stamina").value()))
        return false;
    // Expansion merges a group's items with those named directly, so two demands for the same item
    // are compared with the stock as one total.
    const Json items = withGroupsExpanded(call, cost);
    return std::ranges::all_of(INVENTORY_KEYS, [&](std::string_view key) {
        return std::ranges::all_of(items[key].members(), [&](const JsonMember& item) {
            return item.value.asNumber() <= call.player["inventory"][key][item.key].asNumber();
        });
    });
}

void grant(Call& call, const Json& reward) {
    adjust(call.player, "starMoney", reward["starmoney"].asNumber(), "starmoney");
    adjust(call.player, "gold", reward["gold"].asNumber(), "gold");
    if (reward["experience"])
        grantExperience(call, reward["experience"].asInt());
    if (reward["stamina"])
        Refillable(call, "stamina").add(reward["stamina"].asInt());

    grantUnits(call, reward);

    adjust(call.player, "vipPoints", reward["vipPoints"].asNumber(), "vipPoints");
    grantAvatars(call, reward["avatar"]);

    addClanActivity(call, reward["clanActivity"].asInt(), reward["dungeonActivity"].asInt());

    const Json items = withGroupsExpanded(call, reward);
    adjustInventory(call, items, 1);
    // Level rewards were recorded by their own nested `grant()`, so adding only this reward's
    // items counts each once.
    call.granted = sum(call.granted, items);

    applySkinFragments(call);
}

Json resource(std::string_view key, int id, int amount) {
    Json object;
    object.objectAt(key).set(id, amount);
    return object;
}

Json times(const Json& resources, int factor) {
    Json product = Json::object();
    // Amounts are multiplied as doubles, so a huge count gives a huge price that `charge()` can
    // refuse.
    for (const auto& [key, value] : resources.members())
        product.set(key, value.isObject() ? times(value, factor) : Json(value.asNumber() * factor));
    return product;
}

Json sum(const Json& a, const Json& b) {
    Json total = a.isObject() ? a.clone() : Json::object();
    // A key missing on one side counts as zero or as an empty object: {"gold": 5} and {"gold": 2,
    // "gear": {"12": 1}} give {"gold": 7, "gear": {"12": 1}}.
    for (const auto& [key, value] : b.members())
        total.set(key,
                  value.isObject() ? sum(total[key], value) : Json(total[key].asNumber() + value.asNumber()));
    return total;
}

int owned(const Call& call, std::string_view key, int id) {
    return call.player["inventory"][key][id].asInt();
}

// Works by difference, so the usual checks apply: owning 3 with 10 wanted grants 7, and an equal
// amount does nothing.
void setOwned(Call& call, std::string_view key, int id, int amount) {
    const int missing = amount - owned(call, key, id);
    if (missing > 0)
        grant(call, resource(key, id, missing));
    else if (missing < 0)
        charge(call, resource(key, id, -missing));
}

Json describeItem(const Call& call, std::string_view type, int id) {
    const Json record = findRecord(call.lib()["inventoryItem"][type], "id", id);
    require(record.hasValue(), "NotFound", concat("there is no ", type, " ", id));
    return record;
}

Json findRecord(const Json& table, std::string_view key, const Json& value) {
    // Most tables are keyed by the very member that is asked for.
    if (const Json keyed = table[value.asString()]; keyed[key] == value)
        return keyed;
    for (const Json& record : table.items())
        if (record[key] == value)
            return record;
    return {};
}

int coinId(const Call& call, std::string_view ident) {
    const Json coin = findRecord(call.lib()["inventoryItem"]["coin"], "ident", ident);
    require(coin.hasValue(), "NotFound", concat("there is no coin ", ident));
    return coin["id"].asInt();
}

namespace {

/// Whether a drop gives nothing but avatars that the player has. An avatar is had once, so such a drop would
/// be shown as a reward that brings nothing.
bool onlyAvatarsHeld(const Call& call, const Json& reward) {
    const Json avatars = reward["avatar"];
    // A reward with a second key, such as gold beside the avatar, still brings something and stays
    // in the draw.
    if (!avatars.hasValue() || reward.size() != 1)
        return false;
    const std::vector<int> held = call.player["avatars"].asInts();
    return std::ranges::all_of(avatars.keys(),
                               [&](const std::string& id) { return contains(held, Json(id).asInt()); });
}

} // namespace

Json rollDrop(Call& call, const Json& dropTable) {
    constexpr int STEPS = 1000000;
    std::vector<Json> drops;
    for (const Json& drop : dropTable.items())
        if (!onlyAvatarsHeld(call, drop["reward"]))
            drops.push_back(drop);
    // A table of nothing but held avatars is drawn as it stands.
    if (drops.empty())
        drops = dropTable.items();
    double totalChance = 0;
    for (const Json& drop : drops)
        totalChance += drop["chance"].asNumber();
    // Chances are relative weights and need not add up to 100. With chances 1 and 3, a draw of
    // 500000 gives a roll of 2; taking off 1 leaves 1, taking off 3 goes below zero, so the second
    // drop wins. A drop of chance 0 is never chosen.
    double roll = totalChance * call.random(0, STEPS - 1) / STEPS;
    for (const Json& drop : drops)
        if ((roll -= drop["chance"].asNumber()) < 0)
            return drop["reward"].clone();
    // Reached for a table without entries, and also when all chances are zero.
    throw CallError("NotFound", "the drop table is empty");
}

Json grantDrops(Call& call, const Json& dropTable, int count, const std::function<Json(Json)>& paid) {
    Json rewards = Json::array();
    for (int left = count; left > 0; --left) {
        const Json reward = paid(rollDrop(call, dropTable));
        grant(call, reward);
        rewards.push(reward);
    }
    return rewards;
}

int teamLevel(const Call& call) {
    return call.player["level"].asInt(1);
}

Json teamLevelRow(const Call& call) {
    return findRecord(call.lib()["level"]["teamDelta"], "level", teamLevel(call));
}

// Takes the highest level whose points are reached, so the order of the rows does not matter; 0 if
// none is.
int vipLevel(const Call& call) {
    int level = 0;
    for (const Json& row : call.lib()["level"]["vip"].items())
        if (row["vipPoints"].asInt() <= call.player["vipPoints"].asInt())
            level = std::max(level, row["level"].asInt());
    return level;
}

// A type without a record reads as level 0, which makes the mechanic open from the start.
int mechanicLevel(const Call& call, std::string_view type) {
    return findRecord(call.lib()["mechanic"]["level"], "type", type)["teamLevel"].asInt();
}

bool mechanicOpen(const Call& call, std::string_view type) {
    return teamLevel(call) >= mechanicLevel(call, type);
}

void requireMechanic(const Call& call, std::string_view type) {
    require(mechanicOpen(call, type), "NotAvailable",
            concat(type, " opens at team level ", mechanicLevel(call, type)));
}

void requireTeamLevel(const Call& call, int level, std::string_view what) {
    require(teamLevel(call) >= level, "NotEnoughTeamLevel", concat(what, " opens at team level ", level));
}

// Level 0 is the first entry: of the prices 50, 100 and 200, level 2 and level 7 both give 200.
// The list must not be empty.
Json atLevel(const Json& list, int level) {
    return list[std::min(level, static_cast<int>(list.size()) - 1)];
}

Json limitReached() {
    return softError("LimitReached", "You cannot buy any more today. Nothing was bought.");
}

Refillable::Refillable(Call& call, int id) : Refillable(call, Record{call.describe("refillable", id)}) {}

Refillable::Refillable(Call& call, std::string_view ident)
    : Refillable(call, Record{findRecord(call.lib()["refillable"], "ident", ident)}) {}

// `_state` is looked up with `_description`, so the class must go on declaring `_description`
// first.
Refillable::Refillable(Call& call, Record record)
    : _call(call),
      _description(std::move(record.description)),
      _state(findRecord(call.player["refillable"], "id", _description["id"])) {
    require(_description.hasValue(), "NotFound", "there is no such refillable");
    if (_state)
        return;
    // The pushed entry and `_state` are the same object, so later changes through `_state` land in
    // the player's list.
    _state = Json::object(
        {{"id", _description["id"]}, {"amount", maxValue()}, {"lastRefill", call.now}, {"boughtToday", 0}});
    call.player.arrayAt("refillable").push(_state);
}

// Each temporary is built only for its constructor, which adds the entry if the player lacks it.
Json Refillable::all(Call& call) {
    for (const Json& description : call.lib()["refillable"].items())
        Refillable(call, Record{description});
    return call.player["refillable"];
}

int Refillable::maxValue() const {
    if (_description["ident"] == "stamina")
        return teamLevelRow(_call)["maxStamina"].asInt();
    return atLevel(_description["maxValue"], vipLevel(_call)).asInt();
}

// The stored amount is the one at "lastRefill", and units gained since are computed, not written.
// With 10 stored, 1000 seconds gone and 360 per unit, the value is 12, capped at the maximum. A
// stock already above the maximum, such as 80 of 60, stays at 80 but gains nothing.
int Refillable::value() const {
    const int64_t stored = _state["amount"].asInt();
    const int64_t interval = _description["refillSeconds"].asInt64();
    const int64_t accrued = interval > 0 ? (_call.now - _state["lastRefill"].asInt64()) / interval : 0;
    return static_cast<int>(std::max(stored, std::min<int64_t>(stored + accrued, maxValue())));
}

bool Refillable::canBuy(int purchases) const {
    const Json limits = _description["maxRefillCount"];
    return limits.empty() || boughtToday() + purchases <= atLevel(limits, vipLevel(_call)).asInt();
}

// Below the maximum the refill point stays, so a partly waited unit is not lost. The stored amount
// may then go negative: 2 stored and 5 accrued, less 6, stores -4 and still reads as 1.
void Refillable::spend(int amount) {
    const int current = value();
    require(current >= amount, "NotEnough", concat("not enough ", _description["ident"]));
    // At the maximum the clock restarts now. Otherwise the time spent full would count, and would
    // give the spent units back at once.
    if (current >= maxValue())
        _state.set("amount", current).set("lastRefill", _call.now);
    _state.set("amount", _state["amount"].asInt() - amount);
}

void Refillable::spendRestartingRefill(int amount) {
    const int current = value();
    require(current >= amount, "NotEnough", concat("not enough ", _description["ident"]));
    _state.set("amount", current - amount).set("lastRefill", _call.now);
}

// The refill point stays, and the units that time has brought since count only up to the maximum.
void Refillable::add(int amount) {
    // The maximum does not limit this, only INT_MAX does.
    adjust(_state, "amount", amount, _description["ident"].asString());
}

void Refillable::fill() {
    if (value() < maxValue())
        _state.set("amount", maxValue()).set("lastRefill", _call.now);
}

void Refillable::buy() {
    // The price must be read before `refill()`, which raises today's count and so moves on to the
    // next price. A refused charge leaves the purchase uncounted.
    charge(_call, atLevel(_description["refillCost"], boughtToday()));
    refill();
}

Json Refillable::buyAnswered() {
    // Read before `buy()` for the same reason, or the answer would show the following purchase's
    // price.
    const Json price = atLevel(_description["refillCost"], boughtToday()).clone();
    buy();
    return Json::object({{"cost", price}});
}

void Refillable::refill() {
    countPurchase();
    // Without a "refillAmount" a purchase adds a whole maximum on top of what is there.
    add(_description["refillAmount"] ? _description["refillAmount"].asInt() : maxValue());
}

} // namespace velmora::sandbox
