#pragma once

#include "base/scheduler.h"
#include "game/core/core_manager.h"

#include <set>

namespace velmora {

class AdventureDesc;
class AdventureModel;
class AdventureModels;
class AdventureUtils;
class AdventuresLib;
class AdventuresManager;
class AdventuresService;
struct SocketClientEvent;

/// Keeps the models on the server's clock: asks for the player's state at every phase boundary, at least
/// hourly while an adventure runs or waits, and as soon as the player comes to meet a running one's
/// requirements.
class AdventuresController : public Object {
public:
    static constexpr int64_t MAX_DELAY = 3600000;
    static constexpr int64_t RECHECK_DELAY = 60000;

    explicit AdventuresController(AdventuresManager& manager) : _manager(manager) {}

    void init();
    void reset();
    /// From the first login on, asks again for the shops of each run that ends while the client runs, and
    /// for those of the ended runs and the dates of their next runs at each midnight, when the server may
    /// begin the next run.
    void followRunEnds();
    /// The milliseconds the timer was last armed with; 0 when it is not armed.
    int64_t armedDelay() const { return _timer.running() ? _delay : 0; }

private:
    void evaluate();
    void onTimer();
    void request();
    void askForState();
    void onRequirementsMet(const AdventureDesc& adventure);
    void onAsyncAdventureRankUpdate(const SocketClientEvent& message);
    void onRunEnd(AdventureModel& model);
    void recheckShops(const AdventureDesc& adventure) const;
    void askForNextRuns();

    AdventuresManager& _manager;
    Timer _timer;
    Timer _recheck;
    int64_t _delay = 0;
    /// The server second of the next boundary, for which the timer waits an hour at a time.
    int64_t _boundary = 0;
    /// The runs that ended while the client ran, for this user.
    std::set<int> _ended;
    /// The adventures whose run ended while the client ran, and whose next run has not yet begun.
    std::set<int> _awaitingNextRun;
};

/// `core().events->adventure`: the adventure events, from their static data to the player's state.
class AdventuresManager : public CoreManager {
public:
    AdventuresManager();

    const Ref<AdventuresLib> lib;
    const Ref<AdventuresService> service;
    const Ref<AdventureModels> model;
    const Ref<AdventureUtils> utils;

    AdventuresController& controller() const { return *_controller; }

protected:
    void init(const Json& libData) override;

private:
    void startForUser();
    void onUserChangeStart();

    Ref<AdventuresController> _controller;
};

/// `core().events->adventure`.
AdventuresManager& adventures();

} // namespace velmora
