#include "game/config/player_settings.h"
#include "game/player/player.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class Settings : public GameTest {
protected:
    void SetUp() override { login(Profile::New); }
};

TEST_F(Settings, TheSwitchesReachTheSettingsAndSupportSaysItIsNotOpenYet) {
    tap("btn_settings");
    const PlayerSettingsData& settings = *player().settings;
    for (double shake : {0.0, 1.0}) {
        tap("toggle_shake");
        EXPECT_EQ(settings.screenShake->getValue(), shake);
    }
    tap("button_support");
    EXPECT_TRUE(showsText("Support is not open yet"));
    EXPECT_EQ(topWindowName(), "message_popup");
}

} // namespace
} // namespace velmora::test
