/*
 * Asks a news service for posts and keeps the latest ones for the news page. A check first fetches
 * just the newest post's time; the posts are requested when that time is later than the one they
 * were last requested for, and their arrival dispatches the signal. Whether there is news depends
 * on comparing the service's current time with the time the player has seen. That seen time and
 * the page's own settings are saved as one JSON text in the player's settings, which is read back
 * before the service starts.
 */
#include "features/news_feed/model/news_feed.h"

#include "base/codecs.h"
#include "base/logger.h"
#include "base/numbers.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "features/promo_codes/model/promo_codes.h"
#include "game/config/client_config.h"
#include "game/config/config_manager.h"
#include "game/config/locale.h"
#include "game/config/player_settings.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "platform/http.h"
#include "platform/platform.h"

namespace velmora {
namespace {

constexpr Logger logger("features.news_feed::NewsFeedManager");

std::string raw(const std::string& head, std::string_view text) {
    return concat(head, "\nraw:", text);
}

} // namespace

void NewsFeedService::init(std::string apiUrl, std::string locale) {
    _apiUrl = std::move(apiUrl);
    _locale = std::move(locale);
    checkForNews();
}

void NewsFeedService::send(const std::string& method) {
    // The configured address may already carry a query: "feed?v=1" continues with "&language=",
    // while plain "feed" continues with "?language=".
    const char separator = _apiUrl.find('?') == std::string::npos ? '?' : '&';
    HttpRequest request{.url =
                            concat(_apiUrl, separator, "language=", urlEncode(_locale), "&method=", method),
                        .headers = {{"Cache-Control", "no-cache"}}};
    const Ref<HttpCall> call = Platform::instance().http->send(std::move(request));
    HttpCall* key = call.get();
    // The map holds a reference to each call in flight, so that the call outlives this method.
    // Several calls may be waiting at once, each under its own pointer.
    _calls[key] = call;
    // The handler captures the bare pointer: a counted reference stored in the call's own signal
    // would make the call keep itself alive.
    call->signal_complete.add(
        this, [this, key, method](const HttpResponse& response) { onAnswer(key, method, response); });
}

void NewsFeedService::onAnswer(HttpCall* call, const std::string& method, const HttpResponse& response) {
    const Ref<HttpCall> held = _calls[call]; // the call stays alive until its handler ends
    _calls.erase(call);
    if (response.failure != HttpFailure::none) {
        reportError("NewsFeedService:: error loading", {}, raw("type:" + method, response.error));
        return;
    }
    Json answer;
    try {
        answer = Json::parse(response.body);
    } catch (const std::exception&) {
        reportError("NewsFeedService:: unknown response", {}, raw("type:" + method, response.body));
        return;
    }
    ServiceRequest record{.type = method, .status = answer["status"].asString()};
    if (record.status == "success") {
        record.language = answer["language"].asString();
        record.response = answer["data"];
        // For an answer to "getLastPostTs" this step may send "getLastPosts" before it returns,
        // which adds a new entry to the map. The finished call has left the map by then.
        _update(record);
    } else if (record.status == "error") {
        reportError("NewsFeedService:: error response", {}, raw("type:" + method, answer.dump()));
    } else {
        reportError("NewsFeedService:: unknown response", {},
                    raw(concat("type:", method, " > ", record.status), answer.dump()));
    }
}

NewsFeedManager::NewsFeedManager() = default;

void NewsFeedManager::init(const Json&) {
    // Without the rule the manager stays unconfigured: start is never registered, no service is
    // made, and both available and hasNews answer false.
    const Json rule = DataStorage::rule().getValue("newsFeed");
    if (!rule.isObject()) {
        logger.debug("cancel init NewsFeedManager: rule `newsFeed` not defined.");
        return;
    }
    _configured = true;
    // The installation's address of the service goes before the one that the rules ship.
    _apiUrl = ClientConfig::instance().service("newsFeed");
    if (_apiUrl.empty())
        _apiUrl = rule["apiUrl"].asString();
    _useRemote = rule["useRemote"].asBool();
    _tmplUrl = rule["tmplUrl"].asString();
    _disabled = rule["disabled"].asBool();
    // Saturated, so that an interval of ages is waited out rather than cast to a wait of none.
    if (const double seconds = rule["checkInterval"].asNumber(); seconds > 0)
        _checkIntervalMs = toInt64(seconds * 1000);
    // Registered last, because start reads the address and the disabled flag set above. It also
    // needs the player's settings, so it waits for the game model to be ready.
    GameModel::instance().ready().isReady(this, &NewsFeedManager::start);
}

void NewsFeedManager::start() {
    const std::string saved = GameModel::player().settings->newsFeedSettings->getValue();
    if (!saved.empty()) {
        Json state;
        try {
            state = Json::parse(saved);
        } catch (const std::exception&) {
            logger.warn("Unreadable news feed state: ", saved); // the next save writes a sound one
        }
        const Json ts = state["lastPostTs"];
        // NaN stands for "no time recorded". Every comparison with it is false, so hasNews answers
        // false until getState has recorded a time.
        _lastPostTs = ts.isAbsent() ? NAN : ts.asNumber();
        _storedSettings = state["storedSettings"].isString() ? state["storedSettings"] : Json(nullptr);
    }
    // The saved state is loaded before this exit, so even with no service running getSettings can
    // answer, and saveSettings writes the old seen time back instead of losing it.
    if (_disabled || _started || _apiUrl.empty())
        return;
    _started = true;
    _service = make<NewsFeedService>([this](const ServiceRequest& request) { update(request); });
    // The service sends its first check from init, so the interval is counted from here.
    _lastCheckMs = Scheduler::instance().now();
    _service->init(_apiUrl, core().config->locale().localeId());
}

void NewsFeedManager::update(const ServiceRequest& request) {
    if (request.type == "getLastPostTs") {
        _currentPostTs = request.response["ts"].asNumber(NAN);
        // With posts requested for time 100, an answer of 150 stores 150 and asks for the posts;
        // the next answer of 150 fails 150 < 150 and asks for nothing. An answer without a time
        // gives NaN, which asks for nothing either.
        if (_lastCachedPostsTs < _currentPostTs) {
            _lastCachedPostsTs = _currentPostTs;
            _service->getLastPosts();
        }
    } else if (request.type == "getLastPosts") {
        _newsCache = request.response.isAbsent() ? Json(nullptr) : request.response;
        _newPosts.dispatch();
    } else {
        reportError("NewsFeedManager:: unknown type - " + request.type, {}, request.response.dump());
    }
}

std::string NewsFeedManager::templateUrl() const {
    if (_useRemote)
        return concat(_tmplUrl, "?", Scheduler::instance().unixTimeMs());
    return std::string(TEMPLATE_FILE);
}

bool NewsFeedManager::hasNews() const {
    // With a seen time of 100 and a current time of 150 there is news; getState then makes both
    // 150 and the answer turns false.
    return _configured && !_newsCache.isAbsent() && _lastPostTs < _currentPostTs;
}

ISignal<>& NewsFeedManager::newPostsSignal() {
    // No timer runs here: reading the signal is what triggers later checks. At the default
    // interval of 60000 ms, a read 60000 ms after the last check sends nothing and one at 60001 ms
    // does. The answer comes later, through the returned signal.
    if (Scheduler::instance().now() - _lastCheckMs > _checkIntervalMs)
        checkNow();
    return _newPosts;
}

void NewsFeedManager::checkNow() {
    if (!_service)
        return;
    // Stamped when the check is sent, not when it is answered, so frequent reads of the signal
    // cannot send a burst of requests while one is pending.
    _lastCheckMs = Scheduler::instance().now();
    _service->checkForNews();
}

Json NewsFeedManager::getState() {
    _lastPostTs = _currentPostTs;
    saveState();
    // True for the first call on this manager and false afterwards; the flag is not saved.
    const bool firstShow = std::exchange(_firstShow, false);
    return Json::object({{"data_url", _apiUrl},
                         {"data_cache", _newsCache.isAbsent() ? Json(nullptr) : _newsCache},
                         {"received_codes", Json(core().promoCodes->receivedCodes())},
                         {"first_show", firstShow},
                         {"locale", core().config->locale().localeId()}});
}

void NewsFeedManager::saveSettings(const Json& settings) {
    _storedSettings = settings.isString() ? settings : Json(nullptr);
    saveState();
}

void NewsFeedManager::saveState() {
    // Both values share one text, so saving either rewrites the other. The keys must match those
    // that start reads.
    const Json state = Json::object({{"storedSettings", _storedSettings}, {"lastPostTs", _lastPostTs}});
    GameModel::player().settings->newsFeedSettings->setValue(state.dump());
}

} // namespace velmora
