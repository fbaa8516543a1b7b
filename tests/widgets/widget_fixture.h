#pragma once

#include "clip/gui/gui_clip_utils.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"

namespace velmora::test {

/// A stage with the block font in every size, on which a test sketches clips and binds widgets to them.
class WidgetTest : public StageTest {
protected:
    using Child = ClipDocument::Placement;
    using Id = std::uint32_t;

    WidgetTest();

    Id picture(double width, double height);
    Id panel(double width, double height);
    Id box(double width, double height);
    /// Of size 20, so that each letter is 10 wide; its text starts at the place that it is put.
    Id field(double width, double height, int align = ClipTextField::ALIGN_LEFT, bool multiline = false);
    Id group(std::vector<Child> children);
    static Child put(std::string name, Id clip, Point at = {}, Point scale = {1, 1});

    /// Binds a widget to a child that is put like this, and shows it.
    template <class T, class... Args>
    Ref<T> show(const Child& child, Args&&... args) {
        const Ref<T> widget = make<T>(std::forward<Args>(args)...);
        bindAndShow(widget.get(), child);
        return widget;
    }

private:
    void bindAndShow(IGuiClip* widget, Child child);

    ClipBuilder _clips;
};

} // namespace velmora::test
