#pragma once

#include "base/scheduler.h"
#include "clip/gui/gui_elements.h"
#include "display/sprite.h"

namespace velmora {

/// A sprite that reports a size of its own, whatever it holds.
class FixSizeSprite : public Sprite {
public:
    explicit FixSizeSprite(double width = 0, double height = 0) : _bounds{0, 0, width, height} {}

    Rect localBounds() const override { return _bounds; }

private:
    Rect _bounds;
};

/// The turning sign that something is loading. Its origin is its centre, and layouts make no room for it.
class SpinnerSprite : public ClipSprite {
public:
    /// From the popup theme; it stands still until `play`.
    static Ref<SpinnerSprite> create();

    Sprite* graphics() override { return _container; }
    void setNode(const Node& node) override;
    void dispose() override;

    void play();
    void stop();

private:
    void resume();
    void pause() { _timer.stop(); }
    void tick();

    Ref<FixSizeSprite> _container = make<FixSizeSprite>();
    Timer _timer;
    int _step = 0;
    bool _playing = false;
};

} // namespace velmora
