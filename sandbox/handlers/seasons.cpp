#include "sandbox/registry.h"

// The weekend fair dresses the start-up screen from Saturday to Monday, by the player's own calendar. The
// static data names the fair's requirement set; its dates reach the clients with their split.

namespace velmora::sandbox {

namespace {

void addFairDates(Call& call) {
    if (call.name != "splitGetAll")
        return;
    const int64_t monday = call.gameWeekStart(call.now);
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
