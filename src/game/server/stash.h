#pragma once

#include "base/json.h"
#include "base/scheduler.h"
#include "game/core/core_manager.h"
#include "game/server/stash_params.h"

namespace velmora {

struct StoryPostResult;
struct U2URequestSendResult;

struct StashEventDescription {
    static constexpr const char* OPENGRAPH_SUCCESS = ".client.opengraphSuccess";
    static constexpr const char* OPENGRAPH_ERROR = ".client.opengraphError";
    static constexpr const char* WINDOW_OPEN = ".client.window.open";
    static constexpr const char* WINDOW_CLOSE = ".client.window.close";
    static constexpr const char* BUTTON_CLICK = ".client.button.click";
    static constexpr const char* USER_COMPLETE_LOADING = ".user.completeLoading";
    static constexpr const char* USER_NOTIFICATION = ".user.userNotification";
    static constexpr const char* TUTOR_TASK_START = "tutor.task.start";
    static constexpr const char* TUTOR_TASK_COMPLETE = "tutor.task.complete";

    std::string type;
    StashEventParams params;
};

/// The event log: what the player does and how the client runs. Without a command manager it logs nothing.
namespace Stash {

void queue(StashEventDescription event);
/// Logs a click. Hand the result to the window that the click opens, as its source.
PopupStashEventParams click(const std::string& buttonName, const PopupStashEventParams& source = {},
                            const Json& payload = {});
void stat_u2u(const U2URequestSendResult& result, const std::string& type = "invitation");
void stat_storyPost(const StoryPostResult& result);
/// `immediately` sends a request of its own, which works before the login and after a critical error.
void sendClientStat(const std::string& type, const Json& data = {}, bool immediately = false,
                    const std::string& typePrefix = ".client.");

} // namespace Stash

/// Gathers records, and asks for them to be sent every five seconds from the first one on.
class StashEventAggregator : public Object {
public:
    static constexpr int PERIOD_MS = 5000;

    explicit StashEventAggregator(const Delegate<>& onTick) : _onTick(onTick) {}

    void add(Json record);
    /// Sends what has gathered as one call of that name. Nothing waits for it, and an error is ignored.
    void flush(const std::string& requestName);

private:
    Delegate<> _onTick;
    Timer _timer;
    Json _queue;
};

/// One record of a fixed class with typed fields.
class StatLogBase {
public:
    explicit StatLogBase(std::string type) : _type(std::move(type)) {}

    const std::string& type() const { return _type; }
    /// A nullable field takes only text, or no value.
    void setValue(std::string_view field, const Json& value, bool isNullable);
    std::string getInfo() const { return _fields.dump(); }

private:
    std::string _type;
    Json _fields = Json::object();
};

struct Attribution;

/// Which advertisement led to this install.
class StatLogAdjustAttribution : public StatLogBase {
public:
    explicit StatLogAdjustAttribution(const Attribution& attribution);
};

/// Sends the typed logs.
class GameStatistic : public CoreManager {
public:
    GameStatistic();

    void sendClientStat(const StatLogBase& log, bool immediately = false);

private:
    void init(const Json& libData) override;

    Ref<StashEventAggregator> _queue;
};

/// Measures the frame rate from its creation until `complete`.
class FPSLog : public Object {
public:
    explicit FPSLog(std::string type);

    void complete();

private:
    std::string _type;
    int64_t _startTime;
    int _frames = 0;
};

} // namespace velmora
