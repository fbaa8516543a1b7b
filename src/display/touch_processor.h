#pragma once

#include "display/events.h"

namespace velmora {

class Stage;

/// Follows the mouse and the fingers, and turns their changes into touch events on a stage.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    void inject(int id, TouchPhase phase, Point position);
    /// Notices that something else now lies under a resting mouse.
    void refreshHover();
    void endHover();
    void capture(int id, DisplayObject* captor);
    void cancelAll();
    /// What the mouse is over or holds.
    DisplayObject* mouseTarget() const;

private:
    using Route = std::vector<DisplayObject*>;

    struct Pointer {
        int id = 0;
        bool down = false;
        /// Set from the mouse's release until it is next announced as hovering.
        bool justReleased = false;
        Point position;
        double timestamp = 0;
        /// The target and its ancestors. When the target leaves the stage, the nearest that stays inherits.
        std::vector<WeakRef<DisplayObject>> lineage;

        DisplayObject* target() const;
        void setTarget(DisplayObject* target);
    };

    Pointer* find(int id);
    void aim(Pointer& pointer, TouchPhase phase);
    void release(Pointer& pointer, TouchPhase phase);
    /// The touches as they stand, the one of that id in that phase.
    TouchEvent makeEvent(int id, TouchPhase phase) const;
    /// From the object up, stopping short of the first ancestor that contains `shared`.
    static Route routeFrom(DisplayObject* object, const DisplayObject* shared = nullptr);
    static void dispatch(TouchEvent event, const Route& route);

    Stage& _stage;
    std::vector<Pointer> _pointers;
};

} // namespace velmora
