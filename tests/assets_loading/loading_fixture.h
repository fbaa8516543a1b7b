/*
 * Builds a small client around an AssetLoader for each test and takes it down afterwards. SetUp
 * calls start, which puts the platform and its scripted HTTP in place before the configuration,
 * core objects and loader; TearDown calls stop. Files from indexed have the addresses and hashes
 * that serve answers with, so a test can request one and then deliver it. The directory is left
 * alone by restart, so files saved in one run are there in the next.
 */
#pragma once

#include "base/codecs.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/config/game_context.h"
#include "game/core/app_activity.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/environment.h"
#include "support/platform/scripted_http.h"

#include <gmock/gmock.h>

namespace velmora::test {

/// As much of the client as loading files needs, in front of a content server that the test plays.
class Loading : public testing::Test {
protected:
    // Ends with a slash because serve appends the file name directly.
    static constexpr const char* SERVER = "https://cdn/";

    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    void start(ClientConfig config = {}) {
        platform.emplace(Directories::under(dir.path(), dir.path() + "/app"));
        platform->http = http = make<ScriptedHttp>();
        ClientConfig::install(std::move(config));
        core().activity = make<AppActivity>();
        core().context = make<GameContext>();
        core().context->setStaticUrl(SERVER);
        loader = make<AssetLoader>();
    }

    // The fixture lets go of its own loader and HTTP references before the process state is reset;
    // the platform goes last.
    void stop() {
        loader.reset();
        http.reset();
        resetProcess();
        platform.reset();
    }

    void restart(ClientConfig config = {}) {
        stop();
        start(std::move(config));
    }

    /// A file of the index, whose right contents are its own name unless given.
    static Ref<AssetFile> indexed(const std::string& name, const std::string& contents = {}) {
        // The size is a fixed 100 whatever the contents, so half a download reads as 50 in
        // progress checks.
        return AssetFile::create({.fileName = name,
                                  .relativeURL = name,
                                  .assetPath = {SERVER},
                                  .size = 100,
                                  .localPath = "assets/" + name,
                                  .remoteHash = md5Hex(contents.empty() ? name : contents)});
    }

    // Sends the name as the body, which fits the hash only of a file indexed without contents of
    // its own.
    void serve(const std::string& name) { http->answer(SERVER + name, name); }
    // Moves the scheduler's virtual time; nothing really sleeps.
    static void wait(int milliseconds) { Scheduler::instance().advance(milliseconds); }

    static std::vector<std::string> reports() {
        std::vector<std::string> keys;
        for (const ClientErrorDescription& report : ClientErrorManager::instance().sent())
            keys.push_back(report.errorKey);
        return keys;
    }

    // Declared first and so destroyed last, after the members that may use its files.
    TempDir dir;
    std::optional<Platform> platform;
    Ref<ScriptedHttp> http;
    Ref<AssetLoader> loader;
};

} // namespace velmora::test
