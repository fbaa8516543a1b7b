#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "game/core/core_manager.h"

#include <cmath>
#include <functional>
#include <map>

namespace velmora {

class HttpCall;
struct HttpResponse;

/// One answered request to the news service.
struct ServiceRequest {
    std::string type;
    std::string status;
    std::string language;
    Json response;
};

/// Asks the news service over HTTP, caching nothing: "getLastPostTs" for the newest post's time and
/// "getLastPosts" for the posts. Successful answers go to the update step; the rest are only reported.
class NewsFeedService : public Object {
public:
    using UpdateStep = std::function<void(const ServiceRequest&)>;

    explicit NewsFeedService(UpdateStep update) : _update(std::move(update)) {}

    /// Sends the first check at once.
    void init(std::string apiUrl, std::string locale);
    void checkForNews() { send("getLastPostTs"); }
    void getLastPosts() { send("getLastPosts"); }

private:
    void send(const std::string& method);
    void onAnswer(HttpCall* call, const std::string& method, const HttpResponse& response);

    UpdateStep _update;
    std::string _apiUrl, _locale;
    std::map<HttpCall*, Ref<HttpCall>> _calls;
};

/// The game's news: when there are posts newer than those the player has been shown, and the page's data.
class NewsFeedManager : public CoreManager {
public:
    static constexpr std::string_view TEMPLATE_FILE = "newsfeed.tmpl";
    static constexpr int DEFAULT_CHECK_SECONDS = 60;

    NewsFeedManager();

    /// False without the rule "newsFeed", and while the rule says "disabled".
    bool available() const { return _configured && !_disabled; }
    bool configured() const { return _configured; }
    /// The packaged template, or the rule's remote one under an address that no cache serves.
    std::string templateUrl() const;
    bool hasNews() const;
    /// The page's system data; the news count as seen from now on.
    Json getState();
    /// Dispatched whenever posts have been fetched. Reading it checks for news once the interval has passed.
    ISignal<>& newPostsSignal();
    /// A text, or null.
    const Json& getSettings() const { return _storedSettings; }
    void saveSettings(const Json& settings);

    // For tests.
    double currentPostTs() const { return _currentPostTs; }
    /// Asks for news now, whenever the last check was.
    void checkNow();
    const Json& newsCache() const { return _newsCache; }

protected:
    void init(const Json& libData) override;

private:
    void start();
    void update(const ServiceRequest& request);
    void saveState();

    Ref<NewsFeedService> _service;
    Signal<> _newPosts;
    std::string _apiUrl, _tmplUrl;
    bool _configured = false, _disabled = false, _useRemote = false, _firstShow = true, _started = false;
    int64_t _checkIntervalMs = DEFAULT_CHECK_SECONDS * 1000;
    int64_t _lastCheckMs = 0;
    double _lastPostTs = NAN, _lastCachedPostsTs = 0, _currentPostTs = 0;
    Json _newsCache;
    Json _storedSettings = nullptr;
};

} // namespace velmora
