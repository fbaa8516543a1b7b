// Where the town puts the way into a running adventure.

#include "features/rate_us/model/rate_us.h"
#include "game/core/game_core.h"
#include "sandbox/adventure.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class AdventureTownButtonPlace : public GameTest {
protected:
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static Rect boundsOf(std::string_view name) { return element(name).getBounds(&stage()); }
};

// The New Year's button stood over the Grand Arena of a screen of 16:9.
TEST_F(AdventureTownButtonPlace, TheNewYearsButtonCoversNoBuildingInEitherTownOrShape) {
    const char* buildings[] = {"button_campaign", "button_chest",   "button_shop",       "button_arena",
                               "button_grand",    "button_tower",   "button_boss",       "button_clan",
                               "button_rating",   "button_robbers", "button_expeditions"};
    for (Profile profile : {Profile::New, Profile::Veteran}) {
        login(profile);
        arrange([](sandbox::Call& call) {
            sandbox::startAdventureRun(call, "new_year");
            call.player.set("level", 60);
        });
        for (auto [width, height] : {std::pair{1136, 640}, {1136, 852}, {1680, 720}}) {
            resizeScreen(width, height);
            rest();
            const Rect button = boundsOf("btn_adventure");
            EXPECT_FALSE(overlap(button, boundsOf("btn_profile"))) << width << "x" << height;
            for (const char* building : buildings)
                if (isShown(building))
                    EXPECT_FALSE(overlap(button, boundsOf(building)))
                        << building << " " << width << "x" << height;
        }
        // The rate-us button shares the corner: the adventure's goes under it.
        core().rateUs->model->showIcon();
        rest();
        EXPECT_FALSE(overlap(boundsOf("btn_adventure"), boundsOf("btn_rate_us")));
        EXPECT_GT(boundsOf("btn_adventure").y, boundsOf("btn_rate_us").y);
    }
}

} // namespace
} // namespace velmora::test
