#pragma once

#include "base/signal.h"

namespace velmora {

/// A rectangle of the screen in design units.
struct ScreenArea {
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;
    /// Relative to the design size.
    double scale = 1;
};

/// The part of the screen inside the device's safe area, with its distances from the screen's edges.
struct UiScreenArea : ScreenArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Fits the design size to the current stage and the device's safe area.
class ScreenData : public Object {
public:
    static constexpr int baseWidth = 1136;
    static constexpr int baseHeight = 640;

    /// The areas were worked out anew.
    Signal<> resize;

    /// The whole visible surface. Both areas are updated in place.
    const ScreenArea& appArea() const { return _appArea; }
    const UiScreenArea& uiArea() const { return _uiArea; }
    /// Design units per device pixel.
    double appScale() const { return _appScale; }
    /// In device pixels.
    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }

private:
    void construct() override;
    void scheduleUpdate();
    void update();

    ScreenArea _appArea;
    UiScreenArea _uiArea;
    double _appScale = 1;
    int _stageWidth = 0;
    int _stageHeight = 0;
};

/// Needs a stage at first use.
ScreenData& screenData();

} // namespace velmora
