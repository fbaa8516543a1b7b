#include "game/core/error_reports.h"

#include "base/codecs.h"
#include "base/global.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "game/config/game_context.h"
#include "game/core/critical_error.h"
#include "game/core/game_core.h"
#include "game/device/device_data.h"
#include "game/server/form.h"
#include "platform/http.h"
#include "platform/platform.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr Logger logger("game.core::ClientErrorManager");

std::string shortened(std::string_view message) {
    if (message.ends_with('.'))
        message.remove_suffix(1);
    const std::u32string characters = decodeUtf8(message);
    constexpr size_t limit = ClientErrorManager::MAX_CHARS_IN_ERROR_NAME;
    return characters.size() > limit ? encodeUtf8(characters.substr(0, limit)) + "..." : std::string(message);
}

// A caught exception has no stack trace, so its whole text stands in for one.
ClientErrorDescription describe(const std::exception_ptr& error) {
    const std::string text = messageOf(error);
    try {
        std::rethrow_exception(error);
    } catch (const CriticalError& critical) {
        return {critical.getName(), "message: " + textOrNull(critical.getMessage()).toString(), text};
    } catch (...) {
        return {shortened(text), "message: ", text};
    }
}

// Each text behind its length, so that no two different descriptions read alike.
uint64_t digestOf(const ClientErrorDescription& description) {
    const Bytes digest =
        sha256Of(concat(description.errorKey.size(), ":", description.errorKey, description.request.size(),
                        ":", description.request, description.response));
    ByteReader reader(digest);
    const uint64_t high = reader.readUnsignedInt();
    return high << 32 | reader.readUnsignedInt();
}

// Drops the oldest entries beyond `limit`.
template <typename T>
void trim(std::deque<T>& entries, size_t limit) {
    while (entries.size() > limit)
        entries.pop_front();
}

} // namespace

std::string ClientErrorDescription::toString() const {
    return concat("errorKey : ", errorKey, request.empty() ? "" : "\nrequest : ", request,
                  response.empty() ? "" : "\nresponse : ", response);
}

ClientErrorManager& ClientErrorManager::instance() {
    return global<ClientErrorManager>();
}

void ClientErrorManager::init() {
    _remembered.clear();
    _sent.clear();
    _sentCount = 0;
    const auto report = [this](const std::string& line) {
        sendErrorDescription({ClientErrorDescription::ERROR_KEY_MC_FACTORY_FAILED, line});
    };
    Logger::addHandler({this, report}, Logger::ERROR, "engine.core.assets");
}

void ClientErrorManager::initGlobalErrorHandler() {
    Scheduler::instance().signal_uncaughtError.add(this, &ClientErrorManager::onUncaughtError);
}

void ClientErrorManager::initNetworkData(std::string logUrl, std::string rpcUrl, const std::string& appId,
                                         int networkId, std::string secret) {
    _logUrl = std::move(logUrl);
    _rpcUrl = std::move(rpcUrl);
    _appId = replaceAll(appId, ".", "/");
    _networkId = networkId;
    _secret = std::move(secret);
}

void ClientErrorManager::onUncaughtError(const std::exception_ptr& error) {
    sendErrorDescription(describe(error));
}

void ClientErrorManager::sendErrorDescription(const ClientErrorDescription& description) {
    ++_numInSession;
    if (!remember(description))
        return;
    logger.warn(description);
    if (!_logUrl.empty())
        post(description);
}

bool ClientErrorManager::remember(const ClientErrorDescription& description) {
    const uint64_t digest = digestOf(description);
    // A repeat becomes the latest, so that a report that keeps coming is never the one forgotten.
    const auto known = std::ranges::find(_remembered, digest);
    const bool isNew = known == _remembered.end();
    if (!isNew)
        _remembered.erase(known);
    _remembered.push_back(digest);
    trim(_remembered, MAX_REMEMBERED_REPORTS);
    if (!isNew)
        return false;
    _sent.push_back(description);
    trim(_sent, MAX_KEPT_REPORTS);
    ++_sentCount;
    return true;
}

void ClientErrorManager::post(const ClientErrorDescription& description) const {
    const std::string request =
        description.request.empty() ? concat(_numInSession, " in session") : description.request;
    Json form = Json::object({{"status", 0},
                              {"fversion", concat(core().context->platform(), " ", __VERSION__)},
                              {"appversion", _appVersion},
                              {"errorKey", description.errorKey},
                              {"request", concat(core().context->deviceData(), "\n", request)},
                              {"response", description.response},
                              {"url", _rpcUrl},
                              {"app_id", _appId}});
    if (!_userId.empty())
        form.set("user_id", _userId).set("secret", md5Hex(_secret + _userId));
    form.set("network_id", _networkId);
    Platform::instance().http->send(
        {_logUrl, "POST", {{"Content-Type", "application/x-www-form-urlencoded"}}, encodeForm(form)});
}

void reportError(std::string errorKey, std::string request, std::string response) {
    ClientErrorManager::instance().sendErrorDescription(
        {std::move(errorKey), std::move(request), std::move(response)});
}

} // namespace velmora
