#pragma once

#include "base/object.h"
#include "display/geometry.h"
#include "game/tutorial/actions.h"

namespace velmora {

class DisplayObject;

/// A button that the tour rings by one of its parts, as a card by its portrait, and not by its middle.
class TutorialRingedButton : public ITutorialButtonBoundsProvider {
public:
    /// `part` may lie anywhere; its centre is taken in `button`'s own display object.
    void ringPart(DisplayObject* button, DisplayObject* part);

    double tutorialButtonOffsetX() const override { return centre().x; }
    double tutorialButtonOffsetY() const override { return centre().y; }
    double tutorialButtonRadius() const override;

protected:
    ~TutorialRingedButton() = default;

private:
    Point centre() const;

    WeakRef<DisplayObject> _button;
    WeakRef<DisplayObject> _part;
};

} // namespace velmora
