/*
 * Gives two ratios over a generated item table, parsing its text against simdjson and looking up
 * ids in a large table against a small one, so the machine's own speed largely cancels out.
 */
#include "base/json.h"
#include "base/strings.h"
#include "benchmarks/figure.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace velmora::bench {
namespace {

Json itemTable(int count) {
    Json table;
    for (int id = 1; id <= count; ++id)
        table.set(id, Json::object({{"id", id},
                                    {"ident", concat("item_", id)},
                                    {"multiplier", id / 7.0},
                                    {"cost", Json::object({{"gold", id * 10}, {"starmoney", id % 90}})},
                                    {"stats", Json::object({{"hp", id % 900}, {"physicalAttack", id % 70}})},
                                    {"drops", Json::array({id, id + 1, id + 2})}}));
    return table;
}

const Figure parsing("json_parse_vs_simdjson", "x", [] {
    std::string text = itemTable(30'000).dump();
    std::vector<Json> kept;
    // The parsed trees are kept until the figure ends, so that freeing them is not timed.
    double ours = bestCpuMs(9, [&] { kept.push_back(Json::parse(text)); });
    return ours / bestCpuMs(9, [&] {
               // A new parser for each run, so that allocating its buffers counts too.
               simdjson::dom::parser parser;
               benchmark::DoNotOptimize(parser.parse(text));
           });
});

// A linear search would give 100.
const Figure lookup("json_lookup_20000_vs_200", "x", [] {
    auto lookupMs = [](int count) {
        Json table = itemTable(count);
        return bestCpuMs(5, [&] {
            // Both sizes do 100,000 lookups and each asks for an id in the table: of 200 entries,
            // i = 199 takes id 200 and i = 200 takes id 1 again.
            for (int i = 0; i < 100'000; ++i)
                benchmark::DoNotOptimize(table[i % count + 1]);
        });
    };
    return lookupMs(20'000) / lookupMs(200);
});

} // namespace
} // namespace velmora::bench
