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
    LayoutKind kind;
    HAlign horizontalAlign = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool squareTiles = false;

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
    using enum LayoutKind;
    using H = HAlign;
    using V = VAlign;

public:
    static constexpr ClipLayoutFactory horizontal{Horizontal};
    static constexpr ClipLayoutFactory horizontalCentered{Horizontal, H::Center};
    static constexpr ClipLayoutFactory horizontalMiddle{Horizontal, H::Left, V::Middle};
    static constexpr ClipLayoutFactory horizontalMiddleCentered{Horizontal, H::Center, V::Middle};
    static constexpr ClipLayoutFactory horizontalBottomCentered{Horizontal, H::Center, V::Bottom};
    static constexpr ClipLayoutFactory horizontalBottomLeft{Horizontal, H::Left, V::Bottom};
    static constexpr ClipLayoutFactory horizontalBottomRight{Horizontal, H::Right, V::Bottom};
    static constexpr ClipLayoutFactory horizontalLeft{Horizontal, H::Left};
    static constexpr ClipLayoutFactory horizontalRight{Horizontal, H::Right};
    static constexpr ClipLayoutFactory horizontalMiddleLeft{Horizontal, H::Left, V::Middle};
    static constexpr ClipLayoutFactory horizontalMiddleRight{Horizontal, H::Right, V::Middle};
    /// The same as `horizontalBottomLeft`; windows use both names.
    static constexpr ClipLayoutFactory horizontalDownLeft = horizontalBottomLeft;
    static constexpr ClipLayoutFactory horizontalTopLeft{Horizontal, H::Left, V::Top};
    /// Square tiles in rows; the gap goes between tiles both ways.
    static constexpr ClipLayoutFactory tiled{TiledRows, H::Left, V::Top, true};
    static constexpr ClipLayoutFactory tiledMiddleCentered{TiledRows, H::Center, V::Middle};
    static constexpr ClipLayoutFactory vertical{Vertical};
    static constexpr ClipLayoutFactory verticalRight{Vertical, H::Right};
    static constexpr ClipLayoutFactory verticalCenter{Vertical, H::Center};
    static constexpr ClipLayoutFactory verticalMiddleCenter{Vertical, H::Center, V::Middle};
    static constexpr ClipLayoutFactory verticalMiddle{Vertical, H::Left, V::Middle};
    static constexpr ClipLayoutFactory verticalMiddleLeft{Vertical, H::Left, V::Middle};
    static constexpr ClipLayoutFactory verticalMiddleRight{Vertical, H::Right, V::Middle};
    static constexpr ClipLayoutFactory verticalBottomRight{Vertical, H::Right, V::Bottom};

    /// Each child where its anchors put it.
    template <class... Fields>
    static Ref<ClipLayout> anchor(Fields&... members) {
        return ClipLayoutFactory{Anchor}(0, members...);
    }

    /// The children keep their places on the screen, and move and hide as one.
    template <class... Fields>
    static Ref<ClipLayout> none(Fields&... members) {
        return ClipLayoutFactory{None}(0, members...);
    }

    ClipLayout() = default;
    explicit ClipLayout(const Layout& layout, std::vector<ClipLayoutChild> children = {})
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
