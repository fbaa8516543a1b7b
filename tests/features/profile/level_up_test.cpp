#include "features/profile/ui/level_up.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class TeamLevelUp : public GameTest {
protected:
    void SetUp() override { login(); }

    void open(int level, int from = 0) {
        const LevelStorage& levels = DataStorage::level();
        make<LevelUpPopupMediator>(*levels.getTeamLevelByLevel(level),
                                   *levels.getTeamLevelByLevel(from ? from : level - 1))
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

// What opens at a level is named by that level's window, unless it is reached through another that is, or
// tells of itself. A mechanic that the static data adds must find its row here.
TEST_F(TeamLevelUp, NamesWhatOpensAtEachLevel) {
    struct Opening {
        std::string_view named;
        std::string_view why_not;
    };
    const std::map<std::string, Opening, std::less<>> openings = {
        {"skills", {"Skills", ""}},
        {"social_gift", {"", "a gift between friends, with no place of its own"}},
        {"newsFeed", {"", "the news button shows itself at home"}},
        {"chat", {"Server chat", ""}},
        {"arena", {"Arena", ""}},
        {"rating", {"Hall of Fame", ""}},
        {"ny2018_gifts", {"", "the New Year season's welcome window tells of it"}},
        {"challenge", {"", "a duel offered in the chat"}},
        {"skin", {"", "the heroes' skins, in the hero's window"}},
        {"subscription", {"", "a purchase, with its own offer"}},
        {"videoPlacement", {"", "a video offers itself where it rewards"}},
        {"clan", {"Clans", ""}},
        {"robber", {"Robbers' Camp", ""}},
        {"enchant", {"", "the forge stands in the clan's town"}},
        {"clan_chest", {"", "the clan's chest, which opens with the clan"}},
        {"ny2018_tree", {"", "the New Year season's welcome window tells of it"}},
        {"personalMerchant", {"", "the permanent merchant, the hero window's Buy gear"}},
        {"tower", {"Tower", ""}},
        {"clan_dungeon", {"Titans and Dungeon", ""}},
        {"titan_gift", {"", "a tab of the forge's window"}},
        {"adventure", {"", "each adventure opens at its own level and shows itself in town while it runs"}},
        {"boss", {"Beast's Lair", ""}},
        {"zeppelin", {"Airship", ""}},
        {"artifact", {"", "aboard the airship"}},
        {"artifact_chest", {"", "aboard the airship"}},
        {"artifact_merchant", {"", "aboard the airship"}},
        {"expeditions", {"", "aboard the airship"}},
        {"clan_pvp", {"Clan War", ""}},
        {"grand", {"Grand Arena", ""}},
        {"arena_league", {"Leagues", ""}},
        {"raid", {"Clan raid", ""}},
        {"global_clan_pvp", {"", "a season of the clan war, between servers"}},
    };
    const LevelStorage& levels = DataStorage::level();
    for (int level = 2; level <= levels.getMaxTeamLevel(); ++level) {
        std::vector<std::string> cards;
        for (const MechanicDescription* mechanic : DataStorage::mechanic().getUnlockedByTeamLevel(level)) {
            const auto opening = openings.find(mechanic->type);
            ASSERT_NE(opening, openings.end()) << mechanic->type << " opens at " << level;
            if (opening->second.named.empty()) {
                EXPECT_FALSE(opening->second.why_not.empty()) << mechanic->type;
                continue;
            }
            if (cards.empty()) {
                open(level);
                cards = {text("mechanic_level_up_left/tf_name"), text("mechanic_level_up_right/tf_name")};
                EXPECT_EQ(text("mechanic_level_up_left/tf_state"), "Now open!") << level;
                tap("okButton");
            }
            EXPECT_THAT(cards, testing::Contains(std::string(opening->second.named)))
                << mechanic->type << " at " << level;
        }
    }
}

// A win may bring two levels at once, and the window then names what opened at the level passed on the way:
// once it named only what opens from the new level on, and the tower, passed so, was never announced.
TEST_F(TeamLevelUp, AWindowOverTwoLevelsNamesWhatOpenedAtTheOneBetween) {
    const int tower = MechanicStorage::TOWER->teamLevel;
    open(tower + 1, tower - 1);
    EXPECT_EQ(text("mechanic_level_up_left/tf_name"), "Tower");
    EXPECT_EQ(text("mechanic_level_up_left/tf_state"), "Now open!");
    tap("okButton");
}

// Once everything has opened the cards are hidden, and the button stands where they stood: no empty band
// between the gains and the button, and the frame ends as far below the button as it does with cards.
TEST_F(TeamLevelUp, WithoutCardsTheButtonTakesTheirPlace) {
    const auto below = [](std::string_view part, std::string_view under) {
        return element(part).getBounds(nullptr).y - element(under).getBounds(nullptr).bottom();
    };
    open(10);
    const double cardsGap = below("mechanic_level_up_left", "hero_block");
    const double frameMargin = -below("okButton", "dialog_frame");
    tap("okButton");
    open(MechanicStorage::RAID->teamLevel + 1);
    EXPECT_FALSE(isShown("mechanic_level_up_left"));
    EXPECT_NEAR(below("okButton", "hero_block"), cardsGap, 1);
    EXPECT_NEAR(-below("okButton", "dialog_frame"), frameMargin, 1);
    tap("okButton");
}

} // namespace
} // namespace velmora::test
