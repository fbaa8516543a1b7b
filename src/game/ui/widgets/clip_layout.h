#pragma once

#include "clip/gui/gui_clip.h"
#include "controls/layout_group.h"

namespace velmora {

class ClipLayout;

/// A member of a clip class that a layout lists. It is read only after binding, so it may still be empty.
class ClipLayoutChild {
public:
    template <class Field>
    ClipLayoutChild(Field* field) : _field(field), _collect(&collectFrom<Field>) {}

    void collect(std::vector<IGuiClip*>& elements) const { _collect(_field, elements); }

private:
    template <class Field>
    static void collectFrom(const void* field, std::vector<IGuiClip*>& elements) {
        const Field& value = *static_cast<const Field*>(field);
        if constexpr (requires { value.begin(); })
            elements.insert(elements.end(), value.begin(), value.end());
        else
            elements.push_back(value);
    }

    const void* _field;
    void (*_collect)(const void*, std::vector<IGuiClip*>&);
};

/// One of `ClipLayout`'s factories, which are called as `ClipLayout::vertical(gap, members...)`.
struct ClipLayoutFactory {
    Layout::Kind kind;
    HAlign horizontalAlign = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;

    template <class... Fields>
    Ref<ClipLayout> operator()(double gap, Fields&... members) const {
        return create(gap, {&members...});
    }

private:
    Ref<ClipLayout> create(double gap, std::vector<ClipLayoutChild> children) const;
};

/// Arranges other members of a clip class inside the box of its own child of the clip:
///
///     Child<ClipLabel> tf_cost{this, "tf_cost", make<ClipLabel>(true)};
///     Children<ClipSprite> icon{this, "icon"};
///     Child<ClipLayout> layout_cost{this, "layout_cost", ClipLayout::horizontalMiddleCentered(4, tf_cost,
///     icon)};
///
/// List members only, never locals. A hidden child leaves no gap, unless it is a bare image.
class ClipLayout : public LayoutGroup, public IGuiClip, public IClipLayout {
    using enum Layout::Kind;
    using H = HAlign;
    using V = VAlign;

public:
    static constexpr ClipLayoutFactory horizontalCentered{Horizontal, H::Center};
    static constexpr ClipLayoutFactory horizontalMiddleLeft{Horizontal, H::Left, V::Middle};
    static constexpr ClipLayoutFactory horizontalMiddleCentered{Horizontal, H::Center, V::Middle};
    static constexpr ClipLayoutFactory horizontalMiddleRight{Horizontal, H::Right, V::Middle};
    static constexpr ClipLayoutFactory vertical{Vertical};
    static constexpr ClipLayoutFactory verticalCenter{Vertical, H::Center};
    static constexpr ClipLayoutFactory verticalRight{Vertical, H::Right};
    static constexpr ClipLayoutFactory verticalMiddleLeft{Vertical, H::Left, V::Middle};
    static constexpr ClipLayoutFactory verticalMiddleCenter{Vertical, H::Center, V::Middle};

    /// The children keep their places on the screen, and move and hide as one.
    template <class... Fields>
    static Ref<ClipLayout> none(Fields&... members) {
        return ClipLayoutFactory{None}(0, members...);
    }

    explicit ClipLayout(const Layout& layout = {}, std::vector<ClipLayoutChild> children = {})
        : LayoutGroup(layout), _declared(std::move(children)) {}

    ClipLayout* graphics() override { return this; }
    void setNode(const Node& node) override;
    void layoutChildren() override;
    bool includeInLayout() const override { return visible(); }
    void setIncludeInLayout(bool include) override { setVisible(include); }

private:
    std::vector<ClipLayoutChild> _declared;
};

/// A placeholder of a clip: an empty group of that child's size, for code to fill.
class GuiClipLayoutContainer : public GuiClipContainer {
public:
    GuiClipLayoutContainer() : GuiClipContainer(make<LayoutGroup>()) {}

    LayoutGroup* layoutGroup() const { return static_cast<LayoutGroup*>(_container.get()); }
    LayoutGroup* graphics() override { return layoutGroup(); }
    LayoutGroup* container() override { return layoutGroup(); }
    void setNode(const Node& node) override;
};

/// Gives a control the node's place and its scaled size, and leaves it unscaled.
void fitToNode(Control& control, const Node& node);

} // namespace velmora
