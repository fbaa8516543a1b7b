#include "base/game_timer.h"
#include "base/logger.h"
#include "game/assets/loading/ident_replacement.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/config/player_settings.h"
#include "game/config/player_shared_object_storage.h"
#include "game/config/settings.h"
#include "game/device/platform_facade.h"
#include "game/device/posting.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "platform/application.h"
#include "platform/platform.h"
#include "support/client/client_fixture.h"

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::SizeIs;

class Configuration : public ClientTest {
protected:
    Directory cache() const { return Directory(deviceDirectory() + "/cache"); }

    void loginWith(const Json& staticData) {
        launch();
        Lib& lib = core().config->lib();
        lib.loaded().isReady(this, [&] { Json(lib.dto()).mergeDeep(staticData); });
        waitUntil([] { return GameModel::instance().ready().isReady(); });
        settle();
    }

    std::vector<std::string> errorsOfLaunch() {
        launch();
        wait(1000);
        return takeErrors();
    }
};

TEST_F(Configuration, ASecondStartDownloadsOnlyWhatIsDamaged) {
    prepareDevice = [](Platform& platform) { platform.language = "eo"; };
    login();
    EXPECT_EQ(core().config->locale().localeId(), "en");
    EXPECT_TRUE(core().config->staticReady().isReady());
    EXPECT_TRUE(core().config->ready().isReady());

    restart();
    for (const char* file : {"index.json.gz", "lib.json.gz", "locale/en.json.gz"}) {
        EXPECT_THAT(network().requests(file), SizeIs(1)) << file;
        cache().write(file, cache().read(file)->substr(0, 40));
    }
    restart();
    for (const char* file : {"index.json.gz", "lib.json.gz", "locale/en.json.gz"})
        EXPECT_THAT(network().requests(file), SizeIs(2)) << file;
}

TEST_F(Configuration, ABadIndexIsACriticalErrorAndIsNotRemembered) {
    network().answer("index.json.gz", {.status = 200, .body = "<html>"});
    EXPECT_THAT(errorsOfLaunch(), ElementsAre("Index parse failed"));
    EXPECT_FALSE(core().settings->local().get("develop-indexVersion", {}, true).hasValue());
    login();
}

TEST_F(Configuration, PlayerSettingsReachTheServerAndFallSilentInTheBackground) {
    login();
    PlayerSettingsData& settings = *player().settings;
    std::vector<bool> music;
    settings.playMusic->onChanged.add(this, [&](bool on) { music.push_back(on); });

    settings.playSounds->setValue(true);
    settings.playSounds->syncronize(0);
    settings.skinShopSavedSkin->syncronize(-1);
    EXPECT_TRUE(settings.playSounds->getValue());
    EXPECT_EQ(settings.skinShopSavedSkin->getValue(), 0);

    // Each change sends the value it made; the answers to the first two must not undo the third.
    for (const bool on : {false, true, false})
        settings.playMusic->setValue(on);
    settle();
    std::vector<Json> sent;
    for (const Json& arguments : network().calls("settingsSet"))
        sent.push_back(arguments["music"]);
    EXPECT_THAT(sent, ElementsAre(Json(false), Json(true), Json(false)));
    EXPECT_THAT(music, ElementsAre(false, true, false));

    // The server's confirmation is the value kept, over one set on this side alone meanwhile.
    settings.showSkillDetails->setValue(true);
    settings.showSkillDetails->setValueClientSide(false);
    settle();
    EXPECT_TRUE(settings.showSkillDetails->getValue());

    std::vector<bool> sounds;
    settings.playSounds->onChanged.add(this, [&](bool on) { sounds.push_back(on); });
    Application::instance().setActive(false);
    Application::instance().setActive(true);
    EXPECT_THAT(sounds, ElementsAre(false, true));
    EXPECT_FALSE(music.back());

    restart();
    EXPECT_FALSE(player().settings->playMusic->getValue());
}

TEST_F(Configuration, APlayerSettingRefusesAValueItsTypeCannotHold) {
    login();
    PlayerSetting<std::uint32_t>& skin = *player().settings->skinShopSavedSkin;
    int changes = 0;
    skin.onChanged.add(this, [&](std::uint32_t) { ++changes; });
    std::vector<std::string> logged;
    Logger::addHandler({this, [&](const std::string& line) { logged.push_back(line); }}, Logger::DEBUG,
                       "game.config::PlayerSettings");

    for (const Json& wrong : {Json(-1), Json(1.5), Json(4294967296.0), Json("7"), Json(true)})
        skin.setValue(wrong);
    settle();
    EXPECT_EQ(skin.getValue(), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_THAT(network().calls("settingsSet"), SizeIs(0));
    ASSERT_THAT(logged, SizeIs(5));
    EXPECT_THAT(logged[0],
                EndsWith("Wrong player setting value type for parameter skinShopSavedSkin:uint was "
                         "used value `-1`"));

    skin.setValue(4294967295.0);
    skin.setValue(nullptr);
    settle();
    EXPECT_EQ(changes, 2);
    EXPECT_THAT(network().calls("settingsSet"), SizeIs(2));
    EXPECT_EQ(skin.getValue(), 0);
}

TEST_F(Configuration, TheSandboxKeepsOnlyTheSettingsThereAreOfTheirOwnKind) {
    login();
    const std::pair<const char*, Json> refused[] = {
        {"aSettingNoClientHas", Json(true)}, {"music", Json("off")},           {"screenShake", Json(true)},
        {"skinShopSavedSkin", Json(-1)},     {"skinShopSavedSkin", Json(1.5)}, {"newsFeedData", Json(7)},
        {"zeppelinPopup", Json(1)},
    };
    for (const auto& [name, value] : refused)
        EXPECT_EQ(refusal("settingsSet", Json::object({{name, value}})), "InvalidArgument")
            << name << " " << value.toString();
    EXPECT_EQ(refusal("settingsSet", Json::object({{"music", false},
                                                   {"skinShopSavedSkin", 4294967295.0},
                                                   {"newsFeedData", "{}"},
                                                   {"zeppelinPopup", true}})),
              "");
}

TEST_F(Configuration, WhatTheDeviceRemembersOutlastsARestart) {
    using Storage = PlayerSharedObjectStorage;
    login();
    core().settings->local().setValue("lastWorldMap", 3);
    EXPECT_TRUE(Storage().readTimeout(Storage::SOCIAL_QUEST));
    EXPECT_FALSE(Storage().readTimeout(Storage::SIDE_BAR_OFFER));
    Storage().writeTimeout(Storage::SOCIAL_QUEST);
    Storage().setRefreshMeta(RefreshMetadata::grand({"4", "5"}));

    restart();
    const std::string user = core().account->model().currentUserId().alias();
    EXPECT_EQ(core().settings->local().get(user + ".lastWorldMap", {}, true), Json(3));
    EXPECT_EQ(Storage().refreshMeta(), (RefreshMetadata{"grandBattle", "4,5"}));
    Storage storage;
    storage.setTimeout(Storage::SOCIAL_QUEST, 10);
    EXPECT_FALSE(storage.readTimeout(Storage::SOCIAL_QUEST));
    wait(11000);
    EXPECT_TRUE(storage.readTimeout(Storage::SOCIAL_QUEST));
}

TEST_F(Configuration, ANameFollowsItsBestReplacementThroughTheDates) {
    const int64_t now = Scheduler::instance().unixTimeMs() / 1000;
    loginWith(Json::parse(concat(R"({"requirement": {
        "testAlways": {"config": {"fromDate": 0}},
        "testFeast": {"config": {"fromDate": )",
                                 now + 10, R"(, "untilDate": )", now + 20, R"(}}},
      "identReplacement": [
        {"source": "logo.png", "target": "plain.png", "requirement": "testAlways", "priority": -1},
        {"source": "logo.png", "target": "tied.png", "requirement": "testAlways", "priority": -1},
        {"source": "logo.png", "target": "feast.png", "requirement": "testFeast", "priority": 2}]})")));
    std::vector<std::string> names;
    for (const char* source : {"other.png", "logo.png"})
        core().replacement->subscribe(source,
                                      {this, [&](const std::string& name) { names.push_back(name); }});
    EXPECT_THAT(names, ElementsAre("other.png", "plain.png"));

    wait(15000);
    EXPECT_EQ(core().replacement->replace("logo.png"), "feast.png");
    wait(10000);
    EXPECT_THAT(names, ElementsAre("other.png", "plain.png", "feast.png", "plain.png"));
}

// Each look-up replaces the name anew, while an asset already handed out stays what it was.
TEST_F(Configuration, APackedClipFileIsItsReplacementsOnlyWhileTheReplacementHolds) {
    const int64_t now = Scheduler::instance().unixTimeMs() / 1000;
    loginWith(Json::parse(concat(R"({"requirement": {"testSeason": {"config": {"untilDate": )", now + 10,
                                 R"(}}}, "identReplacement": [{"source": "dialog_rules.rsx",
                                 "target": "dialog_summer_sale.rsx", "requirement": "testSeason"}]})")));
    RSXAssetStorage& rsx = AssetStorage::rsx();
    RsxGameAsset* seasonal = rsx.getByName("dialog_rules.rsx");
    ASSERT_TRUE(seasonal);
    EXPECT_EQ(seasonal->ident(), "dialog_summer_sale.rsx");
    EXPECT_EQ(rsx.getByKey("dialog_summer_sale.rsx"), seasonal);

    wait(11000);
    RsxGameAsset* plain = rsx.getByName("dialog_rules.rsx");
    ASSERT_TRUE(plain);
    EXPECT_NE(plain, seasonal);
    EXPECT_EQ(plain->ident(), "dialog_rules.rsx");
    EXPECT_EQ(rsx.getByName("dialog_summer_sale.rsx"), seasonal);
}

TEST_F(Configuration, AReplacementThatRunsOutAgesAheadIsOnlyFarOff) {
    loginWith(Json::parse(
        R"({"requirement": {"testLong": {"config": {"fromDate": 0, "untilDate": 110011000000050359}}},
        "identReplacement": [{"source": "logo.png", "target": "long.png", "requirement": "testLong"}]})"));
    int passes = 0;
    Scheduler::instance().signal_poll.add(this, [&] { ++passes; });
    core().replacement->subscribe("logo.png", {this, [](const std::string&) {}});
    wait(10000);
    // A wait of none would have the loop spin on it a thousand times each millisecond.
    EXPECT_LT(passes, 100000);
    EXPECT_EQ(core().replacement->replace("logo.png"), "long.png");
    Scheduler::instance().signal_poll.removeAll(this);
}

// The tests' clock starts on a Friday at eight in the morning, and the sandbox's fair runs at weekends.
TEST_F(Configuration, TheWeekendFairDressesTheStartUpScreenFromSaturdayToMonday) {
    constexpr int64_t HOUR_MS = 3600 * 1000;
    login();
    std::vector<std::string> backgrounds;
    core().replacement->subscribe("preloader.jpg",
                                  {this, [&](const std::string& name) { backgrounds.push_back(name); }});
    const auto storedLogo = [] { return core().settings->local().get("preloaderUrl", {}, true)["logo"]; };
    EXPECT_EQ(core().replacement->replace("logo.png"), "logo.png");
    EXPECT_FALSE(storedLogo().hasValue());

    Scheduler::instance().skip(16 * HOUR_MS);
    settle();
    EXPECT_EQ(core().replacement->replace("logo.png"), "logo_fair_{lang}.png");
    EXPECT_THAT(storedLogo().asString(), EndsWith("logo_fair_en.png"));
    EXPECT_THAT(backgrounds, ElementsAre("preloader.jpg", "preloader_fair.jpg"));

    Scheduler::instance().skip(48 * HOUR_MS);
    settle();
    EXPECT_EQ(core().replacement->replace("logo.png"), "logo.png");
    EXPECT_FALSE(storedLogo().hasValue());
    EXPECT_THAT(backgrounds, ElementsAre("preloader.jpg", "preloader_fair.jpg", "preloader.jpg"));
}

TEST_F(Configuration, TheSocialNetworkIsOfferedByRuleAndAPostIsWorded) {
    login();
    EXPECT_FALSE(core().context->platformFacade->socialAvailable().isReady());
    loginWith(Json::parse(R"({"rule": {"fbEnabled": true}})"));
    EXPECT_TRUE(core().context->platformFacade->socialAvailable().isReady());

    Json(core().config->locale().dto()).set("LIB_HERO_NAME_900", "Ada");
    const StoryPostParams post = PostUtils::fillHeroPostParams(900, ActionType::EVOLVE, 5);
    EXPECT_EQ(post.ident(), "evolve_hero");
    EXPECT_EQ(post.actionDescription, "Ada now has 5 stars!");
    EXPECT_EQ(post.image, "");
}

} // namespace
} // namespace velmora::test
