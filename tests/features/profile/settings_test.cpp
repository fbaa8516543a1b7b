/*
 * Drives the settings window by taps as a freshly logged-in new player, and checks what leaves it:
 * stored values, an opened URL and the requests sent to the server. The fixture logs in before
 * each test, so the time zone test compares logins with a count taken beforehand.
 */
#include "game/config/player_settings.h"
#include "game/player/player.h"
#include "game/ui/widgets/clip_button.h"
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
    // The first tap must give 0 and the second 1, so shaking has to start switched on.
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

// The steppers stop at the zones the server takes; applying sends the chosen one, and the account logs in
// again.
TEST_F(Settings, TheChosenTimeZoneStaysWithinTheServersZonesAndApplyingItLogsInAgain) {
    tap("btn_settings");
    const auto enabled = [](std::string_view button) { return bound<ClipButton>(button).isEnabled(); };
    EXPECT_FALSE(enabled("button_time_zone_apply")) << "the account's own zone is no change";
    for (const auto& [button, edge] :
         {std::pair{"button_zone_plus", "UTC+14"}, {"button_zone_minus", "UTC-12"}}) {
        // From UTC+14 to UTC-12 is 26 one-hour steps, so 30 taps reach either edge, and the cap
        // ends the loop if the button never disables.
        for (int taps = 0; taps < 30 && enabled(button); ++taps)
            tap(button);
        EXPECT_FALSE(enabled(button));
        EXPECT_EQ(text("tf_time_zone"), edge);
    }
    // The loop above ends on the minus button, at UTC-12, and 16 steps up from there give -12 + 16
    // = 4.
    for (int taps = 0; taps < 16; ++taps)
        tap("button_zone_plus");
    EXPECT_EQ(text("tf_time_zone"), "UTC+4");
    const size_t logins = network().calls("mobileLogin").size();

    tap("button_time_zone_apply");
    const std::vector<Json> sent = network().calls("setTimeZone");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["timeZone"].asInt(), 4);
    EXPECT_EQ(player().timeZone(), 4);
    // Stops the test here if no new login was sent, so that the reason below is read from the
    // login that applying caused.
    ASSERT_EQ(network().calls("mobileLogin").size(), logins + 1);
    EXPECT_EQ(network().calls("mobileLogin").back()["reason"].asString(), "restart_timeZoneChange");
}

} // namespace
} // namespace velmora::test
