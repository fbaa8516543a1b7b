#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/scheduler.h"

#include <functional>
#include <map>

namespace velmora {

class StartupDialogGroup;

/// What one type of start-up dialog checks and opens. One is made for each configured row of that type.
class IStartupDialogController : public Object {
public:
    /// A new run begins.
    virtual void reset() {}
    /// Ready when it knows whether it can show. It is read once a run, after `reset`, and again while the run
    /// decides if the latch it gave has been destroyed.
    virtual IExpectant ready() { return Expectant::COMPLETED; }
    virtual bool isReadyToShow() = 0;
    virtual void showDialog() = 0;
    /// Appended to the keys of its counters.
    virtual std::string cachePostfix() const { return {}; }
};

/// Picks the dialogs that greet the player after a login, and shows one at each return to the home screen.
class StartupDialogsViewManager : public Object {
public:
    using Factory = std::function<Ref<IStartupDialogController>(const Json& payload)>;

    /// A dialog that is still undecided after this long is passed over, so that it cannot hold up the rest.
    static constexpr int DECISION_LIMIT_MS = 30000;

    /// `alias` is the "type" of the rows that it serves.
    void registerFactory(const std::string& alias, Factory factory) {
        _factories[alias] = std::move(factory);
    }
    /// For a class with an `ALIAS` that is built from a row's payload.
    template <class T>
    void registerType() {
        registerFactory(T::ALIAS, [](const Json& payload) { return make<T>(payload); });
    }

    /// Reads the configuration once the static data is in, and starts a run at every login.
    void build();
    void showNext();
    /// The first run's dialogs have all been shown.
    IExpectant completed() const { return _completed; }

private:
    void readConfiguration();
    void reset();
    void buildQueue();

    std::map<std::string, Factory> _factories;
    std::vector<Ref<StartupDialogGroup>> _groups;
    /// None while the groups of this run are still deciding.
    std::optional<std::vector<Ref<StartupDialogGroup>>> _queue;
    size_t _nextIdx = 0;
    int _sessionLimit = 0;
    IExpectant _ready;
    Expectant _completed;
};

} // namespace velmora
