/*
 * Sets up an engine from a record and drives it with frames of random length until the battle is
 * complete. The constructor prepares the teams and loads the engine, and a run then advances it
 * and collects the outcome. Battle rolls, frame lengths and the player's whims come from separate
 * generators, so that neither frames nor taps use up the battle's own numbers.
 */
#include "support/battle/stepped_battle.h"

#include "base/strings.h"
#include "battle/scripts/code_classes.h"
#include "battle/skills/scripting.h"

namespace velmora::test {

using namespace battle;

SteppedBattle::SteppedBattle(const Json& record, const BattleTables& tables, ISceneProxy* view, bool manual) {
    _data.v = parseServerVersion(record["result"]);
    _data.seed = record["seed"].asUint();
    _data.attackers = tables.createTeam(record["attackers"], {}, _data.v);
    _data.defenders = tables.createTeam(record["defenders"][0], {}, _data.v);
    // Recorded progress takes precedence: manual then has no effect.
    if (record.has("progress"))
        _data.parseRawResult(record["progress"][0]);
    else
        _data.attackers->setUserInput(manual);
    _data.attackers->initialize(CodeClasses::skillFactory);
    _data.defenders->initialize(CodeClasses::skillFactory);
    _random.setSeed(_data.seed);
    engine = &Context::make<BattleEngine>(view);
    // The callback holds this, so the object must stay in place while the engine lives.
    engine->load(_data, {}, CodeClasses::effectFactory,
                 [this](int min, int max) { return _random.generateInt(min, max); });
}

WaveOutcome SteppedBattle::run(std::uint32_t frameSeed, const std::function<void()>& afterFrame) {
    RandomSequence frames(frameSeed);
    while (!engine->complete) {
        // A draw of 0.5 gives a frame of 0.126 seconds.
        engine->advanceTime(0.001 + frames.nextNumber() / 4);
        afterFrame();
    }
    engine->finishBattleSeries();
    return {.progress = _data.serializeResult(),
            .eventIndex = engine->timeline.eventIndex,
            .numbersGenerated = _random.numbersGenerated()};
}

WaveOutcome SteppedBattle::playAtWhim(std::uint32_t seed, const std::function<void()>& afterFrame) {
    RandomSequence whim(seed);
    return run(seed, [&] {
        afterFrame();
        // The frame just played may have ended the battle, and then there is nothing left to tap.
        if (engine->complete)
            return;
        Team& team = engine->objects.attackers();
        if (whim.generateInt(1, 150) == 1)
            team.toggleAutoFight();
        team.forEachHeroBackwards([&](Hero& hero) {
            if (hero.userActionAvailable() && whim.generateInt(1, 10) == 1)
                hero.actionUserInput();
        });
    });
}

std::string summary(const WaveOutcome& wave) {
    return concat(wave.eventIndex, " events, ", wave.numbersGenerated, " numbers, ", wave.progress.dump());
}

} // namespace velmora::test
