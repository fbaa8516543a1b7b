/*
 * Runs the device-facing classes against a scripted native side and checks what reaches the game.
 * A ScriptedExtension plugged into the platform gives the direct answers and also raises the
 * `signal_status` events, so a test decides whether a result comes at once or later. RPC outcomes
 * are gathered in a RecordingClient in the order they end. The fixture installs the configuration
 * before a test's body, which is where the URL in the native request comes from.
 */
#include "base/strings.h"
#include "game/config/game_context.h"
#include "game/core/critical_error.h"
#include "game/device/device_data.h"
#include "game/device/extensions.h"
#include "game/device/mobile_network.h"
#include "game/server/rpc/rpc_client.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/environment.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;

struct ScriptedExtension : NativeExtension {
    Json call(const std::string& function, const std::vector<Json>& arguments) override {
        // Flattens the call into one string, such as "init()", so that a test can compare
        // function, arguments and order together.
        calls.push_back(concat(function, '(', join(arguments, ","), ')'));
        return answer;
    }

    Json answer;
    std::vector<std::string> calls;
};

struct RecordingClient : RpcClientBase {
    RecordingClient() : RpcClientBase({}) {}
    void setResponse(RpcEntryBase&, const std::string& text) override { endings.push_back(text); }
    void setError(RpcEntryBase&, const std::string& message) override {
        endings.push_back("error " + message);
    }

    std::vector<std::string> endings;
};

class Device : public testing::Test {
protected:
    void SetUp() override { ClientConfig::install({.rpcURL = "https://game/api/"}); }
    // Runs while `platform` and `dir` still exist, as gtest calls TearDown before the fixture's
    // members are destroyed.
    void TearDown() override { resetProcess(); }

    TempDir dir;
    Platform platform{Directories::under(dir.path(), dir.path())};
    Ref<ScriptedExtension> extension = make<ScriptedExtension>();
};

TEST_F(Device, WithoutItsExtensionEveryFactHasAFallback) {
    const DeviceData device;
    EXPECT_EQ(device.getDto().dump(), R"({"name":"na","ram":0,"width":0,"height":0,"os":null})");
    EXPECT_THAT(device.getSafeArea(), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(device.deviceId(), "");
}

TEST_F(Device, ADesktopKeepsItsIdFromRunToRunAndReplacesADamagedOne) {
    // Builds new device data on every call, so an id that stays the same must have come from the
    // data directory.
    const auto deviceId = [&] {
        return makeDesktopDeviceData(platform.directories.data)->call("device_id", {}).asString();
    };
    const std::string kept = deviceId();
    EXPECT_THAT(kept, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(deviceId(), kept);

    // The samples are empty, half length, 32 bytes whose last is no hex digit, and 32 NUL bytes.
    // The last two show that checking the length alone is not enough.
    for (const std::string& damaged :
         {std::string(), kept.substr(0, 16), std::string(31, 'a') + '\xff', std::string(32, '\0')}) {
        platform.directories.data.write("device-id", damaged);
        const std::string replaced = deviceId();
        EXPECT_THAT(replaced, testing::MatchesRegex("[0-9a-f]{32}")) << testing::PrintToString(damaged);
        EXPECT_EQ(deviceId(), replaced);
    }
}

TEST_F(Device, TheAdvertisingIdNeverArrivesInsideTheCall) {
    platform.deviceDataExtension = extension;
    std::vector<std::string> ids;
    const DeviceDataExtension::AdIdRecipient recipient(nullptr,
                                                       [&](const std::string& id) { ids.push_back(id); });

    // `answer` is still unset here, so the request stays open until the event brings the id.
    DeviceDataExtension::instance().getAdvertisingId(recipient);
    extension->signal_status.dispatch("ADVERTISING_ID", "by event");
    extension->answer = "at once";
    DeviceDataExtension::instance().getAdvertisingId(recipient);
    // The request before this was already answered, so the event finds no one waiting and its text
    // must not show up in `ids`.
    extension->signal_status.dispatch("ADVERTISING_ID", "for nobody");
    EXPECT_THAT(ids, ElementsAre("by event"));
    Scheduler::instance().advance(10);
    EXPECT_THAT(ids, ElementsAre("by event", "at once"));
}

TEST_F(Device, TheNetworkWatchesStatusesAndSendsNativelyOneEntryAtATime) {
    platform.networkExtension = extension;
    const auto context = make<GameContext>();
    MobileNetwork& network = context->deviceNetwork();
    RecordingClient client;
    network.setClient(client);

    EXPECT_NO_THROW(client.statusSignal.dispatch(404));
    EXPECT_THROW(client.statusSignal.dispatch(410), WrongVersionError);
    EXPECT_THROW(client.statusSignal.dispatch(510), TechnicalWorksError);
    platform.network->setConnected(false);
    EXPECT_FALSE(network.networkEnabled().value());

    network.sendEntry(make<RpcEntryBase>(), {{"a", "1"}}, "first");
    network.sendEntry(make<RpcEntryBase>(), {}, "second");
    EXPECT_THAT(extension->calls, ElementsAre("init()", "request(https://game/api/,first,POST,a,1)"));
    // The failure ends the first entry and lets the queued second one go out. The later "stray"
    // result finds no entry in flight and adds no ending.
    extension->signal_status.dispatch("onError", "down");
    EXPECT_EQ(extension->calls.back(), "request(https://game/api/,second,POST)");
    extension->signal_status.dispatch("onResult", "fine");
    extension->signal_status.dispatch("onResult", "stray");
    EXPECT_THAT(client.endings, ElementsAre("error down", "fine"));
}

} // namespace
} // namespace velmora::test
