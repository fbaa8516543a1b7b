#include "game/config/player_settings.h"
#include "game/player/player.h"
#include "platform/application.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class Settings : public GameTest {
protected:
    void SetUp() override { login(Profile::New); }
};

TEST_F(Settings, TheSwitchesReachTheSettingsAndSupportOpensTheDeskInTheBrowser) {
    tap("btn_settings");
    const PlayerSettingsData& settings = *player().settings;
    for (double shake : {0.0, 1.0}) {
        tap("toggle_shake");
        EXPECT_EQ(settings.screenShake->getValue(), shake);
    }
    std::vector<std::string> opened;
    Application::instance().signal_urlOpened.add(this,
                                                 [&](const std::string& url) { opened.push_back(url); });
    tap("button_support");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://support.velmora.example/request?")) << opened[0];
    EXPECT_NE(opened[0].find("iid="), std::string::npos) << "the desk learns who asks";
}

} // namespace
} // namespace velmora::test
