#include "base/strings.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/settings.h"
#include "platform/stores.h"
#include "support/base/temp_dir.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(StaticData, SplitsMergeInOrderAndRulesFallBackToThePackagedOnes) {
    Lib lib;
    lib.setStaticData(Json::parse(R"({"early": 1, "off": 1, "tuned": 1})"));
    lib.setSplitData(Json::parse(R"([[{"order": "a", "box": 5}, [{"order": "b", "n": {"x": 1}}]],
                                     {"list": [9, {"k": 2}], "short": {"1": 7}, "rule": {"tuned": 3}}])"));
    EXPECT_FALSE(lib.ready().isReady());
    lib.setData(Json::parse(R"({"box": {"a": 1}, "n": 4, "list": [0, {"j": 1}, 2], "short": [6],
                                "rule": {"off": null, "tuned": 2}})"));

    EXPECT_TRUE(lib.ready().isReady());
    EXPECT_EQ(lib.dto().dump(), R"({"box":5,"n":{"x":1},"list":[9,{"j":1,"k":2},2],"short":[6,7],)"
                                R"("rule":{"off":null,"tuned":3},"order":"b"})");
    EXPECT_EQ(lib.getRule("early"), Json(1));
    EXPECT_EQ(lib.getRule("tuned"), Json(3));
    EXPECT_TRUE(lib.getRuleOrDefault("off", 5).isNull());
    EXPECT_EQ(lib.getRuleOrDefault("absent", 5), Json(5));

    // Once the storages are built, only what is looked up here stays.
    lib.keepOnlyLookedUp();
    EXPECT_EQ(lib.dto().dump(), R"({"rule":{"off":null,"tuned":3}})");
    EXPECT_EQ(lib.getRule("tuned"), Json(3));
    EXPECT_EQ(lib.getRule("early"), Json(1));
}

TEST(StaticData, ASplitLengthensAListByNoMoreThanItBringsAndAFartherPositionIsAName) {
    // Read as a position, it would make a list of ten million members out of a few bytes.
    EXPECT_EQ(Lib::mergedSplits(Json::parse(R"([{"list": [1]}, {"list": {"9999999": 2, "1": 3}}])")).dump(),
              R"({"list":{"0":1,"9999999":2,"1":3}})");
    // Positions past the end within what the split brings are added, in any order, the gap between them null.
    EXPECT_EQ(Lib::mergedSplits(Json::parse(R"([{"list": [1]}, {"list": {"2": 3, "1": 2}}])")).dump(),
              R"({"list":[1,2,3]})");
    EXPECT_EQ(Lib::mergedSplits(Json::parse(R"([{"list": [1]}, {"list": {"2": 3}}])")).dump(),
              R"({"list":[1,null,3]})");
}

TEST(ResourceQuality, FollowsMemoryAndThenTheScreensShape) {
    EXPECT_EQ(chooseQuality(750, 1024, 768), Quality::LO);
    EXPECT_EQ(chooseQuality(751, 1024, 768), Quality::TABLET);
    EXPECT_EQ(chooseQuality(0, 1136, 640), Quality::ME);
}

TEST(ConfigurationFile, TheUsersWinsAndMistakesAreNamed) {
    const TempDir dir;
    const Directories places = Directories::under(dir.path(), dir.path() + "/app");
    const auto find = [&] { return ClientConfig::find(places); };
    // Neither file: the client started on its own says how to give it a server.
    EXPECT_THAT(find, ThrowsMessage<ConfigError>(AllOf(HasSubstr("config/velmora.json: there is no such"),
                                                       HasSubstr("--config FILE"), HasSubstr("./run"))));

    dir.write("app/velmora.json", R"({"rpcURL": "https://shipped/api"})");
    EXPECT_EQ(find().rpcURL, "https://shipped/api/");
    // This machine's own server, as the sandbox writes it, may speak plainly.
    dir.write("app/velmora.json",
              R"({"rpcURL": "http://127.0.0.1:8080/api/", "pushURL": "ws://localhost:8081/"})");
    EXPECT_EQ(find().pushURL, "ws://localhost:8081/");

    for (const auto& [text, complaint] :
         {std::pair{"{", "not JSON"},
          {"{}", "\"rpcURL\""},
          {R"({"rpcUrl": "x"})", "\"rpcUrl\" is not a setting"},
          {R"({"services": {"adKey": 5}})", "\"services.adKey\" must be a text"},
          {R"({"rpcURL": "http://game.example.com/api/"})",
           "\"rpcURL\": plain http only reaches this machine; use https for game.example.com"},
          {R"({"rpcURL": "https://game.example.com/api/", "pushURL": "ws://push.example.com/"})",
           "\"pushURL\": plain ws only reaches this machine; use wss for push.example.com"},
          {R"({"rpcURL": "game.example.com"})", "\"rpcURL\": \"game.example.com/\" is not"},
          {R"({"rpcURL": "https://game.example.com/api/", "reportURL": "http://reports.example.com/"})",
           "\"reportURL\": plain http only reaches this machine"}}) {
        dir.write("config/velmora.json", text);
        EXPECT_THAT(find, ThrowsMessage<ConfigError>(HasSubstr(complaint)));
    }

    // Certificates that cannot be read would fail every call.
    const auto trusting = [&](const std::string& file) {
        dir.write(
            "config/velmora.json",
            concat(R"({"rpcURL": "https://game.example.com/api/", "trustedCertificates": ")", file, "\"}"));
    };
    trusting(dir.path() + "/none.pem");
    EXPECT_THAT(find, ThrowsMessage<ConfigError>(HasSubstr("\"trustedCertificates\": there is no file " +
                                                           dir.path() + "/none.pem")));
    trusting(dir.path());
    EXPECT_THAT(find, ThrowsMessage<ConfigError>(HasSubstr("\"trustedCertificates\": ")));
    trusting(dir.write("key.pem", "-----BEGIN PRIVATE KEY-----\n"));
    EXPECT_THAT(find, ThrowsMessage<ConfigError>(HasSubstr("key.pem holds no certificate in PEM")));
    trusting(dir.write("ours.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n"));
    EXPECT_EQ(find().trustedCertificates, dir.path() + "/ours.pem");
}

TEST(ConfigurationFile, TheGamesOwnStartUpFileMissingOrDamagedIsNamed) {
    const TempDir dir;
    const Directories places = Directories::under(dir.path(), dir.path() + "/app");
    const auto check = [&] { ClientConfig::checkShippedFiles(places); };
    EXPECT_THAT(check, ThrowsMessage<ConfigError>(HasSubstr("missing from " + dir.path() + "/app")));

    for (const std::string text : {"{\"translate\": {\"KEY\": \"te", "[]", ""}) {
        dir.write("app/preloader/staticConfig.json", text);
        EXPECT_THAT(check,
                    ThrowsMessage<ConfigError>(AllOf(HasSubstr("app/preloader/staticConfig.json is damaged"),
                                                     HasSubstr("build the game again"))))
            << text;
    }
    // Sound as the game reads it: a byte-order mark before the object is no damage.
    for (const std::string text : {R"({"translate": {}, "rule": {}})", "\xEF\xBB\xBF{\"rule\": {}}"}) {
        dir.write("app/preloader/staticConfig.json", text);
        EXPECT_NO_THROW(check()) << text;
    }
}

TEST(DeviceSettings, AreKeptPerUserAndWrittenTogether) {
    const TempDir dir;
    const Directory data(dir.path());
    const auto onDisk = [&](const char* key) { return Stores(data).open("settings").get(key); };
    Stores stores(data);
    LocalSettings settings(stores.open("settings"));

    settings.updateUid("7");
    settings.setValue("lastWorldMap", 3);
    settings.setValue("preloaderUrl", nullptr, true);
    EXPECT_EQ(settings.get("lastWorldMap", 1), Json(3));
    EXPECT_TRUE(onDisk("7.lastWorldMap").isAbsent());
    Scheduler::instance().advance(20);
    EXPECT_EQ(onDisk("7.lastWorldMap"), Json(3));

    settings.updateUid("8");
    EXPECT_EQ(settings.get("lastWorldMap", 1), Json(1));
    EXPECT_TRUE(settings.get("preloaderUrl", "fallback", true).isNull());
}

} // namespace
} // namespace velmora::test
