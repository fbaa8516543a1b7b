/*
 * Gives the tour's ring its centre, relative to the button, and its radius, both from the bounds
 * of a chosen part.
 */
#include "game/tutorial/ringed_button.h"

#include "display/display_object.h"
#include "game/tutorial/overlay.h"

#include <algorithm>

namespace velmora {

void TutorialRingedButton::ringPart(DisplayObject* button, DisplayObject* part) {
    _button = button;
    _part = part;
}

Point TutorialRingedButton::centre() const {
    if (!_button || !_part)
        return {};
    const Rect part = _part->getBounds(_button.get());
    return {part.x + part.width / 2, part.y + part.height / 2};
}

// Half the longer side plus the margin: a part of 80 by 60 gives 40 + CIRCLE_MARGIN, a missing
// part the margin alone.
double TutorialRingedButton::tutorialButtonRadius() const {
    const Rect part = _part ? _part->getBounds(nullptr) : Rect{};
    return std::max(part.width, part.height) / 2 + TutorialLockOverlay::CIRCLE_MARGIN;
}

} // namespace velmora
