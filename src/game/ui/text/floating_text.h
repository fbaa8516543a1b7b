#pragma once

#include "controls/layout_bounds.h"
#include "display/sprite.h"

namespace velmora {

class GameLabel;
class PopupMediator;

/// Short texts that rise for 1.6 s, slower as they go, and fade out. Their labels are reused.
class RisingTextLayer : public Sprite {
public:
    /// How far a text rises unless told otherwise.
    static constexpr double RISE = 160.0 / 3;

    void advanceTime(double seconds);
    void dispose() override;

protected:
    using LabelMaker = Ref<GameLabel> (*)();

    explicit RisingTextLayer(LabelMaker makeLabel) : _makeLabel(makeLabel) {}

    /// Centred on `top.x`, with its top at `top.y`; NaN for the width is the text's own. A text with an owner
    /// ends early when that is disposed.
    void start(Point top, double width, std::string text, PopupMediator* owner = nullptr, double rise = RISE);

private:
    void keepApart();

    struct Text {
        Ref<GameLabel> label;
        WeakRef<PopupMediator> owner;
        bool hasOwner;
        double rise;
        double elapsed = 0;
    };

    LabelMaker _makeLabel;
    std::vector<Text> _active;
    std::vector<Ref<GameLabel>> _pool;
};

/// The layer above all others in which short texts rise and fade, shared by all windows.
class FloatingTextContainer : public RisingTextLayer {
public:
    /// The point, on the stage, is the middle of the text's top edge; by default it is the pointer.
    /// A width wraps the text.
    static void show(std::string text, PopupMediator* owner = nullptr, std::optional<Point> point = {},
                     double width = UNSET);
    /// Starts from the middle of the object's top edge. Shows nothing for an object that is off the stage.
    static void showInDisplayObjectCenter(const DisplayObject& object, double dx, double dy, std::string text,
                                          PopupMediator* owner = nullptr, double width = UNSET);

    FloatingTextContainer();
};

} // namespace velmora
