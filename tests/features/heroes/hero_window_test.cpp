/*
 * Drives the hero window and the popups around it with simulated taps, then checks both the texts
 * on screen and the player model behind them. A typical test first rewrites the sandbox server's
 * player record so that hero 1 has a known level, colour, inventory and gold, logs in, opens the
 * window and taps elements by their path. A restart replaces the player, so heroes are looked up
 * again by id rather than kept across it. Many tests end by comparing the client's model with that
 * of a fresh login, which fails if a change made on the client differs from what the server
 * stored. Number rounding and potion planning are checked directly, without a login.
 */
#include "base/formatters.h"
#include "base/translate.h"
#include "display/stage.h"
#include "features/clan/model/clan_commands.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/potion_plan.h"
#include "features/heroes/model/unit_description.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/heroes/ui/hero_widgets.h"
#include "features/heroes/ui/open_commands.h"
#include "features/heroes/ui/skill_tooltip.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/heroes/ui/window/slot_popup.h"
#include "features/refills/ui/refill_popup.h"
#include "features/skins/model/skin_description.h"
#include "game/assets/popup_theme.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/text/markup.h"
#include "game/ui/theme/theme.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/economy.h"
#include "sandbox/units.h"
#include "support/client/player_driver.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using Texts = SkillTooltipMessageFactory;

class HeroWindow : public GameTest {
protected:
    // Dereferences the lookup at once, so the id has to be that of a hero the player owns. Calling
    // it anew after a restart gives the new player's entry.
    PlayerHeroEntry& hero(int id = 1) { return *player().heroes->getById(id); }

    // The navigator is given the hero's static description, not the player's entry, so the window
    // finds the owned hero for itself.
    void open(int id = 1) {
        view().navigator->navigateTo("heroPopup", {}, hero(id).hero());
        rest();
    }

    /// Hero 1 with no gear, beside exactly that inventory.
    static sandbox::Registry::Hook heroWith(int level, int color, const char* inventory, int gold) {
        // The hook runs after this function has returned, so it captures by value. For the
        // inventory that copies only the pointer, and the text behind it must still exist when the
        // hook runs, as a string literal does.
        return [=](sandbox::Call& call) {
            call.player.objectAt("heroes").set(1, sandbox::makeUnit(call, 1, level, 1, color));
            // Replaces the whole inventory instead of adding to it, so that nothing of the
            // profile's own stock can fill a slot or pay for an upgrade by chance.
            call.player.set("inventory", Json::parse(inventory)).set("gold", gold);
        };
    }
    /// Logs in as the veteran with hero 1 so.
    void loginWith(int level, int color, const char* inventory, int gold = 1'000'000) {
        loginArranged(Profile::Veteran, heroWith(level, color, inventory, gold));
    }
    /// Restarts with hero 1 so.
    void startWith(int level, int color, const char* inventory, int gold = 1'000'000) {
        arrange(heroWith(level, color, inventory, gold));
    }

    // Searches the labels shown anywhere on the stage. Each text is stripped of its markup first,
    // so a phrase that markup breaks up is still found as one run.
    bool stageShows(std::string_view part) {
        for (DisplayObject* object : shownObjects(*view().stage))
            if (const auto* label = as<Label>(object))
                if (SpecialCharData::parse(label->text()).plainText.find(part) != std::string::npos)
                    return true;
        return false;
    }

    int potions(int id) { return player().inventory->getItemCount(DataStorage::consumable().getById(id)); }
};

TEST_F(HeroWindow, ARanksRibbonIsNamedAfterItsLevelPlateAndIsWhiteWhereTheThemeHasNone) {
    login();
    const EnumStorage& enums = DataStorage::enums();
    const auto ribbonOf = [](const std::string& clip) {
        return popupTheme().getScale3Textures(clip).texture;
    };
    // The ranks with a plus, such as green+ and purple++, have no ribbon of their own and are
    // expected to share that of their plain colour.
    for (const auto& [ident, clip] : {std::pair{"white", "RibbonWhiteHeader_76_76_1"},
                                      {"green+", "RibbonGreenHeader_76_76_1"},
                                      {"blue", "RibbonBlueHeader_76_76_1"},
                                      {"purple++", "RibbonPurpleHeader_76_76_1"},
                                      {"orange", "RibbonOrangeHeader_76_76_1"}}) {
        // Without this check a clip missing from the theme could give an empty texture on both
        // sides of the comparison below, which would then pass and prove nothing.
        ASSERT_TRUE(ribbonOf(clip)) << clip;
        EXPECT_EQ(heroColorRibbon(*enums.getByIdent_HeroColor(ident)).texture, ribbonOf(clip)) << ident;
    }
    // A copy is altered here, so the shared static data stays as it was for the tests that run
    // later.
    HeroColor unknown = *enums.getByIdent_HeroColor("blue");
    unknown.levelBackgroundAssetTexture = "bg_level_silver";
    EXPECT_EQ(heroColorRibbon(unknown).texture, ribbonOf("RibbonWhiteHeader_76_76_1"));
    EXPECT_TRUE(takeErrors().empty()) << "a plate without a ribbon of its own is no mismatch";
}

TEST_F(HeroWindow, CraftsEquipsAndPromotes) {
    // Green takes 2, 5, 7, 10, 11 and 14; the fourth is made of 1 and 5.
    loginWith(10, 2, R"({"gear": {"1": 1, "2": 1, "5": 2, "7": 1, "11": 1, "14": 1}})");
    open();
    // Slot 3 is the fourth and takes gear 10. Of the two of gear 5 in the inventory, one goes with
    // gear 1 into crafting that item and the other is left for slot 1, which takes gear 5 itself.
    // A single one would leave a slot empty and the hero could not be promoted.
    EXPECT_EQ(text("inventory_slot$3/tf_action"), "Craft");
    tap("inventory_slot$3");
    tap("current_craft/button_craft");
    EXPECT_EQ(text("button_wear"), "Equip");
    tap("button_wear");
    EXPECT_EQ(topWindowName(), "hero");
    EXPECT_TRUE(hero().isItemSlotBusy(3));

    tap("inventory_slot$0");
    waitUntil([] { return showsText("Health +120"); }, 3000);
    EXPECT_EQ(text("button_promote"), "Equip all");
    tap("button_promote");
    // Long enough for the slots still empty, at a fifth of a second each. The same button then
    // changes its meaning from equipping to promoting.
    wait(2000);
    EXPECT_EQ(text("button_promote"), "Promote");
    EXPECT_TRUE(bound<ClipButtonLabeledGlow>("button_promote").glow());
    // Read before the promotion, because the result window has to show this figure as the old
    // power next to the new one.
    const int power = hero().getPower();
    EXPECT_EQ(text("tf_power"), NumberUtils::numberToString(power));

    // Heard when the collection applies the promotion and again when the command is done.
    int promotions = 0;
    as<HeroPopupMediator>(topWindow()->popupMediator())->signal_heroPromote.add(this, [&] { ++promotions; });
    tap("button_promote");
    EXPECT_EQ(promotions, 2);
    EXPECT_EQ(text("stat$0/tf_stat_scale_before"), NumberUtils::numberToString(power));
    EXPECT_EQ(text("stat$0/tf_stat_scale_after"), NumberUtils::numberToString(hero().getPower()));
    // This step, out of colour 2, opens no skill, so the result window has no skill icon to show.
    EXPECT_FALSE(isShown("skillIcon"));
    tap("shareButton");
    EXPECT_EQ(text("tf_number"), "+1");

    // The promotion emptied the six slots, and crafting and equipping used up everything in the
    // inventory. The button can neither equip nor promote now, so a tap explains what is needed.
    tap("button_promote");
    EXPECT_TRUE(showsText("Fill all six gear slots"));
    expectModelMatchesFreshLogin();
}

TEST_F(HeroWindow, EquipAllFillsASlotForEachItemAtHandAndStopsAtAnotherHero) {
    // White takes 1, 2, 5, 5, 7 and 8: the one gear 5 goes into the first of its two slots, and the other is
    // not offered it. Equip-all fills a slot every fifth of a second, so the arrow comes before the last.
    loginWith(10, 1, R"({"gear": {"5": 1, "7": 1, "8": 1}})");
    open();
    EXPECT_EQ(make<HeroInventoryProxy>(player(), hero())->inventory().at(3)->slotState(),
              HeroInventorySlotState::SEEK);
    tap(&element("button_promote"));
    // By 300 ms the gear for slots 2 and 4 is in, while the third piece, for slot 5, would follow
    // at about 400. Leaving for another hero in between has to stop the rest of the series.
    wait(300);
    tap(&element("leftArrow"));
    wait(1000);

    EXPECT_EQ(topWindowName(), "hero");
    std::string worn;
    // Writes one mark for each slot, so that a failure shows the whole pattern at once. In the
    // expected text slots 2 and 4 hold gear 5 and 7, and slot 5 is empty although gear 8 was at
    // hand.
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        worn += hero().isItemSlotBusy(slot) ? 'x' : '-';
    EXPECT_EQ(worn, "--x-x-");
    expectModelMatchesFreshLogin();
}

TEST_F(HeroWindow, ASlotTappedJustBeforeEquipAllReachesItIsFilledOnce) {
    login(Profile::Veteran);
    // The veteran's hero 64 has all six slots to fill, and equip-all fills one every fifth of a second; the
    // slots' states follow the hero a moment late.
    open(64);
    tap(&element("button_promote"));
    // Slots 0 to 3 are filled at about 0, 200, 400 and 600 ms, so the tap at 750 reaches slot 4
    // just before its own turn at 800. Equip-all must then notice that the slot is taken, even if
    // the slot's displayed state has not caught up.
    wait(750);
    tap(&element("inventory_slot$4"));
    wait(2000);

    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        EXPECT_TRUE(hero(64).isItemSlotBusy(slot)) << slot;
    expectModelMatchesFreshLogin();
}

TEST_F(HeroWindow, Evolves) {
    loginWith(10, 1, R"({"fragmentHero": {"1": 25}})");
    open();
    tap("button_evolve");
    tap("button_ok");

    EXPECT_TRUE(showsText("Hero evolved!"));
    // The star is read after the evolution, so this is the growth of the new star and not of the
    // one the hero had before.
    EXPECT_EQ(text("stat$0/tf_stat_scale_after"), toText(hero().star()->statGrowthData.strength));
    tap("shareButton");
    // Stars are numbered from 0, so a visible star$1 and a missing star$2 mean exactly two stars.
    EXPECT_TRUE(isShown("star$1"));
    EXPECT_FALSE(isShown("star$2"));
    // The second star cost 20 of the 25 stones. The 5 that remain are set against the 50 that the
    // third one takes.
    EXPECT_EQ(text("tf_fragments"), "5/50");
    expectModelMatchesFreshLogin();
}

// A game that stutters lets two taps land in one frame, before the first request has left or locked the
// screen: the one star the stones pay for, and the one skill level left below the hero's, are each raised
// once.
TEST_F(HeroWindow, TwoTapsInOneFrameRaiseWhatIsLeftOnce) {
    loginWith(10, 1, R"({"fragmentHero": {"1": 25}})");
    open();
    tap("button_evolve");
    tapTwiceInOneFrame("button_ok");
    // The 25 stones pay for one star and leave 5, so a second request could only be refused. The
    // client has to hold it back itself.
    EXPECT_EQ(network().calls("heroEvolve").size(), 1u);
    EXPECT_TRUE(takeErrors().empty());

    GamePopupManager::closeAll();
    open(2);
    // A reference, so the level read through it at the end is the one after all the upgrades.
    const PlayerHeroSkill& skill = *hero(2).skillData().getLevelByTier(2);
    // A skill cannot rise above its hero's level, so the difference is the number of upgrades
    // still possible.
    const int left = hero(2).levelNumber() - skill.level;
    ASSERT_GE(left, 1);
    // Uses up all but one of the levels. With 4 left there are three single taps, then the double
    // tap on the last one, and 4 requests are expected in all. A second request from the double
    // tap would make 5.
    for (int i = 1; i < left; ++i)
        tap("skill_item_2/button_upgrade");
    tapTwiceInOneFrame("skill_item_2/button_upgrade");
    EXPECT_EQ(network().calls("heroUpgradeSkill").size(), static_cast<size_t>(left));
    EXPECT_EQ(skill.level, hero(2).levelNumber());
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

// The promotion, unlike the star and the skill, is applied only by its answer: two taps in one frame promote
// once, where the second was refused onto the error screen.
TEST_F(HeroWindow, APromotionTappedTwiceInOneFrameIsSentOnce) {
    loginWith(10, 1, R"({"gear": {"1": 1, "2": 1, "5": 2, "7": 1, "8": 1}})");
    open();
    tap("button_promote");
    wait(2000);
    ASSERT_EQ(text("button_promote"), "Promote");
    // The colour is static data, so the pointer stays valid through the promotion and its next is
    // the rank expected afterwards.
    const HeroColorData* white = hero().color();
    tapTwiceInOneFrame("button_promote");
    EXPECT_EQ(network().calls("heroPromote").size(), 1u);
    EXPECT_EQ(hero().color(), white->next);
    EXPECT_TRUE(takeErrors().empty());
    expectModelMatchesFreshLogin();
}

TEST_F(HeroWindow, SoulStonesInTheThousandsAreWrittenInDigitGroups) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        call.player.objectAt("heroes").set(1, sandbox::makeUnit(call, 1, 10, UnitDescription::MAX_STARS, 1));
        call.player.set("inventory", Json::parse(R"({"fragmentHero": {"1": 1250}})"));
    });
    open();
    // A hero with all its stars has no next price, so the count stands alone without a slash and a
    // second figure.
    EXPECT_EQ(text("tf_fragments"), "1 250");
}

TEST_F(HeroWindow, AHeroAtTheLastLevelShowsItsExperienceOverNought) {
    login(Profile::Veteran);
    int last = 1;
    // The storage returns null past its last level, so the loop stops at the highest one defined.
    // That keeps the test right when levels are added to the data.
    while (DataStorage::level().getHeroLevel(last + 1))
        ++last;
    // This restarts a game that is already running, which is why the plain login comes first.
    startWith(last, 1, "{}");
    open();
    EXPECT_EQ(text("tf_level"), toText(last));
    EXPECT_EQ(text("tf_label_xp"), concat(NumberUtils::numberToString(hero().experience()), "/0"));
}

TEST_F(HeroWindow, PotionsLiftTheHeroToTheLevelThatItsGearNeeds) {
    loginWith(1, 1, R"({"gear": {"7": 1}, "consumable": {"1": 1, "2": 2}})");
    open();
    // Slot 4 of a white hero takes gear 7, which is in the inventory but asks for level 2. The
    // slot therefore shows the level in red instead of the offer to equip.
    EXPECT_EQ(text("inventory_slot$4/tf_level_red"), "Level 2");
    tap("inventory_slot$4");

    // The level button spends as many potions as the next level takes, here the single one of kind
    // 1. The use button below spends one potion at a time.
    tap("hero_1/button_level");
    EXPECT_EQ(text("hero_1/tf_hero_lvl"), "Level 2");
    EXPECT_EQ(potions(1), 0);
    tap("hero_1/button_use");
    // One potion of kind 2 is still left after this use, so the way to the missions stays hidden.
    // It appears when the second use has emptied the stock.
    EXPECT_FALSE(isShown("button_missions"));
    tap("hero_1/button_use");
    EXPECT_EQ(hero().experience(), 650);
    EXPECT_TRUE(isShown("button_missions"));

    pressBack();
    // The hero window lay beneath the popup the whole time. It has to show the new level and offer
    // the gear without being opened again.
    EXPECT_EQ(text("tf_level"), toText(hero().levelNumber()));
    EXPECT_EQ(text("inventory_slot$4/tf_action"), "Equip");
    expectModelMatchesFreshLogin();
}

TEST_F(HeroWindow, APotionKindThatHasRunOutCannotBeUsedOneAtATime) {
    loginWith(1, 1, R"({"consumable": {"1": 1, "3": 1}})");
    PopupList::instance().dialog_hero_add_exp(&hero());
    rest();
    const auto usable = [](const char* button) {
        return bound<ClipButton>(concat("hero_1/", button)).isEnabled();
    };
    EXPECT_TRUE(usable("button_use"));
    // Potions are numbered from 0 here, so this selects kind 2, of which the player has none.
    tap("potion#1");
    EXPECT_FALSE(usable("button_use"));
    // The level button draws on the whole stock rather than the selected kind, so it stays enabled
    // while kinds 1 and 3 are there.
    EXPECT_TRUE(usable("button_level"));
    tap("potion#0");
    EXPECT_TRUE(usable("button_use"));
}

// The inventory opens the window on the potion chosen there, or on the smallest owned one when that has run
// out.
TEST_F(HeroWindow, ThePotionWindowStartsOnThePotionItIsOpenedWithWhileSomeIsLeft) {
    loginWith(1, 1, R"({"consumable": {"1": 1, "3": 1}})");
    const auto openWith = [this](int potion) {
        // The window is given a pointer to this local item, so it is closed again before the
        // lambda returns and the item goes.
        InventoryItem item(DataStorage::consumable().getById(potion));
        PopupList::instance().dialog_hero_add_exp(nullptr, &item);
        rest();
        const std::string selected = text("tf_potion_name");
        pressBack();
        return selected;
    };
    const auto name = [](int potion) { return DataStorage::consumable().getById(potion)->name(); };
    EXPECT_EQ(openWith(3), name(3));
    // None of kind 2 is owned, so the window falls back to kind 1, the smaller of the two that
    // are.
    EXPECT_EQ(openWith(2), name(1));
}

// One hero's experience reads the same in both windows.
TEST_F(HeroWindow, APotionRowCountsExperienceAsTheHeroWindowDoesAndSellsNoLevelPastTheCap) {
    login(Profile::Veteran);
    // The team's level limits the hero's. Starting one level below that limit leaves exactly one
    // level to buy with potions.
    const int cap = player().levelData().level()->maxHeroLevel;
    startWith(cap - 1, 1, R"({"consumable": {"4": 5}})");
    open();
    const std::string experience = text("tf_label_xp");
    // Experience is counted from the first level, not from the start of the current one. A hero
    // that has only just reached its level would otherwise read 0 here.
    EXPECT_FALSE(experience.starts_with("0/")) << experience;
    tap("button_xp_plus");
    const auto row = [](const char* part) { return concat("hero_1/", part); };
    EXPECT_EQ(text(row("tf_xp")), experience);

    // As long as the row can still sell a level, it offers the button and not the text about the
    // next team level.
    EXPECT_FALSE(isShown(row("tf_next_level")));
    tap(row("button_level"));
    EXPECT_EQ(hero().levelNumber(), cap);
    EXPECT_FALSE(isShown(row("button_level")));
    // In its place the row says when a level comes: the experience waits for the next team level.
    EXPECT_TRUE(isShown(row("tf_next_level")));
    EXPECT_EQ(text(row("tf_next_level")),
              Translate::translateArgs("UI_DIALOG_HERO_POTION_NEXT_LEVEL_AT", player().teamLevel() + 1));
    // The hero is at its highest level, but its experience can still grow up to the limit of the
    // cap. This potion fills that up, and the row then reports the maximum instead of a coming
    // level.
    tap(row("button_use"));
    EXPECT_TRUE(isShown(row("tf_max")));
    EXPECT_FALSE(isShown(row("tf_next_level")));
    // Of the five potions one bought the level and one filled up the experience.
    EXPECT_EQ(potions(4), 3);
    expectModelMatchesFreshLogin();
}

TEST_F(HeroWindow, RaisesASkillAndItsHintFollows) {
    login(Profile::Veteran);
    open(2);
    const PlayerHeroSkill& skill = *hero(2).skillData().getLevelByTier(2);
    // Copied as a number because the skill's own level moves with each upgrade below.
    const int level = skill.level;
    // Works out the expected text from the static data and the hero's current stats, so the test
    // does not depend on fixed figures. The constant c of an action is left out, so the formula
    // suits this skill but not one that has such a constant.
    const auto damageAt = [&](int skillLevel) {
        const SkillActionDescription& blow = *skill.skill->behavior->prime;
        const double value = blow.K * hero(2).battleStats().physicalAttack + blow.scale * skillLevel;
        return "Damage: " + NumberUtils::numberToString(toInt32(roundHalfUp(value)));
    };

    tap("skill_item_2/button_upgrade");
    EXPECT_EQ(text("skill_item_2/tf_level"), concat("Level ", level + 1));
    // An upgrade costs one skill point. As the pool is no longer full, the timer for the next
    // point appears as well.
    EXPECT_EQ(text("pointCountLabel"), "19/20");
    EXPECT_TRUE(isShown("pointTimerLabel"));
    EXPECT_TRUE(showsText(concat("Damage: +", skill.skill->behavior->prime->scale)));

    const Point icon = centerOf(&element("skill_item_2/icon"));
    // The hint is on screen only while the icon is held, so both texts are read between press and
    // release.
    press(icon);
    wait(100);
    // The skill already stands one level above where the test began, so the hint describes level +
    // 1 now and level + 2 as the next.
    EXPECT_TRUE(stageShows(damageAt(level + 1) + " (depends on physical attack)"));
    EXPECT_TRUE(stageShows("Next level:\n" + damageAt(level + 2)));
    release(icon);

    // With the first upgrade these make four, which brings the skill up to its hero's level. No
    // further upgrade is possible then, so the button goes.
    for (int i = 0; i < 3; ++i)
        tap("skill_item_2/button_upgrade");
    EXPECT_EQ(skill.level, hero(2).levelNumber());
    EXPECT_FALSE(isShown("skill_item_2/button_upgrade"));
    expectModelMatchesFreshLogin();
}

// The price warns of the gold that the player lacks, not of the points: those the refill tells of.
TEST_F(HeroWindow, AnUpgradeThatCannotBePaidLeadsToTheRefill) {
    // Checks one way of being unable to pay. The argument says whether the price itself should be
    // coloured as too dear, which tells missing gold from missing points.
    const auto expectRefill = [this](bool warnsOfPrice) {
        const Json before = modelSnapshot();
        open();
        // The tab's dot stands for an upgrade that can be made now, so it is off whenever gold or
        // points are lacking.
        EXPECT_FALSE(isShown("TAB_SKILLS/marker_icon"));
        EXPECT_EQ(bound<ClipLabel>("skill_item_1/button_upgrade/tf_item_cost").textColor() ==
                      VelmoraAssetFontColors::TOO_DEAR,
                  warnsOfPrice);
        tap("skill_item_1/button_upgrade");
        EXPECT_TRUE(as<RefillPopupMediator>(topWindow()->popupMediator())) << topWindowName();
        // The refused tap may open the refill but must not take gold, points or a level ahead of
        // the server.
        EXPECT_EQ(modelSnapshot(), before);
        expectModelMatchesFreshLogin();
    };
    loginArranged(Profile::Veteran, [](sandbox::Call& call) { call.player.set("gold", 0); });
    expectRefill(true);

    // Gold is given back and every skill point spent, so that this time the points alone are
    // lacking.
    arrange([](sandbox::Call& call) {
        call.player.set("gold", 1'000'000);
        sandbox::Refillable points(call, "skill_point");
        points.spend(points.value());
    });
    expectRefill(false);
}

TEST_F(HeroWindow, TheSkillsDotGoesWithTheLastPointAndComesBack) {
    loginArranged(Profile::Veteran, [](sandbox::Call& call) {
        sandbox::Refillable points(call, "skill_point");
        // Leaves exactly one point, so the single upgrade below uses up the last.
        points.spend(points.value() - 1);
    });
    open();
    EXPECT_TRUE(isShown("TAB_SKILLS/marker_icon"));
    tap("skill_item_1/button_upgrade");
    EXPECT_FALSE(isShown("TAB_SKILLS/marker_icon"));
    // The points are shared by all the skills, so spending the last one on skill 1 also puts out
    // the glow of skill 2.
    EXPECT_FALSE(isShown("skill_item_2/glow"));

    // The time left is in seconds and the wait in milliseconds. Two seconds are added so that the
    // refill has surely come by then.
    wait((player().refillable->skillpoints()->refillTimeLeft() + 2) * 1000);
    EXPECT_TRUE(isShown("TAB_SKILLS/marker_icon"));
    EXPECT_TRUE(isShown("skill_item_2/glow"));
}

TEST_F(HeroWindow, TheArtifactsDotFollowsTheHeroShown) {
    login(Profile::Veteran);
    PlayerHeroEntry* raisable = nullptr;
    PlayerHeroEntry* settled = nullptr;
    // The conditional picks which of the two pointers to assign, so each hero replaces the last
    // one of its kind. The test needs one hero with an artifact to raise and one without,
    // whichever they are.
    for (const Ref<PlayerHeroEntry>& each : player().heroes->getList())
        (player().heroes->watcher->getHeroWatch(each->hero()).artifactUpgradeAvaliable() ? raisable
                                                                                         : settled) =
            each.get();
    ASSERT_TRUE(raisable && settled);
    open(raisable->id());
    // A cast to a reference throws if another window is on top, so the test fails here instead of
    // using a null pointer.
    auto& window = dynamic_cast<HeroPopupMediator&>(*topWindow()->popupMediator());
    const std::string dot = concat(HeroPopupMediator::TAB_ARTIFACTS, "/marker_icon");
    EXPECT_TRUE(isShown(dot));

    // Changes the hero inside the open window, the case in which a dot could be left over from the
    // previous one.
    window.setHero(*settled);
    rest();
    EXPECT_FALSE(isShown(dot));
    window.setHero(*raisable);
    rest();
    EXPECT_TRUE(isShown(dot));
}

TEST_F(HeroWindow, LookingSilencesAHeroUntilAVisitRaisesIt) {
    login(Profile::Veteran);
    // Looks the hero up on every call, so the same lambda also works after the restart.
    const auto marked = [this](int id) { return heroMarkers().util.hasHeroNotifyIcon(&hero(id)); };
    ASSERT_TRUE(marked(1) && marked(2));
    open();
    // Hero 1 is the first in the window's order, so there is nobody to its left.
    EXPECT_FALSE(isShown("leftArrow"));
    tap("rightArrow");
    EXPECT_EQ(text("label_name"), hero(2).name());
    tap("skill_item_1/button_upgrade");
    tap("button_close");

    // Hero 1 was looked at and left as it was, whereas hero 2 was raised during the same visit.
    // Asking after the restart shows that the difference outlasts the session.
    restart();
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(2));
    open();
    tap("skill_item_1/button_upgrade");
    pressBack();
    // Raising the hero on a later visit lifts the silence again.
    EXPECT_TRUE(marked(1));
}

TEST_F(HeroWindow, ARuneIsMarkedOnlyWhenTheGoldCoversThePointsThatSpillOver) {
    login(Profile::Veteran);
    // The first level takes 50 points at 10 gold each; two materials of 40 spill 30 into the next, at 12.
    const struct {
        const char* inventory;
        int gold;
        bool marked;
    } cases[] = {
        {R"({"consumable": {"6": 5}})", 859, false},
        {R"({"consumable": {"6": 5}})", 860, true},
        {R"({"consumable": {"5": 5}})", 500, true},
        {R"({"consumable": {"5": 4}})", 1'000'000, false},
    };
    // For the two materials of 40 points the gold is 50 * 10 + 30 * 12 = 860, so 859 falls one
    // short. Five of 10 points fill the first level exactly for 500. Four give 40 points, which is
    // no full level, so no amount of gold earns a mark.
    for (const auto& [inventory, gold, marked] : cases) {
        startWith(30, 2, inventory, gold);
        EXPECT_EQ(HeroesWindowNotifyIconUtil::hasRuneTabNotifyIcon(&hero()), marked)
            << inventory << " " << gold;
    }
    complete(core().commandManager->clan->clanDisband());
    EXPECT_FALSE(HeroesWindowNotifyIconUtil::hasRuneTabNotifyIcon(&hero()))
        << "runes are enchanted in a clan's forge, which a player without a clan has none of";
}

TEST_F(HeroWindow, ATallScreenSwitchesHeroesByTheStrip) {
    login(Profile::Veteran);
    open();
    EXPECT_FALSE(isShown("mini_hero"));
    // This shape of screen has room for the strip of heroes, which takes the place of the side
    // arrows.
    resizeScreen(1024, 768);
    EXPECT_FALSE(isShown("rightArrow"));
    EXPECT_FALSE(bound<ClipButton>("miniList_leftArrow").isEnabled());

    // Another tab than the first is chosen before the hero is changed, so the health read below
    // also shows that the tab is kept and its figures are those of the new hero.
    tap("TAB_STATS");
    tap("mini_hero#1");
    EXPECT_EQ(text("label_name"), hero(2).name());
    EXPECT_EQ(text("hp/tf_value"), NumberUtils::numberToString(toInt32(hero(2).battleStats().hp)));

    // The strip starts at its left end, where its left arrow is disabled. Scrolling once to the
    // right must enable it.
    tap("miniList_rightArrow");
    wait(200);
    EXPECT_TRUE(bound<ClipButton>("miniList_leftArrow").isEnabled());
}

TEST_F(HeroWindow, TheStripsMarkFollowsASkinThatBecomesAffordable) {
    loginArranged(Profile::New,
                  [](sandbox::Call& call) { call.player.set("inventory", Json::object()).set("gold", 0); });
    resizeScreen(1024, 768);
    open();
    ASSERT_TRUE(isShown("mini_hero#1"));
    EXPECT_FALSE(isShown("mini_hero#1/hero_notify"));
    // Only the client receives this reward, so the server's record no longer matches and the test
    // does not compare with a fresh login. What matters is that the mark appears in a window
    // already open.
    player().takeReward(RewardData(Json::parse(R"({"coin": {"13": 1000, "14": 1000, "15": 1000}})")));
    rest();
    EXPECT_TRUE(isShown("mini_hero#1/hero_notify"));
}

TEST_F(HeroWindow, TheGearListHoldsEveryColourFromTheFirstAndItsItemsOpenTheirInfo) {
    login(Profile::Veteran);
    open();
    tap("TAB_STATS");
    const auto& window = dynamic_cast<HeroPopupMediator&>(*topWindow()->popupMediator());
    const std::vector<HeroGearListValueObject> sets = window.gearList();
    ASSERT_GT(sets.size(), 2u);
    EXPECT_EQ(&sets.front().colorData(), hero().hero()->startingColor);
    // A colour without a next one is the last, so together with the starting colour above this
    // fixes both ends of the list.
    EXPECT_EQ(sets.back().colorData().next, nullptr);
    EXPECT_EQ(text("tf_color"), sets.front().color()->fullName());
    EXPECT_EQ(text("tf_color#1"), sets[1].color()->fullName());

    // The sets stand under the stats.
    const Point list = centerOf(&element("layout_tab_content/content"));
    // Scrolls until the first item has come up to the middle of the list, where a tap can reach
    // it. The limit of 20 steps turns a list that does not scroll into a failure rather than an
    // endless loop.
    for (int n = 0; n < 20 && centerOf(&element("item$0")).y > list.y; ++n) {
        wheel(list, -2);
        wait(300);
    }
    tap("item$0");
    EXPECT_NE(topWindowName(), "hero");
    EXPECT_TRUE(showsText(sets.front().itemList()[0]->name()));
}

// The portrait and gear ids are never in the tab list; a window asked for one opens on the skills, keeps the
// id, and its tabs work as ever.
TEST_F(HeroWindow, AGearSlotGroupsTheFiguresOfItsStats) {
    login(Profile::Veteran);
    // Kept in a variable for the whole test because the popup is built on one of its slots.
    const auto slots = make<HeroInventoryProxy>(player(), hero());
    make<HeroSlotPopupMediator>(*slots->inventory().back())->open();
    rest();
    // The veteran's last slot holds a gear of 1400 health.
    EXPECT_THAT(text("itemDesc"), testing::HasSubstr("Health +1 400"));
}

TEST_F(HeroWindow, ASlotWindowAnswersForItsSlotAndItsEnchantmentOnlyInforms) {
    login(Profile::Veteran);
    {
        const auto slots = make<HeroInventoryProxy>(player(), hero());
        HeroInventorySlotValueObject& worn = *slots->inventory().back();
        ASSERT_EQ(worn.slotState(), HeroInventorySlotState::FULL);
        // The mediator is asked directly and its window is not opened, so these answers depend on
        // the slot alone.
        const auto slot = make<HeroSlotPopupMediator>(worn);
        EXPECT_TRUE(slot->itemInserted());
        EXPECT_FALSE(slot->itemIsInsertable());
        EXPECT_FALSE(slot->itemIsDroppable()) << "the campaign drops only the first colours' gear";
        EXPECT_EQ(slot->enchantLevel(), 0);
        EXPECT_GT(slot->maxEnchantLevel(), 0);
        EXPECT_TRUE(slot->itemIsEnchantable());
        // Enchanting from this window must not reach the server, so the number of requests is
        // compared before and after the action.
        const size_t calls = network().callNames().size();
        slot->action_enchantItem();
        rest();
        EXPECT_EQ(network().callNames().size(), calls);
    }
    // Green's first slot takes gear 2, which a mission drops.
    startWith(10, 2, R"({"gear": {"2": 1}})");
    // The restart brought a new player, so the proxy is built again from the new hero.
    const auto slots = make<HeroInventoryProxy>(player(), hero());
    const auto slot = make<HeroSlotPopupMediator>(*slots->inventory().front());
    EXPECT_FALSE(slot->itemInserted());
    EXPECT_TRUE(slot->itemIsInsertable());
    EXPECT_TRUE(slot->itemIsDroppable());
}

TEST_F(HeroWindow, TheWayToTheSkinsLeadsToTheHeroWhoseSkinThePlayerCanRaise) {
    login(Profile::Veteran);
    // The coins that a hero's skins cost; two heroes of different coins.
    const auto coinOf = [](int id) {
        // A hero's first skin has the hero's own id, and the price of its first level names the
        // coin. The id can therefore serve for both.
        return DataStorage::skin().getSkinById(id)->levels.front().cost.outputDisplayFirst()->item();
    };
    int other = 2;
    // Searches for the first hero paid for in another coin. With a shared coin the player could
    // raise either hero's skin, and the choice would prove nothing.
    while (coinOf(other) == coinOf(1))
        ++other;
    // Takes the skin levels of the two heroes in order, hero 1 first. The player's whole list of
    // heroes is replaced, so these two are the only candidates, and the only coins owned are those
    // of the second.
    const auto arrangeHeroes = [&](const Json& skins) {
        arrange([&](sandbox::Call& call) {
            Json heroes = Json::object();
            for (const int id : {1, other})
                heroes.set(id, sandbox::makeUnit(call, id, 10, 1, 1).set("skins", skins[id == 1 ? 0 : 1]));
            call.player.set("heroes", heroes)
                .set("inventory",
                     Json::object({{"coin", Json::object({{std::to_string(coinOf(other)->id), 5000}})}}));
        });
    };
    // The player changes with every login.
    const auto skins = [this] { return OpenSkinTabHeroPopUpCommand{player()}; };

    arrangeHeroes(Json::parse("[{}, {}]"));
    ASSERT_TRUE(skins().firstSkin());
    EXPECT_EQ(skins().firstSkin()->heroId, other) << "only its coins are there";
    skins().execute();
    rest();
    EXPECT_EQ(topWindowName(), "hero");
    EXPECT_TRUE(isShown("button_unlock")) << "the skins tab";
    GamePopupManager::closeAll();
    rest();

    // With every skin at its last level, a hero is still chosen.
    const std::string top = R"({"1": 20, "1001": 20})";
    // The second skin of a hero has the hero's id plus 1000. Level 20 is the last, so neither hero
    // has anything left to raise.
    const std::string otherTop = concat(R"({")", other, R"(": 20, ")", 1000 + other, R"(": 20})");
    arrangeHeroes(Json::parse(concat("[", top, ", ", otherTop, "]")));
    ASSERT_TRUE(skins().firstSkin());
    skins().execute();
    rest();
    EXPECT_EQ(topWindowName(), "hero");
}

TEST_F(HeroWindow, AHeroThePlayerLacksIsDescribedAndNoWindowIsClosedForIt) {
    login(Profile::Veteran);
    open();
    const std::vector<const HeroDescription*> heroes = DataStorage::hero().getPlayableHeroes();
    // Looks for any playable hero missing from the player's list instead of naming one, so the
    // test does not depend on whom the veteran owns.
    const auto lacking = std::ranges::find_if(
        heroes, [&](const HeroDescription* hero) { return !player().heroes->getById(hero->id); });
    ASSERT_NE(lacking, heroes.end());
    // Asks for all popups to be closed, yet for a hero the player lacks the description is laid
    // over the hero window. Going back has to reveal that window again.
    OpenHeroPopUpCommand{.player = player(), .hero = *lacking, .closeAllPopups = true}.execute();
    rest();
    EXPECT_NE(topWindowName(), "hero");
    pressBack();
    rest();
    EXPECT_EQ(topWindowName(), "hero");
}

TEST_F(HeroWindow, ATabThatIsNeverOfferedOpensOnTheFirst) {
    login(Profile::Veteran);
    for (const char* tab : {HeroPopupMediator::TAB_PORTRAIT, HeroPopupMediator::TAB_GEAR}) {
        PopupList::instance().dialog_hero(hero().hero(), tab);
        rest();
        ASSERT_EQ(topWindowName(), "hero") << tab;
        const auto* window = as<HeroPopupMediator>(topWindow()->popupMediator());
        EXPECT_THAT(window->tabs(), testing::Not(testing::Contains(tab)));
        EXPECT_EQ(window->tabs().front(), HeroPopupMediator::TAB_SKILLS);
        // The two answers differ on purpose: the index gives the tab really shown, the first,
        // while the id below is still the one that was asked for. The tap on the stats replaces
        // it.
        EXPECT_EQ(window->selectedTabIndex(), 0) << tab;
        EXPECT_EQ(window->tabSelected(), tab);

        tap("TAB_STATS");
        EXPECT_EQ(window->tabSelected(), HeroPopupMediator::TAB_STATS);
        pressBack();
    }
}

TEST_F(HeroWindow, SkillTextsFillTheirPlaceholders) {
    login(Profile::Veteran);
    SkillDescription skill(
        Json::parse(R"({"id": 9001, "hero": 1, "tier": 2, "behavior": {"duration": 1.5, "hits": 3,
        "prime": {"type": "magic", "base": "MP", "K": 0.5, "c": 10, "scale": 2.55}}})"));
    battle::BattleStats stats;
    stats.magicPower = 100;
    const auto plain = [](const std::string& text) { return SpecialCharData::parse(text).plainText; };
    // A key without a text is shown as it is, so it can stand for the text.
    skill.localeId_nextLevel =
        "%prime%% %primeInt% %prime% %prime% [%secondary%] %hits% %duration% %level% %name%";

    const Texts brief = Texts::createByStats(1, stats, &skill);
    // At level 10 the value is 0.5 * 100 + 10 + 2.55 * 10 = 85.5, and the whole-number form cuts
    // it to 85. Each placeholder is filled once, so the second %prime% stays as it is. The skill
    // has no secondary action, so that one becomes empty.
    EXPECT_EQ(plain(brief.nextLevel(9)), "Next level:\n85.5% 85 85.5 %prime% [] 3 1.5 sec 10 Aldric");
    // An upgrade shows only what one level adds, which is the scale of 2.55. Hits and duration do
    // not grow with the level, so their placeholders are not filled here.
    EXPECT_EQ(brief.upgrade(), "+2.55% +2 +2.55 %prime% [] %hits% %duration% +1 Aldric");
    EXPECT_EQ(brief.params(1), "");
    takeErrors();

    player().settings->showSkillDetails->setValueClientSide(true);
    // With the details switched on, the value is split into the share of the stat and the rest. At
    // level 10 the rest is 10 + 25.5 = 35.5.
    EXPECT_EQ(
        plain(Texts::createByStats(1, stats, &skill).getParamText(*skill.behavior->prime, 10, false, {})),
        "85.5 (50% magic attack + 35.5)");
}

TEST(SkillNumbers, KeepThreeSignificantDigits) {
    // A half is rounded towards the larger number, so 150.5 gives 151 but -250.5 gives -250. For
    // values below 0.1 in size the trailing zeros are kept, as in 0.050, while 0.5 stays short.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},       {12, "12"},       {0.5, "0.5"},    {0.12345, "0.123"}, {99.96, "100"},
        {150.5, "151"}, {-250.5, "-250"}, {0.05, "0.050"}, {0.0999, "0.100"},  {-0.005, "-0.0050"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Texts::smartRound(value), text);
}

TEST(PotionPlans, WasteLittle) {
    const struct {
        // Each entry is the worth of one potion followed by the number owned. The amounts below
        // are in the same order.
        std::vector<PotionStock> stock;
        int need;
        std::vector<int> amounts;
        // Positive for experience beyond the need, negative for what is still missing when the
        // whole stock is not enough.
        int overshoot;
    } cases[] = {
        {{{10, 3}, {50, 2}}, 120, {2, 2}, 0},    {{{10, 1}, {40, 5}}, 55, {0, 2}, 25},
        {{{10, 2}, {50, 1}}, 200, {2, 1}, -130}, {{{100, 2}, {1000, 1}}, 250, {0, 1}, 750},
        {{{0, 9}, {10, 1}}, 15, {0, 1}, -5},
    };
    // For a need of 55 from one potion of 10 and five of 40, two of 40 waste 25, whereas adding
    // the 10 would waste more. For 250 the two of 100 fall short, so the 1000 is used alone. A
    // potion worth 0 is left out however many there are.
    for (const auto& [stock, need, amounts, overshoot] : cases) {
        const PotionPlan plan = getPotionAmountsForExpDelta(stock, need);
        EXPECT_EQ(plan.amounts, amounts) << need;
        EXPECT_EQ(plan.overshoot, overshoot) << need;
    }
}

// The hero window's close button stands higher than a frame's corner, under the panels' row, and its ribbon
// lies over its left page: the panels keep one row left of the button, also after a tab that changes them.
TEST_F(HeroWindow, TheResourcePanelsKeepOneRowClearOfTheCloseButtonAcrossTabs) {
    login(Profile::Veteran);
    open();
    const PopupResourceList& list = *GamePopupManager::instance().resourcePanel().panel();
    for (const std::string& tab : as<HeroPopupMediator>(topWindow()->popupMediator())->tabs()) {
        tap(tab);
        // One child of the list means that the panels stand in a single row.
        EXPECT_EQ(list.numChildren(), 1) << tab;
        // Both rectangles are measured in the coordinates of the list's parent, since rectangles
        // from different spaces could not be compared.
        EXPECT_FALSE(
            list.getBounds(list.parent()).intersects(element("button_close").getBounds(list.parent())))
            << tab;
    }
}

// Below the clan war's level a player without a clan goes from the symbols straight to the clans; the war's
// stages wait for its level, and greet him once there.
class NewPlayersHeroWindow : public GameTest {};

TEST_F(NewPlayersHeroWindow, FindAClanOpensTheClansBeforeTheWarsLevel) {
    // Cleared because the steps below depend on whether the presentation has been seen, and the
    // flag lives on through the logins of the loop.
    seenClanWarPresentation = false;
    login(Profile::New);
    const int warLevel = MechanicStorage::CLAN_PVP->teamLevel;
    struct Case {
        int level;
        std::string_view window;
    };
    // The order matters. Two visits below the level both lead to the clans, the first at the level
    // meets the presentation, and the next goes to the clans again because the presentation has
    // been seen by then.
    for (const Case& step : {Case{warLevel - 1, "clan_search_popup"}, Case{warLevel - 1, "clan_search_popup"},
                             Case{warLevel, "guild_war_presentation_window_not_champion_2"},
                             Case{warLevel, "clan_search_popup"}}) {
        arrange([&step](sandbox::Call& call) { call.player.set("level", step.level); });
        rest();
        view().navigator->navigateTo("heroPopup", {}, player().heroes->getList().front()->hero());
        rest();
        tap(HeroPopupMediator::TAB_RUNE);
        tapText("Find a clan");
        rest();
        EXPECT_EQ(topWindowName(), step.window) << step.level;
        GamePopupManager::closeAll();
        rest();
    }
}

} // namespace
} // namespace velmora::test
