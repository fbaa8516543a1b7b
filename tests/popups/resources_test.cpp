#include "base/formatters.h"
#include "base/strings.h"
#include "clip/gui/gui_clip_utils.h"
#include "controls/layout.h"
#include "display/image.h"
#include "display/stage.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/mail/model/player_mail.h"
#include "game/assets/item_textures.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/reward.h"
#include "game/markers/red_markers.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/player_resource_panel.h"
#include "platform/stores.h"
#include "support/client/player_driver.h"
#include "support/clip/clip_builder.h"

namespace velmora::test {
namespace {

class Resources : public GameTest {
protected:
    void SetUp() override { login(Profile::Veteran); }

    static const PseudoResourceStorage& pseudo() { return DataStorage::pseudo(); }
    static const InventoryItemDescription* coin(std::string_view ident) {
        return DataStorage::coin().getByIdent(ident);
    }
    static RewardData reward(std::string_view json) { return RewardData(Json::parse(json)); }

    /// A window whose ribbon and close button stand out of its top, the button below the panels' first row.
    Sprite* windowWithATop() {
        auto* window = stage().add<Sprite>();
        const auto part = [window](const char* name, double x, double y, double width) {
            Ref<Quad> shown = make<Quad>(width, 56, 0x203050);
            shown->setName(name);
            shown->setPosition(x, y);
            window->addChild(shown);
        };
        part("ribbon", 300, 40, 550);
        part("button_close", 1012, 60, 56);
        return window;
    }
};

TEST_F(Resources, PanelsAreSortedAndFollowThePlayer) {
    const auto group = make<ResourcePanelValueObjectGroup>(player());
    const auto* stamina = group->require_stamina();
    const auto* arena = group->require_item(coin("arena"));
    const auto* gold = group->require_gold(false);
    const auto* boss = group->require_item(coin("boss"));
    const auto* gems = group->require_starmoney();
    EXPECT_EQ(std::vector<const ResourcePanelValueObject*>(group->data().begin(), group->data().end()),
              (std::vector{gems, boss, gold, stamina, arena}));
    EXPECT_FALSE(group->require_gold(true)->canRefill());

    const int coins = arena->amount();
    player().takeReward(reward(R"({"gold": 7, "coin": {"1": 3}})"));
    EXPECT_EQ(gold->amount(), player().gold());
    EXPECT_EQ(arena->amount(), coins + 3);
}

TEST_F(Resources, APanelHoldsBackWhatIsStillInTheAir) {
    auto* list = stage().add<PopupResourceList>();
    list->setName("list");
    EXPECT_TRUE(list->addPanelItem(pseudo().COIN));
    EXPECT_FALSE(list->addPanelItem(pseudo().COIN));
    IPanelItem& panel = *list->getPanelItemByDesc(pseudo().COIN);
    const int before = player().gold();
    const int first = 0, second = 0;

    player().takeReward(reward(R"({"gold": 10})"));
    panel.lock(&first, 10);
    panel.lock(&second, 0);
    EXPECT_EQ(text("list"), NumberUtils::numberToString(before));
    panel.unlock(&first, true);
    EXPECT_EQ(text("list"), NumberUtils::numberToString(before + 10));
    EXPECT_TRUE(panel.getLock());
    panel.unlock(&second);
    EXPECT_FALSE(panel.getLock());
}

TEST_F(Resources, TheEnergyHintCountsDownWhilePressed) {
    player().refillable->empty(player().refillable->stamina());
    stage().add<PopupResourceList>()->addPanelItem(pseudo().STAMINA);
    stage().children().back()->setName("list");
    frames();
    press(centerOf(&element("list")));
    wait(100);
    const std::vector<std::string> before = texts();
    EXPECT_TRUE(showsText("Next point in"));
    wait(2000);
    EXPECT_NE(texts(), before);
}

TEST_F(Resources, TheListWrapsAndKeepsToTheTopRightCorner) {
    auto* list = stage().add<PopupResourceList>();
    list->setLeftOffset(800);
    for (const char* ident : {"arena", "tower", "boss", "guild"})
        list->addPanelItem(coin(ident));
    frames();
    EXPECT_EQ(list->numChildren(), 2);
    EXPECT_NEAR(list->bounds().right(), 1136 - 20, 0.5);
    EXPECT_EQ(list->y(), 10);
}

// Rows keep between a window's ribbon and its close button only once they reach down to the button; the rows
// of the list shown before do not count for the next one.
TEST_F(Resources, ANewListIsNotWrappedByTheRowsOfTheOneBefore) {
    Sprite* window = windowWithATop();
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    const auto group = [](std::initializer_list<const char*> idents) {
        const auto panels = make<ResourcePanelValueObjectGroup>(GameModel::player());
        for (const char* ident : idents)
            panels->require_item(coin(ident));
        return panels;
    };

    list->setLeftOffset(800);
    list->setResourceList(group({"arena", "tower", "boss", "guild"}));
    frames();
    ASSERT_GT(list->numChildren(), 1);
    list->setResourceList(group({"arena", "tower"}));
    frames();
    EXPECT_EQ(list->numChildren(), 1);
}

// Panels added while a reward flies wrap under a first row that spreads to the screen's edge, and the row
// below ends before the window's close button rather than over it, where one row would be too small to read.
TEST_F(Resources, ARowThatReachesTheCloseButtonEndsBeforeIt) {
    Sprite* window = windowWithATop();
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    list->setLeftOffset(800);
    for (const char* ident : {"arena", "tower", "boss", "guild"})
        list->addPanelItem(coin(ident));
    frames();
    ASSERT_EQ(list->numChildren(), 2);
    const Rect close = element("button_close").getBounds(&stage());
    const auto lastPanel = [list](int row) {
        const auto& panels = static_cast<const Sprite&>(*list->getChildAt(row));
        return panels.getChildAt(panels.numChildren() - 1)->getBounds(&stage());
    };
    EXPECT_NEAR(lastPanel(0).right(), 1136 - 20, 0.5)
        << "the first row, above the button, keeps to the corner";
    EXPECT_LE(lastPanel(1).right(), close.x);
}

// An offer's badge hangs under the gems' plate. On a 21:9 screen, whose corner lies far right of the window,
// it hung over the close button below the row; the panels stand in a column beside the window instead.
TEST_F(Resources, ABadgeUnderAPanelLeavesTheCloseButtonFree) {
    resizeScreen(2560, 1080);
    Sprite* window = windowWithATop();
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    for (const InventoryItemDescription* item : {pseudo().STARMONEY, pseudo().COIN})
        list->addPanelItem(item);
    frames();
    auto* gems = dynamic_cast<PopupResourcePanelBase*>(list->getPanelItemByDesc(pseudo().STARMONEY));
    ASSERT_NE(gems, nullptr);
    const Rect plate = gems->graphics()->getBounds(gems->container());
    Ref<Quad> badge = make<Quad>(plate.width, 30, 0x102030);
    badge->setPosition(plate.x, plate.bottom());
    gems->container()->addChild(badge);
    // The button stands under the badge, as the window's did, too near the title for a row ending before it.
    DisplayObject& close = element("button_close");
    close.setX(close.x() + badge->getBounds(&stage()).x - close.getBounds(&stage()).x);
    element("ribbon").setX(close.x() - 40 - element("ribbon").width());
    list->keepClearOf(window);
    frames();

    const Rect closeBounds = close.getBounds(&stage());
    EXPECT_FALSE(badge->getBounds(&stage()).intersects(closeBounds));
    EXPECT_FALSE(list->getBounds(&stage()).intersects(closeBounds));
    EXPECT_GE(list->getBounds(&stage()).x, window->getBounds(&stage()).right()) << "beside the window";
}

// Laid out for 16:9 in a row above the close button, the panels take their shape again on a 21:9 screen
// (a window made wider while it is open), where the window stands in the middle far left of the corner and
// the badge under the gems came over its close button.
TEST_F(Resources, PanelsTakeTheirShapeAgainForAScreenOfAnotherShape) {
    Sprite* window = windowWithATop();
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    for (const InventoryItemDescription* item : {pseudo().STARMONEY, pseudo().COIN})
        list->addPanelItem(item);
    frames();
    ASSERT_EQ(list->numChildren(), 1);
    auto* gems = dynamic_cast<PopupResourcePanelBase*>(list->getPanelItemByDesc(pseudo().STARMONEY));
    ASSERT_NE(gems, nullptr);
    const Rect plate = gems->graphics()->getBounds(gems->container());
    Ref<Quad> badge = make<Quad>(plate.width, 30, 0x102030);
    badge->setPosition(plate.x, plate.bottom());
    gems->container()->addChild(badge);

    // Where the badge comes on the wider screen, as the row keeps to its corner, the window's button stands.
    const double wider = 1517 - 1136;
    DisplayObject& close = element("button_close");
    close.setX(close.x() + badge->getBounds(&stage()).x + wider - close.getBounds(&stage()).x);
    element("ribbon").setX(close.x() - 40 - element("ribbon").width());
    resizeScreen(2560, 1080);
    frames();

    const Rect closeBounds = close.getBounds(&stage());
    EXPECT_FALSE(badge->getBounds(&stage()).intersects(closeBounds));
    EXPECT_FALSE(list->getBounds(&stage()).intersects(closeBounds));
    EXPECT_GE(list->getBounds(&stage()).x, window->getBounds(&stage()).right()) << "beside the window";
}

// Beside a close button at the top of the screen, a row keeps between the title and the button while it
// reaches down to the title's ribbon, or to the title of a band without one; above a ribbon lower down, it
// passes over it, rather than leave a panel alone in a second row.
TEST_F(Resources, ARowBesideTheCloseButtonPassesOverALowerRibbon) {
    struct Case {
        const char* title;
        double titleTop;
        bool oneRow;
    };
    for (const Case& shape :
         {Case{"ribbon", 30, false}, Case{"ribbon", 90, true}, Case{"title_layout", 18, true}}) {
        SCOPED_TRACE(testing::Message() << shape.title << " at " << shape.titleTop);
        auto* window = stage().add<Sprite>();
        const auto part = [window](const char* name, double x, double y, double width) {
            Ref<Quad> shown = make<Quad>(width, 48, 0x203050);
            shown->setName(name);
            shown->setPosition(x, y);
            window->addChild(shown);
        };
        // A ribbon across the middle, or a band's title at the left.
        if (std::string_view(shape.title) == "ribbon")
            part("ribbon", 300, shape.titleTop, 550);
        else
            part("title_layout", 60, shape.titleTop, 400);
        part("button_close", 1060, 10, 56);
        auto* list = stage().add<PopupResourceList>();
        list->keepClearOf(window);
        for (const char* ident : {"arena", "tower", "boss"})
            list->addPanelItem(coin(ident));
        frames();
        EXPECT_EQ(list->numChildren() == 1, shape.oneRow);
        const Rect bar = list->getBounds(&stage());
        EXPECT_LE(bar.right(), element("button_close").getBounds(&stage()).x);
        EXPECT_EQ(list->scaleX(), 1);
        list->removeFromParent();
        window->removeFromParent();
    }
}

// Rows that would reach down over a window's top stand in one row above its close button instead, made
// smaller, as long as their amounts stay easy to read; so do rows over no window that wrap only for a few
// panels, which would stand alone under the others.
TEST_F(Resources, PanelsKeepAboveAWindowInOneSmallerRow) {
    struct Case {
        double leftOffset;
        bool overAWindow;
        bool oneRow;
    };
    for (const Case& shape :
         {Case{600, true, true}, Case{800, true, false}, Case{600, false, true}, Case{800, false, false}}) {
        SCOPED_TRACE(testing::Message() << shape.leftOffset << (shape.overAWindow ? " over a window" : ""));
        Sprite* window = shape.overAWindow ? windowWithATop() : nullptr;
        auto* list = stage().add<PopupResourceList>();
        list->keepClearOf(window);
        list->setLeftOffset(shape.leftOffset);
        for (const char* ident : {"arena", "tower", "boss", "guild", "soul", "skull"})
            list->addPanelItem(coin(ident));
        frames();
        const Rect bar = list->getBounds(&stage());
        if (shape.oneRow) {
            EXPECT_EQ(list->numChildren(), 1);
            EXPECT_LT(list->scaleX(), 1);
            EXPECT_GE(list->scaleX(), 0.75);
            EXPECT_NEAR(bar.right(), 1136 - 20, 0.5);
            EXPECT_GE(bar.x, shape.leftOffset - 0.5);
            if (window)
                EXPECT_LE(bar.bottom(), element("button_close").getBounds(&stage()).y);
        } else {
            EXPECT_GT(list->numChildren(), 1);
            EXPECT_EQ(list->scaleX(), 1);
        }
        list->removeFromParent();
        if (window)
            window->removeFromParent();
    }
}

// Two panels that the room between the title and the close button cannot hold stand in one row above the
// button, at their size, where the second hung alone beside the button on the window's frame (the arena's,
// whose button's top the first row just reaches). A button a little higher made that row a little smaller.
TEST_F(Resources, PanelsThatOneRowHoldsAtTheirSizeStandAboveTheCloseButton) {
    Sprite* window = windowWithATop();
    element("button_close").setY(50);
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    const auto panels = make<ResourcePanelValueObjectGroup>(GameModel::player());
    panels->require_starmoney();
    panels->require_item(coin("arena"));
    list->setResourceList(panels);
    frames();
    EXPECT_EQ(list->numChildren(), 1);
    EXPECT_EQ(list->scaleX(), 1);
    const Rect bar = list->getBounds(&stage());
    EXPECT_NEAR(bar.right(), 1136 - 20, 0.5);
    // The button's shadow, at the top of its bounds, may stand under the row.
    EXPECT_LE(bar.bottom(), element("button_close").getBounds(&stage()).y + 4);
}

// A window as tall as the screen leaves no room above it for a smaller row: its panels stand one under
// another in the margin beside it, under its close button, rather than in rows down over its content.
TEST_F(Resources, PanelsStandBesideATallWindowInAColumn) {
    auto* window = stage().add<Sprite>();
    window->addChild(make<Quad>(900, 600, 0x203050));
    window->setPosition(100, 24);
    Ref<Quad> ribbon = make<Quad>(250, 56, 0x602020);
    ribbon->setName("ribbon");
    ribbon->setPosition(325, -20);
    window->addChild(ribbon);
    Ref<Quad> close = make<Quad>(48, 48, 0x802020);
    close->setName("button_close");
    close->setPosition(870, -10);
    window->addChild(close);
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    for (const char* ident : {"arena", "tower", "boss", "guild", "soul", "skull"})
        list->addPanelItem(coin(ident));
    frames();

    EXPECT_EQ(list->numChildren(), 6);
    EXPECT_GE(list->scaleX(), 0.75);
    const Rect bar = list->getBounds(&stage());
    EXPECT_GE(bar.x, window->getBounds(&stage()).right());
    EXPECT_LE(bar.right(), 1136);
    EXPECT_GE(bar.y, element("button_close").getBounds(&stage()).bottom());
}

// Panels that a reward brought in for its flight, and took away again once it landed, leave the panels
// that stay at their full size, in the rows that they take without them.
TEST_F(Resources, PanelsTakenAwayLeaveTheOthersAtTheirFullSize) {
    Sprite* window = windowWithATop();
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    list->setLeftOffset(600);
    const std::vector<const char*> idents{"arena", "tower", "boss", "guild", "soul", "skull"};
    for (const char* ident : idents)
        list->addPanelItem(coin(ident));
    frames();
    ASSERT_LT(list->scaleX(), 1) << "squeezed into one row above the window";

    for (const char* ident : std::span(idents).subspan(1))
        list->removePanelItem(coin(ident));
    frames();
    EXPECT_EQ(list->scaleX(), 1);
    EXPECT_EQ(list->numChildren(), 1);
    EXPECT_NEAR(list->getBounds(&stage()).right(), 1136 - 20, 0.5);
}

// A window that shortens once it has loaded moves its top down, and its panels no longer need to squeeze
// between its ribbon and its close button.
TEST_F(Resources, TheRowsAreLaidOutAgainWhenTheWindowChangesItsSize) {
    auto* window = stage().add<LayoutGroup>(Layout::vertical(0));
    window->addChild(make<Quad>(800, 560, 0x203050));
    window->setPosition(168, 30);
    auto* list = stage().add<PopupResourceList>();
    list->keepClearOf(window);
    const auto panels = make<ResourcePanelValueObjectGroup>(GameModel::player());
    for (const char* ident : {"arena", "tower", "boss", "guild"})
        panels->require_item(coin(ident));
    list->setResourceList(panels);
    frames();
    ASSERT_GT(list->numChildren(), 1) << "squeezed beside the tall window's close button";

    window->removeChildren(true);
    window->addChild(make<Quad>(800, 390, 0x203050));
    window->setPosition(168, 125);
    frames();
    EXPECT_EQ(list->numChildren(), 1) << "one row above the shorter window";
}

TEST_F(Resources, APanelTakesTouchesAcrossItsPlate) {
    // The theme's panel has no hit zone of its own, so this one is sketched.
    ClipBuilder clips;
    const auto plate = clips.slices("plate", {0, 0, 100, 30}, {10, 0, 80, 30});
    clips.group("panel", {placed(plate, "scalePlate", 16, 5), placed(clips.group("icon"), "icon_marker"),
                          placed(clips.textField("field"), "tf_value", 46, 7),
                          placed(clips.group("plus"), "button_plus", 100, 2),
                          placed(clips.group("zone", {placed(clips.picture("dot"))}), "hit")});
    const Ref<ClipAsset> asset = clips.load();
    const auto group = make<ResourcePanelValueObjectGroup>(player());
    const InventoryItemDescription* unlimited = pseudo().GOLD_RAID_TICKET;
    for (ResourcePanelValueObject* entry :
         {group->require_item(coin("arena")), group->require_item(unlimited)}) {
        const auto panel = make<PopupResourcePanelItem>();
        GuiClipUtils::initGuiClip(panel.get(), "panel", *asset);
        panel->setData(entry);
        const DisplayObject& plate = *panel->scalePlate->image();
        EXPECT_EQ(panel->hit->graphics()->width(), plate.width()) << entry->item()->toString();
    }
}

TEST_F(Resources, TheSidePanelServesAllItemsOfAKindWithOnePlate) {
    const auto panel = make<PlayerResourcePanel>();
    EXPECT_TRUE(panel->addPanelItem(pseudo().COIN));
    EXPECT_FALSE(panel->addPanelItem(coin("arena")));
    EXPECT_EQ(panel->getPanelItemByDesc(coin("arena"))->item(), pseudo().COIN);
    EXPECT_TRUE(panel->addPanelItem(pseudo().XP));
    EXPECT_FALSE(panel->addPanelItem(pseudo().VIP));
    panel->removePanelItem(coin("arena"));
    EXPECT_FALSE(panel->getPanelItemByDesc(pseudo().COIN));

    panel->setFilter(make<PortraitPanelFilter>());
    EXPECT_FALSE(panel->addPanelItem(pseudo().COIN));
}

TEST_F(Resources, ACostItemPanelFollowsItsItemInTheLookItIsGiven) {
    auto* panel = stage().add<CostItemPanel>();
    panel->setName("cost");
    EXPECT_FALSE(isShown("cost"));

    const auto gold = make<InventoryItem>(pseudo().COIN, 1200);
    panel->setData(gold);
    frames();
    EXPECT_EQ(text("cost"), "1 200");
    gold->setAmount(25000);
    frames();
    EXPECT_EQ(text("cost"), "25 000");

    // A look set after the amount shows keeps the amount, and the same look again changes nothing.
    panel->setLabelStyle(&VelmoraThemeBase::STYLE_LABEL_BRIGHT_GREEN);
    const auto* amount = as<Label>(panel->getChildAt(1));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->textFormat().color, VelmoraThemeBase::FONT_COLOR_BRIGHT_GREEN);
    EXPECT_EQ(text("cost"), "25 000");
    panel->setLabelStyle(&VelmoraThemeBase::STYLE_LABEL_BRIGHT_GREEN);
    EXPECT_EQ(panel->getChildAt(1), amount);
    panel->setLabelStyle(nullptr);
    EXPECT_EQ(as<Label>(panel->getChildAt(1))->textFormat().color,
              VelmoraThemeBase::STYLE_DEFAULT_FONT.color);

    panel->setData(nullptr);
    EXPECT_FALSE(isShown("cost"));
}

// VIP points fly to the portrait as crowns, experience as stars: the plate shows what it counts.
TEST_F(Resources, ThePortraitsPlateShowsThePictureOfWhatItCounts) {
    for (const InventoryItemDescription* counted : {pseudo().VIP, pseudo().XP}) {
        SCOPED_TRACE(counted == pseudo().VIP ? "VIP" : "XP");
        auto* side = stage().add<PlayerResourcePanel>();
        side->setName("side");
        ASSERT_TRUE(side->addPanelItem(counted));
        const auto* icon = as<Image>(&element("side/icon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->texture(), AssetStorageUtil::getItemGUIIcon(*counted));
        EXPECT_EQ(text("side/tf_value"),
                  NumberUtils::numberToString(counted == pseudo().VIP ? player().vipPoints()
                                                                      : player().experience()));
        side->removeFromParent();
    }
}

// A victory's stars are in the air while the team already stands at the level that they raised it to: the
// plate shows the experience that the team had, and what it has once the stars land.
TEST_F(Resources, ThePortraitsPlateHoldsBackExperienceThatRaisedTheLevel) {
    auto* side = stage().add<PlayerResourcePanel>();
    side->setName("side");
    ASSERT_TRUE(side->addPanelItem(pseudo().XP));
    IPanelItem& plate = *side->getPanelItemByDesc(pseudo().XP);
    const int level = player().teamLevel();
    const int before = player().experience();
    const int gained = player().levelData().level()->delta() - before + 4;
    const int stars = 0;

    player().takeReward(reward(concat(R"({"experience": )", gained, "}")));
    ASSERT_EQ(player().teamLevel(), level + 1);
    plate.lock(&stars, gained);
    EXPECT_EQ(text("side/tf_value"), NumberUtils::numberToString(before));
    plate.unlock(&stars, true);
    EXPECT_EQ(text("side/tf_value"), "4");
}

TEST_F(Resources, TheClanPlateCountsTheClansActivityAndHidesOutsideAClan) {
    auto* side = stage().add<PlayerResourcePanel>();
    side->setName("side");
    ASSERT_TRUE(side->addPanelItem(pseudo().CLAN_ACTIVITY));
    IPanelItem& plate = *side->getPanelItemByDesc(pseudo().CLAN_ACTIVITY);
    ClanPrivateInfoValueObject& clan = *player().clan->clan();
    const int before = clan.activityPoints.value();
    const int flying = 0;

    // The clan's figure comes from the server after the reward is taken, and its icons may be in the air.
    plate.lock(&flying, 1500);
    clan.spendItemsForActivity(1500);
    EXPECT_EQ(text("side"), NumberUtils::numberToString(before));
    plate.unlock(&flying, true);
    EXPECT_EQ(text("side"), NumberUtils::numberToString(before + 1500));

    player().clan->action_leave();
    EXPECT_EQ(shownObjects(*side).size(), 1u);
}

// The plate follows its clan before it is given its item, and at the start of a day there is no activity yet.
TEST_F(Resources, TheClanPlateOfADayWithoutActivityCountsNought) {
    player().clan->clan()->activityPoints.setValue(0);
    auto* side = stage().add<PlayerResourcePanel>();
    side->setName("side");
    ASSERT_TRUE(side->addPanelItem(pseudo().CLAN_ACTIVITY));
    EXPECT_EQ(text("side"), "0");
}

TEST_F(Resources, APackReusesItsPanels) {
    const auto row = make<LayoutGroup>();
    const auto pack = make<ResourcePackPanel>(row);
    pack->setReward(reward(R"({"gold": 1, "starmoney": 2, "coin": {"1": 3}})"));
    const DisplayObject* first = row->getChildAt(0);
    pack->setReward(reward(R"({"gold": 5})"));
    ASSERT_EQ(row->numChildren(), 1);
    EXPECT_EQ(row->getChildAt(0), first);
}

TEST_F(Resources, TheKeyMarkerFollowsTheKeys) {
    const RedMarkerState& marker = RedMarkerGlobalMediator::instance().summnonKeys;
    EXPECT_TRUE(marker.value());
    ResourceListData allKeys;
    allKeys.addInventoryItem(coin("summon_key"), player().inventory->getItemCount(coin("summon_key")));
    player().spendCost(allKeys);
    EXPECT_FALSE(marker.value());
}

TEST_F(Resources, AReviewedOfferRestsForADay) {
    // The mail's dot also shows unread letters; an empty mailbox leaves the offer's alone.
    player().mail->init(Json::object());
    RedMarkerGlobalMediator& markers = RedMarkerGlobalMediator::instance();
    markers.checkOfferAction(true);
    EXPECT_TRUE(markers.mail.value());
    markers.setOfferReviewed();
    markers.checkOfferAction(true);
    EXPECT_FALSE(markers.mail.value());
    Scheduler::instance().skip(RedMarkerGlobalMediator::OFFER_REVIEW_DELAY_RESET);
    markers.checkOfferAction(true);
    EXPECT_TRUE(markers.mail.value());
}

// The offer wall lights the mail's dot only for a team of the level that posted offers ask for, and a
// review that found nothing to look at leaves the day's rest unstarted.
class NewcomersResources : public Resources {
protected:
    void SetUp() override { login(Profile::New); }
};

TEST_F(NewcomersResources, TheOfferWallLightsTheMailOnlyForATeamOfItsLevel) {
    KeyValueStore& store = core().context->so();
    store.remove(RedMarkerGlobalMediator::OFFER_LAST_TIME_REVIEW);
    player().mail->init(Json::object());
    RedMarkerGlobalMediator& markers = RedMarkerGlobalMediator::instance();
    markers.checkOfferAction(true);
    EXPECT_FALSE(markers.mail.value()) << "level " << player().teamLevel();
    markers.setOfferReviewed();
    EXPECT_FALSE(store.has(RedMarkerGlobalMediator::OFFER_LAST_TIME_REVIEW));
}

} // namespace
} // namespace velmora::test
