/*
 * Keeps covers and centred containers in place by laying them out once when constructed and again
 * at each resize.
 */
#include "game/ui/shell/screen_cover.h"

#include "game/ui/screen_data.h"

namespace velmora {

ScreenCover::ScreenCover(Ref<Texture> picture) : _fill(make<Image>(std::move(picture))) {}

ScreenCover::ScreenCover(Color color, double alpha) : _fill(make<Quad>(1, 1, color)) {
    _fill->setAlpha(alpha);
}

void ScreenCover::construct() {
    _fill->alignPivot();
    addChild(_fill);
    screenData().resize.add(this, &ScreenCover::layOut);
    layOut();
}

void ScreenCover::layOut() {
    const ScreenArea& area = screenData().appArea();
    const Rect size = _fill->localBounds();
    // The larger ratio wins, so no edge stays bare: a 1000 by 1000 picture in a 2000 by 1000 area
    // is scaled by 2, and 500 are cut off above and below.
    _fill->setScale(std::max(area.width / size.width, area.height / size.height));
    _fill->setPosition(area.width / 2.0, area.height / 2.0);
}

void ScreenCenter::construct() {
    screenData().resize.add(this, &ScreenCenter::layOut);
    layOut();
}

void ScreenCenter::layOut() {
    const ScreenArea& area = screenData().uiArea();
    setPosition(area.dx + area.width / 2, area.dy + area.height / 2);
    setScale(area.scale);
}

} // namespace velmora
