/*
 * Collects the buttons that a view offers to the tutorial in a chainable value, which counts while
 * its display object is visible on the stage.
 */
#include "game/tutorial/actions.h"

#include "display/display_object.h"
#include "game/tutorial/tutorial.h"

namespace velmora {

TutorialActionsHolder TutorialActionsHolder::create(DisplayObject* displayObject) {
    TutorialActionsHolder holder;
    holder._displayObject = displayObject;
    return holder;
}

TutorialActionsHolder& TutorialActionsHolder::addButtonWithKey(TutorialNode node, ITutorialButton* button,
                                                               TutorialKey key) {
    if (!node || !button)
        Tutorial::print("invalid tutorial button", node.name);
    _actions.push_back({node, button, key});
    return *this;
}

bool TutorialActionsHolder::isActive() const {
    // The reference is weak, so a holder whose object is gone is inactive, like one without an
    // object.
    return _displayObject && _displayObject->stage() && _displayObject->visible();
}

} // namespace velmora
