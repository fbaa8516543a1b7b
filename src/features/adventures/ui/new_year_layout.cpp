#include "features/adventures/ui/new_year_layout.h"

#include "clip/gui/gui_elements.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

namespace {

constexpr double CLOSE_MARGIN = 12;

void centreX(DisplayObject& object, double width) {
    object.setX((width - object.width()) / 2);
}

} // namespace

double layOutNewYearWindow(PopupClipBase& clip, ClipSprite& background, DisplayObject& content,
                           std::initializer_list<DisplayObject*> centred) {
    const FullScreenPopupParams screen;
    const double width = screen.uiRight() - screen.uiLeft();
    const double height = screen.uiBottom() - screen.uiTop();
    clip.graphics()->setPosition(screen.uiLeft(), screen.uiTop());
    DisplayObject* back = background.graphics();
    back->setScale(height / (back->height() / back->scaleY()));
    back->setPosition((width - back->width()) / 2, 0);
    for (DisplayObject* part : centred)
        centreX(*part, width);
    centreX(content, width);
    content.setY((height - content.height()) / 2);
    if (clip.button_close)
        clip.button_close->graphics()->setX(CLOSE_MARGIN);
    return width;
}

} // namespace velmora
