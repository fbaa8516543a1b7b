/*
 * Converts recorded input events to and from one flat JSON array, in which an event takes three to
 * five consecutive entries: act name, event count, time, then the hero and the action's id where
 * the act has them. Writing and reading ask the same two helpers which fields an act carries, so
 * both agree on the length of a record. Reading switches to the list of objects when it meets an
 * act name that it doesn't know.
 */
#include "battle/data/input.h"

#include "base/json.h"

#include <algorithm>
#include <array>

namespace velmora::battle {
namespace {

using Act = InputEventDescription::Act;

constexpr std::array<std::string_view, 4> ACT_NAMES{"cast", "custom", "teamCustom", "auto"};
/// No battle lasts this long, and the clock would take an age to be set to a far later time.
constexpr double LATEST_TIME = 1e6;

// A name that isn't found gives index 4, which is `Act::unknown`, so the names must stay in the
// order of the enumerators.
Act actByName(const Json& name) {
    return static_cast<Act>(std::ranges::find(ACT_NAMES, name.asString()) - ACT_NAMES.begin());
}

Json nameOf(Act act) {
    return act == Act::unknown ? Json(nullptr) : Json(ACT_NAMES[static_cast<std::size_t>(act)]);
}

bool namesHero(Act act) {
    return act == Act::cast || act == Act::custom;
}

bool namesAction(Act act) {
    return act == Act::custom || act == Act::teamCustom;
}

bool isBattleTime(const Json& time) {
    return time.hasValue() && time.asNumber() >= 0 && time.asNumber() <= LATEST_TIME;
}

bool parseInputObjects(const Json& raw, InputEventList& list) {
    for (const Json& event : raw.items()) {
        if (!event["act"].hasValue() || !isBattleTime(event["time"])) {
            return false;
        }
        list.push_back({event["time"].asNumber(), actByName(event["act"]), event["hero"].asInt()});
    }
    return true;
}

} // namespace

Json InputEventDescription::toJSON() const {
    return Json::object({{"time", time}, {"hero", hero}, {"id", id}, {"act", nameOf(act)}, {"i", i}});
}

Json InputParser::encode(const InputEventList& list) {
    Json flat = Json::array();
    for (const InputEventDescription& event : list) {
        if (event.act == Act::unknown) {
            continue;
        }
        flat.push(nameOf(event.act)).push(event.i).push(event.time);
        if (namesHero(event.act)) {
            flat.push(event.hero);
        }
        if (namesAction(event.act)) {
            flat.push(event.id);
        }
    }
    return flat;
}

bool InputParser::parse(const Json& raw, InputEventList& list) {
    if (!raw.isArray() && !raw.isObject()) {
        return false;
    }
    const std::vector<Json> flat = raw.items();
    for (std::size_t p = 0; p < flat.size();) {
        const Act act = actByName(flat[p]);
        if (act == Act::unknown) {
            return parseInputObjects(raw, list);
        }
        // The entries custom, 12, 3.5, 7, 2 make a record of length 5: event count 12, time 3.5,
        // hero 7, id 2. An `auto` record has length 3.
        const std::size_t length = 3 + namesHero(act) + namesAction(act);
        // The length is checked first, so that the time, hero and id are read within the array. On
        // false, events already appended stay in `list`.
        if (p + length > flat.size() || !isBattleTime(flat[p + 2])) {
            return false;
        }
        list.push_back({.time = flat[p + 2].asNumber(),
                        .act = act,
                        .hero = namesHero(act) ? flat[p + 3].asInt() : 0,
                        .i = flat[p + 1].asInt(),
                        .id = namesAction(act) ? flat[p + length - 1].asInt() : 0});
        p += length;
    }
    return true;
}

} // namespace velmora::battle
