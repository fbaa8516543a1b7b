/*
 * Exercises the pieces that popups are built from: the fitting of the design size to the screen,
 * backgrounds, the theme's clip factories, tabs, floating texts, and small helpers for panel
 * amounts, paced queues and grouped moves. Tests on the fixture log in before they touch the theme
 * or the stage, while the plain ones need no login and advance the scheduler themselves where time
 * matters. Where an object has to be reused rather than built anew, a test keeps its pointer and
 * compares it later.
 */
#include "display/bitmap.h"
#include "display/stage.h"
#include "features/arena/ui/arena_log.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_refills.h"
#include "features/arena/ui/arena_rules.h"
#include "features/arena/ui/arena_victory.h"
#include "features/arena/ui/grand_battle.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/battles/ui/statistics_popup.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/vip_popups.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/chat/ui/chat_black_list.h"
#include "features/chat/ui/chat_user_card.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/heroes/ui/description_popups.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/mini_hero_list.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "features/heroes/ui/upgrade_popups.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/inventory/ui/inventory_popup.h"
#include "features/inventory/ui/item_amount_popup.h"
#include "features/inventory/ui/item_info_popup.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "features/mail/ui/letter_popup.h"
#include "features/mail/ui/mail_popup.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/profile/ui/nickname_popup.h"
#include "features/profile/ui/profile_popup.h"
#include "features/quests/ui/daily_bonus_reward_clip.h"
#include "features/quests/ui/daily_bonus_view.h"
#include "features/quests/ui/quest_list_popup.h"
#include "features/rate_us/ui/rate_us_popups.h"
#include "features/refills/ui/refill_popup.h"
#include "features/runes/ui/hero_rune_list_popup.h"
#include "features/shops/ui/shop_grid.h"
#include "features/shops/ui/shop_popup.h"
#include "features/skins/ui/hero_skins_tab.h"
#include "features/skins/ui/skin_info_popup.h"
#include "features/teams/ui/gather_popups.h"
#include "features/tower/ui/battle_floor.h"
#include "features/tower/ui/buff_floor.h"
#include "game/assets/popup_theme.h"
#include "game/ui/lists/rules_and_lists.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/screen_data.h"
#include "game/ui/shell/exit_popup.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/tabs.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/client/player_driver.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

namespace velmora::test {
namespace {

class PopupParts : public GameTest {};

// Plays the native side of a device. A test can change the safe area; the device's id is fixed,
// and other functions get an empty answer.
class NotchedDevice : public NativeExtension {
public:
    Json insets;

    Json call(const std::string& function, const std::vector<Json>&) override {
        return function == "get_safe_area" ? insets : function == "device_id" ? Json("notched") : Json();
    }
};

TEST_F(PopupParts, TheDesignSizeIsFittedToTheScreenAndItsSafeArea) {
    const auto device = make<NotchedDevice>();
    // The hook has to be in place before the login. The lambda shares the device object, so insets
    // changed later reach the running game.
    prepareDevice = [device](Platform& platform) { platform.deviceDataExtension = device; };
    login();

    const struct {
        int width, height;
        const char* insets;
        /// App width and height; UI width, height, left, right and bottom.
        std::array<int, 7> areas;
        // The app area keeps at least 1136 by 640 and lengthens one side: 2560x1600 gives 1136 *
        // 1600 / 2560 = 710 in height, 1366x768 gives 1366 * 640 / 768 = 1138 in width. Insets
        // shrink alike: 132 * 640 / 1125 is 75, and 63 becomes 36. The UI height is then 640 - 36
        // = 604, and its scale 604 / 640 = 0.94375.
        double uiScale;
    } screens[] = {
        {1920, 1080, "[]", {1137, 640, 1137, 640, 0, 0, 0}, 1},
        {1366, 768, "[]", {1138, 640, 1138, 640, 0, 0, 0}, 1},
        {2560, 1600, "[]", {1136, 710, 1136, 710, 0, 0, 0}, 1},
        {2048, 1536, "[]", {1136, 852, 1136, 852, 0, 0, 0}, 1},
        {2340, 1080, "[80, 0, 0, 0]", {1386, 640, 1338, 640, 47, 1, 0}, 1},
        {2436, 1125, "[132, 132, 0, 63]", {1385, 640, 1234, 604, 75, 76, 36}, 0.94375},
    };
    // A window of the base frame's size, where a full-screen one stands.
    const auto window = make<PopupBase>();
    window->setSize(ScreenData::baseWidth, ScreenData::baseHeight);
    window->open();
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.width);
        device->insets = Json::parse(screen.insets);
        resizeScreen(screen.width, screen.height);
        const ScreenArea& app = screenData().appArea();
        const UiScreenArea& ui = screenData().uiArea();
        EXPECT_EQ((std::array{app.width, app.height, ui.width, ui.height, ui.left, ui.right, ui.bottom}),
                  screen.areas);
        EXPECT_DOUBLE_EQ(ui.scale, screen.uiScale);

        // The screen's edges, in whole units of the window, lie on the screen's edges or less than a unit
        // beyond them, so that a backdrop or a strip pinned to them leaves no line of the game behind.
        const FullScreenPopupParams edges;
        const Rect stage{0, 0, double(app.width), double(app.height)};
        const Rect reach{window->x() + edges.left() * ui.scale, window->y() + edges.top() * ui.scale,
                         edges.localAppWidth * ui.scale, edges.localAppHeight * ui.scale};
        for (const auto [beyond, name] : {std::pair{stage.x - reach.x, "left"},
                                          {stage.y - reach.y, "top"},
                                          {reach.right() - stage.right(), "right"},
                                          {reach.bottom() - stage.bottom(), "bottom"}}) {
            // Each difference is positive when the window's reach passes the screen. A tiny
            // negative is allowed for floating-point rounding; a full unit or more would mean that
            // the edge was rounded too far.
            EXPECT_GE(beyond, -1e-9) << name;
            EXPECT_LT(beyond, ui.scale) << name;
        }
        EXPECT_EQ(edges.right(), edges.localAppWidth - edges.leftOffset());
        EXPECT_EQ(edges.rightOffset(), edges.right() - ScreenData::baseWidth);
    }

    const FullScreenPopupParams edges;
    // These belong to the last screen, at scale 0.94375. Outer edges round outwards: the bottom is
    // 640 / 0.94375 = 678.15, taken as 679. The right edge at 1303 lies 167 past the base width of
    // 1136, while the UI's right stops at 1221, short of the inset.
    EXPECT_EQ((std::array{edges.left(), edges.right(), edges.bottom(), edges.rightOffset(), edges.uiRight()}),
              (std::array{-166, 1303, 679, 167, 1221}));
    window->close();
}

TEST_F(PopupParts, ABackgroundKeepsCoveringTheScreen) {
    login();
    const auto popup = make<PopupBase>();
    popup->setBgData({&popupTheme(), "popup_alert"});
    popup->open();
    resizeScreen(1385, 640);
    EXPECT_NEAR(popup->bg()->width(), 1385, 0.01);

    const auto picture = [&] { return as<Sprite>(popup->bg())->getChildAt(0); };
    // The pointer and the scale are both taken before the data changes; mirroring shows as the
    // same object with the sign of its scale turned.
    const DisplayObject* plain = picture();
    const double scaleX = plain->scaleX();
    popup->setBgData({&popupTheme(), "popup_alert", true});
    EXPECT_NEAR(popup->bg()->width(), 1385, 0.01);
    EXPECT_EQ(picture(), plain) << "mirrored, not loaded again";
    EXPECT_EQ(plain->scaleX(), -scaleX);
    const DisplayObject* bg = popup->bg();
    popup->close();
    EXPECT_FALSE(bg->parent());
}

/// A factory of the theme, under the name of the clip that it builds.
struct Factory {
    // Names the failing entry in the trace; the clip is not looked up by it here.
    const char* clip;
    std::function<bool()> builds;
};

// The creators return different types, so each is wrapped in a function that just tells whether
// something came back. The clip itself is not kept.
template <class Make>
Factory factory(const char* clip, Make make) {
    return {clip, [make] { return make() != nullptr; }};
}

TEST_F(PopupParts, EveryFactoryOfTheThemeBuildsItsClipWithAllItsChildren) {
    login();
    std::vector<std::string> mismatches;
    // Listening starts before the first factory runs, so that a complaint from any of them is
    // collected; the list must still be empty at the end.
    GuiClipUtils::signal_contentMismatch().add(
        this, [&mismatches](const std::string& message) { mismatches.push_back(message); });
    const std::vector<Factory> factories = {
        factory("green_labeled_button_130", button_label18),
        factory("squareButton_settings", button_settings),
        factory("hero_xp_progressbar", [] { return create_component_progressbar(); }),
        factory("inventory_item_icon", create_inventory_item_icon),
        factory("dialog_side_tab", create_side_dialog_tab),
        factory("dialog_side_tab_hero", create_side_dialog_tab_hero),
        factory("resource_mini_panel", create_renderer_resource_panel),
        factory("dialog_hero_list", create_dialog_hero_list),
        factory("dialog_hero_list_hero_panel", create_dialog_hero_list_item),
        factory("hero_dialog_mini_hero", create_hero_popup_mini_item),
        factory("dialog_hero_list_rune_panel", create_dialog_hero_rune_list_item),
        factory("dialog_hero_slot_craft", create_dialog_hero_slot),
        factory("dialog_hero_upgrade_star", create_dialog_hero_star_up),
        factory("dialog_hero_reward", create_dialog_reward_hero),
        factory("popup_hero_description_info", create_dialog_hero_description),
        factory("popup_skin_info", create_dialog_skin_info),
        factory("skin_list_item", create_dialog_skin_list_item),
        factory("popup_chest_reward_hero_list", create_dialog_chest_reward_hero_list),
        factory("chest_reward_hero_list_item", create_dialog_chest_reward_hero_list_item),
        factory("dialog_hero_select", create_dialog_hero_select),
        factory("dialog_tower_team_gather", create_dialog_tower_team_gather),
        factory("dialog_arena_team_gather", create_dialog_arena_team_gather),
        factory("dialog_grand_team_gather", create_dialog_dialog_grand_team_gather),
        factory("dialog_grand_team_gather_defenders", create_dialog_dialog_grand_team_gather_defenders),
        factory("grand_team_gather_team_label", grand_team_gather_team_label),
        factory("grand_team_gather_hero_selector", grand_team_gather_hero_selector),
        factory("tower_hero_dead_label", tower_hero_dead_label),
        factory("dialog_victory", create_dialog_victory),
        factory("hero_list_panel", create_hero_list_panel),
        factory("dialog_victory_pvp", create_dialog_pvp_victory),
        factory("hero_list_panel_pvp", create_hero_list_panel_pvp),
        factory("dialog_grand_victory_single", create_dialog_grand_victory_single),
        factory("victory_header_background", create_victory_header_background),
        factory("popup_battle_statistics", create_popup_battle_statistics),
        factory("hero_state_bars_block", create_hero_state_bars_block),
        factory("dialog_arena", create_dialog_arena),
        factory("dialog_arena_rules", create_dialog_arena_rules),
        factory("arena_rules_renderer", create_renderer_arena_rules),
        factory("grand_rules_renderer", create_grand_arena_rules),
        factory("popup_arena_cd_alert", create_dialog_arena_cd_alert),
        factory("popup_arena_log_info", create_dialog_arena_log_info),
        factory("dialog_grand_arena", create_dialog_grand_arena),
        factory("dialog_grand_select_enemy", create_dialog_grand_select_enemy),
        factory("tooltip_grand_enemy_team", create_tooltip_grand_enemy_team),
        factory("dialog_grand_log_info", create_dialog_grand_log_info),
        factory("dialog_grand_log_info_2_elements", create_dialog_grand_log_info_2_elements),
        factory("dialog_tower_battle_floor", create_dialog_tower_battle_floor),
        factory("dialog_tower_buff_floor", create_dialog_tower_buff_floor),
        factory("tower_buff_select_hero_dialog", create_tower_buff_select_hero_dialog),
        factory("tower_buff_select_hero_item", create_tower_buff_select_hero_item),
        factory("dialog_quest_list", create_dialog_quest_list),
        factory("dialog_quest_list_panel", create_dialog_quest_list_item),
        factory("dialog_daily_bonus", create_dialog_daily_bonus),
        factory("renderer_daily_bonus", create_renderer_daily_bonus),
        factory("popup_daily_bonus_vip_needed", create_popup_daily_bonus_vip_needed),
        factory("popup_dailybonus_reward", create_popup_daily_bonus_reward),
        factory("dialog_inventory", create_dialog_player_inventory),
        factory("dialog_inventory_item_sell", create_dialog_player_inventory_sell_item),
        factory("dialog_inventory_item_use", create_dialog_player_inventory_use_stamina),
        factory("dialog_multi_reward", create_popup_multi_reward),
        factory("renderer_multi_reward", create_renderer_multi_reward),
        factory("dialog_alchemy", create_dialog_alchemy),
        factory("dialog_shop", create_dialog_shop),
        factory("shop_tile", create_renderer_shop),
        factory("dialog_billing", create_dialog_billing),
        factory("dialog_vip_benefit", create_dialog_vip_benefit),
        factory("dialog_mail", create_dialog_mail),
        factory("dialog_mail_message", create_dialog_mail_entry),
        factory("mail_panel", create_renderer_mail),
        factory("popup_mail_farm_multi", create_popup_mail_multifarm),
        factory("dialog_profile", create_dialog_player_profile),
        factory("popup_profile_nickname", create_popup_player_nickname_change),
        factory("popup_profile_avatar_pick", create_popup_avatar_select),
        factory("avatar_pick_renderer", create_renderer_avatar_select),
        factory("popup_chat_user_info", create_dialog_chat_user_info),
        factory("popup_black_list", create_dialog_black_list),
        factory("dialog_clan_item_for_activity", create_dialog_clan_item_for_activity),
        factory("DialogPushPermission", create_dialog_push_notifications),
        factory("rate_us_feedback", create_dialog_rateus_feedback),
        factory("exit_popup", create_dialog_exit),
    };
    for (const Factory& each : factories) {
        SCOPED_TRACE(each.clip);
        // Starts false for each factory, so one that throws fails both checks, and the loop still
        // goes on to the next clip.
        bool built = false;
        EXPECT_NO_THROW(built = each.builds());
        EXPECT_TRUE(built);
    }
    EXPECT_THAT(mismatches, testing::IsEmpty());
}

// A tab page that records what the strip does with it. It keeps the label of the tab it was last
// shown for, and hiding empties it.
class Page : public Object, public ITabContent {
public:
    std::string shownTab;
    // Just a mark: the test's own reference keeps the page alive, so it can be asked after the
    // strip has destroyed it.
    bool destroyed = false;

    DisplayObject* graphics() override { return _sprite; }
    void show(ITabData& tab) override { shownTab = tab.label(); }
    void hide() override { shownTab.clear(); }
    void destroy() override { destroyed = true; }

private:
    Ref<Sprite> _sprite = make<Sprite>();
};

TEST_F(PopupParts, TabsSwapTheirPages) {
    login();
    const auto strip = popupTheme().create<TabsClip>("dialog_tabs");
    stage().addChild(strip->graphics());
    const auto shared = make<Page>(), own = make<Page>();
    const auto a = make<DefaultTabData>("A"), b = make<DefaultTabData>("B"), c = make<DefaultTabData>("C");
    // The first tab added becomes the current one, and its page is shown without a tap.
    strip->addTab(a, shared);
    strip->addTab(b, shared);
    strip->addTab(c, own);
    EXPECT_EQ(shared->shownTab, "A");

    tapText("B");
    EXPECT_EQ(shared->shownTab, "B");
    // The page is shared, so it has to outlast the removal of A while B still shows it, even with
    // the flag passed. Once B, its last tab, is gone as well, it is destroyed and the strip moves
    // on to C.
    strip->removeTab(a, true);
    EXPECT_EQ(shared->shownTab, "B");
    EXPECT_TRUE(shared->graphics()->stage());

    strip->removeTab(b, true);
    EXPECT_TRUE(shared->destroyed);
    EXPECT_EQ(strip->currentTab(), c);
    EXPECT_TRUE(own->graphics()->stage());

    strip->clear();
    // Clearing takes the page off the stage but does not destroy it, which lets the same page be
    // added again below.
    EXPECT_FALSE(own->graphics()->stage() || own->destroyed);
    strip->addTab(a, own);
    EXPECT_EQ(own->shownTab, "A");
    EXPECT_TRUE(own->graphics()->stage());
}

TEST_F(PopupParts, AFloatingTextRisesAndItsLabelIsReused) {
    login();
    auto* texts = stage().add<HeroPopupFloatingTextContainer>();
    texts->addText(100, 200, NaN, "+5");
    // The pointer identifies the label: after 1.7 seconds it has left the container, 53 higher at
    // about y 147, and the next text must bring the same object back.
    const DisplayObject* label = texts->getChildAt(0);
    wait(1700);
    EXPECT_EQ(texts->numChildren(), 0);
    EXPECT_NEAR(label->y(), 200 - 53, 1.5);
    texts->addText(100, 200, NaN, "+6");
    EXPECT_EQ(texts->getChildAt(0), label);
}

TEST_F(PopupParts, FloatingTextsInQuickSuccessionDoNotCoverEachOther) {
    login();
    auto* texts = stage().add<HeroPopupFloatingTextContainer>();
    for (const char* text : {"Health +320", "Physical attack +16", "Armour +8"}) {
        // The three share one starting point, and 3 * 400 = 1200 ms pass in all, so the oldest is
        // still in the air when they are compared.
        texts->addText(100, 200, 300, text);
        wait(400);
    }
    // This has to be an ASSERT, as the loop below would otherwise ask for children that are not
    // there.
    ASSERT_EQ(texts->numChildren(), 3);
    for (int i = 1; i < 3; ++i) {
        const DisplayObject& older = *texts->getChildAt(i - 1);
        // Children stand in the order they were added and y grows downwards, so the older text's
        // lower edge must not pass the newer one's top.
        EXPECT_LE(older.y() + older.height(), texts->getChildAt(i)->y() + 0.01) << i;
    }
}

// A window of a thousand rewards holds thousands of locks on one panel; amounts in the air past the largest
// number show nothing rather than wrap around.
TEST(PanelLocks, HoldBackWhatIsInTheAirUntilItLands) {
    PanelLocks locks;
    // Their addresses serve as the keys of the two locks, so both may hold the same value.
    const int first = 0, second = 0;
    locks.hold(&first, 5);
    locks.hold(&second, 7);
    EXPECT_EQ(locks.shown(20), 8);
    locks.hold(&first, 2);
    // The 2 replaces the 5, so 20 - 2 - 7 = 11; were it added, 20 - 5 - 2 - 7 would give 6.
    EXPECT_EQ(locks.shown(20), 11) << "a key held again holds its new amount";
    EXPECT_TRUE(locks.release(&second));
    // A second release of the same key reports false and changes nothing: 20 - 2 is 18. With just
    // 1 owned, the 2 in the air would give -1, and 0 is shown.
    EXPECT_FALSE(locks.release(&second));
    EXPECT_EQ(locks.shown(20), 18);
    EXPECT_EQ(locks.shown(1), 0);
    // Two holds of INT_MAX add up to more than an int can hold. A sum wrapped to 32 bits would be
    // -2 and make 0 owned show as 2; the shown amount has to stay at 0.
    locks.hold(&first, INT_MAX);
    locks.hold(&second, INT_MAX);
    EXPECT_EQ(locks.shown(0), 0);
    EXPECT_EQ(locks.shown(INT_MAX), 0);
    locks.release(&first);
    locks.release(&second);
    EXPECT_FALSE(locks.any());
    EXPECT_EQ(locks.shown(INT_MAX), INT_MAX);
}

TEST(TimerQueueDispenser, GivesTheFirstAtOnceAndTheRestAtItsPace) {
    const auto dispenser = make<TimerQueueDispenser<int>>(400);
    std::vector<int> given;
    dispenser->signal_onElement.add(nullptr, [&](int element) { given.push_back(element); });
    dispenser->add({1, 2, 3});
    // At a pace of 400 ms, 1 comes on adding, 2 at 400 and 3 would come at 800, so this stops one
    // millisecond before it.
    Scheduler::instance().advance(799);
    EXPECT_EQ(given, (std::vector{1, 2}));
    // Resetting drops the waiting 3, so the further 1000 ms deliver nothing.
    dispenser->reset();
    Scheduler::instance().advance(1000);
    EXPECT_EQ(given.size(), 2u);
}

TEST(VirtualContainer, KeepsMovesThatAChildWasGivenElsewhere) {
    const auto child = make<Sprite>();
    VirtualContainer group;
    // The group's place is set before the child joins, so joining moves the child from 0 to -50.
    // The 7 added outside the group makes -43; moving the group by -30 gives -73, and leaving
    // takes back the -80, which leaves 7. Writing the group's own place onto the child would lose
    // the 7.
    group.setY(-50);
    group.addChild(child);
    child->setY(child->y() + 7);
    group.setY(-80);
    EXPECT_EQ(child->y(), -73);
    group.removeAll();
    EXPECT_EQ(child->y(), 7);
}

} // namespace
} // namespace velmora::test
