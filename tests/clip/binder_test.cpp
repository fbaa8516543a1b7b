/*
 * Binds loaded clips to classes whose members name the children they want, and checks what is
 * filled, reported or refused. A test describes the child clips and then calls `bind`, which wraps
 * them in a clip named "window", loads everything and makes the class from it. Members register
 * with their container under a child name as they are constructed, and binding walks the clip's
 * children to fill them. Misfits arrive as text lines through a static signal and are collected in
 * `mismatches` in the order they are raised, so the tests can compare whole lists. Later tests put
 * the window on the stage as well, because some results show only once it is drawn.
 */
#include "base/scheduler.h"
#include "clip/display/z_sorted_sprite.h"
#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "controls/layout_group.h"
#include "display/bitmap.h"
#include "display/stage.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// A clip class without members.
struct Panel : GuiClipNestedContainer {};

class Binder : public StageTest {
protected:
    // Connects before a test binds anything, so that lines raised during the very first binding
    // are caught.
    Binder() {
        GuiClipUtils::signal_contentMismatch().add(nullptr,
                                                   [this](auto& line) { mismatches.push_back(line); });
    }

    /// Binds a `Window`, made from the arguments, to a clip "window" of these children.
    template <class Window = Panel, class... Args>
    Ref<Window> bind(ClipBuilder::Children children, Args&&... args) {
        // Added after the clips that the children refer to, since those were described while the
        // arguments were being made.
        clips.group("window", std::move(children));
        asset = clips.load();
        // The extra arguments go to the window's constructor.
        return GuiClipUtils::createByClass<Window>("window", *asset, std::forward<Args>(args)...);
    }

    /// The same for a clip that lacks a part that the window requires: the window as far as it was bound, and
    /// the refusal's message.
    template <class Window>
    std::pair<Ref<Window>, std::string> bindRefused(ClipBuilder::Children children) {
        clips.group("window", std::move(children));
        asset = clips.load();
        // Made outside the `try`, so that the half-bound window survives the exception and can be
        // inspected.
        const Ref<Window> window = make<Window>();
        try {
            GuiClipUtils::initGuiClip(window.get(), "window", *asset);
        } catch (const std::logic_error& refusal) {
            return {window, refusal.what()};
        }
        // Returned instead of failing here; the caller's check of the message then fails and shows
        // this text.
        return {window, "not refused"};
    }

    ClipBuilder clips;
    Ref<ClipAsset> asset;
    std::vector<std::string> mismatches;
};

// Lists the names in display order, which is how the tests see both what was created and where it
// was put.
std::vector<std::string> namesIn(GuiClipNestedContainer& panel) {
    std::vector<std::string> names;
    for (const Ref<DisplayObject>& child : panel.container()->children())
        names.push_back(child->name());
    return names;
}

// Gives the binder a second level: its member is filled from the children of the nested clip.
struct Inner : GuiClipNestedContainer {
    Child<ClipSprite> deep{this, "deep"};
};

// Has one member of each kind, so that a single clip can show which kinds are filled, left empty
// silently, or reported.
struct Members : GuiClipNestedContainer {
    Child<ClipSprite> made{this, "made"};
    // Must stay above `beforehand`, which takes it as its element: members are initialised in the
    // order of declaration.
    const Ref<Inner> inner = make<Inner>();
    Child<GuiClipNestedContainer> beforehand{this, "inner", inner};
    // Collects the children named "icon$N", each at index N.
    Children<ClipSprite> icon{this, "icon"};
    Child<ClipSprite> absent{this, "absent"};
    // The two optional kinds may stay empty without a report, unlike `absent` and `nothing`.
    OptionalChild<ClipSprite> optional{this, "optional"};
    OptionalChildren<ClipSprite> none{this, "none"};
    Children<ClipSprite> nothing{this, "nothing"};
};

// The code meets a required member that the clip lacks as a null, as a client did whose cached clip predated
// a part that the window names.
TEST_F(Binder, FillsMembersInTheClipsOrderAndRefusesAClipThatLacksARequiredOne) {
    const auto dot = clips.picture("dot");
    const auto [panel, refusal] = bindRefused<Members>(
        {placed(dot, "icon$2", 9), placed(dot),
         placed(clips.group("inner", {placed(dot, "deep")}), "inner", 5), placed(dot, "icon$x"),
         placed(dot, "icon$-1"), placed(dot, "other$0"), placed(dot, "made")});

    // "icon$-1" and "other$0" are left out, the one for its negative index and the other for want
    // of a member. The unnamed child is kept and named after its index in the clip, 1.
    EXPECT_THAT(namesIn(*panel), ElementsAre("icon$2", "instance1", "inner", "icon$x", "made"));
    EXPECT_TRUE(panel->made && panel->inner->deep && !panel->absent && !panel->optional);
    // An element given beforehand is filled in place and not replaced, so both members still lead
    // to one object.
    EXPECT_EQ(panel->beforehand, panel->inner);
    EXPECT_EQ(panel->inner->graphics()->x(), 5);
    // The highest index, 2, makes the size 3. "icon$x" has no number and lands at 0, and nothing
    // fills 1, which stays null.
    ASSERT_EQ(panel->icon.size(), 3u);
    EXPECT_TRUE(panel->icon[0] && !panel->icon[1]);
    EXPECT_EQ(panel->icon[2]->graphics()->x(), 9);
    EXPECT_TRUE(panel->none.empty() && panel->nothing.empty());
    // Each empty member gets its own line, while the refusal names them together, so binding goes
    // through the whole clip before it throws.
    EXPECT_THAT(mismatches, ElementsAre(R"(clip "window" has no child for Members::absent)",
                                        R"(clip "window" has no child for Members::nothing)"));
    EXPECT_EQ(refusal, R"(Assertion failed! clip "window" has no child for Members::absent, nothing)");
}

/// Takes the child "made" over from its base, and reports its own missing child after the base's.
struct Subclass : Members {
    // Hides the base's member of the same name, and claims the same child name with another
    // element type.
    Child<GuiClipContainer> made{this, "made"};
    Child<ClipSprite> missing{this, "missing"};
};

TEST_F(Binder, ASubclassTakesAChildOverAndReportsInTheOrderOfDeclaration) {
    const auto [panel, refusal] = bindRefused<Subclass>({placed(clips.picture("dot"), "made")});
    // The class named is the object's own, even for members that the base declares. An empty
    // `icon` list counts as missing too, but the base's `made` does not, since its child was found
    // for the subclass.
    EXPECT_THAT(refusal, HasSubstr("Subclass::inner, icon, absent, nothing, missing"));
    // The child goes to one member, so the one in the base stays null.
    EXPECT_TRUE(panel->made && !panel->Members::made);
    EXPECT_THAT(mismatches, ElementsAre(HasSubstr("Subclass::inner"), HasSubstr("Subclass::icon"),
                                        HasSubstr("Subclass::absent"), HasSubstr("Subclass::nothing"),
                                        HasSubstr("Subclass::missing")));
    const Ref<GuiClipContainer> copy = panel->made;
    EXPECT_EQ(copy, panel->made);
}

TEST_F(Binder, LayoutsRunAfterTheirSiblingsAndBeforeTheirParentIsPlaced) {
    // Writes down both calls, so that the log shows their order across the whole tree.
    struct Step : GuiClipNestedContainer, IClipLayout {
        std::string& log;
        explicit Step(std::string& log) : log(log) {}
        void setNode(const Node& node) override { log += node.state.name + " "; }
        void layoutChildren() override { log += "layout(" + graphics()->name() + ") "; }
    };
    struct Holder : Step {
        // May use `log` here because the base `Step`, which sets it, is constructed before this
        // member.
        Child<Step> c{this, "c", make<Step>(log)};
        using Step::Step;
    };
    struct Steps : GuiClipNestedContainer {
        // Declared in the opposite order to the clip's, so the log tells which of the two orders
        // the binder follows.
        Child<Holder> b;
        Child<Step> a;
        explicit Steps(std::string& log) : b{this, "b", make<Holder>(log)}, a{this, "a", make<Step>(log)} {}
    };
    std::string log;
    const auto box = clips.group("box");
    bind<Steps>({placed(box, "a"), placed(clips.group("holder", {placed(box, "c")}), "b")}, log);
    // `b` is placed after its own child `c` has been placed and laid out. The layouts of `a` and
    // `b` wait until both siblings are placed.
    EXPECT_EQ(log, "a c layout(c) b layout(a) layout(b) ");
}

TEST_F(Binder, ChildrenWithoutAMemberGetAFittingElement) {
    // Text fields get their element from this factory. A marker stands in for a label, so the list
    // of kinds shows that the factory was used.
    GuiClipUtils::setLabelFactory([]() -> Ref<IGuiClip> { return make<GuiMarker>(); });
    const Rect box{0, 0, 40, 40};
    auto stretched = placed(clips.slices("panel", box, {10, 10, 20, 20}));
    // Three times 40 makes the 120 expected below, as a width with scale 1, so that the corners
    // are not stretched.
    stretched.matrix.a = 3;
    const auto panel =
        bind({placed(clips.slices("bar", box, {10, 0, 20, 0})),
              placed(clips.slices("column", box, {0, 8, 0, 9})), stretched, placed(clips.counter("spin", 3)),
              placed(clips.textField("tf")), placed(clips.picture("dot"))});
    Scheduler::instance().advance(50);

    std::vector<std::string> kinds;
    const auto& views = panel->container()->children();
    for (const Ref<DisplayObject>& view : views)
        kinds.push_back(view->companion()->typeName());
    EXPECT_THAT(kinds, ElementsAre("GuiClipScale3Image", "GuiClipScale3Image", "GuiClipScale9Image",
                                   "GuiAnimation", "GuiMarker", "ClipSprite"));
    EXPECT_EQ(as<Scale3Image>(views[0])->textures().direction, Direction::Horizontal);
    EXPECT_EQ(as<Scale3Image>(views[1])->textures().firstRegionSize, 8);
    EXPECT_EQ(views[2]->width(), 120);
    EXPECT_EQ(views[2]->scaleX(), 1);
}

TEST_F(Binder, RefusesClipsWithoutChildrenToGive) {
    clips.picture("picture");
    clips.counter("animated", 2);
    asset = clips.load();
    // Covers a picture, a clip with a timeline and a name that does not exist. The message must
    // contain the name, so that a failed binding can be traced to its clip.
    for (const char* name : {"picture", "animated", "nothing"})
        EXPECT_THAT([&] { GuiClipUtils::createByClass<Panel>(name, *asset); },
                    testing::ThrowsMessage<std::logic_error>(HasSubstr(name)));
}

TEST_F(Binder, AnImageAndASpriteDrawAPictureInTheSamePlace) {
    for (const double resolution : {NaN, 0.5}) {
        for (const bool trimmed : {false, true}) {
            SCOPED_TRACE(testing::Message() << resolution << (trimmed ? " trimmed" : ""));
            // Starts an empty document each round, so that `frames[0]` below is this round's
            // picture.
            clips = {};
            clips.document.invertedResolution = resolution;
            auto picture = placed(clips.picture("red", {-20, -10, 15, 7}, 0xFFFF0000), "image", 100, 50);
            if (trimmed)
                clips.document.frames[0].trim = {-4, -6, 60, 60};
            // Scaled by 2, the picture begins at 100 - 2 * 20 = 60 and 50 - 2 * 10 = 30 and
            // measures 30x14, so it ends before 90 and 44. The pixels below lie just inside and
            // just outside these edges, and neither resolution nor trim may move them.
            picture.matrix.a = picture.matrix.d = 2;
            struct WithImage : GuiClipNestedContainer {
                Child<GuiClipImage> image{this, "image"};
            };
            // The first window has no member and gets the default element, a sprite; the second
            // one asks for an image.
            for (const Ref<GuiClipNestedContainer>& panel :
                 {Ref<GuiClipNestedContainer>(bind({picture})),
                  Ref<GuiClipNestedContainer>(bind<WithImage>({picture}))}) {
                // Takes the other window off, or its picture would cover up a fault in this one.
                stage().removeChildren();
                stage().addChild(panel->graphics());
                const Ref<Bitmap> drawn = StageDriver::picture();
                EXPECT_EQ(drawn->pixel(61, 31), 0xFFFF0000);
                EXPECT_EQ(drawn->pixel(88, 42), 0xFFFF0000);
                for (const auto [x, y] : {std::pair{59, 31}, {61, 29}, {90, 42}, {88, 44}})
                    EXPECT_EQ(drawn->pixel(x, y), 0xFF000000) << x << "," << y;
            }
        }
    }
}

TEST_F(Binder, SlicesTakeTheirGridFromTheClipOrShowThePlaceholder) {
    const Rect box{0, 0, 100, 40};
    struct Slices : GuiClipNestedContainer {
        // One member for each outcome: a grid that fits, a picture without a grid, a three-slice
        // grid, and a clip without a picture.
        Child<GuiClipScale9Image> nine{this, "nine"};
        Child<GuiClipScale9Image> gridless{this, "gridless"};
        Child<GuiClipScale3Image> three{this, "three"};
        Child<GuiClipImage> blank{this, "blank"};
    };
    clips.slices("wide", box, {10, 0, 80, 39});
    clips.slices("bar", box, {12, 0, 30, 0});
    clips.slices("narrow", box, {4, 5, 10, 10});
    const auto panel = bind<Slices>({placed(clips.slices("nine", box, {10, 12, 30, 16}), "nine"),
                                     placed(clips.picture("plain"), "gridless"),
                                     placed(clips.slices("three", box, {0, 8, 50, 20}), "three"),
                                     placed(clips.group("box"), "blank")});
    // The minimum is the grid's size plus its left or top margin twice: 10 + 30 + 10 = 50 across
    // and 12 + 16 + 12 = 40 down. For "narrow" the same sum is 4 + 10 + 4 = 18.
    EXPECT_EQ(panel->nine->minWidth(), 50);
    EXPECT_EQ(panel->nine->minHeight(), 40);
    panel->nine->setNode({.clip = asset->getClipByName("narrow")});
    EXPECT_EQ(panel->nine->minWidth(), 18) << "bound again, it cuts along the new clip's grid";
    EXPECT_EQ(panel->nine->scale9Image()->textures().grid, (Rect{4, 5, 10, 10}));
    // The grid begins at x 0 and y 8, so the cuts run across the height and the middle region is
    // 20 high.
    EXPECT_EQ(panel->three->image()->textures().direction, Direction::Vertical);
    EXPECT_EQ(panel->three->image()->textures().secondRegionSize, 20);
    EXPECT_EQ(panel->gridless->scale9Image()->texture(), GuiClipUtils::placeholder());
    EXPECT_EQ(panel->blank->image()->bounds(), box);
    // Misfits like these are reported but do not stop the binding, which still returned a window
    // with something to show.
    EXPECT_THAT(mismatches, ElementsAre(HasSubstr("gridless"), HasSubstr("blank")));

    EXPECT_EQ(GuiClipUtils::getScale3Textures("wide", *asset)->secondRegionSize, 80);
    EXPECT_EQ(GuiClipUtils::getScale3Textures("bar", *asset)->secondRegionSize, 30);
    // This grid is set in from both the left and the top, so it needs nine slices and gives no
    // three-slice textures.
    EXPECT_FALSE(GuiClipUtils::getScale3Textures("nine", *asset));
}

// Sets plain sprites beside an element that slices. The three tests that follow bind or resize
// these members differently, and the reports quote their names.
struct Cards : GuiClipNestedContainer {
    Child<ClipSprite> own{this, "own"};
    Child<ClipSprite> stretched{this, "stretched"};
    Child<ClipSpriteUntouchable> tall{this, "tall"};
    Child<GuiClipScale9Image> sliced{this, "sliced"};
    Child<ClipSprite> plain{this, "plain"};
};

TEST_F(Binder, ReportsASlicedPictureThatAPlainSpriteStretches) {
    const Rect box{0, 0, 40, 20};
    const auto panel = clips.slices("panel_card", box, {10, 5, 20, 10});
    const auto at = [&](std::uint32_t clip, const char* name, double a, double d) {
        auto placement = placed(clip, name);
        placement.matrix.a = a;
        placement.matrix.d = d;
        return placement;
    };
    // Reported are the stretched plain sprites with a sliced picture: 40 * 3 = 120 wide, and 20 *
    // 0.5 = 10 high. An unscaled one, one that slices and a picture without a grid stay silent.
    bind<Cards>({at(panel, "own", 1, 1), at(panel, "stretched", 3, 1), at(panel, "tall", 1, 0.5),
                 at(panel, "sliced", 3, 2), at(clips.picture("dot", box), "plain", 3, 2)});

    EXPECT_THAT(mismatches,
                ElementsAre(R"(clip "window" stretches its sliced picture "panel_card" (40x20) to 120x20 as )"
                            R"(Cards::stretched, a plain sprite: bind it as a nine- or three-slice picture)",
                            AllOf(HasSubstr("Cards::tall"), HasSubstr("to 40x10"))));
}

TEST_F(Binder, ReportsASlicedPictureThatAPlainSpriteIsResizedToOnceItIsDrawn) {
    const auto panel = clips.slices("panel_card", {0, 0, 40, 20}, {10, 5, 20, 10});
    const auto cards = bind<Cards>({placed(panel, "own"), placed(panel, "stretched"), placed(panel, "tall"),
                                    placed(panel, "sliced"), placed(clips.picture("dot"), "plain")});
    // The report gives the path of names down to the sprite, which begins with this one.
    cards->graphics()->setName("cards");
    // Kept off the stage for now, so its resizing goes unreported until it is added and drawn.
    const auto loose = GuiClipUtils::createByClass<ClipSprite>("panel_card", *asset);
    stage().addChild(cards->graphics());
    cards->stretched->graphics()->setWidth(120);
    cards->sliced->graphics()->setWidth(120);
    cards->plain->graphics()->setWidth(120);
    // Set back before the frame is drawn, or drawn off the stage: neither shows stretched.
    cards->own->graphics()->setScale(2);
    cards->own->graphics()->setScale(1);
    loose->graphics()->setHeight(60);
    // The check happens as the frame is drawn, so `mismatches` stays empty until here.
    frames();
    EXPECT_THAT(mismatches,
                ElementsAre(R"(sprite "cards/stretched" stretches its sliced picture "panel_card" )"
                            R"((40x20) to 120x20 after it was bound, a plain sprite: make it a )"
                            R"(nine- or three-slice picture)"));

    cards->tall->graphics()->setScaleY(0.5);
    // A second change to a sprite already reported must not add another line, nor may the second
    // of the two frames below.
    cards->stretched->graphics()->setWidth(200);
    stage().addChild(loose->graphics());
    frames(2);
    EXPECT_THAT(mismatches, ElementsAre(HasSubstr("cards/stretched"), HasSubstr("cards/tall\" stretches"),
                                        HasSubstr("to 40x60")));
}

TEST_F(Binder, ReportsASlicedPictureThatAPlainSpriteStretchesInItsDrawing) {
    const auto panel = clips.slices("panel_card", {0, 0, 40, 20}, {10, 5, 20, 10});
    // Three times as wide, and used twice: deep inside a still drawing, where it is reported, and
    // in a timeline, where it is not.
    auto wide = placed(panel, "wide");
    wide.matrix.a = 3;
    const auto still = clips.group("still", {placed(clips.group("inner", {wide})), placed(panel, "own")});
    // A timeline may scale a picture from entry to entry on purpose.
    const auto moving = clips.timeline("moving", {{wide}, {placed(panel, "own")}});
    bind<Cards>({placed(still, "own"), placed(moving, "stretched"), placed(panel, "tall"),
                 placed(panel, "sliced"), placed(clips.picture("dot"), "plain")});

    // The path leads from the member through the unnamed group, called "instance0" after its
    // index, to the stretched picture. No frame was drawn, so this report comes from binding
    // alone.
    EXPECT_THAT(mismatches,
                ElementsAre(R"(sprite drawing "own/instance0/wide" stretches its sliced picture )"
                            R"("panel_card" (40x20) to 120x20: bind the drawing as a clip class, )"
                            R"(whose child slices)"));
}

TEST_F(Binder, AWindowGivesEverythingBackEvenIfNobodyDisposesIt) {
    // Lets a frame pass before counting, so that objects which the first frame itself creates
    // belong to the baseline.
    frames();
    const auto before = Object::liveObjects();
    {
        const auto spin = clips.counter("spin", 3);
        // The window returned is a temporary, so after this statement the test holds no reference
        // to it, and the stage has just its graphics.
        stage().addChild(bind({placed(spin), placed(clips.group("still", {placed(spin)}))})->graphics());
        // Gives up the asset while the window is still shown, so the two frames that follow play
        // without the fixture's hold on it.
        asset = nullptr;
    }
    frames(2);
    stage().removeChildren();
    // Leaves time for releases that are put off to a later frame before the objects are counted
    // again.
    frames(2);
    EXPECT_EQ(Object::liveObjects(), before);
}

TEST_F(Binder, ZSortedSpritesSortStablyAndLeaveALayoutWhileHidden) {
    const auto row = make<LayoutGroup>(Layout::horizontal());
    const auto sorted = make<ZSortedSprite>();
    std::vector<ZSortedSprite*> items;
    // The two equal values test stability: the one at the back moves to the front of the list, and
    // the others keep the order in which they were added.
    for (const double z : {5.0, ZSortedSprite::BACK_Z, 5.0}) {
        items.push_back(sorted->add<ZSortedSprite>());
        items.back()->z = z;
        items.back()->add<Quad>(10, 10);
    }
    sorted->resortChildren();
    EXPECT_THAT(sorted->children(), ElementsAre(items[1], items[0], items[2]));

    // Moves the items into the row in the order they were made, not the sorted one, so `items[1]`
    // stands in the middle.
    for (ZSortedSprite* item : items)
        row->addChild(item);
    // Lays out all three first, which puts the last item at 20. Hiding the middle one must then
    // close its gap of 10.
    row->validate();
    items[1]->setVisible(false);
    row->validate();
    EXPECT_EQ(items[2]->x(), 10);
}

} // namespace
} // namespace velmora::test
