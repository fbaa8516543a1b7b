/*
 * Checks the battle engine against a validation service. While switched on, each clock tick either
 * plays one random battle with random manual casts and queues it, or sends a full queue as one
 * batch; the answer is matched to the batch by position, and failures are counted and printed. One
 * request is out at a time, and battles go on collecting behind it until the queue is full again.
 * Apart from that, a stored battle is replayed once after the global loader completes, and its
 * validity is printed.
 */
#include "features/debug/ui/battle_verification.h"

#include "base/formatters.h"
#include "base/numbers.h"
#include "battle/core/random_sequence.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "battle/log/battle_log.h"
#include "battle/scripts/code_classes.h"
#include "display/tween.h"
#include "features/battles/model/battle_storages.h"
#include "features/debug/model/random_battles.h"
#include "features/debug/model/stored_battle.h"
#include "features/heroes/model/hero_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/config/game_context.h"
#include "game/data/data_storage.h"
#include "game/ui/popups/popup.h"
#include "platform/http.h"
#include "platform/platform.h"

#include <iostream>

namespace velmora {

using Translate::translate;

namespace {

/// The developers' own line output, apart from the game's log.
void trace(const std::string& line) {
    std::clog << line << '\n';
}

/// A seeded engine without a view, with the battle loaded, in the current battle context.
battle::BattleEngine& headlessEngine(battle::BattleData& data) {
    // Both teams get their skills before the engine loads them. The caller must have a
    // `BattleScope` open, since the engine and the random sequence are made in the current
    // context, and the returned reference must not be used after that context is gone.
    data.attackers->initialize(battle::CodeClasses::skillFactory);
    data.defenders->initialize(battle::CodeClasses::skillFactory);
    auto& random = battle::Context::make<battle::RandomSequence>();
    // Seeded before `load`, so a draw made while loading already follows the battle's seed.
    random.setSeed(data.seed);
    auto& engine = battle::Context::make<battle::BattleEngine>();
    engine.doNotInterruptTimeAdvancement = true;
    // The lambda keeps a reference to the sequence, which lives in the same context as the engine.
    engine.load(data, DataStorage::battleConfig().require("pve"), battle::CodeClasses::effectFactory,
                [&random](int min, int max) { return random.generateInt(min, max); });
    return engine;
}

class BattleVerificationClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_about{this, "tf_about"};
    Child<ClipLabel> tf_count_label{this, "tf_count_label"};
    Child<ClipLabel> tf_count{this, "tf_count"};
    Child<ClipLabel> tf_fail_label{this, "tf_fail_label"};
    Child<ClipLabel> tf_fail_count{this, "tf_fail_count"};
    Child<ClipButtonLabeled> button_toggle{this, "button_toggle"};
};

class BattleTestVerificationPopup
    : public ThemePopup<BattleVerificationClip, BattleTestVerificationPopupMediator> {
public:
    explicit BattleTestVerificationPopup(BattleTestVerificationPopupMediator* owner)
        : ThemePopup(owner, "dialog_battle_verification", "battle_verification") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DEBUG_VERIFICATION_TITLE"));
        clip->tf_about->setText(translate("UI_DEBUG_VERIFICATION_ABOUT"));
        clip->tf_count_label->setText(translate("UI_DEBUG_VERIFICATION_COUNT"));
        clip->tf_fail_label->setText(translate("UI_DEBUG_VERIFICATION_FAILS"));
        clip->button_toggle->initialize("", {mediator, &BattleTestVerificationPopupMediator::action_toggle});
        mediator->onStartButtonToggled.add(this, &BattleTestVerificationPopup::showState);
        mediator->onCountUpdated.add(this, &BattleTestVerificationPopup::showCounts);
        // The signals tell only of later changes, so the first state is filled in by hand.
        showState();
        showCounts();
    }

    void showState() {
        clip->button_toggle->setLabel(translate(
            mediator->startButtonEnabled() ? "UI_DEBUG_VERIFICATION_STOP" : "UI_DEBUG_VERIFICATION_START"));
    }

    void showCounts() {
        clip->tf_count->setText(NumberUtils::numberToString(mediator->count()));
        clip->tf_fail_count->setText(NumberUtils::numberToString(mediator->failCount()));
    }
};

} // namespace

// Empty, so the attacking team is drawn whole, like the enemy's.
const std::vector<int> BattleTestVerificationPopupMediator::preselectedHeroes = {};
const std::vector<int> BattleTestVerificationPopupMediator::heroes = testHeroPool();
const std::vector<int> BattleTestVerificationPopupMediator::enemyHeroes = testHeroPool();

// What the service receives. `testString` and `phpLog` stay here, for the printout only.
Json BattleTestEntry::toJson() const {
    return Json::object({{"seed", seed}, {"desc", desc}, {"result", result}, {"log", log}});
}

void BattleTestEntry::print() const {
    trace(concat(testString, "\n", desc, "\n", result, "\n", phpLog.dump(), "\n", log));
}

BattleTestVerificationPopupMediator::BattleTestVerificationPopupMediator(Player& player)
    : PopupMediator(player) {
    AssetStorage::instance().globalLoader->tryComplete({this, [this](Thread*) { startTest(); }});
}

Ref<PopupBase> BattleTestVerificationPopupMediator::createPopup() {
    return make<BattleTestVerificationPopup>(this);
}

void BattleTestVerificationPopupMediator::dispose() {
    // Switching off through the toggle also leaves the clock, so no further tick reaches this
    // object.
    if (_enabled)
        action_toggle();
    // The request's completion signal is bound to this object, so a pending one is cancelled
    // before it goes.
    if (_request)
        _request->cancel();
    PopupMediator::dispose();
}

void BattleTestVerificationPopupMediator::action_toggle() {
    _enabled = !_enabled;
    if (_enabled)
        animationClock().join(this);
    else
        animationClock().leave(this);
    onStartButtonToggled.dispatch();
}

void BattleTestVerificationPopupMediator::advanceTime(double) {
    // Filling comes before sending, one battle a tick. With a full queue and a request still out
    // the tick does nothing, so the queue never grows past `BATCH_SIZE`.
    if (_queue.size() < BATCH_SIZE)
        buildRandomBattle();
    else if (_requestCompleted)
        sendBatch();
}

void BattleTestVerificationPopupMediator::buildRandomBattle() {
    const auto context = std::make_shared<battle::BattleContext>();
    // Opened before the log is switched on and the teams are drawn, so both happen in this
    // battle's context. Being declared after the context, it is also closed before the context is
    // destroyed.
    const battle::BattleScope scope(*context);
    // Each battle runs in a context of its own, which keeps its own log.
    battle::BattleLog::setDoLog(true);
    drawRandomBattle(_factory, preselectedHeroes, heroes, enemyHeroes);
    if (_factory.invalid()) {
        trace(concat("! ", _factory.invalidMessage));
        _factory.invalidMessage.clear();
        // Nothing is queued or counted; the next tick draws again.
        return;
    }
    // Skills need no code to be loaded, so the battle runs in the frame that built it.
    runBattle(*_factory.battleData);
}

void BattleTestVerificationPopupMediator::runBattle(battle::BattleData& data) {
    // Taken before the engine touches the data, so the description holds the starting state that a
    // replay needs. The whole entry is assigned anew, so nothing of the battle before remains in
    // it.
    _currentBattle = {.seed = data.seed, .desc = data.serialize().dump()};
    data.attackers->setUserInput(true);
    battle::BattleEngine& engine = headlessEngine(data);
    // Up to 19 steps of 3, from 0 to 54, which brings the engine to 57 at most; a battle still
    // going then is run out below without more casts.
    for (int time = 0; time < 55; time += 3) {
        engine.advanceTime(3);
        if (data.isOver())
            break;
        for (battle::Hero* hero : engine.objects.attackers().heroes) {
            // A view asks these of every hero each frame; they must not change the battle.
            hero->getVisualDirection();
            hero->getVisualPosition();
            // Each attacker tries a cast in about three steps of ten. The roll comes from
            // `randomUnit`, not from the seeded sequence given to the engine, which a replay has
            // to repeat.
            if (randomUnit() < 0.3)
                hero->actionUserInput();
        }
    }
    if (!data.isOver())
        engine.advanceToEnd();
    // Read before the series is finished, so whatever that step may log is not part of the text
    // sent.
    _currentBattle.log = battle::BattleLog::getLog();
    engine.finishBattleSeries();
    _currentBattle.testString =
        concat("seed ", data.seed, ", ", data.attackers->heroes.size(), " against ",
               data.defenders->heroes.size(), ", ", data.attackers->input.size(), " inputs");
    // A battle that has not ended has no final result to compare, so it is neither queued nor
    // counted.
    if (!data.isOver()) {
        trace("! battleData isOver");
        return;
    }
    _currentBattle.result = data.serializeResult().dump();
    _queue.push_back(std::move(_currentBattle));
    ++_count;
    onCountUpdated.dispatch();
}

void BattleTestVerificationPopupMediator::sendBatch() {
    trace("request sent");
    // Empties the queue for new battles while the sent entries stay in `_currentBatch`, where the
    // answer's verdicts find them by index.
    _currentBatch = std::exchange(_queue, {});
    // Holds back the next batch until `onRequestComplete` sets it again.
    _requestCompleted = false;
    Json batch = Json::array();
    for (const BattleTestEntry& entry : _currentBatch)
        batch.push(entry.toJson());
    // The service takes the body as it comes, under the form type that a posted body gets by default.
    _request = Platform::instance().http->send(
        {.url = concat(GameContext::instance().battleValidationUrl(), "?action=batchValidate"),
         .method = "POST",
         .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
         .body = batch.dump()});
    _request->signal_complete.add(this, &BattleTestVerificationPopupMediator::onRequestComplete);
}

void BattleTestVerificationPopupMediator::onRequestComplete(const HttpResponse& response) {
    // Set whatever the outcome, or a single failed request would stop all further sending.
    _requestCompleted = true;
    _request = nullptr;
    Json answer;
    if (response.failure != HttpFailure::none) {
        // Counted like an unreadable answer, so the test goes on instead of idling for good.
        trace(concat("BattleTestVerificationPopupMediator onIOError: ", response.error));
    } else {
        try {
            answer = Json::parse(response.body);
        } catch (const JsonError&) {
            trace("possible infiniteBattle server");
            for (const BattleTestEntry& entry : _currentBatch)
                trace(entry.testString);
        }
    }
    // An `answer` left unset by a failed request or an unreadable body is not an array either, so
    // both end in the branch for a failed batch.
    if (answer.isArray()) {
        // Keeps the index inside both lists: with ten battles sent and eight verdicts, the first
        // eight are judged.
        const size_t judged = std::min(answer.size(), _currentBatch.size());
        for (size_t i = 0; i < judged; ++i) {
            const Json verdict = answer[i];
            // Only `true` and the number 1 pass. Anything else, such as `false`, 0 or an object
            // with details, is a failure and is printed with the battle as `phpLog`.
            if (verdict.isBool() ? verdict.asBool() : verdict.isNumber() && verdict.asNumber() == 1)
                continue;
            ++_failCount;
            _currentBatch[i].phpLog = verdict;
            _currentBatch[i].print();
        }
    } else {
        // A batch without usable verdicts adds one failure, however many battles it held.
        ++_failCount;
        trace("batchFaild");
    }
    _currentBatch.clear();
}

std::shared_ptr<battle::BattleData>
BattleTestVerificationPopupMediator::addTest(const std::string&, const std::string& description,
                                             const std::string& result) {
    // Declared outside the context because it is returned: the engine and the log end with the
    // context, the data lives on with its pointer.
    auto data = std::make_shared<battle::BattleData>();
    battle::BattleContext context;
    const battle::BattleScope scope(context);
    battle::BattleLog::setDoLog(true);
    data->parseRawDescription(Json::parse(description));
    // The result brings the recorded input, so it has to be read before the replay; without one
    // the replay has only the description.
    if (!result.empty())
        data->parseRawResult(Json::parse(result));
    battle::BattleEngine& engine = headlessEngine(*data);
    // Replays the battle as recorded, with no random casts, unlike `runBattle`.
    engine.replay();
    engine.finishBattleSeries();
    // Only printed: a stored battle that fails does not raise `_failCount`.
    trace(concat("stored battle ", data->isValid() ? "valid" : "not valid"));
    trace(battle::BattleLog::getLog());
    return data;
}

void BattleTestVerificationPopupMediator::startTest() {
    if (!STORED_BATTLE_DESCRIPTION.empty())
        addTest("", std::string(STORED_BATTLE_DESCRIPTION), std::string(STORED_BATTLE_RESULT));
}

} // namespace velmora
