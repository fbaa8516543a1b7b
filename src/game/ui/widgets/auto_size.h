#pragma once

#include "clip/gui/gui_elements.h"
#include "controls/layout_group.h"
#include "game/ui/text/clip_label.h"

// Clips that take the size of their content, and tell the layout around them.

namespace velmora {

/// A text on a plate that stretches with it, keeping the margins that were drawn.
class AutoSizeLabel : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};
    Child<SpecialClipLabel> tf{this, "tf", make<SpecialClipLabel>(true, false, true)};

    /// With `limitWidth` the text wraps at its drawn width and the plate grows downward.
    explicit AutoSizeLabel(bool limitWidth = false);

    void setNode(const Node& node) override;

    /// The new size can be read from `graphics()` at once. The text last given again changes nothing, so
    /// an empty one before any other leaves the drawn text as it is.
    void setText(std::string text);

protected:
    virtual void onTextResize();

private:
    Insets _padding;
    std::string _text;
    bool _limitWidth;
};

/// The same with a shadow under the text.
class AutoSizeSpecialLabel : public AutoSizeLabel {
public:
    explicit AutoSizeSpecialLabel(bool limitWidth = false) : AutoSizeLabel(limitWidth) {
        tf->setDrawing({.markup = true, .shadow = true});
    }
};

/// A plate that follows the height of its wrapped text.
class AutoSizeVerticalLabel : public AutoSizeLabel {
public:
    AutoSizeVerticalLabel() : AutoSizeLabel(true) {}
};

/// An icon with a text beside it.
class ClipLabeled : public GuiClipNestedContainer {
public:
    ClipLabeled();

    Child<ClipSprite> guiClip{this, "guiClip"};
    Child<SpecialClipLabel> guiClipLabel{this, "guiClipLabel", make<SpecialClipLabel>(true)};
    double gap = 3;

    void setNode(const Node& node) override;

    const std::string& label() const { return guiClipLabel->text(); }
    void setLabel(std::string text);
    void setIconVisible(bool visible);
};

/// A background that follows `layoutGroup()` on each axis on which the clip was placed unscaled.
class AutoSizePanel : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> bg{this, "bg"};

    AutoSizePanel();

    void setNode(const Node& node) override;

    LayoutGroup* layoutGroup() const { return _content; }

    bool horizontalAutoSize() const { return _horizontalAutoSize; }
    bool verticalAutoSize() const { return _verticalAutoSize; }

    /// The fixed size, whether it is in use or not. Writing another stops that axis from following.
    double width() const { return _width; }
    double height() const { return _height; }
    void setWidth(double width);
    void setHeight(double height);

private:
    void fit();

    Ref<LayoutGroup> _content = make<LayoutGroup>();
    double _width = 0;
    double _height = 0;
    bool _horizontalAutoSize = true;
    bool _verticalAutoSize = true;
};

} // namespace velmora
