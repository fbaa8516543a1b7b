/*
 * Drives the game client against a sandbox server to check the hero list, the summon and evolve
 * price window, the windows that greet new heroes and titans, and the description popups. Each
 * test first logs in, often with a server state arranged beforehand, then taps widgets by path or
 * opens popups directly, and reads texts, colours and window names back. Rewards pushed through
 * the player object reach only the client's model, so a test that ends by comparing that model
 * with a fresh login must change the server to match. Popups and the reward handler are reached
 * through shared instances, so the order of hold, release and close calls matters.
 */
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/evolve_cost_popup.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "features/titans/model/titan_description.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/markup.h"
#include "game/ui/theme/theme.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

// A hero the newcomer does not own but already has some soul stones for. The widget paths with
// "hero_4" and the reward text with "4" repeat this id and must change along with it.
constexpr int STRANGER = 4;

class Roster : public GameTest {
protected:
    static const HeroDescription* hero(int id) { return DataStorage::hero().getHeroById(id); }

    /// A newcomer who has the soul stones to summon the stranger, and that much gold.
    void loginWithStones(int gold) {
        loginArranged(Profile::New, [gold](sandbox::Call& call) {
            // The 80 is repeated in the double tap test, which asserts that it covers two summons.
            sandbox::grant(call, sandbox::resource("fragmentHero", STRANGER, 80));
            call.player.set("gold", gold);
        });
    }

    // Applies the reward to the client alone and lets the interface settle before the test reads
    // it.
    void takeReward(std::string_view json) {
        player().takeReward(RewardData(Json::parse(json)));
        rest();
    }

    /// The hero and the shards of the top window.
    static std::pair<int, int> greeted() {
        const auto* window = topWindow<RewardHeroPopup>();
        // Without a reward window on top the result is (0, 0), so a comparison fails with readable
        // values instead of dereferencing null.
        return window ? std::pair(window->heroDesc()->id, window->shards()) : std::pair(0, 0);
    }

    static bool warnsOfPrice() {
        return bound<ClipLabel>("cost_panel/tf_item_cost").textColor() == VelmoraAssetFontColors::TOO_DEAR;
    }
};

TEST_F(Roster, SummoningGreetsTheHeroAndTurnsItsTileIntoAnOwnedOne) {
    loginWithStones(1'000'000);
    tap("btn_heroes");
    tap("hero_4/button_summon");
    EXPECT_FALSE(warnsOfPrice());
    tap("button_ok");
    // A hero gained whole greets with 0 shards, while hero cards greet with their count.
    EXPECT_EQ(greeted(), std::pair(STRANGER, 0));
    EXPECT_EQ(text("tf_hero_name"), hero(STRANGER)->name());

    tap("okButton");
    EXPECT_EQ(topWindowName(), "heroes");
    EXPECT_FALSE(isShown("hero_4/button_summon"));
    // Slots count from zero, so this is the sixth gear slot, which the tile shows now that the
    // hero is owned.
    EXPECT_TRUE(isShown("hero_4/slot$5"));
    tap("hero_4/bg_button");
    EXPECT_NE(topWindowName(), "heroes");
    EXPECT_TRUE(showsText(hero(STRANGER)->name()));
    expectModelMatchesFreshLogin();
}

TEST_F(Roster, ASummonThatCannotBePaidWarnsLeadsToMoreGoldAndChangesNothingUntilItComes) {
    loginWithStones(0);
    tap("btn_heroes");
    tap("hero_4/button_summon");
    EXPECT_TRUE(warnsOfPrice());
    tap("button_ok");
    // Confirming without enough gold puts another window over the price window. Going back must
    // uncover the same price window, still waiting for the gold.
    EXPECT_NE(topWindowName(), "hero_evolve_cost");
    pressBack();
    EXPECT_EQ(topWindowName(), "hero_evolve_cost");
    EXPECT_FALSE(player().heroes->getById(STRANGER));

    // Once the gold has come, the price that the window still shows stops warning.
    onServer([](sandbox::Call& call) { call.player.set("gold", 1'000'000); });
    // The server's gold was set to 1000000 and the client goes from 0 to 0 + 1000000, so both
    // sides agree when the model is compared at the end.
    takeReward(R"({"gold": 1000000})");
    EXPECT_FALSE(warnsOfPrice());
    tap("button_ok");
    EXPECT_EQ(greeted(), std::pair(STRANGER, 0));
    expectModelMatchesFreshLogin();
}

TEST_F(Roster, EvolvingChargesTheGoldShownAndCelebratesEvenWhileRewardsAreHeld) {
    login(Profile::Veteran);
    // Stars and gold are copied as plain numbers before the purchase, because the player's model
    // changes underneath.
    const int stars = player().heroes->getById(3)->starCount();
    const int gold = player().gold();
    HeroRewardPopupHandler::instance().hold();
    // The price is read from the open window before confirming, so the charge is checked against
    // what the player was shown.
    const int price = PopupList::instance().popup_hero_evolve_cost(hero(3))->evolveCost()->amount();
    tap("button_ok");
    EXPECT_EQ(player().heroes->getById(3)->starCount(), stars + 1);
    EXPECT_EQ(player().gold(), gold - price);
    tap("shareButton");
    // The price window was opened directly with no hero list below it, so closing the celebration
    // leaves nothing on screen.
    EXPECT_FALSE(topWindow());
    expectModelMatchesFreshLogin();
}

// Stones for two summons still buy one for a confirmation tapped twice in one frame: a second summon would
// find the hero owned at the server, which refuses it with the error screen.
TEST_F(Roster, ASummonTappedTwiceInOneFrameIsSentOnce) {
    loginWithStones(1'000'000);
    // Were the stones short of two summons, a second tap could fail for lack of them and the test
    // would prove nothing about double taps.
    ASSERT_GE(80, 2 * hero(STRANGER)->fragmentCount);
    tap("btn_heroes");
    tap("hero_4/button_summon");
    tapTwiceInOneFrame("button_ok");
    EXPECT_EQ(network().calls("heroCraft").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());
    EXPECT_EQ(greeted(), std::pair(STRANGER, 0));
    expectModelMatchesFreshLogin();
}

TEST_F(Roster, AHeroStillBeingCollectedShowsItsProgressAndLeadsToItsSources) {
    login();
    tap("btn_heroes");
    const int needed = hero(STRANGER)->startingStar->star->summonFragmentCost;
    EXPECT_EQ(text("hero_4/tf_fragment_count"), concat("6/", needed));
    // The newcomer starts with 6 stones, so one more makes 7 while the list stays open, and the
    // tile must redraw itself.
    takeReward(R"({"fragmentHero": {"4": 1}})");
    EXPECT_EQ(text("hero_4/tf_fragment_count"), concat("7/", needed));

    tap("hero_4/bg_button");
    EXPECT_EQ(text("title_tf"), hero(STRANGER)->name());
    EXPECT_TRUE(isShown("skill#3"));
    tap("receiveInfoBtn");
    // The list, the description and the sources window are stacked, none replacing another.
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 3);
}

TEST_F(Roster, TheDescriptionNamesOneRoleOrSeveralAndListsTheRaisableSkillsUltimateFirst) {
    login();
    for (const auto& [id, roles] : {std::pair{92, "Role: Mage"}, {91, "Roles: Mage, Healer"}}) {
        const auto mediator = make<HeroDescriptionPopUpMediator>(hero(id), true);
        const std::vector<std::string> lines =
            split(SpecialCharData::parse(mediator->skillsDescription()).plainText, "\n");
        ASSERT_EQ(lines.size(), 3U) << id;
        EXPECT_EQ(lines[1], roles);
        EXPECT_TRUE(lines[2].starts_with("Main stat: ")) << lines[2];

        const SkillList skills = mediator->skillList();
        ASSERT_FALSE(skills.empty()) << id;
        EXPECT_TRUE(std::ranges::is_sorted(skills, SkillDescription::sort_byTier)) << id;
        EXPECT_EQ(skills.front()->tier, 1) << id;
    }
    PopupList::instance().dialog_hero_description(hero(91), true);
    rest();
    EXPECT_EQ(text("title_tf"), hero(91)->name());
    EXPECT_TRUE(isShown("receiveInfoBtn"));
}

TEST_F(Roster, ATilesRedDotComesWithAnUpgradeAndGoesOnceTheHeroWasSeen) {
    // An empty inventory keeps the dot off at first, so its later appearance can only come from
    // the reward.
    loginArranged(Profile::New, [](sandbox::Call& call) { call.player.set("inventory", Json::object()); });
    tap("btn_heroes");
    EXPECT_FALSE(isShown("hero_2/NewIcon_inst0"));
    takeReward(R"({"fragmentHero": {"2": 100}, "gold": 1000000})");
    wait(100);
    EXPECT_TRUE(isShown("hero_2/NewIcon_inst0"));

    tap("hero_2/bg_button");
    pressBack();
    // Neither stones nor gold were spent, so it is the visit to the hero that clears the dot.
    EXPECT_FALSE(isShown("hero_2/NewIcon_inst0"));
}

TEST_F(Roster, AnOpenListsDotFollowsASkinThatBecomesAffordable) {
    loginArranged(Profile::New,
                  [](sandbox::Call& call) { call.player.set("inventory", Json::object()).set("gold", 0); });
    tap("btn_heroes");
    ASSERT_FALSE(isShown("hero_2/NewIcon_inst0"));
    // Skin coins raise a skin and nothing else, so only the skins' own announcement redraws the dot.
    takeReward(R"({"coin": {"13": 1000, "14": 1000, "15": 1000}})");
    wait(100);
    // Asking the marker rule first tells a wrong rule apart from a tile that failed to redraw.
    ASSERT_TRUE(heroMarkers().util.hasHeroNotifyIcon(player().heroes->getById(2)));
    EXPECT_TRUE(isShown("hero_2/NewIcon_inst0"));
}

TEST_F(Roster, APieceAtHandShowsItsPlusOnAsManyHeroesAsCanTakeItThoseReadyFirst) {
    // At white both strength heroes wear gear 1 first and gear 7, which wants level 2, fifth.
    loginArranged(Profile::New, [](sandbox::Call& call) {
        // Hero 1 is at level 10 and can wear gear 7 at once, while hero 4 at level 1 is still
        // below the level 2 it wants.
        call.player.objectAt("heroes")
            .set(1, sandbox::makeUnit(call, 1, 10, 1, 1))
            .set(4, sandbox::makeUnit(call, 4, 1, 5, 1));
        call.player.set("inventory", Json::parse(R"({"gear": {"1": 1, "7": 1}})"));
    });
    const auto mediator = make<HeroListPopupMediator>();
    mediator->open();
    rest();
    const auto plus = [](int hero, int slot, std::string_view colour) {
        return isShown(concat("hero_", hero, "/slot$", slot, "/plus_", colour));
    };
    // The test does not presume which of the two heroes the list puts first, since the single gear
    // 1 goes to whichever that is.
    const auto listed = std::ranges::find_if(
        mediator->data(), [](const auto& tile) { return tile->id() == 1 || tile->id() == 4; });
    ASSERT_NE(listed, mediator->data().end());
    const int first = (*listed)->id();
    const int second = first == 1 ? 4 : 1;

    EXPECT_TRUE(plus(first, 0, "green"));
    EXPECT_FALSE(plus(second, 0, "green")) << "the one piece is the first hero's";
    // Slot 4 is the fifth. Hero 1 gets the only gear 7 wherever he stands in the list, because
    // being able to wear it now outranks list order.
    EXPECT_TRUE(plus(1, 4, "green"));
    EXPECT_FALSE(plus(4, 4, "yellow")) << "the one who can wear it now comes first";

    takeReward(R"({"gear": {"1": 1, "7": 1}})");
    wait(100);
    for (const int hero : {1, 4})
        EXPECT_TRUE(plus(hero, 0, "green")) << hero;
    // With two of gear 7, one is left after hero 1, so hero 4 gets a plus too, but yellow because
    // his level is too low.
    EXPECT_TRUE(plus(4, 4, "yellow"));
}

TEST_F(Roster, TheListScrollsToItsLastHeroWithRowsOnlyForThoseInView) {
    login(Profile::Veteran);
    const auto mediator = make<HeroListPopupMediator>();
    mediator->open();
    rest();
    const std::string first = concat("hero_", mediator->data().front()->id());
    const std::string last = concat("hero_", mediator->data().back()->id());
    EXPECT_FALSE(isShown(last));
    // The limit of 20 swipes makes a list that does not scroll fail the check below instead of
    // looping forever.
    for (int swipes = 0; swipes < 20 && !isShown(last); ++swipes)
        swipe({568, 480}, {568, 100});
    EXPECT_TRUE(isShown(last));
    EXPECT_FALSE(isShown(first));
    EXPECT_EQ(topWindowName(), "heroes") << "a swipe opens no hero";

    mediator->action_tabSelect(3);
    // An empty tab would let the loop below pass without checking a single hero.
    ASSERT_FALSE(mediator->data().empty());
    for (const auto& tile : mediator->data())
        EXPECT_GE(tile->battleOrder(), 2000);
}

TEST_F(Roster, RewardWindowsStackUnlessHeldAndThenFollowOneAnother) {
    login();
    HeroRewardPopupHandler& handler = HeroRewardPopupHandler::instance();
    takeReward(R"({"heroCard": {"1": 7, "2": 9}})");
    // Windows that are not held pile up, so the card named last lies on top and closing it
    // uncovers the earlier one.
    EXPECT_EQ(greeted(), std::pair(2, 9));
    tap("okButton");
    EXPECT_EQ(greeted(), std::pair(1, 7));
    tap("button_close");

    handler.hold();
    takeReward(R"({"hero": {"5": 1}, "heroCard": {"2": 3}})");
    EXPECT_FALSE(topWindow());
    handler.release();
    // Held rewards open in the order they came, hero 5 before the cards of hero 2, the reverse of
    // the stacking above.
    EXPECT_EQ(greeted(), std::pair(5, 0));
    pressBack();
    EXPECT_EQ(greeted(), std::pair(2, 3));
    pressBack();
    EXPECT_FALSE(topWindow());
    // Only the hero gained whole is recorded; the cards of heroes 1 and 2 leave no entry.
    EXPECT_EQ(handler.history(), std::vector{5}) << "the town chest looks heroes up in it";

    handler.removeListenerTakeReward();
    takeReward(R"({"heroCard": {"1": 7}})");
    EXPECT_FALSE(topWindow());
    handler.addListenerTakeReward();
    handler.addListenerTakeReward();
    takeReward(R"({"heroCard": {"1": 7}})");
    // One window shows that adding the listener twice does not double it, and that the reward
    // taken while it was removed was not kept for later.
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 1);
}

// Titans gained whole greet one after another, and the last of them then opens his own window, once.
TEST_F(Roster, HeldTitansGreetInTurnAndTheLastOneOpensHisWindowOnce) {
    login();
    const auto& titans = DataStorage::titan().getPlayableTitans();
    ASSERT_GE(titans.size(), 2U);
    const int first = titans[0]->id;
    const int last = titans[1]->id;
    HeroRewardPopupHandler& handler = HeroRewardPopupHandler::instance();
    handler.hold();
    // With ids 1 and 2 this builds {"titan": {"1": 1, "2": 1}}.
    takeReward(concat(R"({"titan": {")", first, R"(": 1, ")", last, R"(": 1}})"));
    EXPECT_FALSE(topWindow());

    handler.release();
    rest();
    EXPECT_EQ(topWindowName(), "titan_reward");
    tap("okButton");
    // The window name is the same as before, but this is the second titan's greeting, opened when
    // the first was closed.
    EXPECT_EQ(topWindowName(), "titan_reward");
    tap("okButton");
    ASSERT_EQ(topWindowName(), TitanPopupMediator::WINDOW_NAME);
    EXPECT_EQ(TitanPopupMediator::current()->titan().id(), last);
    EXPECT_EQ(GamePopupManager::instance().popupCount(), 1);

    GamePopupManager::closeAll();
    rest();
    // Everything was closed beforehand, so a window appearing after this second release could only
    // be the titan's own window opening again.
    handler.release();
    rest();
    EXPECT_FALSE(topWindow());
    EXPECT_EQ(handler.history(), (std::vector{first, last}));
}

TEST_F(Roster, DescriptionKeysRefuseOtherDataAndDoWithoutAPicture) {
    login();
    // The number 4 is not the kind of data either key accepts, so each opens nothing and reports
    // one error, two in all.
    for (const char* key : {"heroDescription", "heroPresentation"})
        view().navigator->navigateTo(key, {}, 4);
    EXPECT_FALSE(topWindow());
    EXPECT_EQ(takeErrors(), std::vector<std::string>(2, "KeyNavigator:: window refused its data"));

    view().navigator->navigateTo("heroPresentation", {}, HeroPresentationPopup::Request{hero(1001)});
    rest();
    EXPECT_EQ(text("title_tf"), hero(1001)->name());
    // The title is still filled in for hero 1001, and only the picture is left hidden.
    EXPECT_FALSE(isShown("bgImage"));
}

} // namespace
} // namespace velmora::test
