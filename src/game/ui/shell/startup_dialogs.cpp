/*
 * Chooses which configured dialogs greet the player after a login. The configuration is read once
 * into groups sorted by priority, each holding its dialogs sorted likewise. Every completed user
 * change resets the groups; each picks at most one dialog, waiting a limited time for the
 * undecided ones. When all have chosen, the groups with a dialog form the queue, cut to the
 * session's limit, and `showNext` takes one from it at each call.
 */
#include "game/ui/shell/startup_dialogs.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/requirements/requirements.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/tutorial/flags.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"

#include <algorithm>
#include <ctime>

namespace velmora {

namespace {

/// "2019-03-05 12:00:00" in UTC as Unix seconds; 0, which is no bound, for anything else.
int64_t parseDate(const Json& text) {
    // Zeroed first, because `strptime` fills only the fields that the format names. `timegm` reads
    // the result as UTC, whatever the device's time zone.
    std::tm date{};
    return strptime(text.asString().c_str(), "%Y-%m-%d %H:%M:%S", &date) ? timegm(&date) : 0;
}

template <class T>
void sortByPriority(std::vector<Ref<T>>& list) {
    // Highest first; the stable sort keeps equal priorities in the order in which they were added.
    std::ranges::stable_sort(list, std::greater(), [](const Ref<T>& entry) { return entry->priority; });
}

/// One configured dialog: when and how often it may appear.
class StartupDialogController : public Object {
public:
    const int priority;

    StartupDialogController(const Json& row, Ref<IStartupDialogController> controller)
        : priority(row["priority"].asInt()),
          _id(row["id"].asInt()),
          _delay(row["delay"].asInt()),
          _repeat(row["repeat"].asInt()),
          _startDate(parseDate(row["startDate"])),
          _endDate(parseDate(row["endDate"])),
          _requirements(core().requirements->parse(row["requirements"])),
          _controller(std::move(controller)) {}

    // A dialog that is not due gets a completed latch, so its group passes over it without
    // waiting. The controller is reset before its latch is asked for, so that the latch belongs to
    // the new round.
    void reset() {
        _enabled = isDue();
        if (_enabled)
            _controller->reset();
        _ready = _enabled ? _controller->ready() : Expectant::COMPLETED;
    }

    /// A model destroys its latch and makes a new one when its data is dropped, as each login begins; a
    /// destroyed one tells nothing more, and the controller's new one is asked for.
    const IExpectant& ready() {
        if (_ready.isDestroyed())
            _ready = _controller->ready();
        return _ready;
    }
    bool isReadyToShow() const { return _enabled && _controller->isReadyToShow(); }

    // Counters are written only for limits that are set, and before the dialog opens. With a
    // repeat of 1, the first showing stores 1 and `isDue` refuses from then on.
    void show() {
        if (_repeat > 0)
            store("repeat", stored("repeat") + 1);
        if (_delay > 0)
            store("lastTime", serverNow());
        _controller->showDialog();
    }

private:
    // Both dates are inclusive, and a limit of 0 or less does not bind. The delay is in seconds:
    // with 3600 and a last showing at 10000, the dialog is due again from 13600.
    bool isDue() const {
        const int64_t now = serverNow();
        return now >= _startDate && (_endDate <= 0 || now <= _endDate) &&
               (_repeat <= 0 || stored("repeat") < _repeat) &&
               (_delay <= 0 || stored("lastTime") + _delay <= now) &&
               core().requirements->check(*_requirements)->list().empty();
    }

    // Dialog 7 with an empty postfix counts under "startDialogController:repeat_7". These names
    // are in the local settings, so changing their form would start the counts afresh.
    std::string keyOf(const char* counter) const {
        return concat("startDialogController:", counter, "_", _id, _controller->cachePostfix());
    }
    int64_t stored(const char* counter) const {
        return core().settings->local().get(keyOf(counter)).asInt64();
    }
    void store(const char* counter, int64_t value) {
        core().settings->local().setValue(keyOf(counter), value);
    }

    int _id;
    int _delay;
    int _repeat;
    int64_t _startDate;
    int64_t _endDate;
    Ref<Requirements> _requirements;
    Ref<IStartupDialogController> _controller;
    bool _enabled = true;
    IExpectant _ready;
};

} // namespace

/// Dialogs that compete: a run shows at most one of them.
class StartupDialogGroup : public Object {
public:
    const int priority;

    explicit StartupDialogGroup(int groupPriority) : priority(groupPriority) {}

    void add(Ref<StartupDialogController> dialog) {
        _controllers.push_back(std::move(dialog));
        // Sorted at each addition, since `scan` relies on the order.
        sortByPriority(_controllers);
    }

    /// The latch is ready once the group has made its choice.
    IExpectant reset() {
        for (const auto& dialog : _controllers)
            dialog->reset();
        _readyToShow = nullptr;
        // A new latch for each round, because `scan` returns at once on one that is already ready.
        _ready = Expectant();
        // Started before the first scan, which would take a stopped timer for time run out and
        // skip all undecided dialogs.
        _patience.start(StartupDialogsViewManager::DECISION_LIMIT_MS, {this, &StartupDialogGroup::scan});
        scan();
        return _ready;
    }

    bool hasAvailable() const { return _readyToShow; }
    // Only after `hasAvailable` has said yes, as the choice may be null.
    void show() { _readyToShow->show(); }

private:
    // Goes through the dialogs by priority and runs again whenever an awaited latch or the timer
    // fires. An undecided dialog of priority 10 holds back a ready one of priority 5 while the
    // timer runs; afterwards it is passed over and the lower one is chosen.
    void scan() {
        if (_ready.isReady())
            return;
        for (const auto& dialog : _controllers) {
            const IExpectant& ready = dialog->ready();
            // One whose model dropped its data without a new latch stays undecided.
            const bool decided = !ready.isDestroyed() && ready.isReady();
            if (!decided && _patience.running()) {
                // A destroyed latch will not call back, so in that case the timer has to bring the
                // next scan.
                if (!ready.isDestroyed())
                    ready.isReady(this, &StartupDialogGroup::scan);
                return;
            }
            if (decided && dialog->isReadyToShow()) {
                _readyToShow = dialog;
                break;
            }
        }
        _patience.stop();
        // Set even if no dialog was chosen, otherwise the manager would wait for this group
        // forever.
        _ready.setReady();
    }

    std::vector<Ref<StartupDialogController>> _controllers;
    Ref<StartupDialogController> _readyToShow;
    Expectant _ready;
    Timer _patience;
};

void StartupDialogsViewManager::build() {
    // Types have to be registered before this runs, because rows without a factory are dropped for
    // good.
    core().config->lib().ready().isReady(this, [this] {
        readConfiguration();
        AccountsModel& account = core().account->model();
        account.userChangeComplete.add(this, &StartupDialogsViewManager::reset);
        // The login may have ended before the library was ready, and its signal would then have
        // been missed.
        if (account.loginComplete().isReady())
            reset();
    });
}

void StartupDialogsViewManager::readConfiguration() {
    const Lib& lib = core().config->lib();
    std::map<int, StartupDialogGroup*> groupsById;
    for (const Json& row : lib.dto()["startPopupGroup"].items())
        groupsById[row["id"].asInt()] =
            _groups.emplace_back(make<StartupDialogGroup>(row["priority"].asInt()));
    // Sorting moves only the references, so the plain pointers in the map still lead to their
    // groups.
    sortByPriority(_groups);

    for (const Json& row : lib.dto()["startPopup"].items()) {
        const Factory* factory = findValue(_factories, row["type"].asString());
        StartupDialogGroup** group = findValue(groupsById, row["groupId"].asInt());
        // A row that is disabled, of an unknown type or without a known group is skipped silently.
        if (row["enabled"] && factory && group) {
            const Json payload = row["payload"].hasValue() ? row["payload"] : Json::object();
            (*group)->add(make<StartupDialogController>(row, (*factory)(payload)));
        }
    }
    _sessionLimit = lib.getRuleOrDefault("startPopups", {})["startPopupsLimit"].asInt();
}

void StartupDialogsViewManager::reset() {
    // Withdraws from the previous latch before it is replaced, so that an older round cannot build
    // the queue.
    _ready.isReady(this, &StartupDialogsViewManager::buildQueue, false);
    // With no queue, `showNext` does nothing until the new round is decided.
    _queue.reset();
    _nextIdx = 0;
    GroupExpectant decided;
    for (const auto& group : _groups)
        decided.add(group->reset());
    _ready = decided.build();
    _ready.isReady(this, &StartupDialogsViewManager::buildQueue);
}

void StartupDialogsViewManager::buildQueue() {
    _queue = filtered(_groups, [](const auto& group) { return group->hasAvailable(); });
    // A limit of 0 or less counts as 1. With five groups available a limit of 3 leaves three, and
    // with two available both stay.
    _queue->resize(std::min<size_t>(_queue->size(), std::max(_sessionLimit, 1)));
}

// Each call shows one dialog, and the call after the last one reports completion: with two in the
// queue, that is the third. A call that comes too early is simply dropped, so the caller has to
// ask again.
void StartupDialogsViewManager::showNext() {
    // The first chain of the tour speaks between the steps that lead somewhere too.
    if (Tutorial::tutorialInProgress() || !Tutorial::flags().mainTutorialCompleted() || !_queue ||
        !view().viewReady().isReady())
        return;
    if (_nextIdx < _queue->size())
        (*_queue)[_nextIdx++]->show();
    else
        _completed.setReady();
}

} // namespace velmora
