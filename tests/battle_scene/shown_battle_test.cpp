#include "battle/data/hero_description.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/hero.h"
#include "battle/skills/effect.h"
#include "battle/skills/script.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/model/clip_utils.h"
#include "display/bitmap.h"
#include "display/filters.h"
#include "display/render/painter.h"
#include "display/stage.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/battles/ui/scene/battle_scene.h"
#include "features/battles/ui/scene/battle_texts.h"
#include "features/battles/ui/scene/fx/fx_rules.h"
#include "features/battles/ui/scene/fx/skill_fx.h"
#include "features/battles/ui/scene/hero_status_overlay.h"
#include "features/battles/ui/scene/hero_view.h"
#include "game/assets/hero_assets.h"
#include "game/data/data_storage.h"
#include "support/battle/roster.h"
#include "support/client/battle_fixture.h"
#include "support/client/player_driver.h"

#include <set>

namespace velmora::test {
namespace {

constexpr int SHARDS = 4;
constexpr std::size_t TEAM_SIZE = 5;
constexpr int64_t PATIENCE_MS = 200'000;

class ShownBattle : public GameTest {
protected:
    ShownBattle() {
        login();
        GuiClipUtils::signal_contentMismatch().add(this,
                                                   [](const std::string& lack) { ADD_FAILURE() << lack; });
    }

    /// On auto, from its first moment.
    Ref<BattleThread> show(const Json& record, int battleground = 1) {
        Ref<BattleThread> thread = showBattle<MissionBattleThread>(
            *this, expectantOf(record.clone().set("config", "pve")), BattleScenery{battleground});
        thread->controller()->toggleAutoBattle();
        return thread;
    }

    static BattleScene& scene() { return *BattleScreen::instance().scene(); }

    const Roster roster;
};

/// Each of the texts still shown stands clear of the others.
void expectApart(const std::vector<Ref<DisplayObject>>& texts, int frame) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i]->parent() && texts[j]->parent())
                EXPECT_FALSE(texts[i]
                                 ->getBounds(&StageDriver::stage())
                                 .intersects(texts[j]->getBounds(&StageDriver::stage())))
                    << "texts " << i << " and " << j << " in frame " << frame;
}

/// A living unit's bar, once it has faded in, stays until its wave is over, whatever the unit does.
void expectBarsStay(const BattleMediatorObjects& objects, std::set<const BattleHero*>& barShown) {
    const Sprite* layer = BattleScreen::instance().scene()->layers.statusContainer.get();
    for (const Ref<BattleHero>& unit : objects.getAllHeroes()) {
        if (!unit->isInCurrentWave() || unit->view->isDying() || unit->hero->engine->complete)
            continue;
        const HeroStatusOverlay& bar = *unit->view->statusBar;
        if (barShown.contains(unit.get()))
            EXPECT_TRUE(bar.hpBarShown() && bar.graphics()->parent() == layer)
                << "the bar of unit " << unit->hero->desc->heroId << " left it";
        else if (bar.hpBarShown())
            barShown.insert(unit.get());
    }
}

class EveryUnit : public ShownBattle, public testing::WithParamInterface<int> {};

TEST_P(EveryUnit, FightsOnScreenAsItDoesHeadless) {
    std::vector<int> ids;
    for (const Json& description : roster.data["hero"].items())
        ids.push_back(description["id"].asInt());
    std::ranges::sort(ids);
    const auto teamFrom = [&](std::size_t first) {
        std::vector<int> team;
        for (std::size_t i = first; i < first + TEAM_SIZE; ++i)
            team.push_back(ids[i % ids.size()]);
        return team;
    };

    for (std::size_t first = GetParam() * 2 * TEAM_SIZE; first < ids.size();
         first += SHARDS * 2 * TEAM_SIZE) {
        SCOPED_TRACE(concat("units from ", ids[first]));
        const Json record = roster.battleRecord(teamFrom(first), {teamFrom(first + TEAM_SIZE)});
        const Ref<BattleThread> thread = show(record, std::array{1, 2, 3, 10}[GetParam()]);
        thread->controller()->action_toggleSpeedUp();

        int mostFx = 0;
        std::set<const BattleHero*> barShown;
        waitUntil(
            [&] {
                mostFx = std::max(mostFx, scene().numFx());
                for (const Ref<DisplayObject>& shown : scene().sortedContainer()->children())
                    if (!(shown->position().length() < 5000))
                        throw std::runtime_error("a figure or an fx is far off the field");
                expectBarsStay(*thread->objects(), barShown);
                return thread->completed();
            },
            PATIENCE_MS);
        EXPECT_GT(mostFx, 0);
        EXPECT_EQ(scene().numFx(), 0);

        const battle::BattleOutcome headless =
            battle::runBattleRecord(record.clone().set("progress", thread->battleResult()->progress()),
                                    *DataStorage::battleConfig().pve(), roster.tables);
        EXPECT_TRUE(headless.valid);
        EXPECT_EQ(headless.win, thread->battleResult()->victory());
        closeBattleScreen();
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, EveryUnit, testing::Range(0, SHARDS));

TEST_F(ShownBattle, SurvivorsRunOnAndTheFallenStayBehindUntilTheCameraArrives) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2, 3, 4, 5}, {{1001, 1002}, {1003}}));
    const BattleMediatorObjects& objects = *thread->objects();
    const Ref<HeroView> leader = objects.getPlayerHeroByHeroId(1)->view;
    const Ref<HeroView> fallen = objects.getEnemyHeroByHeroId(1001)->view;
    const auto onScreen = [](const HeroView& view) { return view.graphics()->localToGlobal({}).x; };

    savePicture("battle_scene_start");
    waitUntil([&] { return fallen->isDying(); });
    double leaderBefore = 0, fallenBefore = 0;
    waitUntil([&] {
        if (!scene().canBattle())
            return true;
        leaderBefore = onScreen(*leader);
        fallenBefore = onScreen(*fallen);
        return false;
    });
    EXPECT_NEAR(onScreen(*leader), leaderBefore, 40) << "nothing jumps as the next wave begins";
    EXPECT_NEAR(onScreen(*fallen), fallenBefore, 10);
    EXPECT_EQ(objects.getPlayerHeroByHeroId(1)->view, leader);

    wait(int64_t{900});
    savePicture("battle_scene_travel");
    EXPECT_EQ(leader->animation()->currentAnimation(), AnimationIdent::RUN);
    EXPECT_FALSE(fallen->isDisposed());
    waitUntil([&] { return scene().canBattle(); });
    EXPECT_TRUE(fallen->isDisposed());
}

TEST_F(ShownBattle, OnlyADefenderWhoMeetsItsTwinLooksDifferent) {
    resizeScreen(1024, 768);
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2}, {{1, 3}}), 3);
    const BattleMediatorObjects& objects = *thread->objects();
    const auto isMarked = [](const BattleHero* hero) {
        return hero->view->animation()->provider().tryAlterDefenderLook;
    };
    EXPECT_TRUE(isMarked(objects.getEnemyHeroByHeroId(1)));
    EXPECT_FALSE(isMarked(objects.getPlayerHeroByHeroId(1)));
    EXPECT_FALSE(isMarked(objects.getEnemyHeroByHeroId(3)));
    savePicture("battle_scene_twins_4x3");
}

// At 5:4 the sky stopped short of the screen's top, under a strip of the screen's bare colour.
TEST_F(ShownBattle, EveryBattlegroundCoversTheScreenInEveryShape) {
    for (int battleground : {1, 2, 3, 4, 10}) {
        const Ref<BattleThread> thread = show(roster.battleRecord({1, 2}, {{3, 4}}), battleground);
        for (auto [width, height] : {std::pair{1280, 1024}, {1024, 768}, {2560, 1080}, {1136, 640}}) {
            SCOPED_TRACE(concat("battleground ", battleground, " at ", width, 'x', height));
            resizeScreen(width, height);
            frames(2);
            const Rect field = scene().layers.background->getBounds(&stage());
            EXPECT_LE(field.x, 0);
            EXPECT_LE(field.y, 0);
            EXPECT_GE(field.right(), stage().stageWidth());
            EXPECT_GE(field.bottom(), stage().stageHeight());
        }
        closeBattleScreen();
    }
}

TEST_F(ShownBattle, AUnitMarkedSoGoesWithoutBars) {
    const Ref<BattleThread> thread = show(roster.battleRecord({76, 1}, {{2, 3, 4}}));
    const BattleMediatorObjects& objects = *thread->objects();
    Ref<BattleHero> totem;
    waitUntil([&] {
        for (const Ref<BattleHero>& hero : objects.getAllHeroes())
            if (hero->hero->getEffect("NoHpBar"))
                totem = hero;
        return totem != nullptr;
    });
    wait(int64_t{100});
    EXPECT_TRUE(totem->view->statusBar->hpBarHidden());
    EXPECT_FALSE(objects.getPlayerHeroByHeroId(76)->view->statusBar->hpBarHidden());
}

TEST_F(ShownBattle, AVampiresMarkFacesAwayFromTheWayItsBearerFaced) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2}, {{65, 3, 4}}));
    thread->controller()->action_toggleSpeedUp();
    const battle::Effect* mark = nullptr;
    waitUntil(
        [&] {
            for (const Ref<BattleHero>& hero : thread->objects()->getAllHeroes())
                mark = mark ? mark : hero->hero->getEffect("VampireUlt");
            return mark || thread->completed();
        },
        PATIENCE_MS);
    ASSERT_TRUE(mark) << "the vampires marked nobody";
    const battle::ViewTransform* turned = mark->execution->getViewTransform();
    ASSERT_TRUE(turned);
    ASSERT_LT(turned->a, 0) << "an attacker faces the defenders, and its mark the other way";
    const auto mirrored = [](const Ref<BattleSceneObject>& fx) {
        const auto* status = as<StatusFx>(fx.get());
        return status && status->graphics()->scaleX() < 0;
    };
    EXPECT_EQ(std::ranges::count_if(scene().fx(), mirrored), 1);
}

// The emblems went onto the page in the order of their skills' addresses, which differ from run to run, and
// an emblem drawn from another place on the page is smoothed a shade differently.
TEST_F(ShownBattle, AWavesEmblemsGoOntoItsPageInTheTeamsOrder) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2, 3, 4, 5}, {{6, 7, 8, 9, 10}}));
    BattleAsset& asset = *thread->getBattles().front();
    const auto graphics = make<BattleGraphicsProvider>(asset);
    std::vector<const Texture*> emblems;
    for (const battle::BattleTeamDescription* team : {&asset.playerBattleTeam(), &asset.enemyBattleTeam()})
        for (const battle::BattleHeroDescription* hero : team->heroes)
            for (const battle::BattleSkillDescription* skill : hero->skills)
                if (const Texture* emblem = graphics->lookOf(skill).emblem.get();
                    emblem && !contains(emblems, emblem))
                    emblems.push_back(emblem);
    ASSERT_GT(emblems.size(), 5u);

    // Pictures of one size lie along a shelf of the page in the order given, and on lower shelves after it.
    const auto place = [](const Texture* emblem) { return std::pair{emblem->uv().y, emblem->uv().x}; };
    for (std::size_t i = 1; i < emblems.size(); ++i) {
        const Texture* before = emblems[i - 1];
        EXPECT_EQ(&emblems[i]->root(), &before->root());
        if (emblems[i]->width() == before->width() && emblems[i]->height() == before->height())
            EXPECT_GT(place(emblems[i]), place(before)) << "emblem " << i;
    }
}

TEST_F(ShownBattle, AnUltimateStopsEverybodyButItsCaster) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2, 3}, {{1, 4, 5, 6}}), 2);
    waitUntil([&] { return scene().timeScale() == 0; });
    const auto movingFigures = [&] {
        std::vector<std::optional<Matrix>> before;
        for (const Ref<HeroView>& view : scene().heroContainer->children())
            before.push_back(view->getMarkerPosition("muzzle"));
        frames(20);
        auto was = before.begin();
        return std::ranges::count_if(scene().heroContainer->children(), [&](const Ref<HeroView>& view) {
            return view->getMarkerPosition("muzzle") != *was++;
        });
    };
    frames(2);
    EXPECT_EQ(movingFigures(), 1);
    savePicture("battle_scene_ultimate");

    waitUntil([&] { return scene().timeScale() == 1; });
    EXPECT_GT(movingFigures(), 1);
    savePicture("battle_scene_release");

    // Reordering changes no pixel, on the first frame after the release in which it saves draw calls.
    Painter painter;
    const Ref<Filter> regroup = scene().sortedContainer()->filter();
    const auto savesCalls = [&] {
        const std::size_t calls = painter.paint(stage()).calls.size();
        scene().sortedContainer()->setFilter(nullptr);
        const bool saves = calls < painter.paint(stage()).calls.size();
        scene().sortedContainer()->setFilter(regroup);
        return saves;
    };
    waitUntil(savesCalls);
    const Ref<Bitmap> regrouped = picture();
    scene().sortedContainer()->setFilter(nullptr);
    EXPECT_TRUE(ClipUtils::equalBitmaps(*regrouped, *picture()));
}

// Two blows that land together, as two heroes' on a boss who is immune to them, showed their "Immune" half
// over each other while they popped up.
TEST_F(ShownBattle, TextsThatLandTogetherOverAFigureStandApartAsTheyRise) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2}, {{3, 4}}));
    waitUntil([&] { return scene().canBattle(); });
    HeroView& over = *thread->objects()->getEnemyHeroByHeroId(3)->view;
    const Sprite& container = *scene().textController->container;
    std::vector<Ref<DisplayObject>> texts;
    for (int n = 0; n < 3; ++n) {
        scene().textController->show(over, "Immune", 0xC8D4EE, 0.85);
        texts.push_back(container.getChildAt(container.numChildren() - 1));
    }
    for (int frame = 0; frame < 60 && texts.front()->parent(); ++frame) {
        frames(1);
        if (frame == 4)
            savePicture("battle_scene_texts_together");
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_FALSE(texts[i]->getBounds(&stage()).intersects(texts[i - 1]->getBounds(&stage())))
                << "texts " << i - 1 << " and " << i << " in frame " << frame;
    }
}

// Two short numbers of one moment over a figure, as two heroes' blows on one enemy: the second stepped aside
// and stood beside the first, so that "81" and "61" read "8161".
TEST_F(ShownBattle, TwoNumbersOfOneMomentOverAFigureStandOneAboveTheOther) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2}, {{3, 4}}));
    waitUntil([&] { return scene().canBattle(); });
    HeroView& over = *thread->objects()->getEnemyHeroByHeroId(3)->view;
    const Sprite& container = *scene().textController->container;
    std::vector<Ref<DisplayObject>> numbers;
    for (const char* number : {"81", "61"}) {
        scene().textController->show(over, number, 0xFFFFFF);
        numbers.push_back(container.getChildAt(container.numChildren() - 1));
    }
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        if (!numbers[0]->parent() || !numbers[1]->parent())
            break;
        if (frame == 4)
            savePicture("battle_scene_numbers_of_one_moment");
        const Rect older = numbers[0]->getBounds(&stage());
        const Rect newer = numbers[1]->getBounds(&stage());
        EXPECT_LE(older.bottom(), newer.y) << "frame " << frame;
    }
}

// A blow that strikes two neighbours, one in each row, twice: the front one's numbers climbed into the back
// one's and covered them.
TEST_F(ShownBattle, TextsOverNeighboursStandApartAsTheyRise) {
    const Ref<BattleThread> thread = show(roster.battleRecord({1, 2}, {{3, 4}}));
    waitUntil([&] { return scene().canBattle(); });
    const Sprite& container = *scene().textController->container;
    std::vector<Ref<DisplayObject>> texts;
    for (int frame = 0; frame < 90 && (texts.empty() || texts.back()->parent()); ++frame) {
        if (frame == 0 || frame == 10)
            for (const int id : {3, 4}) {
                scene().textController->show(*thread->objects()->getEnemyHeroByHeroId(id)->view, "24 816!",
                                             0xFFD23C, 1.45);
                texts.push_back(container.getChildAt(container.numChildren() - 1));
            }
        frames(1);
        if (frame == 20)
            savePicture("battle_scene_texts_over_neighbours");
        expectApart(texts, frame);
    }
}

// Two wide numbers of one moment over two neighbours of a row: the second stepped aside and stood edge to
// edge with the first, so that they read as one, as "12722068".
TEST_F(ShownBattle, TwoNeighboursNumbersOfOneMomentKeepASpaceBetweenThem) {
    const std::vector<int> team{1, 2, 3, 4, 5};
    const Ref<BattleThread> thread = show(roster.battleRecord(team, {team}));
    waitUntil([&] { return scene().canBattle(); });
    const Sprite& container = *scene().textController->container;
    std::vector<Ref<DisplayObject>> numbers;
    // The first and the fifth stand side by side in the front row.
    for (const auto& [id, number] : {std::pair{1, "12 722!"}, std::pair{5, "20 684!"}}) {
        scene().textController->show(*thread->objects()->getEnemyHeroByHeroId(id)->view, number, 0xFFFFFF,
                                     1.45);
        numbers.push_back(container.getChildAt(container.numChildren() - 1));
    }
    for (int frame = 0; frame < 60 && numbers[0]->parent() && numbers[1]->parent(); ++frame) {
        frames(1);
        // As they pop up, when they stand nearest.
        if (frame == 0)
            savePicture("battle_scene_neighbours_numbers");
        const Rect left = numbers[0]->getBounds(&stage());
        const Rect right = numbers[1]->getBounds(&stage());
        // About a space of their font, across; or one above the other.
        const double space = left.height / 4;
        EXPECT_TRUE(left.right() + space <= right.x || left.bottom() <= right.y || right.bottom() <= left.y)
            << "frame " << frame << ": " << left.right() << " and " << right.x;
    }
}

// A blow that strikes a whole team at once: the wide numbers over two figures of a row met at their ends as
// they popped up, and the stack that they made pushed the highest ones up so far that they faded at once.
// The last figure's number ran off the screen.
TEST_F(ShownBattle, EveryNumberOfABlowOnAWholeTeamIsReadApart) {
    const std::vector<int> team{1, 2, 3, 4, 5};
    const Ref<BattleThread> thread = show(roster.battleRecord(team, {team}));
    waitUntil([&] { return scene().canBattle(); });
    const Sprite& container = *scene().textController->container;
    std::vector<Ref<DisplayObject>> texts;
    for (const int id : team) {
        scene().textController->show(*thread->objects()->getEnemyHeroByHeroId(id)->view, "24 816!", 0xFFD23C,
                                     1.45);
        texts.push_back(container.getChildAt(container.numChildren() - 1));
    }
    // Half a second, before the first of them begins to fade.
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        if (frame == 6)
            savePicture("battle_scene_texts_over_a_team");
        expectApart(texts, frame);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(concat("text ", i, " in frame ", frame));
            EXPECT_EQ(texts[i]->alpha(), 1);
            // The figure at the end of the row stands near the screen's edge.
            const Rect bounds = texts[i]->getBounds(&stage());
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.right(), stage().stageWidth());
        }
    }
}

} // namespace
} // namespace velmora::test
