#include "sandbox/registry.h"

// The weekend fair dresses the start-up screen from Saturday to Monday, by the player's own calendar. The
// static data names the fair's requirement set; its dates reach the clients with their split.

namespace velmora::sandbox {

namespace {

/// The first day counted from is a Thursday.
constexpr int64_t MONDAY_OFFSET = 3 * DAY;

void addFairDates(Call& call) {
    if (call.name != "splitGetAll")
        return;
    // The player's Monday midnight, on the server's clock.
    const int64_t zone = call.localTime(0);
    const int64_t monday = (call.localTime(call.now) + MONDAY_OFFSET) / WEEK * WEEK - MONDAY_OFFSET - zone;
    const Json dates = Json::object({{"fromDate", monday + 5 * DAY}, {"untilDate", monday + WEEK}});
    Json splits = call.response.clone();
    splits.push(
        Json::object({{"requirement", Json::object({{"weekendFair", Json::object({{"config", dates}})}})}}));
    call.response = splits;
}

} // namespace

void registerSeasons(Registry& registry) {
    registry.afterCall(addFairDates);
}

} // namespace velmora::sandbox
