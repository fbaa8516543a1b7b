#pragma once

#include "clip/gui/gui_elements.h"

namespace velmora {

/// A bar whose fill shows where a value stands between a minimum and a maximum.
class ClipProgressBar : public GuiClipNestedContainer {
public:
    /// Each is sliced along its clip's grid, if it has one. A subclass may put other images here.
    Child<GuiClipImageBase> fill{this, "fill"};
    Child<GuiClipImageBase> bg{this, "bg"};

    ClipProgressBar();

    void setNode(const Node& node) override;

    /// NaN until it is first written.
    double value() const { return _value; }
    int minValue() const { return _minValue; }
    int maxValue() const { return _maxValue; }
    void setValue(double value);
    void setMinValue(int value);
    void setMaxValue(int value);
    /// The value between `from` and `to`; a range with nothing in it, such as the last level's, shows full.
    void setRange(int from, int to, double value);
    /// Stretches the bar.
    void setMaxWidth(int width);

protected:
    /// Subclasses extend it to show the numbers.
    virtual void updateFillWidth();

    /// A fill that shows at all is at least this wide, so that its rounded ends stay whole.
    int minWidth = 14;
    int maxWidth = 0;

private:
    double _value = NaN;
    int _minValue = 0;
    int _maxValue = 1;
};

/// A bar of the popup theme; the hero's experience bar unless another bar is named.
Ref<ClipProgressBar> create_component_progressbar(std::string_view clipName = "hero_xp_progressbar");

} // namespace velmora
