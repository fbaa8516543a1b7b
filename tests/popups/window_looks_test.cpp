// Windows of every feature look like one game's: titles on the ribbon across the frame's top edge, frames
// that stretch by their slices, nothing of the screen's counters over a title, texts that end inside their
// panels and clear of each other, and windows low enough to leave their ribbon on the screen.

#include "base/game_timer.h"
#include "controls/list.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/ads/ui/ad_windows.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/ui/arena_refills.h"
#include "features/arena/ui/grand_battle.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/billing/ui/vip_popups.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/plan_screen.h"
#include "features/clan_war/ui/war/battle_result.h"
#include "features/clan_war/ui/war/rewards.h"
#include "features/clan_war/ui/war/select.h"
#include "features/clan_war/ui/war/tables.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/league/ui/league_windows.h"
#include "features/mail/ui/letter_popup.h"
#include "features/notifications/model/notification_lib.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/quiz/model/quiz.h"
#include "features/rate_us/model/rate_us.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "sandbox/adventure.h"
#include "sandbox/call.h"
#include "sandbox/clan_war.h"
#include "sandbox/clans.h"
#include "sandbox/economy.h"
#include "sandbox/global_clan_war.h"
#include "sandbox/server.h"
#include "sandbox/tower.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

#include <algorithm>
#include <set>

namespace velmora::test {
namespace {

class WindowLooks : public GameTest {
protected:
    WindowLooks() { server().options().specialOffers = true; }

    void openPromoCodes() {
        tap("btn_settings");
        tap("button_promo_codes");
    }
    static Ref<AdventureModel> adventure(int id) { return core().events->adventure->model->byId(id); }
    static Rect boundsOf(std::string_view name) { return element(name).getBounds(&stage()); }
    void open(const std::function<void()>& opening) {
        GamePopupManager::closeAll();
        rest();
        opening();
        rest();
    }
};

TEST_F(WindowLooks, TitlesStandOnTheRibbonAcrossTheFramesTopEdge) {
    login();
    arrange([](sandbox::Call& call) {
        call.player.set("returningPlayer", true);
        call.player.set("level", 60);
    });
    const struct {
        const char* window;
        const char* title;
        const char* frame;
        std::function<void()> open;
    } windows[] = {
        {"the promo codes", "tf_header", "dialog_frame", [&] { openPromoCodes(); }},
        {"a promo code's gift", "tf_header", "dialog_frame",
         [&] {
             openPromoCodes();
             type("tf_input_name", "welcome2027");
             tap("button_activate");
         }},
        {"the welcome back", "tf_header", "dialog_frame",
         [] {
             view().navigator->navigateTo("offer_welcome_back", {},
                                          WeakRef<PlayerSpecialOfferEntry>(
                                              GameModel::player().specialOffer->getSpecialOfferById(120)));
         }},
        {"the arena's wait", "tf_header", "dialog_frame",
         [] { make<ArenaCooldownAlertPopupMediator>()->open(); }},
        {"the gifts' reward", "tf_header", "bg",
         [] {
             view().navigator->navigateTo(AdWindows::REWARD_MULTI_LINE, {},
                                          RewardData(Json::parse(R"({"starmoney": 50})")));
         }},
        {"the harvest's rating", "title", "dialog_frame",
         [] { view().navigator->navigateTo(AdventureWindowKeys::RATING, {}, adventure(1)); }},
        {"the league's tries", "tf_header", "bg", [] { ArenaLeagueBuyTriesPopup::show({}); }},
        {"the reminders' question", "tf_title", "back",
         [] { view().pushNotifications->showAcceptChain(NotificationTriggerId::valueOf("2")); }},
        {"the reminders' how-to", "tf_title", "back", [] { view().pushNotifications->showHowtoPopup(); }},
        {"the thanks for a rating", "tf_header", "back",
         [] { core().rateUs->model->newReward(RewardData(Json::object({{"stamina", 30}}))); }},
    };
    for (const auto& [window, title, frame, opening] : windows) {
        open(opening);
        const Rect label = boundsOf(title);
        EXPECT_NEAR(label.y + label.height / 2, boundsOf(frame).y, 24) << window;
    }
}

TEST_F(WindowLooks, TheLeaguesTriesWindowStretchesItsFrameBySlices) {
    login(Profile::Veteran);
    open([] { ArenaLeagueBuyTriesPopup::show({}); });
    EXPECT_NE(as<Scale9Image>(&element("bg")), nullptr)
        << "a frame stretched as one picture swells its corners";
}

// The merchant's welcome flies her name on its ribbon, as her offer does.
TEST_F(WindowLooks, TheMerchantsWelcomeHasHerNameOnItsRibbon) {
    login(Profile::Veteran);
    open([] { openPopup<SpecialShopWelcomePopup>({}); });
    const std::vector<DisplayObject*> shown = shownObjects(*topWindow());
    const auto name = std::ranges::find_if(shown, [](DisplayObject* object) {
        const auto* label = as<Label>(object);
        return label && label->text() == "Travelling Merchant";
    });
    ASSERT_NE(name, shown.end());
    const Rect title = (*name)->getBounds(&stage());
    EXPECT_NEAR(title.y + title.height / 2, boundsOf("dialog_frame").y, 24);
}

// Over four chains the view leaves a second row for the tabs, which fill every row that it leaves.
TEST_F(WindowLooks, AnEventsTabsFillTheRowsThatTheirViewLeavesThem) {
    login(Profile::Veteran);
    for (int event : {1, 2}) {
        open([event] {
            view().navigator->navigateTo(SpecialQuestEventPopupMediator::WINDOW_NAME, {}, event);
        });
        const Rect area = boundsOf("chain_list_container");
        std::set<double> rows;
        int tabs = 0;
        for (DisplayObject* object : shownObjects(element("chain_list_container"))) {
            if (!object->name().starts_with("tab_"))
                continue;
            ++tabs;
            const Rect tab = object->getBounds(&stage());
            rows.insert(tab.y);
            EXPECT_LE(tab.x + tab.width, area.x + area.width) << "event " << event;
            EXPECT_LE(tab.bottom(), area.bottom()) << "event " << event;
        }
        EXPECT_EQ(rows.size(), tabs > 4 ? 2U : 1U) << "event " << event << " has " << tabs << " tabs";
    }
}

// The buffs' panel stands over the top left of the screen, where the current floor's hall begins.
TEST_F(WindowLooks, TheTowersBuffsLeaveTheCurrentFloorsNumberInSight) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) {
        sandbox::enterTowerFloor(call, 4);
        call.player["tower"].set("effects", Json::object({{"percentBuff_allAttacks", 10}}));
    });
    open([] { make<TowerScreenMediator>(GameModel::player())->open(); });
    const Rect buffs = boundsOf("buff_block");
    int numbers = 0;
    for (int n = 0; isShown(concat("floor_number#", n)); ++n) {
        const std::string path = concat("floor_number#", n);
        if (text(path) != "4")
            continue;
        ++numbers;
        EXPECT_FALSE(boundsOf(path).intersects(buffs));
    }
    EXPECT_EQ(numbers, 1);
}

// The special shop counts each of its goods beside the currency, from the right over half its band.
TEST_F(WindowLooks, TheCountersOverAFullScreenShopLeaveItsTitleClear) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    open([] {
        view().navigator->navigateTo(AdventureWindowKeys::SPECIAL_SHOP, {},
                                     Ref<AdventureAction>(adventure(2)->getAction("shop_new_year_special")));
    });
    const Rect title = boundsOf("title");
    const Rect counters = GamePopupManager::instance().resourcePanel().panel()->getBounds(&stage());
    EXPECT_LT(title.x + title.width, counters.x);
}

// The presents window ends under its buying buttons, with no empty band at its foot.
TEST_F(WindowLooks, TheNewYearPresentsWindowEndsUnderItsButtons) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { sandbox::startAdventureRun(call, "new_year"); });
    open([] { view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GIFT, {}, adventure(2)); });
    ASSERT_EQ(topWindowName(), "new_year_gift");
    EXPECT_LE(boundsOf("content").bottom() - boundsOf("button_buy_ten").bottom(), 50);
}

// A label of a number of lines grows with its text, but the panel around it keeps the height of those lines.
TEST_F(WindowLooks, EveryVipLevelsBenefitsEndInsideTheirPanel) {
    login(Profile::Veteran);
    const auto benefitsEnd = [](const char* text) {
        return boundsOf(text).y + as<Label>(&element(text))->textSize().y;
    };
    Ref<VipBenefitPopupMediator> pages;
    open([&] {
        pages = make<VipBenefitPopupMediator>(GameModel::player());
        pages->open();
    });
    while (pages->hasPrevVipLevel())
        pages->action_prev();
    // Every level of the static data, the highest too.
    for (bool more = true; more; more = pages->hasNextVipLevel(), pages->action_next()) {
        settle();
        EXPECT_LE(benefitsEnd("tf_benefits"), boundsOf("tf_target").y)
            << "the benefits window at VIP " << pages->selectedVipLevel();
    }
    for (const VIPLevel* level = DataStorage::level().getVipLevel(1); level; level = level->nextLevel) {
        open([&] { make<VipLevelUpPopupMediator>(GameModel::player(), level->level)->open(); });
        EXPECT_LE(benefitsEnd("benefit_list"), boundsOf("button_close").y)
            << "the level-up window at VIP " << level->level;
    }
}

// The ribbon rises 24 above the frame, so on a 16:9 screen a window is at most 592 tall.
TEST_F(WindowLooks, TheTallestWindowsLeaveTheirRibbonOnTheScreen) {
    login(Profile::Veteran);
    const struct {
        const char* window;
        std::function<void()> open;
    } windows[] = {
        {"the bank", [] { PopupList::instance().dialog_bank(); }},
        {"the chat", [&] { tap("btn_chat"); }},
        {"a letter",
         [&] {
             tap("btn_mail");
             tap("button_read");
         }},
        {"the quiz's rating",
         [&] {
             server().content().addSplit(
                 Json::parse(R"({"specialOfferSchedule": [{"offer": 180, "from": 0, "to": 2000000000}]})"));
             arrange([](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); });
             view().navigator->navigateTo(PlayerQuizData::EXECUTOR_KEY, {});
             rest();
             tap("boring_buttonClip_inst0");
         }},
        {"the war's champions",
         [] { make<ClanWarAssignChampionsPopupMediator>(GameModel::player())->open(); }},
        {"the server war's table",
         [&] {
             arrange(sandbox::globalClanWarJoin);
             make<clan_war::ClanWarTablePopupMediator>(clan_war::ClanWarType::GLOBAL)->open();
         }},
        {"the server war's log",
         [] { make<clan_war::ClanWarLogPopupMediator>(clan_war::ClanWarType::GLOBAL)->open(); }},
    };
    for (const auto& [window, opening] : windows) {
        open(opening);
        EXPECT_GE(boundsOf("dialog_frame").y, 24) << window;
    }
}

// A clan title of twenty wide letters, with its server, has a line of the tourney's wars to itself, and its
// rival's name stands whole under it.
TEST_F(WindowLooks, TheTourneysWarsShowBothClansOfTheWidestTitle) {
    login(Profile::Veteran);
    const std::string widest(20, 'W');
    open([&] {
        arrange([&](sandbox::Call& call) {
            sandbox::globalClanWarJoin(call);
            sandbox::ownClan(call).set("title", widest);
        });
        make<clan_war::ClanWarTablePopupMediator>(clan_war::ClanWarType::GLOBAL)->open();
    });
    std::vector<ClipLabel*> clans;
    for (DisplayObject* object : shownObjects(*topWindow()))
        if (auto* label = dynamic_cast<ClipLabel*>(object); label && label->name() == "tf_clan")
            clans.push_back(label);
    int shown = 0;
    for (ClipLabel* clan : clans) {
        if (!clan->text().starts_with(widest))
            continue;
        ++shown;
        EXPECT_FALSE(clan->isTruncated()) << clan->text();
        const auto& rival = *dynamic_cast<ClipLabel*>(clan->parent()->getChildByName("tf_rival"));
        EXPECT_TRUE(rival.text().ends_with(")")) << rival.text();
        EXPECT_FALSE(rival.isTruncated()) << rival.text();
    }
    EXPECT_GT(shown, 0) << "a war of the player's clan is in sight";
}

// The veteran has every shop open: eight tabs, with the row that refreshes the goods below them.
TEST_F(WindowLooks, TheShopsRefreshRowStandsBelowItsTabs) {
    login(Profile::Veteran);
    open([&] { tap("button_shop"); });
    double tabsEnd = 0;
    for (DisplayObject* object : shownObjects(*topWindow()))
        if (object->name() == "tf_label_up" || object->name() == "tf_label_selected")
            tabsEnd = std::max(tabsEnd, object->getBounds(&stage()).bottom());
    EXPECT_GT(tabsEnd, 0);
    EXPECT_LE(tabsEnd, boundsOf("refresh_block_layout_container").y);
}

// The circle's summons bring no bonus in the sample data, and its band would stand empty between the titans
// and the buttons.
TEST_F(WindowLooks, TheCirclesRewardWindowClosesTheBandOfAMissingBonus) {
    login(Profile::Veteran);
    open([&] {
        gameNavigator().navigateToSummoningCircle();
        rest();
        tap("cost_button_pack");
    });
    ASSERT_FALSE(isShown("bonus_item"));
    // The buttons' row begins with the caption over the priced button; the others stand on its line.
    EXPECT_LE(boundsOf("tf_again").y - boundsOf("reward_list").bottom(), 40);
}

// A reward's tiles stand under their caption, in the middle of the sunken band that holds them, whichever
// window gives it.
TEST_F(WindowLooks, RewardWindowsCaptionTheirTilesInTheMiddleOfTheirBand) {
    login(Profile::Veteran);
    const struct {
        std::string window;
        std::string caption;
        std::string tiles;
        std::function<void()> opening;
    } cases[] = {
        {"mail_multifarm", "Your letters brought you:", "item_list",
         [] {
             const RewardData reward(Json::parse(R"({"gold": 1500, "gear": {"1": 1, "2": 2}})"));
             openPopup<PlayerMailMultifarmPopup>({}, reward.outputDisplay());
         }},
        {"summoning_circle_reward", "Your reward:", "reward_list",
         [&] {
             gameNavigator().navigateToSummoningCircle();
             rest();
             tap("cost_button_pack");
         }},
        {"artifact_chest_reward", "Your reward:", "reward_list",
         [&] {
             gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST);
             rest();
             tap("cost_button_pack_key");
             rest();
             if (topWindowName() == "artifact_chest_level_up")
                 tap("button_ok");
         }},
    };
    for (const auto& window : cases) {
        SCOPED_TRACE(window.window);
        open(window.opening);
        const std::string captionName = window.window == "mail_multifarm" ? "tf_message" : "tf_label_reward";
        ASSERT_TRUE(isShown(captionName));
        EXPECT_EQ(text(captionName), window.caption);
        const Rect caption = boundsOf(captionName);
        const Rect tiles = element(window.tiles).getBounds(&stage());
        EXPECT_LE(caption.bottom(), tiles.y);
        EXPECT_LE(tiles.y - caption.bottom(), 40) << "the caption stands right over its band";
        EXPECT_NEAR(caption.x + caption.width / 2, tiles.x + tiles.width / 2, 1);
    }
}

// The adventure's reward window has no caption of its own: the mentor's words beside her are its caption, and
// the band of tiles follows her at the window's gap.
TEST_F(WindowLooks, TheAdventuresRewardBandFollowsTheMentorsWords) {
    login(Profile::Veteran);
    open([] {
        view().navigator->navigateTo(
            AdventureWindowKeys::REWARD, {},
            AdventureActionReward{RewardData(Json::parse(R"({"gold": 2000})")), adventure(1)->id()});
    });
    ASSERT_TRUE(isShown("message_tf"));
    EXPECT_FALSE(isShown("tf_label_reward"));
    const Rect mentor = boundsOf("mentor");
    const Rect words = boundsOf("message_tf");
    EXPECT_GT(words.y, mentor.y) << "the words stand beside her";
    EXPECT_LT(words.bottom(), mentor.bottom());
    EXPECT_LE(boundsOf("list_layout").y - mentor.bottom(), 40) << "no empty line over the band";
}

// The list has room for the flag and five days, which the sample tourney has, and the clan has no cup; a
// longer tourney scrolls.
TEST_F(WindowLooks, TheWarsDailyRewardsEndUnderTheirLastDay) {
    login(Profile::Veteran);
    arrange(sandbox::globalClanWarJoin);
    open([] { make<clan_war::ClanWarRewardPopupMediator>(clan_war::ClanWarType::GLOBAL)->open(); });
    ASSERT_TRUE(isShown("flag_row"));
    ASSERT_TRUE(isShown("day_row5"));
    EXPECT_LE(boundsOf("day_row5").bottom(), boundsOf("list").bottom());
    EXPECT_LE(boundsOf("dialog_frame").bottom() - boundsOf("day_row5").bottom(), 40);
}

// The arena's battles come back by the hour, as its own clock counts them.
TEST_F(WindowLooks, ARefillsClockCountsTheHoursToItsNextUnit) {
    login(Profile::Veteran);
    open([] { make<ArenaBattlesRefillPopupMediator>()->open(); });
    EXPECT_THAT(text("tf_timer"),
                testing::MatchesRegex("You have 0 of 5\\. Next in 0[01]:[0-5][0-9]:[0-5][0-9]\\."));
}

// Without a wait to skip, the grand arena's battles left stand in the middle of the room that they share with
// it.
TEST_F(WindowLooks, TheGrandArenasBattlesLeftStandInTheMiddleWithoutAWait) {
    login(Profile::Veteran);
    open([] { make<GrandPopupMediator>(GameModel::player())->open(); });
    ASSERT_FALSE(isShown("cooldowns_panel"));
    EXPECT_NEAR(boundsOf("battle_count_panel").center().x, boundsOf("button_start").center().x, 2);
}

// While the wait runs and a battle is left, the wait stands under the battles left; with none left it is
// gone.
TEST_F(WindowLooks, TheGrandArenasWaitStandsUnderItsBattlesLeftWhileOneIsLeft) {
    login(Profile::Veteran);
    const auto openSpending = [&](const char* refillable, int amount) {
        arrange([=](sandbox::Call& call) { sandbox::Refillable(call, refillable).spend(amount); });
        open([] { make<GrandPopupMediator>(GameModel::player())->open(); });
    };
    openSpending("grand_arena_cooldown", 1);
    ASSERT_TRUE(isShown("cooldowns_panel"));
    EXPECT_GT(boundsOf("cooldowns_panel").y, boundsOf("battle_count_panel").bottom());
    EXPECT_NEAR(boundsOf("cooldowns_panel").center().x, boundsOf("battle_count_panel").center().x, 2);
    openSpending("grand_arena_battle", 5);
    EXPECT_FALSE(isShown("cooldowns_panel"));
}

// The veteran's town chest has two drops for its four gear cells; a row of them stands in the middle of its
// panel.
TEST_F(WindowLooks, TheTownChestsRowsOfDropsStandInTheMiddleOfTheirPanel) {
    login(Profile::Veteran);
    open([&] { tap("button_chest"); });
    const double middle = boundsOf("drop_block").center().x;
    for (const char* row : {"hero_list", "gear_list"}) {
        Rect shown;
        for (int cell = 0; cell < 4; ++cell)
            if (const DisplayObject* drop = find(concat(row, "$", cell)))
                shown = shown.isEmpty() ? drop->getBounds(&stage()) : shown.united(drop->getBounds(&stage()));
        ASSERT_FALSE(shown.isEmpty()) << row;
        EXPECT_NEAR(shown.center().x, middle, 2) << row;
    }
}

// The fair's boxes stand on its shelf; the chest of the stage behind them would be a fourth box on the
// curtain.
TEST_F(WindowLooks, TheFairShowsItsThreeBoxesAndNoFourth) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player.set("timedPacksScheduled", true); });
    for (const bool oneBox : {false, true}) {
        open([&] {
            tapOnSideBar("offer_170");
            if (oneBox)
                tap("button_open_1");
        });
        EXPECT_FALSE(isShown("chest")) << (oneBox ? "one box" : "the fair");
    }
}

// During a pack sale the town chest names the sale's discount alone, and the sale's badge stays clear of the
// drops' panel.
TEST_F(WindowLooks, TheTownChestOnSaleNamesOneDiscountBesideItsDrops) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player.set("specialOffersScheduled", true); });
    wait(1500);
    open([&] { tap("button_chest"); });
    EXPECT_FALSE(isShown("tf_chest_desc")) << "the window's own discount of the pack";
    EXPECT_TRUE(showsText("Pack of ten -30%"));
    EXPECT_LE(boundsOf("drop_block").right(), boundsOf("offer_town_chest_sale").x);
}

// The veteran's quest of ten openings points its arrow at the pack's button, between the heroes and the
// buttons, and leaves each of them clear.
TEST_F(WindowLooks, TheTownChestsQuestArrowLeavesItsButtonsClear) {
    login(Profile::Veteran);
    open([&] { tap("button_chest"); });
    ASSERT_TRUE(showsText("Open the chest 10 times"));
    const Rect arrow = boundsOf("anim");
    for (const char* part : {"free_button_single", "cost_button_pack", "drop_block"})
        EXPECT_FALSE(arrow.intersects(boundsOf(part))) << part;
    EXPECT_NEAR(arrow.center().y, boundsOf("cost_button_pack").center().y, 10);
}

// Without its hundredfold opening, the artifact chest's two prices stand under the middle of its drops.
TEST_F(WindowLooks, TheArtifactChestsPricesStandUnderItsDrops) {
    login(Profile::Veteran);
    open([] { gameNavigator().navigateToMechanic(MechanicStorage::ARTIFACT_CHEST); });
    ASSERT_FALSE(isShown("cost_button_pack100"));
    const Rect prices = boundsOf("cost_button_pack_key").united(boundsOf("cost_button_pack"));
    EXPECT_NEAR(prices.center().x, boundsOf("slot_layout").center().x, 2);
}

// The bank's promotions stand in a strip under its packs; without any, the bank ends under its packs.
TEST_F(WindowLooks, TheBankWithoutPromotionsEndsUnderItsPacks) {
    server().content().addSplit(Json::parse(R"({"rule": {"promocode": {"enable": false}}})"));
    login(Profile::Veteran);
    open([] { PopupList::instance().dialog_bank(); });
    ASSERT_FALSE(isShown("raid_promo"));
    ASSERT_FALSE(isShown("raid_promo2"));
    EXPECT_LE(boundsOf("dialog_frame").bottom() - boundsOf("billings_item$5").bottom(), 60);
}

// The won grand attack's window closes the band of a daily reward that stays the same and of the battles not
// fought, inside its content, and its buttons follow.
TEST_F(WindowLooks, TheGrandFinalClosesTheBandsOfItsContentThatItDoesNotShow) {
    login(Profile::Veteran);
    const int place = player().grand->getPlace();
    const auto attack = [&](int newPlace, int battles) {
        const Json won = Json::object(
            {{"result", Json::object({{"win", true}, {"oldPlace", place}, {"newPlace", newPlace}})}});
        const auto entry = make<GrandBattleResult>(player(), player().getUserInfo(), nullptr,
                                                   std::vector<Json>(battles, won));
        return make<GrandBattleResultValueObject>(player(), entry, battles - 1);
    };
    open([&] { openGrandBattleFinal(attack(1, 3)); });
    ASSERT_TRUE(isShown("container_all/container_reward/reward_list_layout_container"));
    EXPECT_GT(as<List>(&element("reward_list_layout_container"))->length(), 0);
    const double full = boundsOf("dialog_frame").height;
    EXPECT_NEAR(boundsOf("button_continue").y - boundsOf("container_battles").bottom(),
                boundsOf("dialog_frame").bottom() - boundsOf("button_continue").bottom(), 20);

    open([&] { openGrandBattleFinal(attack(place, 1)); });
    EXPECT_FALSE(isShown("container_reward"));
    EXPECT_FALSE(isShown("battles$1"));
    EXPECT_NEAR(boundsOf("container_battles").y - boundsOf("container_place").bottom(), 8, 1)
        << "the battles follow the place";
    EXPECT_NEAR(boundsOf("button_continue").y - boundsOf("battles$0").bottom(), 8, 1);
    EXPECT_LT(boundsOf("dialog_frame").height, full);
}

// A short attacking team stands at the end of its row, towards the enemy, and whether it won stands under it,
// not under the empty slots; the defenders' short team is centred, with its verdict.
TEST_F(WindowLooks, TheGrandFinalsVerdictStandsUnderAShortTeam) {
    login(Profile::Veteran);
    const Json battle = Json::parse(R"({"result": {"win": true, "oldPlace": 9, "newPlace": 9},
        "attackers": [{"id": 1, "level": 30, "star": 3}, {"id": 2, "level": 30, "star": 3}],
        "defenders": [[{"id": 3, "level": 30, "star": 3}, {"id": 4, "level": 30, "star": 3},
                       {"id": 5, "level": 30, "star": 3}]]})");
    const auto entry =
        make<GrandBattleResult>(player(), player().getUserInfo(), nullptr, std::vector<Json>{battle});
    open([&] { openGrandBattleFinal(make<GrandBattleResultValueObject>(player(), entry, 0)); });
    for (const auto& [block, verdict, shown] : {std::tuple{"battles$0/block_attacker", "tf_victory", 2},
                                                std::tuple{"battles$0/block_defender", "tf_defeat", 3}}) {
        SCOPED_TRACE(block);
        std::optional<Rect> team;
        int portraits = 0;
        for (int slot = 0; slot < 5; ++slot)
            if (const std::string hero = concat(block, "/team/hero$", slot); isShown(hero)) {
                team = team ? team->united(boundsOf(hero)) : boundsOf(hero);
                ++portraits;
            }
        ASSERT_EQ(portraits, shown);
        EXPECT_NEAR(boundsOf(concat(block, "/", verdict)).center().x, team->center().x, 2);
    }
}

// A war card's two buttons overlap in their layout by the room of the red dot that each carries, and stand
// apart by it.
TEST_F(WindowLooks, TheWarCardsButtonsStandApart) {
    login(Profile::Veteran);
    arrange(sandbox::globalClanWarJoin);
    core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).getCurrentWar();
    rest();
    open([] { make<clan_war::ClanWarsSelectPopupMediator>()->open(); });
    const auto gap = [](const std::string& card) {
        return boundsOf(card + "/button_attack").x - boundsOf(card + "/button_details").right();
    };
    EXPECT_GE(gap("global_clan_war"), 8);
}

// The points change while a window covers the war card, as a fortification taken from the war map does: the
// banners, refilled off the display list, keep their titles where they stood.
TEST_F(WindowLooks, AWarCardsBannersRefilledUnderAWindowKeepTheirTitles) {
    login(Profile::Veteran);
    arrange(sandbox::clanWarStartNow);
    PlayerClanWarData& war = *GameModel::player().clan->clanWarData;
    complete(war.action_getStatus());
    open([] { make<clan_war::ClanWarsSelectPopupMediator>()->open(); });
    const auto titles = [] {
        std::vector<Rect> parts;
        for (const char* banner : {"clan_war/attacker_info", "clan_war/defender_info"})
            for (const char* part : {"/tf_name", "/button_list"})
                parts.push_back(boundsOf(std::string(banner) + part));
        return parts;
    };
    const std::vector<Rect> shown = titles();
    PopupList::instance().message("Hello");
    rest();
    war.currentWar()->participant_us().setPoints(120);
    tap("button_ok");
    rest();
    EXPECT_EQ(titles(), shown);
}

// An attack that took no fortification shows the slot's points alone, in the middle of the window.
TEST_F(WindowLooks, AnAttacksSlotPointsStandInTheMiddleWithoutAFortifications) {
    login(Profile::Veteran);
    arrange(sandbox::globalClanWarJoin);
    clan_war::ClanWarCurrentBattle& battle =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle();
    battle.setDefender(make<UserInfo>(Json::parse(R"({"id": "960001", "name": "Isolde", "level": 64})")));
    battle.setPoints(clan_war::ClanWarSlotId::valueOf(1), 20, 0, 20, 90);
    open([] { openPopup<clan_war::ClanWarBattleResultPopup>({}, clan_war::ClanWarType::GLOBAL); });
    ASSERT_FALSE(isShown("fortification_points"));
    EXPECT_NEAR(boundsOf("slot_points").center().x, boundsOf("button_ok").center().x, 2);
}

// An attack's two teams face each other across the middle: with the same five on both sides, each row is the
// other's mirror, and the front lines stand next to each other.
TEST_F(WindowLooks, AnAttacksTwoTeamsFaceEachOther) {
    login(Profile::Veteran);
    arrange(sandbox::globalClanWarJoin);
    clan_war::ClanWarCurrentBattle& battle =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle();
    battle.setDefender(make<UserInfo>(Json::parse(R"({"id": "960001", "name": "Isolde", "level": 64})")));
    battle.setPrevBattles(
        Json::array({foughtRecord(*this, "globalClanWar", "global_clan_pvp", unitsAt(30, {1, 2, 3, 4, 5}),
                                  unitsAt(40, {1, 2, 3, 4, 5}))}));
    battle.setPoints(clan_war::ClanWarSlotId::valueOf(1), 0, 0, 20, 90);
    open([] { openPopup<clan_war::ClanWarBattleResultPopup>({}, clan_war::ClanWarType::GLOBAL); });
    const auto unitIn = [](const std::string& side, int slot) {
        return bound<MiniHeroPortraitClip>(concat("battle$0/", side, "/hero$", slot)).data()->id();
    };
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(unitIn("attackers", 4 - slot), unitIn("defenders", slot)) << "slot " << slot;
}

// Between an attack's battles and its button stands one band: the countdown to the next battle, or, once the
// attack is over, the points that it took.
TEST_F(WindowLooks, AnAttacksResultHasOneBandBetweenItsBattlesAndItsButton) {
    login(Profile::Veteran);
    arrange(sandbox::globalClanWarJoin);
    clan_war::ClanWarCurrentBattle& battle =
        core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo->currentBattle();
    battle.setDefender(make<UserInfo>(Json::parse(R"({"id": "960001", "name": "Isolde", "level": 64})")));
    battle.setPrevBattles(
        Json::array({foughtRecord(*this, "globalClanWar", "global_clan_pvp", unitsAt(30, {1, 2, 3, 4, 5}),
                                  unitsAt(40, {6, 7, 8, 9, 10}))}));
    battle.setPoints(clan_war::ClanWarSlotId::valueOf(1), 20, 0, 20, 90);
    for (const char* band : {"slot_points", "tf_countdown"}) {
        if (band == std::string_view("tf_countdown")) {
            battle.setBattleConfig(battle.prevBattles().front()->rawBattle().clone());
            battle.setEndTime(static_cast<double>(serverNow()) + 240);
        }
        open([] { openPopup<clan_war::ClanWarBattleResultPopup>({}, clan_war::ClanWarType::GLOBAL); });
        ASSERT_TRUE(isShown(band));
        EXPECT_LE(boundsOf(band).y - boundsOf("battle$0").bottom(), 20) << band;
        EXPECT_LE(boundsOf("button_ok").y - boundsOf(band).bottom(), 20) << band;
    }
}

// An empty list says so inside its frame, and its window ends under the list, without the band of the button
// that only rows need: the mailbox's collect-all, with its glow, and the hidden players' "show everyone".
TEST_F(WindowLooks, AnEmptyListsWindowEndsUnderTheList) {
    login(Profile::Veteran);
    arrange([](sandbox::Call& call) { call.player.objectAt("mail").remove("letters"); });
    const struct {
        const char* window;
        std::function<void()> opening;
        const char* empty;
        const char* button;
    } cases[] = {
        {"the mailbox", [&] { tap("btn_mail"); }, "tf_no_new_mail", "button_farm_all"},
        {"the hidden players",
         [&] {
             tap("btn_chat");
             rest();
             tap("button_hidden_players");
         },
         "tf_empty", "button_clear"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.window);
        open(each.opening);
        ASSERT_TRUE(isShown(each.empty));
        EXPECT_FALSE(isShown(each.button));
        EXPECT_TRUE(isShown("list_clip"));
        const double margin = boundsOf("dialog_frame").bottom() - boundsOf("list_clip").bottom();
        EXPECT_GT(margin, 0) << "the list ends inside the frame";
        EXPECT_LE(margin, 30);
    }
}

} // namespace
} // namespace velmora::test
