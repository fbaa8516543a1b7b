#pragma once

#include "controls/layout.h"
#include "display/sprite.h"

namespace velmora {

class GameLabel;
class PopupMediator;

/// The layer above all others in which short texts rise and fade. A text ends early with its owner.
class FloatingTextContainer : public Sprite {
public:
    /// The point, on the stage, is the middle of the text's top edge; by default it is the pointer.
    /// A width wraps the text.
    static void show(std::string text, PopupMediator* owner = nullptr, std::optional<Point> point = {},
                     double width = UNSET);
    /// Starts from the middle of the object's top edge. Shows nothing for an object that is off the stage.
    static void showInDisplayObjectCenter(const DisplayObject& object, double dx, double dy, std::string text,
                                          PopupMediator* owner = nullptr, double width = UNSET);

    FloatingTextContainer() { setTouchable(false); }

    void advanceTime(double seconds);
    void dispose() override;

private:
    struct Text {
        Ref<GameLabel> label;
        WeakRef<PopupMediator> owner;
        bool hasOwner;
        double elapsed = 0;
    };

    void addText(Point point, double width, std::string text, PopupMediator* owner);

    std::vector<Text> _active;
    std::vector<Ref<GameLabel>> _pool;
};

} // namespace velmora
