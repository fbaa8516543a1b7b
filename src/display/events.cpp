/*
 * Answers where a touch lies in an object's space and which touches belong to an object's subtree.
 */
#include "display/events.h"

#include "display/display_object.h"

namespace velmora {

Point Touch::location(const DisplayObject* space) const {
    return space ? space->globalToLocal(position) : position;
}

bool Touch::isTouching(const DisplayObject* object) const {
    return object && object->contains(target.get());
}

// One touch must pass all the tests. A negative id matches any id, and a null object matches
// nothing.
const Touch* TouchEvent::getTouch(const DisplayObject* object, std::optional<TouchPhase> phase,
                                  int id) const {
    for (const Touch& touch : touches)
        if ((!phase || touch.phase == *phase) && (id < 0 || touch.id == id) && touch.isTouching(object))
            return &touch;
    return nullptr;
}

} // namespace velmora
