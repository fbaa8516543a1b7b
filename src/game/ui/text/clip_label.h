#pragma once

#include "clip/gui/gui_clip.h"
#include "game/ui/text/game_label.h"

namespace velmora {

/// A label that takes its format, size and place from a text field of a clip. Hidden, it leaves no gap in a
/// layout. It shows markup as written, which suits what players write.
class ClipLabel : public GameLabel, public IGuiClip, public IClipPositioned {
public:
    /// With `autoSize` it is as large as its text instead of the field.
    explicit ClipLabel(bool autoSize = false, bool useBmTextRendererAnyway = false);

    ClipLabel* graphics() override { return this; }
    void setNode(const Node& node) override;
    void updatePosition(const Node& node) override;
    bool includeInLayout() const override { return visible() && GameLabel::includeInLayout(); }

    /// The room for text in the field as it was drawn.
    double assetWidth() const;
    double assetHeight() const;

    /// Switched off, the label keeps the size that it has then.
    void setAutoSize(bool autoSize);
    /// Also makes the label one line of that size high.
    void setFontSize(int size);
    /// Goes back to the field's font size.
    void resetSize();
    /// Lowers the font size until the text fits that width, or else the label's. Call it after each new text.
    void adjustSizeToFitWidth(double width = UNSET);
    /// As `adjustSizeToFitWidth`, but no smaller than `smallest`: a line still too wide at that size is cut
    /// short. For what players write, names and titles, which may be of any width.
    void fitWidthNoSmallerThan(int smallest, double width = UNSET);
    /// Lowers the font size of a field of several lines until its wrapped text fits the field's height, or
    /// the size is `smallest`. Call it after each new text.
    void fitHeightNoSmallerThan(int smallest);

private:
    /// The width to fit, the label's room when unset, and the largest size from the label's own down to
    /// `smallest` at which its text fits it.
    struct Fit {
        double width;
        int size;
    };
    Fit shrinkToFit(double width, int smallest);
    void takeFieldSize();
    void drawAtSize(double size);

    /// Set once bound to a text field.
    ClipRef _clip;
    int _fontSize = 0;
    bool _autoSize;
};

/// A clip label without the shadow.
class ClipLabelNoFilter : public ClipLabel {
public:
    explicit ClipLabelNoFilter(bool autoSize = false) : ClipLabel(autoSize) { setDrawing({}); }
};

/// A clip label that draws colour and icon markup.
class SpecialClipLabel : public ClipLabel {
public:
    explicit SpecialClipLabel(bool autoSize = false, bool useBmTextRendererAnyway = false,
                              bool noShadow = false)
        : ClipLabel(autoSize, useBmTextRendererAnyway) {
        setDrawing({.markup = true, .shadow = !noShadow});
    }
};

/// A label in a look that code chooses, over the bounds of any child of a clip.
class GuiClipLabel : public GuiClipObject {
public:
    /// Takes a factory such as `LabelStyle::label_size22`.
    explicit GuiClipLabel(Ref<GameLabel> (*initializer)() = nullptr)
        : _label(initializer ? initializer() : GameLabel::size20()) {}

    GameLabel* graphics() override { return _label; }
    void setNode(const Node& node) override;

    GameLabel* label() const { return _label; }
    const std::string& text() const { return _label->text(); }
    void setText(std::string text) { _label->setText(std::move(text)); }

private:
    Ref<GameLabel> _label;
};

/// The smallest size that a name which a player chose shrinks to; below it the name could not be read in the
/// smallest window, so it is cut short instead.
inline constexpr int SMALLEST_NAME_SIZE = 14;

/// The smallest size that a text of several lines which a player wrote, a clan's description or news, shrinks
/// to, so that one of the rule's longest, in the widest letters, stays within its box.
inline constexpr int SMALLEST_WRITTEN_TEXT_SIZE = 11;

/// Text starts this far inside the bounds of its field.
inline constexpr double TEXT_FIELD_GUTTER = 2;

/// The width that a label or an input takes from a clip that is a text field.
double textFieldWidth(const Clip& clip);
/// Puts a label or an input where the node has its text.
void placeOnTextField(DisplayObject& view, const Node& node);

} // namespace velmora
