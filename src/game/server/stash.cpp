/*
 * Gathers statistics events and sends them by one of two routes. Ordinary events are queued, with
 * the command manager or in an aggregator that a timer empties into one command; urgent ones go
 * out at once as an HTTP form through sendAtOnce. Both routes read the shared game core for the
 * account and context, so these must exist before an event is sent.
 */
#include "game/server/stash.h"

#include "base/global.h"
#include "base/logger.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/device/social.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/device_identity.h"
#include "game/server/command_manager.h"
#include "game/server/form.h"
#include "platform/device_services.h"
#include "platform/http.h"
#include "platform/platform.h"

namespace velmora {

namespace {

// Names the aggregated command and is also registered as non-blocking in GameStatistic::init; both
// uses must keep the same text.
constexpr const char* TYPED_LOG_REQUEST = "clickHouseClient";

/// Tells this run's urgent events from those of other runs.
struct RunNumber {
    // Kept in the shared RunNumber, so the urgent events of one run carry one number.
    int sid = toInt32(randomUnit() * 2147483647);
};

class CommandStatSend : public RPCCommandBase {
public:
    CommandStatSend(const std::string& name, const Json& records)
        : RPCCommandBase(name, Json::object({{"data", records}})) {
        _isImmediate = false;
    }

private:
    // Does nothing on failure: flush has already emptied the queue, so the refused records are
    // lost and not queued again.
    void onRpc_errorHandler(const CommandResultError&) override {}
};

void sendAtOnce(const Json& fields) {
    const GameContext& context = *core().context;
    Json form = Json::object({{"networkIdent", context.networkIdent()},
                              {"applicationId", context.appId()},
                              {"accountId", textOrNull(core().account->model().authData().accountId)}});
    // Goes straight to the HTTP service, past RpcClient's batches and retries; the outcome is not
    // looked at.
    Platform::instance().http->send(
        {concat(context.rpcURL(), "clientStat/?", encodeForm(form.merge(fields)))});
}

void queueWith(std::string type, const Json& payload) {
    Stash::queue({std::move(type), StashEventParams().setPayload(payload)});
}

} // namespace

StashEventParams::StashEventParams()
    : _data(Json::object({{"playTime", Scheduler::instance().now() / 1000}})) {}

StashEventParams& StashEventParams::setPayload(const Json& value) {
    _data.merge(value);
    return *this;
}

void PopupStashEventParams::setPrevious(const PopupStashEventParams& source) {
    _data.set("prevWindowName", source._data["windowName"])
        .set("prevActionName", source._data["actionType"])
        .set("prevButtonName", source._data["buttonName"]);
}

void Stash::queue(StashEventDescription event) {
    Logger("game.server::Stash").debug(event.type, event.params.serialize()["windowName"].asString());
    // Events that come before the command manager exists are logged above and then dropped.
    if (core().commandManager)
        core().commandManager->stashEvent(std::move(event));
}

// Takes only the window's name from `source`. The returned parameters hold the window, button and
// action, which are the three fields that setPrevious reads.
PopupStashEventParams Stash::click(const std::string& buttonName, const PopupStashEventParams& source,
                                   const Json& payload) {
    PopupStashEventParams params;
    params.setPayload(Json::object({{"windowName", textOrNull(source.windowName())}}));
    params.setButtonName(buttonName);
    params.setActionType(StashEventDescription::BUTTON_CLICK);
    params.setPayload(payload);
    queue({StashEventDescription::BUTTON_CLICK, params});
    return params;
}

void Stash::stat_u2u(const U2URequestSendResult& result, const std::string& type) {
    queueWith(StashEventDescription::USER_NOTIFICATION, Json::object({{"ids", result.uids}, {"type", type}}));
}

void Stash::stat_storyPost(const StoryPostResult& result) {
    Json payload = Json::object({{"story", result.story}});
    // Code 0 means success: it is left out of the payload and selects the success event below.
    if (result.code != 0)
        payload.set("code", result.code);
    if (!result.message.empty())
        payload.set("message", result.message);
    queueWith(result.code == 0 ? StashEventDescription::OPENGRAPH_SUCCESS
                               : StashEventDescription::OPENGRAPH_ERROR,
              payload);
}

void Stash::sendClientStat(const std::string& type, const Json& data, bool immediately,
                           const std::string& typePrefix) {
    // Applies to urgent events as well, although they do not pass through the command manager.
    if (!core().commandManager)
        return;
    // Cloned so that the fields added here do not appear in the caller's data.
    Json payload = data.clone().set("gamePlatform", core().context->platform());
    if (!immediately)
        return queueWith(typePrefix + type, payload);

    payload.set("sid", global<RunNumber>().sid)
        .set("deviceId", textOrNull(core().account->model().authData().deviceId))
        .set("appVersion", core().context->appVersion());
    Json fields = Json::object({{"type", typePrefix + type}});
    for (const auto& [key, value] : payload.members())
        fields.set(concat("info[", key, "]"), value);
    sendAtOnce(fields);
}

void StashEventAggregator::add(Json record) {
    _queue.push(std::move(record));
    // A running timer is not restarted, so a steady stream of records cannot keep putting off the
    // flush.
    if (!_timer.running())
        _timer.startRepeating(PERIOD_MS, _onTick);
}

void StashEventAggregator::flush(const std::string& requestName) {
    // The exchange empties the queue as it hands the records over, so none is sent twice.
    if (!_queue.empty())
        sendCommand<CommandStatSend>(requestName, std::exchange(_queue, {}));
}

// A missing value is written as null in either mode. Otherwise a nullable field wraps its text,
// "abc" becoming {"string": "abc"}, and a plain one stores the value as it is.
void StatLogBase::setValue(std::string_view field, const Json& value, bool isNullable) {
    if (!value.hasValue()) {
        _fields.set(field, nullptr);
    } else if (isNullable) {
        ensure(value.isString(), "a nullable field takes only text");
        _fields.set(field, Json::object({{"string", value}}));
    } else {
        _fields.set(field, value);
    }
}

StatLogAdjustAttribution::StatLogAdjustAttribution(const Attribution& attribution)
    : StatLogBase("adjustAttribution") {
    const AccountsModel& account = core().account->model();
    const std::string& deviceId = account.authData().deviceId;
    // Identifiers of the other platform are left empty here and so become null below; the fields
    // themselves are still written.
    const std::pair<const char*, std::string> texts[] = {
        {"trackerToken", attribution.trackerToken},
        {"trackerName", attribution.trackerName},
        {"network", attribution.network},
        {"campaign", attribution.campaign},
        {"adgroup", attribution.adGroup},
        {"creative", attribution.creative},
        {"clickLabel", attribution.clickLabel},
        {"adid", attribution.adid},
        {"androidId", Platform::isAndroid ? deviceId : ""},
        {"gpsAdid", AdvertisingId::instance().adId()},
        {"idfv", Platform::isIos ? core().context->deviceData().idfv() : ""},
        {"idfa", Platform::isIos ? deviceId : ""},
    };
    for (const auto& [field, text] : texts)
        setValue(field, textOrNull(text), true);
    // Milliseconds times 1000 gives microseconds: 5 ms becomes 5000.
    setValue("ts", Scheduler::instance().unixTimeMs() * 1000, false);
    setValue("uid", Json(account.currentUserId().alias()).asInt64(), false);
}

// The delegate uses `_queue` while it is still being made; this works because the delegate runs on
// a later timer tick, when `_queue` is set.
GameStatistic::GameStatistic()
    : _queue(make<StashEventAggregator>(Delegate<>(this, [this] { _queue->flush(TYPED_LOG_REQUEST); }))) {}

// Must run after the command manager is created, as the pointer is used without a check.
void GameStatistic::init(const Json&) {
    core().commandManager->addNonBlockingRequest(TYPED_LOG_REQUEST);
}

void GameStatistic::sendClientStat(const StatLogBase& log, bool immediately) {
    if (!immediately)
        return _queue->add(Json::object({{"type", log.type()}, {"info", log.getInfo()}}));
    sendAtOnce(Json::object({{"userId", textOrNull(core().account->model().currentUserId().alias())},
                             {"clickHouseType", log.type()},
                             {"clickHouseInfo", log.getInfo()}}));
}

FPSLog::FPSLog(std::string type) : _type(std::move(type)), _startTime(Scheduler::instance().now()) {
    Scheduler::instance().signal_frame.add(this, [this] { ++_frames; });
}

// Stops counting frames before it works out the rate.
void FPSLog::complete() {
    Scheduler::instance().signal_frame.removeAll(this);
    // At least 1 ms, so that completing at once does not divide by zero. 120 frames in 2000 ms
    // give 120 * 1000 / 2000 = 60.
    const int64_t elapsed = std::max<int64_t>(Scheduler::instance().now() - _startTime, 1);
    Stash::sendClientStat("fpsLog", Json::object({{"type", _type}, {"fps", _frames * 1000.0 / elapsed}}));
}

} // namespace velmora
