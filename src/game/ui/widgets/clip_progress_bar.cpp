/*
 * Draws a bar by setting the width of its fill from where the value stands in its range. The
 * setters store their number and leave the whole calculation to updateFillWidth. Binding takes the
 * full width from the background but does not itself size the fill.
 */
#include "game/ui/widgets/clip_progress_bar.h"

#include "clip/gui/gui_clip_utils.h"
#include "game/assets/popup_theme.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

/// A picture that stretches in whichever way its art allows.
class BarPart : public GuiClipImageBase {
public:
    ImageBase* graphics() override { return _image ? _image->graphics() : nullptr; }

    void setNode(const Node& node) override {
        const std::optional<Rect> grid = GuiClipUtils::getScale9Grid(*node.clip);
        // The kind of image is known only from the bound clip, so graphics() is null before this.
        // An empty grid, unlike a missing one, selects the three-part image.
        if (!grid)
            _image = make<GuiClipImage>();
        else if (grid->isEmpty())
            _image = make<GuiClipScale3Image>();
        else
            _image = make<GuiClipScale9Image>();
        _image->setNode(node);
    }

private:
    Ref<GuiClipImageBase> _image;
};

} // namespace

ClipProgressBar::ClipProgressBar() {
    fill = make<BarPart>();
    bg = make<BarPart>();
}

void ClipProgressBar::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    if (bg->graphics())
        maxWidth = toInt32(roundHalfUp(bg->graphics()->width()));
}

void ClipProgressBar::setValue(double value) {
    // NaN differs from every number, so the first write always updates the fill.
    if (std::exchange(_value, value) != value)
        updateFillWidth();
}

void ClipProgressBar::setMinValue(int value) {
    if (std::exchange(_minValue, value) != value)
        updateFillWidth();
}

void ClipProgressBar::setMaxValue(int value) {
    if (std::exchange(_maxValue, value) != value)
        updateFillWidth();
}

void ClipProgressBar::setRange(int from, int to, double value) {
    // An empty range becomes 1 on a scale of 0 to 1. The fields are written directly, so the fill
    // is never computed from a half-changed range.
    const bool full = to <= from;
    _minValue = full ? 0 : from;
    _maxValue = full ? 1 : to;
    _value = full ? 1 : value;
    updateFillWidth();
}

void ClipProgressBar::setMaxWidth(int width) {
    maxWidth = width;
    bg->graphics()->setWidth(width);
    if (!std::isnan(_value))
        updateFillWidth();
}

void ClipProgressBar::updateFillWidth() {
    ImageBase* image = fill->graphics();
    if (!image || !bg->graphics())
        return;
    const double range = static_cast<double>(_maxValue) - _minValue;
    const double ratio = range > 0 ? std::min((_value - _minValue) / range, 1.0) : 1;
    // The fill's left inset is kept on the right too: a maxWidth of 100 and an inset of 3 leave
    // 94.
    const double fullWidth = roundHalfUp(maxWidth - 2 * (image->x() - bg->graphics()->x()));
    image->setVisible(_value != 0 && ratio > 0);
    // With 94 available, a ratio of 0.05 gives 4.7, raised to a minWidth of 14; the outer limit
    // wins when the bar is narrower than that.
    if (image->visible())
        image->setWidth(std::min(fullWidth, std::max<double>(minWidth, fullWidth * ratio)));
}

Ref<ClipProgressBar> create_component_progressbar(std::string_view clipName) {
    return popupTheme().create<ClipProgressBar>(clipName);
}

} // namespace velmora
