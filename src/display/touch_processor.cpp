/*
 * Keeps a record of the mouse and the fingers and reports their changes to the display objects
 * concerned. Input enters through inject, which hit-tests for hovers and presses, lets later
 * phases follow the target found by the press, and sends events from the target up through its
 * ancestors. State is updated and the event and route are built before handlers run, because a
 * handler may call back in and change the list of pointers.
 */
#include "display/touch_processor.h"

#include "base/scheduler.h"
#include "display/stage.h"

namespace velmora {

DisplayObject* TouchProcessor::Pointer::target() const {
    for (const auto& object : lineage)
        if (object.get() && object.get()->stage())
            return object.get();
    return nullptr;
}

void TouchProcessor::Pointer::setTarget(DisplayObject* target) {
    lineage.clear();
    for (; target; target = target->parent())
        lineage.emplace_back(target);
}

void TouchProcessor::inject(int id, TouchPhase phase, Point position) {
    const bool aiming = phase == TouchPhase::Hover || phase == TouchPhase::Began;
    // The end of the previous press was lost, as happens when a system dialog takes the mouse.
    if (Pointer* stale = find(id); aiming && stale && stale->down)
        release(*stale, TouchPhase::Cancelled);

    // Looked up again, since release() takes a finger off the list and its handlers may alter the
    // list further.
    Pointer* pointer = find(id);
    if (!aiming && !(pointer && pointer->down))
        return;
    if (!pointer) {
        pointer = &_pointers.emplace_back();
        pointer->id = id;
        pointer->position = position;
    }
    pointer->position = position;
    pointer->timestamp = double(Scheduler::instance().now()) / 1000;

    if (aiming)
        aim(*pointer, phase);
    else if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        release(*pointer, phase);
    else
        dispatch(makeEvent(id, phase), routeFrom(pointer->target()));
}

void TouchProcessor::aim(Pointer& pointer, TouchPhase phase) {
    DisplayObject* target = _stage.hitTest(pointer.position);
    // Taken before setTarget() replaces the old target. On a move from button A to its sibling B
    // in a panel, `left` holds A alone, while `entered` holds B, the panel and the panel's
    // ancestors.
    const Route left = routeFrom(pointer.target(), target);
    const Route entered = routeFrom(target);
    pointer.setTarget(target);
    pointer.down = phase == TouchPhase::Began;
    pointer.justReleased = false;

    const TouchEvent event = makeEvent(pointer.id, phase);
    // dispatch() takes its own copy, so stopping the event on the old path does not stop it on the
    // new one.
    dispatch(event, left);
    dispatch(event, entered);
}

void TouchProcessor::release(Pointer& pointer, TouchPhase phase) {
    // Copied because erasing a finger below invalidates `pointer`; the event and route are
    // likewise made while the finger is still listed. The mouse stays on the list, for it can
    // still hover.
    const int id = pointer.id;
    TouchEvent event = makeEvent(id, phase);
    const Route route = routeFrom(pointer.target());
    pointer.down = false;
    pointer.justReleased = true;
    if (id != MOUSE_TOUCH_ID)
        std::erase_if(_pointers, [id](const Pointer& other) { return other.id == id; });
    dispatch(std::move(event), route);
}

void TouchProcessor::refreshHover() {
    Pointer* mouse = find(MOUSE_TOUCH_ID);
    // After a release even an unchanged target is told of hovering again, as the last it heard was
    // the end of the press.
    if (mouse && !mouse->down && (mouse->justReleased || mouse->target() != _stage.hitTest(mouse->position)))
        inject(MOUSE_TOUCH_ID, TouchPhase::Hover, mouse->position);
}

void TouchProcessor::endHover() {
    const Pointer* mouse = find(MOUSE_TOUCH_ID);
    if (!mouse || mouse->down)
        return;
    const Route route = routeFrom(mouse->target());
    // Removed before makeEvent() runs, so the event lists no mouse touch and the old route can
    // tell that the mouse is gone.
    std::erase_if(_pointers, [](const Pointer& pointer) { return pointer.id == MOUSE_TOUCH_ID; });
    dispatch(makeEvent(MOUSE_TOUCH_ID, TouchPhase::Hover), route);
}

void TouchProcessor::capture(int id, DisplayObject* captor) {
    Pointer* pointer = find(id);
    if (!pointer || !pointer->down || !captor)
        return;
    // Built while the old target still holds the pointer, so the losers see the touch as theirs.
    // The pointer stays down, and its later phases go to the captor.
    TouchEvent event = makeEvent(id, TouchPhase::Cancelled);
    const Route losers = routeFrom(pointer->target(), captor);
    pointer->setTarget(captor);
    dispatch(std::move(event), losers);
}

void TouchProcessor::cancelAll() {
    // Runs over a copy because inject() erases fingers. A pressed mouse is only let up here, after
    // which endHover() can remove it.
    for (const Pointer& pointer : std::vector(_pointers))
        inject(pointer.id, TouchPhase::Cancelled, pointer.position);
    endHover();
}

DisplayObject* TouchProcessor::mouseTarget() const {
    for (const Pointer& pointer : _pointers)
        if (pointer.id == MOUSE_TOUCH_ID)
            return pointer.target();
    return nullptr;
}

TouchProcessor::Pointer* TouchProcessor::find(int id) {
    for (Pointer& pointer : _pointers)
        if (pointer.id == id)
            return &pointer;
    return nullptr;
}

TouchEvent TouchProcessor::makeEvent(int id, TouchPhase phase) const {
    TouchEvent event;
    for (const Pointer& pointer : _pointers) {
        const bool changed = pointer.id == id;
        const TouchPhase resting = pointer.down ? TouchPhase::Stationary : TouchPhase::Hover;
        event.touches.push_back(
            {pointer.id, changed ? phase : resting, pointer.position, pointer.timestamp, pointer.target()});
    }
    return event;
}

TouchProcessor::Route TouchProcessor::routeFrom(DisplayObject* object, const DisplayObject* shared) {
    Route route;
    for (; object && !object->contains(shared); object = object->parent())
        route.push_back(object);
    return route;
}

void TouchProcessor::dispatch(TouchEvent event, const Route& route) {
    for (DisplayObject* object : route) {
        if (event.stopped)
            return;
        event.target = route.front();
        event.currentTarget = object;
        object->signal_touch.dispatch(event);
    }
}

} // namespace velmora
