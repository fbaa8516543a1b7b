/*
 * Checks battle figures one at a time, without a running battle: their animations, a titan's glow
 * and embers, walking, the preview window, and the scene's freeze and terrain height. Most tests
 * get a figure whose art has finished loading, then move time on by hand with advanceTime and read
 * what is playing or drawn after each step. The steps of a test build on one another, since
 * movement, visibility and death set early on still hold for the checks that follow. The preview
 * test instead lets the stage run, because it watches loading itself.
 */
#include "display/image.h"
#include "display/stage.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "features/battles/ui/scene/free_hero.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/hero_description.h"
#include "game/assets/asset_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "support/battle/roster.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

using Ident = AnimationIdent;
using Moving = HeroAnimationController::Moving;

class Figures : public GameTest {
protected:
    Figures() { login(); }

    // Blocks until the figure's art has completed, so callers may read getHeroData() at once. A
    // unit and skin pair without an asset throws, which ends the test with both ids in the
    // message.
    HeroRsxAsset& loaded(int id, int skin = 0) {
        HeroRsxAsset* asset = AssetStorage::hero().getByHeroAndSkin(id, skin);
        if (!asset)
            throw std::runtime_error(concat("no figure for unit ", id, ", skin ", skin));
        AssetStorage::instance().globalLoader->requestAsset(*asset);
        waitUntil([&] { return asset->completed(); });
        return *asset;
    }

    Ref<HeroView> figure(int id, int skin = 0) {
        Ref<HeroView> view = make<HeroView>();
        view->applyAsset(*loaded(id, skin).getHeroData());
        container->addHero(*view);
        return view;
    }

    static std::string_view playing(const HeroView& view) {
        return view.animation()->currentAnimation().name;
    }
    static const UnitDescription& unit(int id) { return *DataStorage::hero().getUnitById(id); }

    Ref<HeroViewContainer> container = make<HeroViewContainer>();
};

TEST_F(Figures, EveryUnitAndSkinHasAllAnimationsAndMarkers) {
    const Roster roster;
    std::vector<std::pair<int, int>> looks;
    for (const Json& description : roster.data["hero"].items())
        looks.emplace_back(description["id"].asInt(), 0);
    // Default skins are left out because the loop above has already listed each unit with skin 0.
    for (const Json& skin : roster.data["skin"].items())
        if (!skin["isDefault"])
            looks.emplace_back(skin["heroId"].asInt(), skin["id"].asInt());

    for (const auto& [id, skin] : looks) {
        SCOPED_TRACE(concat("unit ", id, ", skin ", skin));
        const Ref<HeroView> view = figure(id, skin);
        // An animation that is no longer than STRIKE_TIME would end before its blow lands, so the
        // length must be strictly greater.
        for (const Ident& ident :
             {Ident::IDLE, Ident::POSE, Ident::RUN, Ident::STRAFE, Ident::HURT, Ident::DIE, Ident::WIN,
              Ident::ATTACK, Ident::ULT, Ident::SKILL1, Ident::SKILL2, Ident::SKILL3})
            EXPECT_GT(view->getAnimationDuration(ident), HeroAnimationRsx::STRIKE_TIME) << ident.name;
        for (const char* marker : {"chest", "muzzle", "MARKER_CONTENT", "skin_defender"})
            EXPECT_TRUE(view->getMarkerPosition(marker, true)) << marker;
        EXPECT_GT(view->graphics()->height(), 100);
        view->dispose();
    }
}

TEST_F(Figures, ActionsPlayOverTheMovementAndDeathIsFinal) {
    const Ref<HeroView> view = figure(1);
    view->attack(0);
    // The movement is remembered beneath the attack: RUN shows only once the attack has played
    // out, and it is what the figure falls back to later in this test.
    view->setIsMoving(Moving::MOVING_X);
    EXPECT_EQ(playing(*view), "ATTACK");
    view->advanceTime(1);
    EXPECT_EQ(playing(*view), "RUN");

    view->attack(1);
    view->advanceTime(5);
    view->applyAsset(*loaded(2).getHeroData());
    view->advanceTime(5);
    EXPECT_EQ(playing(*view), "ULT") << "an ultimate loops, also through a change of figure";
    // A looping ultimate has to be stopped by name. After that, attack(5) starts nothing, so the
    // RUN set near the top is still playing.
    view->stopAnimation(Ident::ULT, true);
    view->attack(5);
    EXPECT_EQ(playing(*view), "RUN");

    int deaths = 0;
    view->onDeath.add(this, [&] { ++deaths; });
    view->die();
    view->disableAndStopWhenCompleted();
    // Each second asks for a win and a stop, neither of which may replace DIE or raise onDeath a
    // second time.
    for (int second = 0; second < 4; ++second) {
        view->win();
        view->stopAny();
        view->advanceTime(1);
    }
    EXPECT_EQ(playing(*view), "DIE");
    EXPECT_EQ(deaths, 1);
}

TEST_F(Figures, ATitansElementGlowsBehindItAndAFireTitanShedsEmbersWhileShown) {
    RsxGameAsset& sparks = *AssetStorage::rsx().getByName("common_fx.rsx");
    AssetStorage::instance().globalLoader->requestAsset(sparks);
    waitUntil([&] { return sparks.completed(); });
    // An empty result means that the figure has no ember batch at all, while 0 means that it has
    // one with nothing in flight. The checks below rely on the difference.
    const auto embers = [](const HeroView& view) -> std::optional<size_t> {
        for (int i = 0; i < view.graphics()->numChildren(); ++i)
            if (const auto* batch = dynamic_cast<const QuadBatch*>(view.graphics()->getChildAt(i)))
                return batch->quads().size();
        return std::nullopt;
    };
    // The glow lies behind the figure, so the lowest child is then something other than the
    // animation.
    const auto glows = [](const HeroView& view) {
        return view.graphics()->getChildAt(0) != view.animation()->graphics();
    };

    const Ref<HeroView> hero = figure(1);
    const Ref<HeroView> water = figure(4000);
    EXPECT_FALSE(glows(*hero));
    EXPECT_FALSE(embers(*hero));
    EXPECT_TRUE(glows(*water));
    EXPECT_FALSE(embers(*water));

    const Ref<HeroView> fire = figure(4010);
    EXPECT_TRUE(glows(*fire));
    fire->advanceTime(1);
    EXPECT_GT(embers(*fire).value_or(0), 3u);
    // Hiding stops new embers only. Half a second later some are still in flight; after 1.5
    // seconds none are, yet the batch stays, so the count is 0 and not empty.
    fire->position.visible = false;
    fire->advanceTime(0.5);
    EXPECT_GT(embers(*fire).value_or(0), 0u) << "those in flight live out their lives";
    fire->advanceTime(1);
    EXPECT_EQ(embers(*fire), 0u) << "a hidden figure sheds none";

    fire->position.visible = true;
    fire->applyAsset(*loaded(4010).getHeroData());
    EXPECT_TRUE(glows(*fire)) << "a new art keeps one glow";
    // The glow, the animation and the ember batch; a second glow or batch left by the repeated
    // applyAsset would make it more.
    EXPECT_EQ(fire->graphics()->numChildren(), 3);
    fire->disableAndStopWhenCompleted();
    EXPECT_FALSE(glows(*fire));
    EXPECT_FALSE(embers(*fire)) << "a fallen titan keeps neither";
}

TEST_F(Figures, AFreeHeroStopsWithinAStepOfItsTarget) {
    const Ref<FreeHero> hero = make<FreeHero>();
    hero->init(loaded(1));
    hero->setPosition(550, 100);
    hero->targetPosition(450, 200);
    std::vector<int> movements;
    for (int step = 0; step < 15; ++step) {
        hero->advanceTime(0.1);
        // Only changes are kept, so 15 steps shrink to the order of movements: first across, then
        // along y, then standing.
        if (movements.empty() || movements.back() != hero->view->position.movement)
            movements.push_back(hero->view->position.movement);
    }
    EXPECT_THAT(movements, testing::ElementsAre(Moving::MOVING_X, Moving::MOVING_Y, Moving::MOVING_NONE));
    // From 550 to 454 and from 100 to 196 is 96 on each axis, 4 short of the target. xTarget is
    // then drawn back to where the hero stands.
    EXPECT_EQ(hero->position, (Point{454, 196}));
    EXPECT_EQ(hero->xTarget, 454);
    EXPECT_EQ(hero->view->direction(), -1);
    hero->dispose();
}

TEST_F(Figures, APreviewShowsOnlyTheLastUnitAskedForAndGivesItsFiguresBack) {
    const auto isLoaded = [](int id) { return AssetStorage::hero().getById(id)->completed(); };
    auto* window = stage().add<HeroPreviewWithSpinner>();
    window->loadHero(unit(1));
    // Asked for before unit 1 has been waited for, so the later request must win and unit 1's art
    // must not stay loaded.
    window->loadHero(unit(2));
    window->preview().scheduleAnimation(Ident::WIN, "WIN");
    waitUntil([&] { return window->loaded().isReady(); });
    EXPECT_TRUE(window->preview().isBusy());
    wait(int64_t{2000});
    EXPECT_FALSE(window->preview().isBusy());
    EXPECT_EQ(window->numChildren(), 1) << "the spinner has gone";
    EXPECT_FALSE(isLoaded(1));

    window->loadHero(unit(3));
    // The old figure's art is held until the new one is ready, and only then given back.
    EXPECT_TRUE(isLoaded(2));
    waitUntil([&] { return window->preview().assetLoaded().isReady(); });
    EXPECT_FALSE(isLoaded(2));
    window->removeFromParent(true);
    EXPECT_FALSE(isLoaded(3));
}

TEST_F(Figures, ASceneFreezesForTheLongestWishAndHeapsUpItsFallen) {
    const Ref<BattleScene> scene = make<BattleScene>();
    EXPECT_EQ(scene->graphics()->position(), (Point{68, 400}));
    scene->freezeScreen(0.25);
    scene->freezeScreen(0.125);
    // Freezes overlap instead of adding up. Of 0.25, two steps of 0.1 leave 0.05, so the third
    // step lets 0.05 through and the fourth all of 0.1. A sum of 0.375 would still hold the third
    // step at 0.
    for (const double expected : {0.0, 0.0, 0.05, 0.1})
        EXPECT_NEAR(scene->getTimeDelta(0.1), expected, 1e-9);

    const Ref<HeroView> view = figure(1);
    view->position = {.x = 300, .y = 40, .size = 35};
    scene->addHeroView(nullptr, *view);
    EXPECT_EQ(scene->getTerrainHeight(300, 40), 0);
    view->disableAndStopWhenCompleted();
    // The ground rises only once the figure has fallen, and also 10 to the side of its position; a
    // negative height is upwards.
    EXPECT_EQ(scene->getTerrainHeight(310, 40), -60);
    scene->dispose();
}

} // namespace
} // namespace velmora::test
