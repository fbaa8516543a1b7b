#include "features/adventures/ui/new_year_layout.h"

#include "clip/gui/gui_elements.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/widgets/clip_button.h"

#include <algorithm>

namespace velmora {

namespace {

void centreX(DisplayObject& object, double width) {
    object.setX((width - object.width()) / 2);
}

/// A strip narrower than the screen, as on a phone wider than the design, is stretched sideways across it, as
/// the garland of the tree's window is; else it stays centred.
void spanX(DisplayObject& strip, const FullScreenPopupParams& screen) {
    if (strip.width() >= screen.right() - screen.left())
        return centreX(strip, screen.uiRight() - screen.uiLeft());
    screen.spanAcross(strip, screen.uiLeft());
}

/// The backdrop is as high as the UI area, and grows on a screen wider than that, so that it reaches the
/// screen's edges. It stands on the area's bottom, so its snow stays whole and its sky is cut.
void coverScreen(DisplayObject& back, const FullScreenPopupParams& screen) {
    const double uiHeight = screen.uiBottom() - screen.uiTop();
    const double appWidth = screen.right() - screen.left();
    back.setScale(
        std::max(uiHeight / (back.height() / back.scaleY()), appWidth / (back.width() / back.scaleX())));
    const double centre = (screen.left() + screen.right()) / 2.0 - screen.uiLeft();
    back.setPosition(centre - back.width() / 2, uiHeight - back.height());
}

} // namespace

double layOutNewYearWindow(PopupClipBase& clip, LayoutPlaces& layout, ClipSprite& background,
                           DisplayObject& content, std::initializer_list<DisplayObject*> across,
                           std::initializer_list<DisplayObject*> centred, double contentTop) {
    const FullScreenPopupParams screen;
    const double width = screen.uiRight() - screen.uiLeft();
    const double height = screen.uiBottom() - screen.uiTop();
    clip.graphics()->setPosition(screen.uiLeft(), screen.uiTop());
    coverScreen(*background.graphics(), screen);
    for (DisplayObject* part : across) {
        layout.restore(*part);
        spanX(*part, screen);
    }
    for (DisplayObject* part : centred)
        centreX(*part, width);
    centreX(content, width);
    const double room = height - content.height();
    // The title ribbon may stand out above the content's place.
    const double above = content.y() - content.getBounds(content.parent()).y;
    content.setY(std::max(room / 2, std::min(contentTop + above, room)));
    // The close button stands where other full-screen windows keep theirs, below the resource panels, which
    // reach too near the title to make way for it beside them.
    if (clip.button_close) {
        const Point corner = screen.closeButtonPosition();
        clip.button_close->graphics()->setPosition(corner.x - screen.uiLeft(), corner.y - screen.uiTop());
    }
    return width;
}

} // namespace velmora
