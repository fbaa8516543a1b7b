#include "base/scheduler.h"
#include "clip/display/z_sorted_sprite.h"
#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/gui/gui_elements.h"
#include "controls/layout_group.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A clip class whose members a test lists on the spot.
struct Panel : GuiClipNestedContainer {
    std::function<void(ClipBinder&)> members = [](ClipBinder&) {};
    void bind(ClipBinder& clip) override { members(clip); }
};

class Binder : public StageTest {
protected:
    Binder() {
        GuiClipUtils::signal_contentMismatch().add(nullptr,
                                                   [this](auto& line) { mismatches.push_back(line); });
    }

    Ref<Panel> bind(ClipBuilder::Children children, std::function<void(ClipBinder&)> members = nullptr) {
        clips.group("window", std::move(children));
        asset = clips.load();
        const Ref<Panel> panel = make<Panel>();
        if (members)
            panel->members = members;
        GuiClipUtils::initGuiClip(panel, "window", *asset);
        return panel;
    }

    ClipBuilder clips;
    Ref<ClipAsset> asset;
    std::vector<std::string> mismatches;
};

std::vector<std::string> namesIn(const Ref<Panel>& panel) {
    std::vector<std::string> names;
    for (const Ref<DisplayObject>& child : panel->container()->children())
        names.push_back(child->name());
    return names;
}

TEST_F(Binder, FillsMembersInTheClipsOrderAndReportsThoseThatItCannot) {
    const auto dot = clips.picture("dot");
    Ref<ClipSprite> made, absent, optional, deep;
    const Ref<Panel> inner = make<Panel>();
    inner->members = [&](ClipBinder& clip) { clip.member("deep", deep); };
    Ref<GuiClipNestedContainer> beforehand = inner;
    std::vector<Ref<ClipSprite>> icons{make<ClipSprite>()};
    const Ref<ClipSprite> replaced = icons[0];

    const auto panel =
        bind({placed(dot, "icon$2", 9), placed(dot),
              placed(clips.group("inner", {placed(dot, "deep")}), "inner", 5), placed(dot, "icon$x"),
              placed(dot, "icon$-1"), placed(dot, "other$0"), placed(dot, "made")},
             [&](ClipBinder& clip) {
                 clip.member("made", made);
                 clip.member("inner", beforehand);
                 clip.member("icon", icons);
                 clip.member("absent", absent);
                 clip.optional("optional", optional);
             });

    EXPECT_THAT(namesIn(panel), ElementsAre("icon$2", "instance1", "inner", "icon$x", "made"));
    EXPECT_TRUE(made && deep && !absent && !optional);
    EXPECT_EQ(inner->graphics()->x(), 5);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_TRUE(icons[0] && icons[0] != replaced && !icons[1]);
    EXPECT_EQ(icons[2]->graphics()->x(), 9);
    EXPECT_THAT(mismatches, ElementsAre(HasSubstr("Panel::absent")));
}

TEST_F(Binder, LayoutsRunAfterTheirSiblingsAndBeforeTheirParentIsPlaced) {
    struct Step : Panel, IClipLayout {
        std::string& log;
        explicit Step(std::string& log) : log(log) {}
        void setNode(const Node& node) override { log += node.state.name + " "; }
        void layoutChildren() override { log += "layout(" + graphics()->name() + ") "; }
    };
    std::string log;
    Ref<Step> a = make<Step>(log), b = make<Step>(log), c = make<Step>(log);
    b->members = [&](ClipBinder& clip) { clip.member("c", c); };
    const auto box = clips.group("box");
    bind({placed(box, "a"), placed(clips.group("holder", {placed(box, "c")}), "b")}, [&](ClipBinder& clip) {
        clip.member("b", b);
        clip.member("a", a);
    });
    EXPECT_EQ(log, "a c layout(c) b layout(a) layout(b) ");
}

TEST_F(Binder, ChildrenWithoutAMemberGetAFittingElement) {
    GuiClipUtils::setLabelFactory([]() -> Ref<IGuiClip> { return make<GuiMarker>(); });
    const Rect box{0, 0, 40, 40};
    auto stretched = placed(clips.slices("panel", box, {10, 10, 20, 20}));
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
    for (const char* name : {"picture", "animated", "nothing"})
        EXPECT_THAT([&] { GuiClipUtils::createByClass<Panel>(name, *asset); },
                    testing::ThrowsMessage<std::logic_error>(HasSubstr(name)));
}

TEST_F(Binder, AnImageAndASpriteDrawAPictureInTheSamePlace) {
    for (const double resolution : {NaN, 0.5}) {
        for (const bool trimmed : {false, true}) {
            SCOPED_TRACE(testing::Message() << resolution << (trimmed ? " trimmed" : ""));
            clips = {};
            clips.document.invertedResolution = resolution;
            auto picture = placed(clips.picture("red", {-20, -10, 15, 7}, 0xFFFF0000), "image", 100, 50);
            if (trimmed)
                clips.document.frames[0].trim = {-4, -6, 60, 60};
            picture.matrix.a = picture.matrix.d = 2;
            Ref<GuiClipImage> image;
            for (const auto& panel :
                 {bind({picture}), bind({picture}, [&](auto& c) { c.member("image", image); })}) {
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
    Ref<GuiClipScale9Image> nine, gridless;
    Ref<GuiClipScale3Image> three;
    Ref<GuiClipImage> blank;
    clips.slices("wide", box, {10, 0, 80, 39});
    clips.slices("bar", box, {12, 0, 30, 0});
    bind({placed(clips.slices("nine", box, {10, 12, 30, 16}), "nine"),
          placed(clips.picture("plain"), "gridless"),
          placed(clips.slices("three", box, {0, 8, 50, 20}), "three"), placed(clips.group("box"), "blank")},
         [&](ClipBinder& clip) {
             clip.member("nine", nine);
             clip.member("gridless", gridless);
             clip.member("three", three);
             clip.member("blank", blank);
         });
    EXPECT_EQ(nine->minWidth(), 50);
    EXPECT_EQ(nine->minHeight(), 40);
    EXPECT_EQ(three->image()->textures().direction, Direction::Vertical);
    EXPECT_EQ(three->image()->textures().secondRegionSize, 20);
    EXPECT_EQ(gridless->scale9Image()->texture(), GuiClipUtils::placeholder());
    EXPECT_EQ(blank->image()->bounds(), box);
    EXPECT_THAT(mismatches, ElementsAre(HasSubstr("gridless"), HasSubstr("blank")));

    EXPECT_EQ(GuiClipUtils::getScale3Textures("wide", *asset)->secondRegionSize, 80);
    EXPECT_EQ(GuiClipUtils::getScale3Textures("bar", *asset)->secondRegionSize, 30);
    EXPECT_FALSE(GuiClipUtils::getScale3Textures("nine", *asset));
}

TEST_F(Binder, AWindowGivesEverythingBackEvenIfNobodyDisposesIt) {
    frames();
    const auto before = Object::liveObjects();
    {
        const auto spin = clips.counter("spin", 3);
        stage().addChild(bind({placed(spin), placed(clips.group("still", {placed(spin)}))})->graphics());
        asset = nullptr;
    }
    frames(2);
    stage().removeChildren();
    frames(2);
    EXPECT_EQ(Object::liveObjects(), before);
}

TEST_F(Binder, ZSortedSpritesSortStablyAndLeaveALayoutWhileHidden) {
    const auto row = make<LayoutGroup>(Layout::horizontal());
    const auto sorted = make<ZSortedSprite>();
    std::vector<ZSortedSprite*> items;
    for (const double z : {5.0, ZSortedSprite::BACK_Z, 5.0}) {
        items.push_back(sorted->add<ZSortedSprite>());
        items.back()->z = z;
        items.back()->add<Quad>(10, 10);
    }
    sorted->resortChildren();
    EXPECT_THAT(sorted->children(), ElementsAre(items[1], items[0], items[2]));

    for (ZSortedSprite* item : items)
        row->addChild(item);
    row->validate();
    items[1]->setVisible(false);
    row->validate();
    EXPECT_EQ(items[2]->x(), 10);
}

} // namespace
} // namespace velmora::test
