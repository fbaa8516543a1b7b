// Feeds the start of the device's push and analytics service the file that is shipped for it,
// push_analytics.json, which whoever packs the game writes. It must start the service with what a JSON file
// holds, logging nothing, since its values are the vendor's secrets; a file that is not JSON must leave the
// service unstarted, with one error in the log.

#include "app/startup.h"
#include "base/json.h"
#include "base/logger.h"
#include "platform/device_services.h"
#include "platform/files.h"
#include "support/base/temp_dir.h"

#include <cstdlib>

using namespace velmora;

namespace {

/// Keeps how it was started, and answers nothing: what a device's service answers is its own.
class RecordingService : public PushAnalyticsService {
public:
    void start(const Json& configuration, int logLevel) override {
        starts.push_back({configuration.clone(), logLevel});
    }

    std::vector<std::pair<Json, int>> starts;
};

/// What the service's answers are heard for.
class Listener : public Object {};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempDir folder;
    static const Directory shipped(folder.path());
    static const auto owner = make<Listener>();
    static std::vector<std::string> logged;
    static const bool listening = [] {
        Logger::addHandler({owner.get(), [](const std::string& line) { logged.push_back(line); }});
        return true;
    }();
    (void)listening;

    const std::string text(reinterpret_cast<const char*>(data), size);
    // Without waiting for the disk, which no input needs.
    shipped.write(PUSH_ANALYTICS_CONFIG, text, Directory::Durability::survivesKill);
    std::optional<Json> parsed;
    try {
        parsed = Json::parse(text);
    } catch (const JsonError&) {
    }
    logged.clear();
    const auto service = make<RecordingService>();
    startPushAnalytics(shipped, *service, *owner);
    if (parsed) {
        if (service->starts.size() != 1 || service->starts[0].first != *parsed ||
            service->starts[0].second != 0)
            std::abort();
        if (!logged.empty())
            std::abort();
    } else if (!service->starts.empty() || logged.size() != 1) {
        std::abort();
    }
    service->dispose();
    Object::freeUnreferenced();
    return 0;
}
