/*
 * Helpers add clips to one document and return their ids, and bindAndShow loads that document,
 * binds a widget to the sketched child and puts it on the stage. The document grows over a test,
 * so ids made earlier can be used in later sketches.
 */
#include "widgets/widget_fixture.h"

#include "display/stage.h"
#include "display/text/bitmap_font.h"
#include "game/assets/font_storage.h"

namespace velmora::test {
namespace {

// Gives any widget a parent to be bound in; the child's name here must match the one set in
// bindAndShow.
class Holder : public GuiClipNestedContainer {
public:
    explicit Holder(IGuiClip* widget) : _widget{this, "widget", widget} {}

private:
    Child<IGuiClip> _widget;
};

} // namespace

WidgetTest::WidgetTest() {
    const Ref<BitmapFont> font = makeBlockFont();
    AssetStorage::font().setTextFonts(font, font, font);
    GuiClipUtils::signal_contentMismatch().add(nullptr,
                                               [](const std::string& what) { ADD_FAILURE() << what; });
}

WidgetTest::Id WidgetTest::picture(double width, double height) {
    return _clips.picture("", {0, 0, width, height});
}

WidgetTest::Id WidgetTest::panel(double width, double height) {
    return _clips.slices("", {0, 0, width, height}, {4, 4, 2, 2});
}

// Has a size but draws nothing: its single frame is empty.
WidgetTest::Id WidgetTest::box(double width, double height) {
    return _clips.document.addClip({.bounds = {0, 0, width, height}, .timeline = {{}}});
}

// The bounds start at -2 so that the text's margin falls outside the place given. A field of 100
// by 30 put at 10, 20 yields a label at 10, 20 of 96 by 28.
WidgetTest::Id WidgetTest::field(double width, double height, int align, bool multiline) {
    const ClipTextField text{.fontHeight = 20, .textColor = 0xFFFFFF, .align = align, .multiline = multiline};
    return _clips.document.addClip({.bounds = {-2, -2, width, height}, .timeline = {{}}, .textField = text});
}

WidgetTest::Id WidgetTest::group(std::vector<Child> children) {
    return _clips.group("", std::move(children));
}

WidgetTest::Child WidgetTest::put(std::string name, Id clip, Point at, Point scale) {
    return {.clip = clip, .name = std::move(name), .matrix = {scale.x, 0, 0, scale.y, at.x, at.y}};
}

void WidgetTest::bindAndShow(IGuiClip* widget, Child child) {
    // Replaces whatever name the test gave, so tests can leave it empty.
    child.name = "widget";
    const Id root = group({child});
    // Loaded only after the group is added, since its id picks the clip to create from.
    const Ref<ClipAsset> asset = _clips.load();
    const auto holder = make<Holder>(widget);
    GuiClipUtils::create(holder, &asset->clips()[root]);
    stage().addChild(holder->graphics());
    frames();
}

} // namespace velmora::test
