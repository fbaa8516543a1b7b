/*
 * Each test sketches a clip with the fixture's put, group and shape helpers, shows a widget bound
 * to it, and compares positions, sizes or alphas with figures worked out by hand from the sketch.
 * Small container classes declare the children to bind by name, and layouts take those children
 * in. Checks run after frames or a short wait where the widget needs time to settle, and the last
 * test also counts the objects still alive.
 */
#include "display/filters.h"
#include "display/stage.h"
#include "game/ui/widgets/auto_size.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_list.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "widgets/widget_fixture.h"

namespace velmora {
namespace {

using ContainerTest = test::WidgetTest;

// Members are initialised in the order of their declaration, so the children stand before the two
// layouts that take them as arguments.
class ColumnClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> top{this, "top"};
    OptionalChild<ClipLabel> absent{this, "absent"};
    Child<ClipSprite> badge{this, "badge"};
    Children<ClipSprite> icon{this, "icon"};
    Child<ClipLayout> column{this, "column", ClipLayout::verticalRight(4, top, absent, icon)};
    Child<ClipLayout> loose{this, "loose", ClipLayout::none(badge)};
};

TEST_F(ContainerTest, ALayoutTakesItsMembersInAndClosesGaps) {
    const Id icon = picture(30, 30);
    const auto clip = show<ColumnClip>(
        put("", group({put("column", box(200, 150), {10, 20}), put("loose", box(50, 50), {100, 50}),
                       put("icon$2", icon), put("icon$0", icon), put("top", field(102, 22)),
                       put("badge", icon, {120, 80})})));
    const auto placeOf = [](IGuiClip* element) { return element->graphics()->localToGlobal({}); };

    // The column keeps top first, though the sketch lists it after the icons.
    EXPECT_EQ(placeOf(clip->top), (Point{110, 20}));
    // Top is 20 high, so icon 0 starts at 20 + 20 + 4 = 44 and icon 2 at 44 + 30 + 4 = 78. Neither
    // the absent label nor the missing icon 1 adds a gap. Its x is the column's right edge less
    // its width, 210 - 30 = 180.
    EXPECT_EQ(placeOf(clip->icon[2]), (Point{180, 78}));
    EXPECT_EQ(clip->badge->graphics()->parent(), clip->loose);
    // The badge moves into another parent, yet keeps the place on the stage that the sketch gave
    // it.
    EXPECT_EQ(placeOf(clip->badge), (Point{120, 80}));

    clip->top->setVisible(false);
    frames();
    // A hidden member gives up its height and its gap: 78 - 20 - 4 = 54.
    EXPECT_EQ(placeOf(clip->icon[2]), (Point{180, 54}));
}

class GridClip : public GuiClipNestedContainer {
public:
    Children<ClipSprite> cell{this, "cell"};
    Child<ClipLayout> grid{this, "grid", ClipLayout::tiled(5, cell)};
};

TEST_F(ContainerTest, ATiledLayoutWrapsItsRowsWithTheGapBothWays) {
    const Id cell = picture(30, 30);
    const auto clip = show<GridClip>(put("", group({put("grid", box(70, 70), {10, 20}), put("cell$0", cell),
                                                    put("cell$1", cell), put("cell$2", cell)})));
    const auto placeOf = [&](size_t i) { return clip->cell[i]->graphics()->localToGlobal({}); };

    EXPECT_EQ(placeOf(0), (Point{10, 20}));
    EXPECT_EQ(placeOf(1), (Point{45, 20}));
    // Two cells and a gap take 65 of the 70; a third would need 100, so it starts a new row at 20
    // + 30 + 5 = 55.
    EXPECT_EQ(placeOf(2), (Point{10, 55}));
}

TEST_F(ContainerTest, PlatesFollowTheirContent) {
    const Id plate = group({put("bg", panel(120, 40)), put("tf", field(104, 24), {10, 10})});
    const auto wide = show<AutoSizeLabel>(put("", plate));
    const auto tall = show<AutoSizeLabel>(put("", plate), true);
    wide->setText("");
    EXPECT_EQ(wide->graphics()->bounds(), (Rect{0, 0, 120, 40}))
        << "an empty text first keeps the plate drawn";
    for (const auto& label : {wide, tall}) {
        label->setText("seven and seven");
        EXPECT_EQ(label->graphics()->bounds(), label->bg->graphics()->bounds());
    }
    // The plate keeps the sketch's margins of 20 in all: 15 letters of 10 make 150 + 20 = 170.
    EXPECT_EQ(wide->graphics()->bounds(), (Rect{0, 0, 170, 40}));
    // The longer of the two lines has nine letters, so the width is 90 + 20 = 110, and two lines
    // of 20 make 40 + 20 = 60.
    EXPECT_EQ(tall->graphics()->bounds(), (Rect{0, 0, 110, 60}));

    const auto stretched = show<AutoSizePanel>(put("", group({put("bg", panel(100, 40))}), {}, {1.5, 1}));
    stretched->layoutGroup()->add<Quad>(20, 90);
    frames();
    // The placement's scale becomes size, 100 * 1.5 = 150, which the narrow quad does not reduce,
    // while its height of 90 pushes the plate past 40.
    EXPECT_EQ(stretched->bg->graphics()->bounds(), (Rect{0, 0, 150, 90}));
}

TEST_F(ContainerTest, AProgressBarFillsInsideItsBackground) {
    const auto bar = show<ClipProgressBar>(
        put("", group({put("bg", panel(200, 20)), put("fill", picture(10, 14), {3, 3})})));
    bar->setMaxValue(10);
    // The fill's inset of 3 on both sides leaves 200 - 6 = 194 for a full bar, so 5 of 10 gives
    // 97. Values outside the range are held to its ends, and 0.1 shows 14 rather than the
    // proportional 1.94.
    for (const auto& [value, width] : {std::pair(5.0, 97), {0, 0}, {25, 194}, {-1, 0}, {0.1, 14}}) {
        bar->setValue(value);
        const DisplayObject& fill = *bar->fill->graphics();
        // A bar may hide its fill instead of making it 0 wide; both count as empty here.
        EXPECT_NEAR(fill.visible() ? fill.width() : 0, width, 1e-9) << value;
    }
}

class Plate : public ListItemRenderer<int> {
    void initialize() override { add<Quad>(200, 50); }
};

TEST_F(ContainerTest, AScaledListClipStretchesAndItsGradientsFollowTheScroll) {
    const Id gradient = picture(200, 10);
    const auto clip = show<GameScrolledListClip>(
        put("",
            group({put("list_container", box(200, 100)), put("gradient_top", gradient),
                   put("gradient_bottom", gradient, {0, 90})}),
            {}, {1, 2}));
    EXPECT_EQ(clip->list->getBounds(&stage()), (Rect{0, 0, 200, 200}));
    // The list takes the doubled height, but the gradient keeps its own 10 and moves to the new
    // lower edge, 200 - 10 = 190.
    EXPECT_EQ(clip->gradient_bottom->graphics()->getBounds(&stage()), (Rect{0, 190, 200, 10}));
    const auto alphas = [&] {
        wait(0.15);
        return std::pair(clip->gradient_top->graphics()->alpha(), clip->gradient_bottom->graphics()->alpha());
    };
    EXPECT_EQ(alphas(), std::pair(0.0, 0.0));

    clip->list->setItemRenderer<Plate>();
    // Twenty items of value 0, not the two items 20 and 0: rows of 50 make 1000 in a view of 200.
    clip->list->setItems(std::vector(20, 0));
    EXPECT_EQ(alphas(), std::pair(0.0, 1.0));
    clip->list->setVerticalScrollPosition(1);
    EXPECT_EQ(alphas(), std::pair(1.0, 1.0));
    clip->list->scrollToDisplayIndex(19, 5);
    EXPECT_EQ(alphas(), std::pair(1.0, 0.0)) << "heading for the end counts as being there";
}

TEST_F(ContainerTest, AFadingListFadesOnlyEdgesWithMoreBeyond) {
    const auto list = show<GameScrolledAlphaGradientList>(put("", box(200, 200)));
    list->setItemRenderer<Plate>();
    list->setItems(std::vector(20, 0));
    wait(0.15);
    const auto* mask = as<AlphaGradientFilter>(list->filter());
    // At the top of the list nothing lies above, so the first edge stays opaque and only the
    // second fades.
    EXPECT_EQ(std::pair(mask->first.alpha, mask->second.alpha), std::pair(1.0, 0.0));
}

class NameRow : public ClipListItem<std::string> {
public:
    explicit NameRow(std::string prefix) : _prefix(std::move(prefix)) {}
    void setNode(const Node& node) override {
        ClipListItem::setNode(node);
        // The name is read when the click comes, so a row that was given new data reports the new
        // name.
        _button->signal_click.add(this, [this] { signal_select.dispatch(_prefix + _name); });
    }
    void setData(const std::string& name) override { _name = name; }

private:
    Child<ClipButton> _button{this, "button"};
    std::string _prefix;
    std::string _name;
};

class NamesClip : public GuiClipNestedContainer {
public:
    // The list has to exist before the row member below, which takes its provider from it.
    Child<ClipList<NameRow>> names{this, "names", make<ClipList<NameRow>>()};
    Child<ClipDataProvider> row{this, "row", names->itemClipProvider};
};

TEST_F(ContainerTest, AClipListBuildsRowsFromItsTemplateAndLeavesNothingAlive) {
    const Id row = group({put("button", group({put("upSkin", panel(100, 40))}))});
    auto clip = show<NamesClip>(put("", group({put("names", box(100, 100)), put("row", row)})));
    std::vector<std::string> picked;
    clip->names->setContext(std::string("Sir "));
    clip->names->signal_itemSelected.add(nullptr, [&](const std::string& name) { picked.push_back(name); });
    clip->names->setItems({"Al", "Bo", "Cy", "Di", "Ed", "Fi"});
    frames();

    drag({50, 95}, {50, 5});
    // The drag moves the rows up by 90, so the tap at 50 lands at 140 in the content, inside row
    // 3, which spans 120 to 160. A single pick also shows that the drag itself selected nothing.
    tap({50, 50});
    EXPECT_EQ(picked, std::vector<std::string>{"Sir Di"});

    // Both the test's own reference and the stage's have to go before the count means anything.
    clip = nullptr;
    stage().removeChildren();
    frames(2);
    for (const auto& [type, count] : Object::liveObjects())
        EXPECT_TRUE(type.find("List") == std::string::npos && type.find("Button") == std::string::npos)
            << type;
}

} // namespace
} // namespace velmora
