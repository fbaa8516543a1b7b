#pragma once

#include "base/json.h"
#include "sandbox/economy.h"

#include <array>

namespace velmora::test {

/// A merchant's visit for hero 1 that sells the last four of its six slots, one item each for 36 gems less
/// the discount (in percent). `gear` names the item of each slot, from the third on.
inline Json merchantVisit(int id, int64_t until, std::array<int, 4> gear = {14, 14, 14, 14},
                          int discount = 40) {
    Json slots = Json::array();
    for (int slot = 2; slot < 6; ++slot)
        slots.push(Json::object({{"id", slot},
                                 {"slotId", slot},
                                 {"heroSlotId", slot},
                                 {"bought", 0},
                                 {"count", 1},
                                 {"discount", discount},
                                 {"cost", Json::object({{"starmoney", 36}})},
                                 {"reward", sandbox::resource("gear", gear[slot - 2], 1)}}));
    return Json::object({{"id", id}, {"heroId", 1}, {"availableUntil", until}, {"slots", slots}});
}

} // namespace velmora::test
