/*
 * Exercises the display tree on the fixture's stage: transforms and bounds, texture swaps,
 * signals, bubbling events, sorting, ownership and the stage's own size. Listeners append to a
 * shared log, and the tests then compare the whole log, so a missing, repeated or misplaced call
 * fails alike. Several listeners change the tree while it is being walked, which fixes what a walk
 * must withstand.
 */
#include "display/image.h"
#include "display/stage.h"
#include "support/display/stage_fixture.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;

class DisplayList : public StageTest {
protected:
    // The name is captured by value, since the listeners run after this call has returned.
    // Listeners run in the order they were added, so watch an object before adding a listener that
    // changes the tree.
    void watchStage(DisplayObject* object, const std::string& name) {
        object->signal_addedToStage.add(object, [this, name] { log.push_back("+" + name); });
        object->signal_removedFromStage.add(object, [this, name] { log.push_back("-" + name); });
    }

    // GoogleTest builds a new fixture for each test, so the log starts empty.
    std::vector<std::string> log;
};

TEST_F(DisplayList, AMatrixSurvivesBeingDecomposedAndComposedAgain) {
    // Among these are mirrored, turned and skewed matrices, and a last one that flattens
    // everything to a point and has no inverse.
    const Matrix cases[] = {{2, 0, 0, 3, 5, 6},   {-1, 0, 0, 1, 0, 0},  {0, 1, -1, 0, 0, 0},
                            {0, -2, -3, 0, 1, 1}, {1, 0.5, 0, 1, 0, 0}, Matrix::rotation(2.5),
                            {0, 0, 0, 0, 4, 4}};
    for (const Matrix& matrix : cases) {
        auto quad = make<Quad>(1, 1);
        quad->setPivot(3, 3);
        quad->setTransformationMatrix(matrix);
        // Moving x by one must shift any point by exactly (1, 0), whatever the pivot. In the first
        // case (7, 11) lands on (19, 39), then on (20, 39).
        quad->setX(quad->x() + 1);
        const Point moved = quad->localToGlobal({7, 11}) - matrix.transform({7, 11});
        EXPECT_NEAR(moved.x, 1, 1e-9);
        EXPECT_NEAR(moved.y, 0, 1e-9);
    }
}

TEST_F(DisplayList, BoundsAreGivenInAnySpaceAndWidthRescales) {
    auto* left = stage().add<Sprite>();
    auto* right = stage().add<Sprite>();
    left->setPosition(100, 0);
    left->setScaleX(-2);
    right->setPosition(50, 10);
    auto* quad = left->add<Quad>(10, 20);
    quad->setX(5);

    // The quad spans 5 to 15 in its parent, and 100 - 2 * 15 = 70 to 100 - 2 * 5 = 90 on the
    // stage.
    EXPECT_EQ(quad->getBounds(&stage()), (Rect{70, 0, 20, 20}));
    EXPECT_EQ(quad->getBounds(right), (Rect{20, -10, 20, 20}));
    left->setWidth(40);
    // The width was 20 at scale -2, so 40 doubles the scale and keeps its sign.
    EXPECT_EQ(left->scaleX(), -4);
    left->setClipRect(Rect{0, 0, 8, 8});
    // The clip is in the sprite's own space: 5 to 15 is cut at 8, leaving a width of 3.
    EXPECT_EQ(left->localBounds(), (Rect{5, 0, 3, 8}));
}

TEST_F(DisplayList, SliceImagesTakeScaleAsSizeAndImagesKeepTheirsOnASwap) {
    auto panel = make<Scale9Image>(Scale9Textures{Texture::fromColor(30, 20, 0), {10, 5, 10, 10}});
    panel->setTransformationMatrix({-4, 0, 0, 2, 0, 0});
    // The scale goes into the size, 30 * 4 by 20 * 2, and only the mirroring stays in the scale.
    EXPECT_EQ(panel->localBounds(), (Rect{0, 0, 120, 40}));
    EXPECT_EQ(panel->scaleX(), -1);

    auto image = make<Image>(Texture::fromColor(8, 8, 0));
    image->setTexture(Texture::fromColor(32, 32, 0));
    EXPECT_EQ(image->width(), 8);
    image->readjustSize();
    EXPECT_EQ(image->width(), 32);
}

TEST_F(DisplayList, StageSignalsReachTheSubtreeOnceEvenWhenListenersChangeIt) {
    auto window = make<Sprite>();
    auto* button = window->add<Sprite>();
    watchStage(window, "window");
    watchStage(button, "button");
    auto late = make<Sprite>();
    watchStage(late, "late");
    // Runs while the window's arrival is still being announced: the late child must be told once,
    // not again when the walk goes on to the children.
    window->signal_addedToStage.add(window, [&] { window->addChild(late); });
    window->signal_removedFromStage.add(window, [&] { window->removeFromParent(); });

    stage().addChild(window);
    window->removeFromParent();

    EXPECT_THAT(log, ElementsAre("+window", "+late", "+button", "-window", "-button", "-late"));
    EXPECT_EQ(button->stage(), nullptr);
    // The button is inside the window, so this would close a cycle.
    EXPECT_THROW(button->addChild(window), std::invalid_argument);
}

TEST_F(DisplayList, FramesReachOnlyWhatIsOnTheStage) {
    auto* first = stage().add<Sprite>();
    auto* second = stage().add<Sprite>();
    first->signal_enterFrame.add(first, [&] {
        log.push_back("first");
        // The second sprite leaves before its turn in the same frame, so it must not be called at
        // all.
        second->removeFromParent();
        first->removeFromParent();
    });
    second->signal_enterFrame.add(second, [&] { log.push_back("second"); });
    frames(2);
    EXPECT_THAT(log, ElementsAre("first"));
}

// A frame walks only the branches that hold a listener, so a branch that listens must be found wherever it
// goes, still parents first and in the order of the children.
TEST_F(DisplayList, FramesFollowAListeningBranchWhereverItGoes) {
    auto* left = stage().add<Sprite>();
    auto* right = stage().add<Sprite>();
    auto branch = make<Sprite>();
    // The listener sits two levels below the branch that moves.
    auto* leaf = branch->add<Sprite>()->add<Sprite>();
    leaf->signal_enterFrame.add(leaf, [&] { log.push_back("leaf"); });
    right->signal_enterFrame.add(right, [&] { log.push_back("right"); });

    left->addChild(branch);
    frames(1);
    right->addChild(branch);
    frames(1);
    branch->removeFromParent();
    frames(1);
    left->addChild(branch);
    leaf->signal_enterFrame.removeAll(leaf);
    frames(1);
    // By frame: leaf, right; then right, leaf, as the parent comes first; then right alone, twice.
    EXPECT_THAT(log, ElementsAre("leaf", "right", "right", "leaf", "right", "right"));
}

TEST_F(DisplayList, EventsBubbleWithTheirDataUntilStopped) {
    struct Shout : DisplayEvent {
        std::string word;
    };
    auto* outer = stage().add<Sprite>();
    auto* inner = outer->add<Sprite>();
    // The event must still reach the outer sprite, although the inner one has no parent by then.
    inner->on<Shout>().add(inner, [&] { inner->removeFromParent(true); });
    outer->on<Shout>().add(outer, [&](Shout& shout) {
        log.push_back(shout.word);
        shout.stopPropagation();
    });
    stage().on<Shout>().add(outer, [&] { log.push_back("stage"); });

    Shout shout{{}, "hey"};
    inner->bubble(shout);
    EXPECT_THAT(log, ElementsAre("hey"));
    EXPECT_EQ(shout.target, inner);
}

TEST_F(DisplayList, SortingIsStable) {
    auto sprite = make<Sprite>();
    for (const auto& [name, y] : {std::pair{"a", 5}, {"b", -1}, {"c", 5}, {"d", 0}}) {
        auto* child = sprite->add<Sprite>();
        child->setName(name);
        child->setY(y);
    }
    sprite->sortChildren([](const DisplayObject& a, const DisplayObject& b) { return a.y() < b.y(); });
    for (const auto& child : sprite->children())
        log.push_back(child->name());
    // "a" and "c" share y 5 and keep the order in which they were added.
    EXPECT_THAT(log, ElementsAre("b", "d", "a", "c"));
}

TEST_F(DisplayList, ACompanionLivesWhileItsObjectHasAParent) {
    struct Element : Object {
        Ref<Sprite> graphics = make<Sprite>();
    };
    auto element = make<Element>();
    const WeakRef<Element> watched = element;
    // A plain pointer, so that the test itself does not keep the graphics alive.
    Sprite* graphics = element->graphics;
    graphics->setCompanion(element);
    stage().addChild(graphics);
    element = nullptr;

    auto* holder = stage().add<Sprite>();
    // Changing parents must not count as losing one, so the element outlives the move.
    holder->addChild(graphics);
    frames();
    EXPECT_TRUE(watched);
    holder->removeFromParent();
    frames();
    EXPECT_FALSE(watched);
}

TEST_F(DisplayList, TheStageStretchesTheDesignSizeToTheViewport) {
    stage().setViewport(1920, 1080);
    // The numbers fit a design of 1136 by 640: the smaller ratio, 1080 / 640 = 1.6875, sets the
    // scale, and 1920 / 1.6875 = 1137.8 is cut to 1137.
    EXPECT_EQ(std::pair(stage().stageWidth(), stage().stageHeight()), std::pair(1137, 640));
    stage().setViewport(2048, 1536);
    EXPECT_EQ(std::pair(stage().stageWidth(), stage().stageHeight()), std::pair(1136, 852));
}

} // namespace
} // namespace velmora::test
