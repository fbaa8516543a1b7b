/*
 * Plays through a hero's artifacts as a player would: tests log a client in to a sandboxed server,
 * tap named elements of the window, then compare shown texts, the client's model and the server's
 * own figures. Tests that need a special state change the player on the server, either before the
 * login or during the session. Three tests at the end leave the window aside and ask the model or
 * the static data directly. A login has to come first in each, because the fixture's helpers and
 * the lookups read what it loads.
 */
#include "features/artifacts/model/artifact_description.h"
#include "features/artifacts/model/hero_artifact_value_object.h"
#include "features/artifacts/model/titan_artifact_description.h"
#include "features/artifacts/ui/artifact_stats_text.h"
#include "features/artifacts/ui/hero_artifacts_popup.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/markup.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class Artifacts : public GameTest {
protected:
    // Dereferenced without a check, so it may only be called after a login whose player owns hero
    // 1. It looks the hero up again on each call instead of keeping a reference.
    PlayerHeroEntry& hero() const { return *player().heroes->getById(1); }
    PlayerHeroArtifact& artifact(int slot) const { return *hero().artifacts().list()[slot]; }
    // Opens the window straight on one slot of hero 1, for tests that are not about the way there
    // through the list of heroes.
    void openWindow(int slot) {
        openPopup<HeroArtifactsPopup>({}, artifact(slot).desc(), hero().hero());
        rest();
    }
};

TEST_F(Artifacts, MissingFragmentsAreBoughtAndTheRingIsAwakenedAndRaised) {
    login(Profile::Veteran);
    const int ring = artifact(2).desc()->id;
    // Charges all but one of the fragments owned, so exactly one is left: from 7, for example, 6
    // are taken. The amounts 4 and 5 further down depend on this.
    arrange([&](sandbox::Call& call) {
        sandbox::charge(call, sandbox::resource("fragmentArtifact", ring,
                                                sandbox::owned(call, "fragmentArtifact", ring) - 1));
    });
    // Both baselines are read before anything is bought. The 2000 gold checked later therefore
    // covers all that the purchase and the awakening take together.
    const int power = hero().getPower();
    const int gold = player().gold();

    tap("btn_heroes");
    tap("hero_1/bg_button");
    tap("TAB_ARTIFACTS");
    tap("artifact_$2");
    EXPECT_EQ(text("info/tf_name"), artifact(2).desc()->name());

    // With fragments missing, the button must lead to the places that sell them and send no
    // command to the server.
    tap("evolve_not_wakeup_clip/action_button");
    ASSERT_EQ(topWindowName(), "artifact_info");
    EXPECT_TRUE(network().calls("heroArtifactEvolve").empty());
    tap("source_merchant/button_go");
    // The weapon and the book lack fragments as well, and come first.
    EXPECT_EQ(text("lot_pack#2/tf_amount"), "x4");
    // Lots are counted from 0, so number 2 is the third, behind those for the weapon and the book.
    tap("lot_pack#2/button_buy");
    pressBack();

    // The one fragment left plus the four bought make the five that the awakening needs.
    EXPECT_EQ(text("evolve_not_wakeup_clip/tf_amount"), "5/5");
    tap("evolve_not_wakeup_clip/action_button");
    EXPECT_EQ(artifact(2).stars(), 1);
    EXPECT_EQ(player().gold(), gold - 2000);
    // A second baseline, so that the gain from the level is told apart from the gain from the
    // awakening.
    const int awakenedPower = hero().getPower();
    EXPECT_GT(awakenedPower, power);

    tap("level_up_clip/action_button");
    EXPECT_FALSE(isShown("evolve_not_wakeup_clip"));
    EXPECT_EQ(text("info/tf_level"), "Level 2 of 80");
    EXPECT_GT(hero().getPower(), awakenedPower);
    // The client works out the power by itself; the server's battle record for the same hero must
    // arrive at the same number.
    onServer([&](sandbox::Call& call) {
        EXPECT_EQ(sandbox::battleRecord(call, sandbox::ownedHero(call, 1))["power"].asInt(),
                  hero().getPower());
    });
    // The model has been changed step by step during the session, so at the end it is held against
    // the state that a new login gives.
    expectModelMatchesFreshLogin();
}

TEST_F(Artifacts, ALackOfGoldIsLeftToTheCommand) {
    // Only the gold is taken away. The fragments stay, so the lack of gold is the one thing that
    // can stop the awakening.
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("gold", 0); });
    openWindow(2);
    tap("evolve_not_wakeup_clip/action_button");
    EXPECT_FALSE(artifact(2).awakened());
    // Neither this window nor the one about missing fragments may be on top after the tap.
    EXPECT_FALSE(topWindow<HeroArtifactsPopup>());
    EXPECT_FALSE(topWindowName().starts_with("artifact"));
}

TEST_F(Artifacts, UpgradesAreWithheldAtTheTopAndBelowTheHerosLevel) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        // Level 80 and star 6 are the last of each, so neither kind of upgrade remains to be
        // offered.
        call.player["heroes"][1]["artifacts"].set(0, Json::object({{"level", 80}, {"star", 6}}));
    });
    openWindow(0);
    EXPECT_FALSE(isShown("action_button"));

    // Taken from the static data and not from the player's heroes, to get a hero who is still
    // below the level that artifacts require.
    const HeroDescription* novice = DataStorage::hero().getHeroById(52);
    openPopup<HeroArtifactsPopup>({}, novice->getArtifacts()[2], novice);
    rest();
    EXPECT_FALSE(isShown("action_button"));
    EXPECT_TRUE(showsText("must reach level 30"));
}

TEST_F(Artifacts, AnotherHeroKeepsTheSlot) {
    login(Profile::Veteran);
    openWindow(1);
    // The left arrow disappears at the first hero, which ends the loop however many heroes the
    // player owns.
    while (isShown("leftArrow"))
        tap("leftArrow");
    const std::string first = text("tf_hero_name");
    tap("rightArrow");
    EXPECT_NE(text("tf_hero_name"), first);
    EXPECT_TRUE(isShown("leftArrow"));
    // The window was opened on slot 1, and that slot must still be the selected one after the move
    // to the second hero.
    EXPECT_EQ(text("info/tf_level"), "Level 20 of 80");

    tap("button_heroes");
    tap("portrait");
    EXPECT_EQ(text("tf_hero_name"), first);
}

// In the list of heroes, a click on an artifact opens the window on that artifact, one beside them on the
// first.
TEST_F(Artifacts, TheListOfHeroesOpensOnTheArtifactThatWasClicked) {
    login(Profile::Veteran);
    openWindow(1);
    // The first hero of the list need not be hero 1, so the expected names come from the list's
    // own front entry.
    const PlayerHeroEntry& first = *heroesWithArtifacts(player()).front();
    const auto nameOf = [&](int slot) { return first.artifacts().list()[slot]->desc()->name(); };

    tap("button_heroes");
    tap("artifact$2");
    EXPECT_EQ(text("tf_hero_name"), first.hero()->name());
    EXPECT_EQ(text("info/tf_name"), nameOf(2));

    // Slot 2 was open a moment ago, so slot 0 appears only if the earlier choice is not carried
    // over.
    tap("button_heroes");
    tap("portrait");
    EXPECT_EQ(text("info/tf_name"), nameOf(0));
}

TEST_F(Artifacts, TheStatsTextHasFourForms) {
    login(Profile::Veteran);
    // The two flags choose the form: with neither, an artifact at star 0 shows its whole range and
    // an awakened one its present values; evolution shows the gain of the next star, levelUp that
    // of the next level. For 1001 at star 2 and level 6 the armour is 210, a star adds 70 and a
    // level 21. A stat that does not grow is left out, as the chance is at star 4, and with
    // nothing left to gain the text is empty.
    struct Case {
        int id, star, level;
        bool evolution, levelUp;
        const char* text;
    };
    const Case cases[] = {
        {1001, 0, 1, false, false, "Activation chance: from 30% to 100%\n\nArmour: from 70 to 4 116"},
        {1001, 2, 6, false, false, "Activation chance: 50%\n\nArmour: +210"},
        {1001, 2, 6, true, false, "Activation chance:  +25%\nArmour: \u00A0+70"},
        {1001, 4, 6, true, false, "Armour: \u00A0+70"},
        {1001, 2, 6, false, true, "Armour: \u00A0+21"},
        {3001, 2, 1, false, false, "Strength: +8"},
        {1001, 6, 6, true, false, ""},
        {1001, 2, 80, false, true, ""},
    };
    for (const Case& c : cases) {
        const auto artifact = make<PlayerHeroArtifact>(DataStorage::artifact().getById(c.id), 0);
        artifact->initialize(Json::object({{"star", c.star}, {"level", c.level}}));
        // The text carries markup, so it is parsed first and only the plain characters are
        // compared.
        EXPECT_EQ(SpecialCharData::parse(getStatsText(*artifact, c.evolution, c.levelUp)).plainText, c.text);
    }
}

// A record's level and stars come from outside: even the largest number has nothing after it, and the least
// nothing before it.
TEST_F(Artifacts, TheLevelsAndStarsOfARecordAtTheEndsOfTheNumbersHaveNoneBeside) {
    login(Profile::Veteran);
    // One more than the largest int, or one less than the smallest, would overflow, which is
    // undefined in C++. The neighbours must be refused without that step being computed.
    constexpr int LARGEST = std::numeric_limits<int>::max();
    const auto artifact = make<PlayerHeroArtifact>(DataStorage::artifact().getById(1001), 0);
    artifact->initialize(Json::object({{"star", LARGEST}, {"level", LARGEST}}));
    EXPECT_EQ(artifact->nextLevelData(), nullptr);
    EXPECT_EQ(artifact->nextEvolutionStar(), nullptr);
    EXPECT_TRUE(artifact->nextStarCost().isEmpty());
    artifact->initialize(Json::object({{"level", std::numeric_limits<int>::min()}}));
    EXPECT_EQ(artifact->prevLevelData(), nullptr);
}

TEST_F(Artifacts, ATitansGearIsDescribedByItsKindAndElement) {
    login(Profile::Veteran);
    const std::pair<int, std::string_view> cases[] = {
        {4002, "Comes to the aid of a team of fire titans."},
        {4102, "Burns whatever it strikes. Raises the titan's attack and the attack of its element."},
        {4203,
         "Holds like the roots of a mountain. Raises the titan's health and the armour of its element."},
        {4301, "Strengthens its titan's element in attack and in defence."},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(DataStorage::titanArtifact().getById(id)->descText(), text) << id;

    const BattleStatList lines = DataStorage::titanArtifact().getById(4102)->getStatValueObjects(2, 3, false);
    // Fatal on purpose, since the next check indexes both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ident + " " + lines[0].value() + ", " + lines[1].ident + " " + lines[1].value(),
              "physicalAttack 135, elementAttack 54");
}

} // namespace
} // namespace velmora::test
