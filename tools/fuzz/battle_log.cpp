// Feeds the readers of battle logs, which come back from the server with replays and error reports, and of
// the error lists that a developer exports.
//
// The first byte says what the rest is. A log arrives packed, and a mutation of its packing is refused
// before its records are read, so most inputs are a log's body that the fuzzer packs itself: the input as it
// is, or the log of one of 16 sample battles with the input's bytes written over it, which starts from
// records that a battle really writes. The rest are a log's text as it arrives, and an exported error list,
// as it is or made of a report that the input holds.

#include "base/codecs.h"
#include "base/strings.h"
#include "battle/headless/battle_tables.h"
#include "battle/log/log_format.h"
#include "battle/log/log_report.h"
#include "support/battle/sample_battles.h"

#include <stdexcept>
#include <vector>

using namespace velmora;
using namespace velmora::battle;

namespace {

constexpr int SAMPLES = 16;

/// The bodies of the first waves' logs of the sample battles, written before the fuzzing starts, so that
/// what the battles cover does not pass for what an input found.
const std::vector<std::string>& sampleBodies() {
    static const std::vector<std::string> bodies = [] {
        const BattleTables tables(test::sampleBattleStaticData());
        std::vector<std::string> written;
        for (int seed = 0; seed < SAMPLES; ++seed)
            written.push_back(BattleLogReader::body(
                runBattleRecord(test::sampleBattleRecord(seed), {}, tables, {.log = true})
                    .waves.front()
                    .log));
        return written;
    }();
    return bodies;
}

/// Each three bytes of the patch put a byte at a position: the sample's own records, a little broken.
std::string patched(std::string body, std::string_view patch) {
    for (std::size_t i = 0; i + 3 <= patch.size() && !body.empty(); i += 3) {
        const std::size_t position = (std::uint8_t(patch[i]) << 8 | std::uint8_t(patch[i + 1])) % body.size();
        body[position] = patch[i + 2];
    }
    return body;
}

std::string pack(std::string_view body) {
    return base64Encode(zlibCompress(body));
}

/// An error list that holds a report, packed and cut into rows as the reports of a rejected battle are.
std::string errorListOf(std::string_view report) {
    constexpr std::size_t PIECE = 50;
    const std::string packed = BattleLogEncoder::encode(report);
    std::string list;
    for (std::size_t at = 0; at < packed.size(); at += PIECE)
        list.insert(0, concat("arena, ", packed.substr(at, PIECE), "\tyesterday\n"));
    return list;
}

/// The log that an input of the first three kinds stands for.
std::string logOf(int kind, std::string_view rest) {
    if (kind == 2)
        return std::string(rest);
    if (kind == 0 || rest.empty())
        return pack(rest);
    const std::string& sample = sampleBodies()[static_cast<std::uint8_t>(rest[0]) % SAMPLES];
    return pack(patched(sample, rest.substr(1)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sampleBodies();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 4 == 3) {
        // The developer gets a message, whatever the list holds.
        BattleLogEncoder::printLogFromErrorList(data[0] % 8 == 3 ? errorListOf(rest) : std::string(rest),
                                                [](const std::string&) {});
        return 0;
    }
    const std::string text = logOf(data[0] % 4, rest);
    try {
        BattleLogReader::decodeToString(text);
        ReplayPrinter::listing(text);
    } catch (const std::runtime_error&) {
        // A truncated or corrupt log is refused, saying how.
    }
    return 0;
}
