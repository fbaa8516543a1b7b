#include "display/stage.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/campaign/ui/world_map_parts.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "features/quests/model/quest_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/assets/typed_assets.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "support/client/player_driver.h"
#include "support/client/time_skips.h"

#include <gmock/gmock.h>

#include <map>

namespace velmora::test {

namespace {

class WorldMap : public GameTest {
protected:
    static const MissionDescription& mission(int id) { return *DataStorage::mission().getMissionById(id); }
    /// The player has won the missions up to this one, or with none given every mission of every world.
    void wonUpTo(int last = 0) {
        loginArranged(Profile::New, [last](sandbox::Call& call) {
            const int upTo = last > 0 ? last : static_cast<int>(call.lib()["mission"].size());
            for (int id = 1; id <= upTo; ++id)
                call.player.objectAt("missions").set(id, Json::object({{"id", id}, {"stars", 3}}));
            call.player.set("level", 40);
        });
    }
    void wonAll() { wonUpTo(); }
    static int worldCount() { return static_cast<int>(DataStorage::world().getList().size()); }
    Ref<WorldMapViewMediator> open(std::optional<WorldMapViewMediatorInitParams> params = {}) {
        return make<WorldMapViewMediator>(player(), params);
    }
    WorldMapViewMissionValueObject& button(WorldMapViewMediator& map, int id) {
        return *map.getWorldDataById(mission(id).world)->getMissionDataById(id);
    }
    int lastWorld() const {
        return core().settings->local().get(WorldMapViewMediator::LAST_WORLD_SELECTED).asInt();
    }
};

TEST_F(WorldMap, ANewPlayerStartsAtTheFirstMissionWithItsQuest) {
    login();
    const auto map = open();
    EXPECT_EQ(map->worldMap()->desc->id, 1);
    EXPECT_EQ(map->title(), "Chapter 1: The Green Marches");
    EXPECT_EQ(map->prevWorld(), nullptr);
    EXPECT_TRUE(button(*map, 1).isCurrent());
    EXPECT_TRUE(button(*map, 1).available());
    EXPECT_FALSE(button(*map, 2).available());
    // The elite missions are the major buttons, each kind in its order of play.
    EXPECT_EQ(map->worldMap()->getValueObject(1, true)->mission->id, 4);
    EXPECT_EQ(map->worldMap()->getValueObject(4, false)->mission->id, 5);
    EXPECT_EQ(map->worldMap()->getValueObject(8, false), nullptr);
    ASSERT_TRUE(map->currentQuest());
    EXPECT_EQ(WorldMapViewMediator::missionOf(*map->currentQuest())->id, 1);
    EXPECT_TRUE(button(*map, 1).showMarker());
}

// The map's art offers more than the map takes: the state textures, the buttons and bubble on their own, a
// tab and the background. Each finds its clip and every child.
TEST_F(WorldMap, TheMapsArtMakesEachOfItsPieces) {
    std::vector<std::string> mismatches;
    GuiClipUtils::signal_contentMismatch().add(
        this, [&mismatches](const std::string& message) { mismatches.push_back(message); });
    login();
    open()->open();
    rest();
    const WorldMapGUIAsset& art = *AssetStorage::rsx().world_map();
    ASSERT_TRUE(art.completed());

    using State = Texture* (WorldMapGUIAsset::*)() const;
    for (const State state : {&WorldMapGUIAsset::state_majorClosed, &WorldMapGUIAsset::state_majorCompleted,
                              &WorldMapGUIAsset::state_majorOpen, &WorldMapGUIAsset::state_majorLava,
                              &WorldMapGUIAsset::state_minorCompleted, &WorldMapGUIAsset::state_minorOpen,
                              &WorldMapGUIAsset::state_minorClosed})
        EXPECT_NE((art.*state)(), popupTheme().missing_texture());
    EXPECT_EQ(art.getTexture("MFrozen"), popupTheme().missing_texture());

    EXPECT_EQ(art.create_button_minor()->star.size(), 3u);
    EXPECT_EQ(art.create_button_major()->tooltip->star_32x32_inst.size(), 3u);
    EXPECT_EQ(art.create_tooltip_normal()->starEmpty_32x32_inst.size(), 3u);
    EXPECT_GT(art.create_map_background()->graphics()->width(), 0);

    const Ref<WorldMapViewToggleButton> tab = art.create_toggleButton();
    tab->setLabel("Chapter 2");
    for (const bool selected : {false, true}) {
        tab->setSelected(selected);
        EXPECT_EQ(tab->defaultSkin->graphics()->visible(), !selected);
        EXPECT_EQ(tab->selectedSkin->graphics()->visible(), selected);
        EXPECT_EQ(tab->defaultSkin->label->text(), "Chapter 2");
        EXPECT_EQ(tab->selectedSkin->label->text(), "Chapter 2");
    }
    EXPECT_THAT(mismatches, testing::ElementsAre(testing::HasSubstr("\"MFrozen\"")));
    GuiClipUtils::signal_contentMismatch().removeAll(this);
}

TEST_F(WorldMap, WinningAWorldsLastMissionMovesTheMapOn) {
    wonUpTo(9);
    const auto map = open();
    int selected = 0;
    map->signal_worldSelect.add(this, [&](WorldMapListValueObject& world) { selected = world.desc->id; });

    player().missions->updateMissionProgress(mission(10), Json::object({{"win", true}, {"stars", 3}}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(lastWorld(), 2);
    EXPECT_TRUE(button(*map, 11).isCurrent());
    EXPECT_TRUE(button(*map, 11).available());
    EXPECT_FALSE(button(*map, 10).isCurrent());
    EXPECT_EQ(button(*map, 10).stars(), 3);

    // A replay changes the stars and nothing else.
    player().missions->updateMissionProgress(mission(3), Json::object({{"win", true}, {"stars", 3}}));
    EXPECT_EQ(map->currentMission()->id, 11);
    EXPECT_EQ(map->worldMap()->desc->id, 2);
}

TEST_F(WorldMap, DraggingIsNotRememberedAndAWonCampaignOpensWhereThePlayerLeftIt) {
    wonAll();
    auto map = open();
    EXPECT_EQ(map->currentMission(), nullptr);
    map->action_navigateForward();
    map->action_navigateForward();
    EXPECT_EQ(lastWorld(), 3);
    map->setCurrentWorld(*map->getWorldDataById(2));
    EXPECT_EQ(map->title(), "Chapter 2: The Iron Deeps");
    EXPECT_EQ(lastWorld(), 3);
    map->action_navigateForward();
    EXPECT_EQ(lastWorld(), 3);

    EXPECT_EQ(open()->worldMap()->desc->id, 3);
    EXPECT_EQ(open(WorldMapViewMediatorInitParams::createWithMission(mission(4)))->currentMission()->id, 4);
}

TEST_F(WorldMap, ClosingTheMapInMidScrollBuildsWhatCameInReachBeforeItsArtGoes) {
    wonUpTo(30);
    // On a narrow screen the third world starts out of reach; its file is already in, as after an earlier
    // visit.
    resizeScreen(800, 600);
    RsxGameAsset& third = *open()->getWorldDataById(3)->asset();
    third.addUsage(this);
    AssetStorage::instance().globalLoader->requestAsset(third);
    open(WorldMapViewMediatorInitParams::createWithMission(mission(1)))->open();
    rest();

    swipe({700, 300}, {100, 300}, 0.05);
    tap("close");
    EXPECT_EQ(topWindow(), nullptr);
    third.dropUsage(this);
}

// A map opened on a wide screen lays itself out again for a narrower one: the missions at the world's edge
// and the close button stayed where the wide screen had them, off the narrow one.
TEST_F(WorldMap, AResizedScreenKeepsTheEdgeMissionsAndTheCloseButtonInReach) {
    login();
    resizeScreen(2340, 1080);
    open(WorldMapViewMediatorInitParams::createWithMission(mission(1)))->open();
    rest();
    resizeScreen(1024, 768);
    rest();
    tap("world_1/minor$0");
    EXPECT_EQ(topWindowName(), "mission_enter");
    tap("button_close");
    tap("close");
    EXPECT_EQ(topWindow(), nullptr);
}

// A mission's window opens over the map, and stands on the worlds as the town's windows stand on the town;
// the town comes back behind the windows once the map is closed.
TEST_F(WorldMap, AMissionsWindowStandsOnTheMapAndNotOnTheTown) {
    login();
    open()->open();
    rest();
    Texture* worlds = AssetStorage::rsx().world_map()->getTexture("campaign_back_picture");
    ASSERT_TRUE(worlds);
    tap("world_1/minor$0");
    ASSERT_EQ(topWindowName(), "mission_enter");
    EXPECT_TRUE(showsTexture(worlds));
    EXPECT_FALSE(showsTexture(popupTheme().getTexture("city_bg")));
    tap("button_close");
    tap("close");
    EXPECT_FALSE(showsTexture(worlds));
}

// The sea behind the worlds covers any screen, and its waves grow with the worlds' coasts; so, once it is in,
// what lies beneath the map is not drawn.
TEST_F(WorldMap, TheSeaBehindTheWorldsCoversTheScreenAtTheirScale) {
    login();
    open()->open();
    ASSERT_FALSE(AssetStorage::rsx().world_map()->completed());
    EXPECT_FALSE(topWindow()->hidesStage()) << "while the map's art loads";
    rest();
    for (const auto [width, height] : {std::pair{2340, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(concat(width, "x", height));
        resizeScreen(width, height);
        rest();
        DisplayObject& sea = element("campaign_map_decor");
        const Rect back = sea.getBounds(nullptr);
        EXPECT_LE(back.x, 1);
        EXPECT_LE(back.y, 1);
        EXPECT_GE(back.right(), stage().stageWidth() - 1);
        EXPECT_GE(back.bottom(), stage().stageHeight() - 1);
        // A world's picture is 640 units high.
        const double worldScale = element("world_1").getBounds(nullptr).height / 640;
        EXPECT_NEAR(back.height / sea.getBounds(&sea).height, worldScale, 0.01);
        EXPECT_TRUE(topWindow()->hidesStage());
    }
}

// The sea is the map's own art, so closing the map gives its texture back as it does the worlds'.
TEST_F(WorldMap, ClosingTheMapGivesBackTheSeasTexture) {
    login(Profile::Veteran);
    tap("button_campaign");
    rest();
    const Ref<Texture> sea(dynamic_cast<TiledImage&>(element("campaign_map_decor")).texture());
    ASSERT_FALSE(sea->isDisposed());
    tap("close");
    rest();
    EXPECT_TRUE(sea->isDisposed());
}

TEST_F(WorldMap, AWorldAboveTheTeamLevelSaysSo) {
    wonUpTo(10);
    arrange([](sandbox::Call& call) { call.player.set("level", 5); });
    const auto map = open();
    map->action_selectMission(button(*map, 11));
    rest();
    EXPECT_EQ(topWindowName(), "message_popup");
    // A newcomer who has won the first world stands short of the second: the message says how to get there.
    EXPECT_TRUE(showsText("This opens at team level 10. Missions and daily quests raise it."));
}

// Every world's part draws its buttons on the same spots, so one crowded spot shows on every chapter.
TEST_F(WorldMap, NoBubbleCoversAnotherMissionsStarsOrStone) {
    wonAll();
    const auto map = open(WorldMapViewMediatorInitParams::createWithMission(mission(1)));
    map->open();
    rest();

    struct Button {
        std::vector<Rect> marks; // its stars and its stone
        std::vector<Rect> bubbles;
    };
    std::map<std::string, std::map<std::string, Button>> parts;
    for (int world = 1; world <= worldCount(); ++world) {
        if (world > 1)
            map->action_navigateForward();
        waitUntil([world] { return isShown(concat("world_", world, "/major$2")); });
        rest();
        for (DisplayObject* button : shownObjects(stage())) {
            if (!button->name().starts_with("major$") && !button->name().starts_with("minor$"))
                continue;
            const DisplayObject* part = button->parent();
            while (part->name().empty())
                part = part->parent();
            Button& seen = parts[part->name()][button->name()];
            seen = {};
            for (DisplayObject* piece : shownObjects(*button)) {
                const std::string& name = piece->name();
                const Rect bounds = piece->getBounds(button->parent());
                if (name.starts_with("bubble_bg"))
                    seen.bubbles.push_back(bounds);
                else if (name.starts_with("star") || name == "M2Completed_inst0" || name == "base")
                    seen.marks.push_back(bounds);
            }
        }
    }

    ASSERT_EQ(parts.size(), static_cast<size_t>(worldCount()));
    for (const auto& [part, buttons] : parts)
        for (const auto& [owner, button] : buttons)
            for (const Rect& bubble : button.bubbles)
                for (const auto& [other, neighbour] : buttons)
                    for (const Rect& mark : neighbour.marks)
                        EXPECT_TRUE(other == owner || !bubble.intersects(mark))
                            << part << ": the bubble of " << owner << " covers " << other;
}

// The first bundle names a normal mission, which takes its badge and, once current, the big arrow; the elite
// missions keep their bubbles to themselves.
TEST_F(WorldMap, TheFirstBundleMarksItsMission) {
    server().options().timedPacks = true;
    wonUpTo(1);
    const BundleModel* bundle = core().billing->bundle().model().getLastActive();
    ASSERT_TRUE(bundle);
    const int marked = bundle->desc()->requirementMissionId;
    ASSERT_FALSE(mission(marked).isHeroic);
    const auto map = open(WorldMapViewMediatorInitParams::createWithMission(mission(1)));
    map->open();
    rest();
    waitUntil([] { return isShown("offer_badge"); });
    EXPECT_EQ(button(*map, marked).bundle(), bundle);
    const auto badges = std::ranges::count_if(
        shownObjects(stage()), [](DisplayObject* object) { return object->name() == "offer_badge"; });
    EXPECT_EQ(badges, 1);
    // The N-th normal button of the part shows the N-th normal mission of its world.
    int normalBefore = 0;
    for (int id = 1; id < marked; ++id)
        normalBefore += mission(id).world == mission(marked).world && !mission(id).isHeroic;
    const Rect stone = element(concat("world_1/minor$", normalBefore)).getBounds(nullptr);
    EXPECT_TRUE(element("offer_badge").getBounds(nullptr).intersects(stone)) << "on the mission it names";
}

// The badge lasts as long as its offer: the offer's end takes it off its mission, with the map open.
TEST_F(WorldMap, AnOfferThatEndsLeavesItsMission) {
    server().options().timedPacks = true;
    wonUpTo(1);
    BundleModel* bundle = core().billing->bundle().model().getLastActive();
    ASSERT_TRUE(bundle);
    ASSERT_GT(bundle->endTime(), 0);
    const int marked = bundle->desc()->requirementMissionId;
    const auto map = open(WorldMapViewMediatorInitParams::createWithMission(mission(1)));
    map->open();
    rest();
    waitUntil([] { return isShown("offer_badge"); });
    ASSERT_EQ(button(*map, marked).bundle(), bundle);
    skipToServerTime(bundle->endTime() + 1);
    rest();
    EXPECT_FALSE(bundle->available());
    EXPECT_NE(button(*map, marked).bundle(), bundle);
    // The next pack in line names no mission, so no badge is left on the map.
    const BundleModel* next = core().billing->bundle().model().getLastActive();
    ASSERT_EQ(next ? next->desc()->requirementMissionId : 0, 0);
    EXPECT_FALSE(isShown("offer_badge"));
}

// Once the marked mission is the next one, its big arrow points at its stone, which has no bubble to clear.
TEST_F(WorldMap, TheBigArrowOfAMarkedMissionStandsOverItsStone) {
    server().options().timedPacks = true;
    wonUpTo(1);
    const int marked = core().billing->bundle().model().getLastActive()->desc()->requirementMissionId;
    wonUpTo(marked - 1);
    const auto map = open(WorldMapViewMediatorInitParams::createWithMission(mission(marked)));
    map->open();
    rest();
    waitUntil([] { return isShown("offer_badge"); });
    ASSERT_TRUE(button(*map, marked).isCurrent());
    // The badge sits on the stone's upper corner.
    const Rect badge = element("offer_badge").getBounds(nullptr);
    const Rect arrow = element("point_animation_offer").getBounds(nullptr);
    EXPECT_LT(arrow.y, badge.y);
    EXPECT_GT(arrow.y, badge.y - 100) << "the arrow floats far above its mission";
}

// The second mission brings a playable; the third, beside it, is the next one and has the arrow.
TEST_F(WorldMap, APlayablesIconKeepsClearOfTheNextMissionsArrow) {
    wonUpTo(2);
    const auto map = open();
    map->open();
    rest();
    waitUntil([] { return isShown(PlayableWindows::ICON_TAG); });
    rest();
    ASSERT_TRUE(button(*map, 3).isCurrent());
    const Rect icon = element(PlayableWindows::ICON_TAG).getBounds(nullptr);
    EXPECT_FALSE(icon.intersects(element("world_1/minor$2").getBounds(nullptr)));
    EXPECT_TRUE(icon.intersects(element("world_1/minor$1").getBounds(nullptr).inflated(30, 30)))
        << "it stands by its own mission";
}

// A passed playable wears a check in place of the new one's badge, and its first icon leaves the map.
TEST_F(WorldMap, APassedPlayablesIconTakesThePlaceOfItsFirstOne) {
    wonUpTo(2);
    const auto map = open();
    map->open();
    rest();
    waitUntil([] { return isShown(PlayableWindows::ICON_TAG); });
    const Ref<DisplayObject> first(&element(PlayableWindows::ICON_TAG));
    core().playable->model().onRemovePlayable(PlayableId::valueOf(1));
    rest();
    EXPECT_EQ(first->stage(), nullptr) << "the icon of the playable not yet passed is still drawn beneath";
    waitUntil([] { return isShown(PlayableWindows::ICON_TAG); });
}

} // namespace
} // namespace velmora::test
