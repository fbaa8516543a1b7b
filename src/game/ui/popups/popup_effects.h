#pragma once

#include "base/numbers.h"
#include "base/scheduler.h"
#include "clip/gui/gui_animation.h"
#include "display/sprite.h"
#include "game/ui/text/floating_text.h"

#include <deque>

namespace velmora {

/// Hands out elements one at a time at a fixed pace; the first of a burst comes at once.
template <class T>
class TimerQueueDispenser : public Object {
public:
    Signal<const T&> signal_onElement;

    explicit TimerQueueDispenser(int64_t delayMs) : _delayMs(delayMs) {}

    void add(const std::vector<T>& elements) {
        if (elements.empty())
            return;
        const bool wasEmpty = isEmpty();
        _queue.insert(_queue.end(), elements.begin(), elements.end());
        if (!_timer.running())
            _timer.startRepeating(_delayMs, {this, &TimerQueueDispenser::onTick});
        if (wasEmpty)
            dispense();
    }

    bool isEmpty() const { return _queue.empty(); }

    /// Drops what waits.
    void reset() {
        _timer.stop();
        _queue.clear();
    }

    void dispose() override {
        reset();
        signal_onElement.clear();
    }

private:
    void onTick() {
        // Before dispatching, since a listener may add more.
        if (_queue.size() <= 1)
            _timer.stop();
        if (!isEmpty())
            dispense();
    }

    void dispense() {
        const T element = std::move(_queue.front());
        _queue.pop_front();
        signal_onElement.dispatch(element);
    }

    int64_t _delayMs;
    std::deque<T> _queue;
    Timer _timer;
};

/// Short texts that rise and fade over a window, such as a stat's increase over a hero.
class HeroPopupFloatingTextContainer : public RisingTextLayer {
public:
    HeroPopupFloatingTextContainer();

    /// Over the middle of the object's top edge. NaN is the text's own width.
    void fromObject_horizontalCentered(const DisplayObject* object, std::string text, double dx, double dy,
                                       double width = NaN, double rise = RISE);
    /// Centred on x, with its top at y.
    void addText(double x, double y, double width, std::string text, double rise = RISE) {
        start({x, y}, width, std::move(text), nullptr, rise);
    }
};

/// Moves, fades and hides display objects together, while each stays in its own parent.
class VirtualContainer {
public:
    /// The group's visibility reaches the child only at its next change.
    void addChild(Ref<DisplayObject> child);
    /// Gives the child its own place and alpha back.
    void removeChild(const DisplayObject* child);
    void removeAll();

    double x() const { return _x; }
    double y() const { return _y; }
    double alpha() const { return _alpha; }
    bool visible() const { return _visible; }
    void setX(double x) { moveTo(x, _y); }
    void setY(double y) { moveTo(_x, y); }
    void setAlpha(double alpha);
    void setVisible(bool visible);

private:
    struct Member {
        Ref<DisplayObject> object;
        double ownAlpha;
        bool ownVisible;
    };

    void moveTo(double x, double y);

    std::vector<Member> _members;
    double _x = 0;
    double _y = 0;
    double _alpha = 1;
    bool _visible = true;
};

/// An animation whose clip's sounds are heard.
class SoundGuiAnimation : public GuiAnimation {
public:
    using GuiAnimation::GuiAnimation;
    void setNode(const Node& node) override;
};

} // namespace velmora
