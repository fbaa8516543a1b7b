// Feeds the headless battle with records, as the server's replays and shared battles arrive, then reads the
// logs that the battle wrote. A record may be refused with the engine's error; it must never crash or hang.
//
// The first byte chooses one of 256 sample battles, and the rest, where it is a JSON object, replaces that
// record's members, so that every input is a battle that gets far. With a wider choice, each new battle was
// news to the fuzzer, which never went past the choice to the members.

#include "base/json.h"
#include "battle/core/exception.h"
#include "battle/core/version.h"
#include "battle/headless/battle_tables.h"
#include "battle/headless/headless_battle.h"
#include "battle/log/log_format.h"
#include "support/battle/sample_battles.h"

using namespace velmora;
using namespace velmora::battle;

namespace {

Json recordFrom(const std::uint8_t* data, std::size_t size) {
    Json record = test::sampleBattleRecord(size ? data[0] : 0);
    if (size <= 1)
        return record;
    try {
        const Json changes = Json::parse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
        for (const JsonMember& change : changes.members())
            record.set(change.key, change.value);
    } catch (const std::exception&) {
        // Not JSON: the sample as it is.
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const BattleTables tables(test::sampleBattleStaticData());
    try {
        for (const WaveOutcome& wave :
             runBattleRecord(recordFrom(data, size), {}, tables, {.log = true}).waves)
            BattleLogReader::read(wave.log);
    } catch (const Exception&) {
        // A refusal is the right answer.
    }
    return 0;
}
