#include "features/profile/ui/level_up.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class TeamLevelUp : public GameTest {
protected:
    void SetUp() override { login(); }

    void open(int level) {
        const LevelStorage& levels = DataStorage::level();
        make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(level), *levels.getTeamLevelByLevel(level - 1))
            ->open();
        rest();
    }
};

// The heroes' cap stays at 5 for the first levels, and a value that did not change is not shown as a gain.
TEST_F(TeamLevelUp, AValueThatDidNotChangeIsShownOnce) {
    struct Case {
        int level;
        bool heroCapGrows;
    };
    for (const Case& step : {Case{3, false}, Case{10, true}}) {
        open(step.level);
        EXPECT_TRUE(isShown("arrow_energy")) << step.level;
        EXPECT_EQ(isShown("arrow_hero_lvl"), step.heroCapGrows) << step.level;
        EXPECT_EQ(isShown("tf_max_hero_lvl_before"), step.heroCapGrows) << step.level;
        EXPECT_EQ(text("tf_max_hero_lvl"), step.heroCapGrows ? "10" : "5") << step.level;
        tap("okButton");
    }
}

} // namespace
} // namespace velmora::test
