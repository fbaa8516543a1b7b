#pragma once

#include "base/json.h"
#include "features/battles/model/battle_data_factory.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class HttpCall;
struct HttpResponse;

/// One battle that the verification window ran, kept until the validation service has judged it.
struct BattleTestEntry {
    std::uint32_t seed = 0;
    /// The description as it was before the run, its input lists empty.
    std::string desc;
    /// The attackers' recorded input and every unit's final state.
    std::string result;
    std::string log;
    /// The service's account of a mismatch.
    Json phpLog;
    std::string testString;

    /// As the validation service reads it.
    Json toJson() const;
    /// To the developers' trace output.
    void print() const;
};

/// Runs random battles without a view, one a frame, and has the validation service replay them ten at a time,
/// so that a difference between the client's engine and the server's shows as a failure.
class BattleTestVerificationPopupMediator : public PopupMediator {
public:
    static constexpr int BATCH_SIZE = 10;
    /// Put first into every attacking team.
    static const std::vector<int> preselectedHeroes;
    static const std::vector<int> heroes;
    static const std::vector<int> enemyHeroes;

    /// After every start or stop.
    Signal<> onStartButtonToggled;
    /// After every battle queued.
    Signal<> onCountUpdated;

    explicit BattleTestVerificationPopupMediator(Player& player);

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    void action_toggle();
    /// Whether the test runs.
    bool startButtonEnabled() const { return _enabled; }
    int count() const { return _count; }
    int failCount() const { return _failCount; }
    /// Replays a stored battle and tells the trace output whether it ended as stored. The seed is not used.
    std::shared_ptr<battle::BattleData> addTest(const std::string& seed, const std::string& description,
                                                const std::string& result);

    /// The frame's call while the test runs.
    void advanceTime(double seconds);

private:
    void buildRandomBattle();
    void runBattle(battle::BattleData& data);
    void sendBatch();
    void onRequestComplete(const HttpResponse& response);
    void startTest();

    bool _enabled = false;
    int _count = 0;
    int _failCount = 0;
    bool _requestCompleted = true;
    BattleDataFactory _factory;
    BattleTestEntry _currentBattle;
    std::vector<BattleTestEntry> _queue;
    std::vector<BattleTestEntry> _currentBatch;
    Ref<HttpCall> _request;
};

} // namespace velmora
