/*
 * Times unpacking, parsing and building the game's static data from gzipped JSON that has been
 * swollen with copied items, and divides by the size of the unpacked text, so that the figure
 * stays comparable as the content grows.
 */
#include "base/codecs.h"
#include "base/json.h"
#include "base/numbers.h"
#include "benchmarks/figure.h"
#include "game/data/data_storage.h"
#include "sandbox/content.h"
#include "support/paths.h"

#include <algorithm>

namespace velmora::bench {
namespace {

/// The sample data, with as many items as a game has after some years.
std::string grownStaticData() {
    constexpr int COPIES = 150;
    constexpr int ID_STEP = 1000;
    const Json lib = sandbox::Content(test::contentDir()).lib();
    for (const char* kind : {"gear", "scroll", "consumable"}) {
        Json table = lib["inventoryItem"][kind];
        for (const Json& item : table.items()) {
            for (int copy = 1; copy <= COPIES; ++copy) {
                // Item 7 gets the copies 1007, 2007 and so on to 150007. They stay distinct as
                // long as the ids within a kind are below 1000.
                const int id = item["id"].asInt() + copy * ID_STEP;
                table.set(id, item.clone().set("id", id));
            }
        }
    }
    return lib.dump();
}

const Figure staticDataLoad("static_data_load", "ms/MB", [] {
    const std::string text = grownStaticData();
    const Bytes packed = gzip(text);
    double best = Infinity;
    for (int run = 0; run < 5; ++run) {
        // Each build starts without the globals of the run before. The reset stays outside the
        // timed call, which bestCpuMs could not do.
        resetGlobals();
        best = std::min(best, cpuMs([&] { DataStorage::build(Json::parse(gunzip(packed))); }));
    }
    return best / (static_cast<double>(text.size()) / 1e6);
});

} // namespace
} // namespace velmora::bench
