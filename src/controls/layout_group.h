#pragma once

#include "controls/control.h"

#include <memory>

namespace velmora {

struct Layout;

/// A control that arranges its children, controls or plain display objects, by a layout.
class LayoutGroup : public Control {
public:
    /// Without a layout, children stay where they were put.
    LayoutGroup();
    explicit LayoutGroup(const Layout& layout);
    ~LayoutGroup() override;

    void dispose() override;

    const Layout& layout() const { return *_layout; }
    void setLayout(const Layout& layout);

    /// Stretched behind the children. It is the first child, and takes no part in the layout.
    DisplayObject* backgroundSkin() const { return _background.get(); }
    void setBackgroundSkin(Ref<DisplayObject> skin);

protected:
    void draw(Invalid what) override;
    void onChildAdded(DisplayObject&) override { onChildLayoutChanged(); }
    void onChildRemoved(DisplayObject&) override { onChildLayoutChanged(); }
    void onChildrenReordered() override { onChildLayoutChanged(); }
    void onChildLayoutChanged() override;

private:
    // Held apart, so that the many files that know a group but build no layout need not include layout.h.
    std::unique_ptr<Layout> _layout;
    Ref<DisplayObject> _background;
    bool _isArranging = false;
};

/// Makes the plain groups that code-built screens are made of.
struct LayoutFactory {
    static Ref<LayoutGroup> horizontal(double gap);
    static Ref<LayoutGroup> vertical(double gap);
};

/// Places the children of a container by their bounds, leaving out `except` and controls that ask for it.
ContentSize arrangeChildren(Sprite& container, const Layout& layout, const LayoutBounds& bounds,
                            const DisplayObject* except = nullptr);

} // namespace velmora
