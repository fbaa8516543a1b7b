#include "base/scheduler.h"
#include "clip/gui/gui_clip_utils.h"
#include "controls/layout.h"
#include "display/stage.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/billing/model/bundles.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/model/item_tooltip_texts.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/skins/model/skin_description.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_list_value_object.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/profile_storages.h"
#include "game/player/user_info.h"
#include "game/ui/images/game_image.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup.h"
#include "game/ui/text/floating_text.h"
#include "game/ui/text/game_label.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/icon_cycling.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/tooltips/item_tooltip.h"
#include "game/ui/tooltips/tooltip_layer.h"
#include "game/ui/tooltips/tooltip_view.h"
#include "support/client/player_driver.h"

namespace velmora::test {
namespace {

class Tiles : public GameTest {
protected:
    Tiles() { login(); }

    static Quad* box(double x, double y) {
        Quad* quad = stage().add<Quad>(50, 50);
        quad->setPosition(x, y);
        return quad;
    }

    static DisplayObject* hint() {
        const Sprite& layer = *TooltipLayerMediator::instance().tooltipLayer();
        return layer.numChildren() > 0 ? layer.getChildAt(0) : nullptr;
    }
};

TEST_F(Tiles, AHintShowsBesideTheFingerWhileItsSourceIsPressed) {
    TooltipHelper::setTooltip(box(100, 300), TooltipVO::text("Left"));
    Quad* right = box(900, 0);
    TooltipHelper::setTooltip(right, TooltipVO::text("Right"));

    press({110, 310});
    DisplayObject* view = hint();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->position(), (Point{155, 275 - view->height()}));
    release({110, 310});
    EXPECT_FALSE(hint());

    press({910, 10});
    EXPECT_EQ(hint(), view) << "views are reused";
    EXPECT_EQ(view->position(), (Point{875 - view->width(), 55}));
    TooltipHelper::setTooltip(right, TooltipVO::text("Changed"));
    EXPECT_TRUE(showsText("Changed"));
    right->removeFromParent();
    EXPECT_FALSE(hint());
}

// A text hint wraps past 450 units and frames its text with 20 units on every side. It is measured as it
// shows, so that it is placed by its full size: above the finger, with its foot 35 units over the touch.
TEST_F(Tiles, ATextHintWrapsALongTextInsideItsFrame) {
    Quad* source = box(100, 300);
    const auto measure = [&](const std::string& words) {
        TooltipHelper::setTooltip(source, TooltipVO::text(words));
        press({110, 310});
        auto* view = as<Sprite>(hint());
        const GameLabel* label = nullptr;
        for (int n = 0; view && n < view->numChildren() && !label; ++n)
            label = as<GameLabel>(view->getChildAt(n));
        if (!label) {
            ADD_FAILURE() << "no text";
            return Rect{};
        }
        const Rect text = label->getBounds(view);
        EXPECT_EQ(text.x, 20);
        EXPECT_EQ(text.y, 20);
        EXPECT_EQ(view->width(), text.width + 40);
        EXPECT_EQ(view->height(), text.height + 40);
        wait(50);
        EXPECT_EQ(label->getBounds(view), text) << "measured as it showed";
        EXPECT_EQ(view->y() + view->height(), 275);
        release({110, 310});
        return text;
    };
    const Rect line = measure("A short hint");
    std::string many;
    for (int n = 0; n < 40; ++n)
        many += "words ";
    const Rect wrapped = measure(many);
    EXPECT_LE(wrapped.width, 450);
    EXPECT_GT(wrapped.height, 2 * line.height);
}

/// A box that is its own hint's source, and tells the layer so by events that travel up to the stage.
class SelfHintingBox : public Quad, public ITooltipSource {
public:
    TooltipVO vo = TooltipVO::text("Own");

    SelfHintingBox() : Quad(50, 50) {}

    const TooltipVO* tooltipVO() override { return &vo; }
    DisplayObject* graphics() override { return this; }
    void send(std::string_view type) {
        TooltipEvent event;
        event.type = type;
        bubble(event);
    }
};

TEST_F(Tiles, ASourceRegistersUpdatesAndLeavesByEventsToTheStage) {
    const auto source = make<SelfHintingBox>();
    stage().add<Sprite>()->addChild(source);
    source->setPosition(100, 300);
    press({110, 310});
    EXPECT_FALSE(hint()) << "not registered yet";
    release({110, 310});

    source->send(TooltipEventType::SOURCE_ADDED);
    press({110, 310});
    EXPECT_TRUE(showsText("Own"));
    source->vo = TooltipVO::text("Changed");
    source->send(TooltipEventType::SOURCE_UPDATED);
    EXPECT_TRUE(showsText("Changed"));
    source->send(TooltipEventType::SOURCE_REMOVED);
    EXPECT_FALSE(hint());
    release({110, 310});
    press({110, 310});
    EXPECT_FALSE(hint());
    release({110, 310});
}

TEST_F(Tiles, AShortPressAnEmptyTextAndARemovedHintShowNothing) {
    Quad* source = box(100, 300);
    TooltipVO slow = TooltipVO::text("Slow");
    slow.showTimeout = TooltipVO::TIMEOUT_NORMAL;
    TooltipHelper::setTooltip(source, slow);
    tap(source);
    wait(500);
    EXPECT_FALSE(hint());

    press({110, 310});
    wait(300);
    EXPECT_TRUE(hint());
    TooltipHelper::removeTooltip(source);
    EXPECT_FALSE(hint());
    release({110, 310});

    TooltipHelper::setTooltip(source, TooltipVO::text(""));
    press({110, 310});
    EXPECT_FALSE(hint());
}

// Gear, and the scroll that makes it, name the level that the gear needs; a hero's soul stones say how many
// more the player needs, a titan's give their description.
TEST_F(Tiles, AnItemHintNamesTheGearsLevelOrTheStonesStillNeeded) {
    const auto tile = popupTheme().create<InventoryItemRenderer>("inventory_tile");
    stage().addChild(tile->graphics());
    const GearItemDescription* gear = DataStorage::gear().getById(10);
    const ScrollItemDescription* scroll = nullptr;
    for (const ScrollItemDescription* candidate : DataStorage::scroll().getList())
        if (candidate->gear)
            scroll = candidate;
    ASSERT_TRUE(scroll);
    const HeroDescription* hero = DataStorage::hero().getHeroById(1);
    const auto titanStones = make<InventoryFragmentItem>(DataStorage::titan().getPlayableTitans().front(), 1);
    const std::pair<Ref<InventoryItem>, std::string> cases[] = {
        {make<InventoryItem>(gear, 2), "Required hero level: 7"},
        {make<InventoryItem>(scroll, 1), concat("Required hero level: ", scroll->gear->heroLevel)},
        {make<InventoryFragmentItem>(hero, 1),
         InventoryItemInfoTooltipDataFactory::getHeroFragmentDesc(hero)},
        {titanStones, titanStones->descText()},
    };
    for (const auto& [item, text] : cases) {
        SCOPED_TRACE(item->name());
        tile->setData(item);
        press(centerOf(tile->graphics()));
        EXPECT_TRUE(showsText(text));
        release(centerOf(tile->graphics()));
    }
}

// Up to four heroes fill the four places; beyond that the plate stands in the fourth and counts every hero
// that no portrait shows, the one that it displaces too, so that the portraits and the count add up to the
// heroes.
TEST_F(Tiles, AGearHintShowsFourHeroesOrThreeAndACountOfTheRest) {
    const auto clip = popupTheme().create<GearTooltipClip>("tooltip_gear");
    const auto view = make<LayoutGroup>();
    const InventoryItem gear(DataStorage::gear().getById(10), 1);
    ASSERT_EQ(clip->hero.size(), 4u);
    for (const auto& [heroes, portraits, plate] :
         {std::tuple{4, 4, ""}, {5, 3, "+2"}, {6, 3, "+3"}, {1, 1, ""}}) {
        SCOPED_TRACE(heroes);
        clip->fill(*view, gear, gear.name(), "",
                   std::vector(heroes, make<HeroEntryValueObject>(DataStorage::hero().getHeroById(3))));
        int shown = 0;
        for (const auto& portrait : clip->hero)
            shown += portrait->graphics()->visible();
        EXPECT_EQ(shown, portraits);
        EXPECT_EQ(clip->hero_plus_count->graphics()->visible(), *plate != '\0');
        if (*plate)
            EXPECT_EQ(clip->hero_plus_count->tf_plus_amount->text(), plate);
    }
}

TEST_F(Tiles, AQuestChipShowsAResourceBareAndAnyOtherItemOnItsPlate) {
    const auto chip = popupTheme().create<QuestRewardItemRenderer>("reward_chip");
    stage().addChild(chip->graphics());
    struct Case {
        Ref<InventoryItem> item;
        bool bare;
        bool plated;
    };
    const Case cases[] = {
        {make<InventoryItem>(DataStorage::pseudo().XP, 20), true, false},
        {make<InventoryFragmentItem>(DataStorage::hero().getById(1), 10), false, true},
        {make<InventoryItem>(DataStorage::pseudo().COIN, 3000), true, false},
        // Raid tickets stand beside the currencies in panels and prices, so they draw as those do.
        {make<InventoryItem>(DataStorage::consumable().getById(10), 2), true, false},
        {make<InventoryItem>(DataStorage::border().getById(2)), false, false},
        {make<InventoryItem>(DataStorage::gear().getById(10), 2), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->name());
        chip->setData(c.item);
        EXPECT_EQ(chip->icon_coin->graphics()->visible(), c.bare);
        EXPECT_EQ(chip->icon_bg->graphics()->visible(), c.plated);
        EXPECT_EQ(chip->icon->graphics()->visible(), c.plated);
        if (c.bare)
            EXPECT_NE(chip->icon_coin->image()->texture(), GuiClipUtils::missingTexture());
        EXPECT_DOUBLE_EQ(chip->bg->image()->getBounds(chip->graphics()).right(),
                         chip->tf_amount->x() + chip->tf_amount->width() + 10)
            << "the plate reaches just past the amount";
    }
}

TEST_F(Tiles, APictureLoadsBehindASpinnerAndAReplacedLoadNeverArrives) {
    Sprite* holder = stage().add<Sprite>();
    Image* image = holder->add<Image>(popupTheme().getTexture("white"));
    const ImageDataRef remote = ImageData::rsx("dialog_level_up.rsx", "mechanic_arena");
    Texture* star = popupTheme().getTexture("starIcon");

    GameImage::from(image).setImage(remote);
    EXPECT_FALSE(image->visible());
    EXPECT_EQ(holder->numChildren(), 2);
    GameImage::from(image).setImage(ImageData::staticTexture(star));
    EXPECT_EQ(holder->numChildren(), 1);
    wait(1000);
    EXPECT_EQ(image->texture(), star);

    GameImage::from(image).setImage(remote);
    waitUntil([&] { return image->visible(); });
    const Ref<Texture> loaded = image->texture();
    EXPECT_FALSE(loaded->isDisposed());
    image->dispose();
    EXPECT_TRUE(loaded->isDisposed()) << "the last user frees the file";
}

// The spinner turns by an eighth of a turn ten times a second, and rests while it is off the stage.
TEST_F(Tiles, TheSpinnerTurnsInEighthsAndRestsOffTheStage) {
    const auto spinner = SpinnerSprite::create();
    Sprite* view = spinner->graphics();
    stage().addChild(view);
    spinner->play();
    wait(250);
    EXPECT_NEAR(view->rotation(), 2 * PI / 8 * 2, 1e-9);
    EXPECT_EQ(view->scaleX(), -1) << "mirrored, so that it turns clockwise";
    wait(600);
    EXPECT_NEAR(view->rotation(), 0, 1e-9) << "a whole turn in 800 ms";
    view->removeFromParent();
    wait(300);
    EXPECT_NEAR(view->rotation(), 0, 1e-9);
    stage().addChild(view);
    wait(150);
    EXPECT_NEAR(view->rotation(), 2 * PI / 8, 1e-9);
    spinner->stop();
    wait(300);
    EXPECT_NEAR(view->rotation(), 2 * PI / 8, 1e-9);
    spinner->dispose();
}

TEST_F(Tiles, AnUnknownPictureFileIsReported) {
    const auto image = make<Image>();
    GameImage::from(image).setImage(ImageData::simpleFile("nowhere.png"));
    EXPECT_EQ(image->texture(), popupTheme().missing_texture());
    EXPECT_THAT(takeErrors(), testing::Contains("icon not found"));
}

TEST_F(Tiles, AFloatingTextRisesAndGoes) {
    FloatingTextContainer::show("+5 Strength", nullptr, Point{400, 300}, 300);
    const Ref<DisplayObject> label = global<FloatingTextContainer>().getChildAt(0);
    wait(800);
    EXPECT_EQ(label->x(), 250);
    EXPECT_NEAR(label->alpha(), 0.75, 0.03);
    wait(900);
    EXPECT_NEAR(label->y(), 300 - 53, 2);
    EXPECT_FALSE(label->parent());
}

class GearPool : public Object, public IInventoryItemHolder {
public:
    int draws = 0;

    Ref<InventoryItem> getItem(const IInventoryItemReceiver&) override {
        return make<InventoryItem>(DataStorage::gear().getById(++draws));
    }
};

TEST_F(Tiles, CyclingTilesChangeInTurnAndRest) {
    const auto pool = make<GearPool>();
    const auto queue = make<RunnableQueue>();
    for (int i = 0; i < 3; ++i)
        queue->add(make<ChangeIconsAnimItem>(popupTheme().create<PlayerInventoryItemTile>("inventory_tile"),
                                             pool, 100));
    queue->setDelay(1400);
    queue->start();
    wait(1650);
    EXPECT_EQ(pool->draws, 6);
    wait(200);
    EXPECT_EQ(pool->draws, 7);
    queue->dispose();
    wait(3000);
    EXPECT_EQ(pool->draws, 7);
}

// The tile under the finger keeps its prize through its turns; the turns themselves go on, and so do the
// others.
TEST_F(Tiles, AHeldTileKeepsItsItemAndTheQueueGoesOn) {
    const auto pool = make<GearPool>();
    const auto queue = make<RunnableQueue>();
    const auto held = popupTheme().create<PlayerInventoryItemTile>("inventory_tile");
    stage().addChild(held->graphics());
    queue->add(make<ChangeIconsAnimItem>(held, pool, 100));
    queue->add(
        make<ChangeIconsAnimItem>(popupTheme().create<PlayerInventoryItemTile>("inventory_tile"), pool, 100));
    ASSERT_EQ(pool->draws, 2) << "each tile shows its first item at once";

    press({10, 10});
    queue->start();
    wait(350);
    EXPECT_EQ(pool->draws, 3) << "only the other tile changed, at 200 ms";
    release({10, 10});
    wait(200);
    EXPECT_EQ(pool->draws, 5) << "the released tile changes again at its next turn, at 500 ms";
    queue->dispose();
}

/// Notes when it runs, and completes so long after, or at once.
class TimedStep : public IRunnable {
public:
    TimedStep(std::vector<int64_t>& runs, int delay) : _runs(runs), _delay(delay) {}

    void run() override {
        _runs.push_back(Scheduler::instance().now());
        if (_delay == 0)
            return complete.dispatch();
        _timer.start(_delay, {this, [this] { complete.dispatch(); }});
    }

private:
    std::vector<int64_t>& _runs;
    int _delay;
    Timer _timer;
};

// Without a rest the next round starts as the last step completes; a round of instant steps alone waits for
// the next turn, or it would never give the turn back.
TEST_F(Tiles, AQueueWithoutARestGoesStraightOnAndInstantStepsStillGiveTheTurnBack) {
    for (const int delay : {100, 0}) {
        SCOPED_TRACE(delay);
        std::vector<int64_t> runs;
        const auto queue = make<RunnableQueue>();
        queue->add(make<TimedStep>(runs, delay));
        const int64_t start = Scheduler::instance().now();
        queue->start();
        wait(350);
        queue->dispose();
        ASSERT_GE(runs.size(), 2u);
        if (delay > 0) {
            EXPECT_EQ(runs.size(), 4u);
            EXPECT_EQ(runs[3] - start, 300);
        }
    }
}

// A second start begins again at the first step; the step that was running no longer moves the queue.
TEST_F(Tiles, AQueueStartedAgainBeginsFromItsFirstStep) {
    std::vector<int64_t> first;
    std::vector<int64_t> second;
    const auto queue = make<RunnableQueue>();
    queue->start();
    queue->add(make<TimedStep>(first, 100));
    queue->add(make<TimedStep>(second, 100));
    const int64_t start = Scheduler::instance().now();
    queue->start();
    wait(150);
    queue->start();
    wait(200);
    queue->dispose();
    const auto since = [start](const std::vector<int64_t>& runs) {
        return mapped(runs, [start](int64_t at) { return at - start; });
    };
    EXPECT_EQ(since(first), (std::vector<int64_t>{0, 150, 350}));
    EXPECT_EQ(since(second), (std::vector<int64_t>{100, 250}));
}

/// Hands out what it was given, over and over.
class OnePool : public Object, public IInventoryItemHolder {
public:
    explicit OnePool(Ref<InventoryItem> item) : _item(std::move(item)) {}

    Ref<InventoryItem> getItem(const IInventoryItemReceiver&) override { return _item; }

private:
    Ref<InventoryItem> _item;
};

// A bundle's skin shows as that skin's fragments, whose hint says whether the player has the skin's hero; a
// plain hero item would say what the hero is.
TEST_F(Tiles, ACyclingTileShowsABundlesSkinAsTheSkin) {
    const BundleHeroReward& reward = *DataStorage::bundle().getBundleHeroReward(3);
    ASSERT_TRUE(reward.skin);
    const auto tile = popupTheme().create<PlayerInventoryItemTile>("inventory_tile");
    stage().addChild(tile->graphics());
    const auto step =
        make<ChangeIconsAnimItem>(tile, make<OnePool>(make<BundleRewardHeroInventoryItem>(&reward)), 100);

    press({10, 10});
    EXPECT_TRUE(showsText(player().heroes->getById(reward.skin->heroId) ? "A new look for your hero."
                                                                        : "The skin waits for the hero."));
    release({10, 10});
    step->dispose();
}

TEST_F(Tiles, AHeroListEntryFollowsItsHeroFromFragmentsToOwned) {
    const HeroDescription* hero = nullptr;
    for (const HeroDescription* candidate : DataStorage::hero().getPlayableHeroes())
        if (!player().heroes->getById(candidate->id))
            hero = candidate;
    const auto entry = make<PlayerHeroListValueObject>(hero, player());
    int changes = 0;
    entry->signal_updateOwnershipStatus.add(this, [&] { ++changes; });

    RewardData fragments;
    fragments.addFragmentItem(hero, entry->maxFragments() / 2);
    player().takeReward(fragments);
    EXPECT_EQ(entry->sortValue(), 500);
    player().takeReward(fragments);
    EXPECT_EQ(entry->sortValue(), 1'000'000);

    player().heroes->addRewardHeroes({{hero}});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(entry->sortValue(), 1000 + entry->getPower());
}

TEST_F(Tiles, ATitanListEntryRanksByAThirdOfItsStonesThenAsSummonableThenByPower) {
    const TitanDescription* titan = nullptr;
    for (const TitanDescription* candidate : DataStorage::titan().getPlayableTitans())
        if (!player().titans->getById(candidate->id))
            titan = candidate;
    ASSERT_NE(titan, nullptr);
    const auto entry = make<PlayerTitanListValueObject>(titan, player());
    const int needed = entry->maxFragments();

    RewardData third;
    third.addFragmentItem(titan, needed / 3);
    player().takeReward(third);
    EXPECT_EQ(entry->sortValue(), needed / 3 * 1000 / needed);
    RewardData rest;
    rest.addFragmentItem(titan, needed - needed / 3);
    player().takeReward(rest);
    EXPECT_EQ(entry->sortValue(), 1'000'000);

    player().titans->addRewardTitans({{titan}});
    EXPECT_EQ(entry->sortValue(), 1000 + entry->getPower());
    entry->dispose();
}

// A hero wears the textures that its colour names, one without a known colour the white ones; a titan wears
// its element's background, the hexagon frame (the super one when it is ultra) and the silver plate.
TEST_F(Tiles, AUnitsPortraitWearsTheTexturesOfItsColourOrItsElement) {
    const HeroColor* orange = DataStorage::enums().getById_HeroColor(10);
    ASSERT_TRUE(orange);
    const auto texture = [](const char* name) { return popupTheme().getTexture(name); };
    struct Case {
        Json unit;
        Texture* frame;
        Texture* background;
        Texture* plate;
    };
    const Case cases[] = {
        {Json::object({{"id", 1}, {"color", 10}}), orange->frameAsset(), orange->backgroundAsset(),
         orange->levelBackgroundAsset()},
        {Json::object({{"id", 1}, {"color", 99}}), texture("border_hero_white"), texture("bg_hero_white"),
         texture("level_white")},
        {Json::object({{"id", 4010}}), texture("border_hexagon_titan"), texture("bg_titan_fire"),
         texture("level_silver")},
        {Json::object({{"id", 4023}}), texture("border_hexagon_super_titan"), texture("bg_titan_earth"),
         texture("level_silver")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit.toString());
        const auto unit = UnitUtils::createEntryValueObjectFromRawData(c.unit);
        EXPECT_EQ(unit->qualityFrame(), c.frame);
        EXPECT_EQ(unit->qualityBackground(), c.background);
        EXPECT_EQ(unit->levelBackgroundAssetTexture(), c.plate);
    }
    EXPECT_NE(orange->frameAsset(), texture("border_hero_white"));
}

// A short team stands in the middle of its row, as a full one does; a reversed row keeps it at its edge, and
// a row of a list at its start.
TEST_F(Tiles, AShortTeamStandsInTheMiddleOfItsRow) {
    const auto row = popupTheme().create<MiniHeroTeamRenderer>("mini_team");
    const auto team = [](int size) {
        UnitValueObjects units;
        for (int id = 1; id <= size; ++id)
            units.push_back(
                UnitUtils::createEntryValueObjectFromRawData(Json::object({{"id", id}, {"level", 10}})));
        return units;
    };
    const auto slotX = [&](const MiniHeroTeamRenderer* of = nullptr) {
        std::vector<double> xs;
        for (const auto& slot : (of ? of : row.get())->hero)
            xs.push_back(slot->graphics()->x());
        return xs;
    };
    const size_t slots = row->hero.size();
    ASSERT_GE(slots, 4u);
    const std::vector<double> drawn = slotX();
    const double middle = (drawn.front() + drawn.back()) / 2;

    for (const size_t shown : {size_t{1}, slots - 2, slots - 1}) {
        row->setUnitTeam(team(static_cast<int>(shown)));
        const std::vector<double> xs = slotX();
        EXPECT_DOUBLE_EQ((xs[0] + xs[shown - 1]) / 2, middle) << shown << " shown";
        EXPECT_TRUE(row->hero[shown - 1]->graphics()->visible());
        EXPECT_FALSE(row->hero[shown]->graphics()->visible());
    }
    row->setUnitTeam(team(static_cast<int>(slots)));
    EXPECT_EQ(slotX(), drawn);

    row->setReversed(true);
    row->setUnitTeam(team(2));
    EXPECT_EQ(slotX(), drawn);
    EXPECT_TRUE(row->hero[slots - 1]->graphics()->visible());

    const auto listed =
        popupTheme().create<MiniHeroTeamRenderer>("mini_team", MiniHeroTeamRenderer::ShortTeam::AtStart);
    listed->setUnitTeam(team(2));
    EXPECT_EQ(slotX(listed.get()), drawn);
    EXPECT_TRUE(listed->hero[0]->graphics()->visible());
    EXPECT_GT(listed->shownRight(), drawn[1]);
    EXPECT_LE(listed->shownRight(), drawn[2]) << "what follows may close up to the second portrait";
}

// The counter's place and when it shows set the three tiles apart: a titan's counter rises clear of its cut
// corner, and the next item puts it back.
TEST_F(Tiles, EachTileShowsItsCounterForItsOwnAmounts) {
    const auto titan = [](int amount) {
        return make<InventoryItem>(DataStorage::titan().getPlayableTitans().front(), amount);
    };
    const auto gear = [](int amount) { return make<InventoryItem>(DataStorage::gear().getById(10), amount); };

    const auto tile = popupTheme().create<InventoryItemRenderer>("inventory_tile");
    const double boundY = tile->item_counter->graphics()->y();
    tile->setData(titan(1));
    EXPECT_LT(tile->item_counter->graphics()->y(), boundY);
    EXPECT_TRUE(tile->item_counter->graphics()->visible());
    tile->setData(gear(1));
    EXPECT_EQ(tile->item_counter->graphics()->y(), boundY);
    EXPECT_TRUE(tile->item_counter->graphics()->visible()) << "this tile shows every amount";

    const auto button = popupTheme().create<PlayerInventoryItemTile>("inventory_tile");
    const auto reward = popupTheme().create<RewardItemClip>("inventory_tile");
    for (const int amount : {0, 1, 2}) {
        SCOPED_TRACE(amount);
        button->setData(*gear(amount));
        EXPECT_EQ(button->item_counter->graphics()->visible(), amount > 0);
        reward->setData(gear(amount));
        EXPECT_EQ(reward->item_counter->graphics()->visible(), amount > 1);
    }
    button->disableCounter();
    EXPECT_FALSE(button->item_counter->graphics()->visible());
    button->setData(*gear(2));
    EXPECT_TRUE(button->item_counter->graphics()->visible()) << "only until the next item";
    reward->dispose();
}

// A leading 1 is drawn one unit to the left; a portrait that hides league borders shows border 0 whatever the
// player wears, and without a player it shows the first avatar with neither level nor plate.
TEST_F(Tiles, APortraitCentresItsLevelAndShowsTheBorderItMay) {
    const auto portrait = PlayerPortraitClip::create();
    const double boundX = portrait->tf_level->x();
    for (const auto& [level, shift] : {std::pair{1, 1}, {10, 1}, {123, 1}, {9, 0}, {23, 0}}) {
        portrait->setLevel(level);
        EXPECT_EQ(portrait->tf_level->x(), boundX - shift) << level;
    }

    const BorderDescription* worn = DataStorage::border().getById(2);
    const ImageDataRef& borderZero =
        DataStorage::border().getItemById(PlayerPortraitClip::DEFAULT_BORDER_ID)->icon;
    const UserInfo info(Json::object({{"borderId", worn->id}, {"level", 30}, {"avatarId", 5}}));
    portrait->setData(&info);
    EXPECT_EQ(GameImage::from(portrait->border).image(), worn->icon);

    const auto plain = popupTheme().create<PlayerPortraitClip>("playerPortraitClip", true);
    plain->setData(&info);
    EXPECT_EQ(GameImage::from(plain->border).image(), borderZero);
    plain->setBorder(worn->id);
    EXPECT_EQ(GameImage::from(plain->border).image(), borderZero);

    portrait->setData(nullptr);
    EXPECT_EQ(GameImage::from(portrait->border).image(), borderZero);
    EXPECT_EQ(portrait->portrait->data(), DataStorage::playerAvatar().getAvatarById(1));
    EXPECT_FALSE(portrait->tf_level->visible());
    EXPECT_FALSE(portrait->level_plate->graphics()->visible());
}

TEST_F(Tiles, StarsStandCloserInFivesAndOneAnimatedStarStandsForSixAndUp) {
    HeroStarDisplay* stars = stage().add<HeroStarDisplay>();
    const auto images = [&] {
        std::vector<Image*> shown;
        for (const Ref<DisplayObject>& child : stars->children())
            if (Image* star = as<Image>(child))
                shown.push_back(star);
        return shown;
    };
    stars->setValue(5);
    EXPECT_EQ(images().size(), 5u);
    EXPECT_EQ(stars->layout().horizontalGap, -5);
    stars->setValue(3);
    EXPECT_EQ(images().size(), 3u);
    EXPECT_EQ(stars->layout().horizontalGap, -3);
    stars->setValue(7);
    EXPECT_TRUE(images().empty());
    EXPECT_EQ(stars->numChildren(), 1);
    stars->setDisabled(true);
    EXPECT_EQ(stars->alpha(), 0.5) << "the animated star dims";
    stars->setValue(2);
    ASSERT_EQ(images().size(), 2u);
    for (const Image* star : images())
        EXPECT_EQ(star->color(), Color(0x777777));
    EXPECT_EQ(stars->alpha(), 1);
}

// The old price shows crossed out only beside a new one that is not 0, whichever of the two comes first.
TEST_F(Tiles, ASalePriceShowsTheOldOneOnlyBesideANewOneThatIsNotNought) {
    const auto button = popupTheme().create<CostButtonWithSale>("cost_button_sale");
    const auto price = [](int amount) { return InventoryItem(DataStorage::pseudo().STARMONEY, amount); };
    const auto showsSale = [&] {
        const bool sale = button->block_old_cost->graphics()->visible();
        EXPECT_EQ(button->tf_new_cost->visible(), sale);
        EXPECT_NE(button->tf_item_cost->visible(), sale);
        return sale;
    };
    const InventoryItem old = price(150);
    button->setOldCost(&old);
    EXPECT_FALSE(showsSale()) << "no new price yet";
    button->setCost(price(100));
    EXPECT_TRUE(showsSale());
    EXPECT_EQ(button->block_old_cost->tf->text(), "150");
    EXPECT_EQ(button->tf_new_cost->text(), "100");
    validateTree(*button->graphics());
    const Rect line = button->block_old_cost->line->graphics()->getBounds(button->graphics());
    const Rect sold = button->tf_new_cost->getBounds(button->graphics());
    EXPECT_GE(sold.x - line.right(), 4) << "the line through the old price stops clear of the new one";
    button->setOldCost(nullptr);
    EXPECT_FALSE(showsSale());
    EXPECT_EQ(button->tf_item_cost->text(), "100");
    validateTree(*button->graphics());
    const Rect area = button->layout_cost->graphics()->getBounds(button->graphics());
    const Rect icon = button->icon_currency->graphics()->getBounds(button->graphics());
    const Rect amount = button->tf_item_cost->getBounds(button->graphics());
    EXPECT_NEAR((icon.x + amount.right()) / 2, area.center().x, 0.5) << "icon and amount stand in the middle";
    button->setOldCost(&old);
    button->setCost(price(0));
    EXPECT_FALSE(showsSale());
    EXPECT_EQ(button->tf_item_cost->text(), "0");
}

TEST_F(Tiles, ACostPlateRunsThirtyTwoPastItsAmount) {
    const auto panel = popupTheme().create<CostPanel>("cost_panel");
    const auto cost = make<InventoryItem>(DataStorage::pseudo().COIN, 2500);
    panel->setCostData(cost);
    ASSERT_TRUE(panel->pricePlate);
    EXPECT_EQ(panel->pricePlate->image()->width(), panel->tf_item_cost->width() + 32);
    panel->tf_item_cost->setText("changed elsewhere");
    panel->setCostData(cost);
    EXPECT_EQ(panel->tf_item_cost->text(), "changed elsewhere") << "the same price is shown once";
}

} // namespace
} // namespace velmora::test
