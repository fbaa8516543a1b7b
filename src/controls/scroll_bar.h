#pragma once

#include "controls/control.h"

namespace velmora {

/// A track with a thumb that shows and sets a value between 0 and a maximum.
class ScrollBar : public Control {
public:
    /// These three tell of the player's doing only.
    Signal<> signal_change;
    Signal<> signal_beginInteraction;
    Signal<> signal_endInteraction;

    explicit ScrollBar(Direction direction = Direction::Vertical) : _direction(direction) {}

    /// Both are stretched along the bar. The thumb never gets shorter than it is when given.
    void setSkins(Ref<DisplayObject> track, Ref<DisplayObject> thumb);

    double value() const { return _value; }
    double maximum() const { return _maximum; }
    /// The part of the maximum that the thumb stands for, and that a tap on the track moves by.
    double page() const { return _page; }
    void setRange(double value, double maximum, double page);

protected:
    void construct() override;
    void draw(Invalid what) override;
    DisplayObject* hitTestContent(Point point) override;
    void onRemovedFromStage() override;

private:
    double along(Point point) const { return _direction == Direction::Vertical ? point.y : point.x; }
    double length() const { return along({actualWidth(), actualHeight()}); }
    double thumbLength() const;
    double thumbStart() const;
    void placeSkin(DisplayObject& skin, double start, double length) const;
    void onTouch(TouchEvent& event);
    void press(double at);
    void release();
    void moveTo(double value);

    Direction _direction;
    Ref<DisplayObject> _track;
    Ref<DisplayObject> _thumb;
    double _minThumbLength = 0;
    double _value = 0;
    double _maximum = 0;
    double _page = 0;
    int _touchId = -1;
    /// Where the thumb was grabbed, from its start; unset after a tap on the track.
    double _grip = UNSET;
};

} // namespace velmora
