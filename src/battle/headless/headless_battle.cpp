/*
 * Fights battles without a screen, either a stored record of several waves or a single prepared
 * battle, and returns the outcome of each wave. Both entry points open a fresh context and hand
 * their waves to runWave, which seeds the random numbers, replays the input through the engine and
 * collects the result. runBattleRecord also compares the waves with the stored progress and stops
 * at the first defeat. The engine version comes from the options, or else from the record or the
 * battle data.
 */
#include "battle/headless/headless_battle.h"

#include "base/strings.h"
#include "battle/core/exception.h"
#include "battle/core/random_sequence.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/scripts/code_classes.h"

#include <cmath>

namespace velmora::battle {
namespace {

/// The version of the battles that were stored before results carried one.
constexpr int UNRECORDED_VERSION = 149;

[[noreturn]] void fail(const std::string& fault) {
    throw Exception(ExceptionType::ArgumentError, "battle record: " + fault);
}

void requireTeam(const Json& team, const std::string& name) {
    if (team.empty()) {
        fail(name + " has no units");
    }
}

/// Fights the wave in the current context.
void runWave(WaveOutcome& wave, const BattleConfig& config, bool isLast) {
    BattleData& data = wave.data;
    data.attackers->initialize(CodeClasses::skillFactory);
    data.defenders->initialize(CodeClasses::skillFactory);

    auto& random = Context::make<RandomSequence>(data.seed);
    auto& engine = Context::make<BattleEngine>();
    // The time is taken when the end is signalled, because the clock may stand later once replay
    // returns. Running out of time notes the duration but leaves `win` as it was.
    const auto noteEnd = [&wave, &engine] { wave.duration = engine.timeline.time; };
    engine.onTeamEmpty.add(noteEnd);
    engine.onTimeUp.add(noteEnd);
    // As on screen, the team that falls first has lost. The stars do not tell: a pet outlives its team, and
    // the last two units may fall together.
    engine.onTeamEmpty.add([&wave](Team& fallen) { wave.win = fallen.direction < 0; });
    engine.doNotInterruptTimeAdvancement = true;
    engine.load(data, config, CodeClasses::effectFactory,
                [&random](int min, int max) { return random.generateInt(min, max); });
    engine.replay();

    wave.stars = wave.win ? data.getStars() : 0;
    // The series ends with the last wave or with a defeat. This comes before the result and the
    // log are read, so that both include what it adds.
    if (isLast || !wave.win) {
        engine.finishBattleSeries();
    }
    wave.progress = data.serializeResult();
    wave.log = BattleLog::doLog() ? BattleLog::getLog() : "";
    wave.eventIndex = engine.timeline.eventIndex;
    wave.numbersGenerated = random.numbersGenerated();
}

} // namespace

Json BattleOutcome::progress() const {
    Json list = Json::array();
    for (const WaveOutcome& wave : waves) {
        list.push(wave.progress);
    }
    return list;
}

BattleOutcome runBattleRecord(const Json& record, const BattleConfig& config, const BattleTables& tables,
                              const HeadlessOptions& options) {
    const std::vector<Json> defenders = record["defenders"].items();
    const Json progress = record["progress"];
    const int version = options.version.value_or(parseServerVersion(record["result"]));
    requireTeam(record["attackers"], "\"attackers\"");
    if (defenders.empty()) {
        fail("\"defenders\" has no waves");
    }

    BattleContext context;
    const BattleScope scope(context);
    BattleLog::setDoLog(options.log);
    // Built once and shared by all waves, so the state that one wave leaves in the description is
    // what the next starts from.
    const auto attackers = tables.createTeam(record["attackers"], record["effects"]["attackers"], version);
    attackers->direction = 1;

    BattleOutcome outcome;
    outcome.waves.reserve(defenders.size());
    for (std::uint32_t i = 0; i < defenders.size() && (i == 0 || outcome.win); ++i) {
        requireTeam(defenders[i], concat("wave ", i + 1, " of \"defenders\""));
        WaveOutcome& wave = outcome.waves.emplace_back();
        wave.data.v = version;
        // Each wave gets its own seed, and the first keeps the recorded one: a seed of 5 gives 5,
        // 4 and 7 for three waves.
        wave.data.seed = record["seed"].asUint() ^ i;
        wave.data.attackers = attackers;
        wave.data.defenders = tables.createTeam(defenders[i], record["effects"]["defenders"], version);
        wave.data.defenders->direction = -1;
        // Has to happen before the fight, since the stored result carries the input to replay. A
        // wave with no stored result is fought without it.
        if (progress[i].hasValue() && !wave.data.parseRawResult(progress[i])) {
            fail(concat("wave ", i + 1, " of \"progress\" is not a result with valid input"));
        }

        runWave(wave, config, i + 1 == defenders.size());
        // With no progress at all there is nothing to compare. Once some is stored, a wave that
        // lacks its entry counts as a mismatch.
        const bool asStored = progress.empty() || (progress[i].hasValue() && wave.data.isValid());
        // The next wave uses the same attackers, so this wave's input must not stay behind.
        wave.data.clearInput();
        outcome.win = wave.win;
        outcome.stars = wave.stars;
        outcome.valid = outcome.valid && asStored;
    }
    // The number of waves must agree as well: three stored results do not match a battle that is
    // lost in its second wave.
    outcome.valid = outcome.valid && (progress.empty() || progress.size() == outcome.waves.size());
    return outcome;
}

WaveOutcome runBattle(BattleData data, const BattleConfig& config, const HeadlessOptions& options) {
    if (!data.attackers || !data.defenders) {
        fail("a team is missing");
    }
    BattleContext context;
    const BattleScope scope(context);
    BattleLog::setDoLog(options.log);
    // The data is passed by value, but the teams are held by shared pointers, so the fight works
    // on the caller's own descriptions.
    WaveOutcome wave{std::move(data)};
    wave.data.v = options.version.value_or(wave.data.v);
    // Scripts bound earlier belong to another context.
    wave.data.attackers->initialized = wave.data.defenders->initialized = false;
    runWave(wave, config, true);
    return wave;
}

int parseServerVersion(const Json& parent, bool lastByDefault) {
    const auto number = [&](const char* key) {
        // A version may be stored plainly or inside an object; either form gives the bare value.
        return parent[key].isObject() ? parent[key][Version::F_VERSION] : parent[key];
    };
    if (parent.has(Version::F_SERVER_VERSION)) {
        // A whole number is the version as it stands, 0 among them; a text is read for one, and anything
        // else names none.
        const Json value = number(Version::F_SERVER_VERSION);
        // The number 150 gives 150 and the number 0 stays 0, even with lastByDefault. The text
        // "150" also gives 150, while 150.5 or a text that reads as 0 falls through to the default
        // below.
        if (value.isNumber() && value.asNumber() == std::trunc(value.asNumber()))
            return value.asInt();
        const int version = value.isString() ? value.asInt() : 0;
        return version == 0 && lastByDefault ? Version::last : version;
    }
    if (!lastByDefault) {
        return 0;
    }
    // No result at all means a battle to be fought with the latest version. A result without a
    // server version falls back on the client's, then on UNRECORDED_VERSION.
    if (!parent.hasValue()) {
        return Version::last;
    }
    return parent.has(Version::F_CLIENT_VERSION) ? number(Version::F_CLIENT_VERSION).asInt()
                                                 : UNRECORDED_VERSION;
}

} // namespace velmora::battle
