#pragma once

#include "display/sprite.h"

namespace velmora {

class Label;
class Stage;
struct KeyEvent;

/// The frame-time panel: frames a second, the time of a frame, and what the last frame drew.
class StatsOverlay : public Sprite {
public:
    StatsOverlay();

    /// In the bottom right corner of the stage.
    void place(const Stage& stage);

private:
    void onFrame(double seconds);

    Ref<Label> _text;
    double _elapsed = 0;
    int _frames = 0;
};

/// The stage's developer shortcuts: Ctrl+backquote shows and hides the frame-time panel (a backquote alone
/// does so too unless the log console has that key), Ctrl+F switches to full screen.
class GlobalKeyboardController : public Object {
public:
    /// Shows the panel from the start exactly when the log console is on.
    void init(Stage& stage);
    void dispose() override;

    StatsOverlay& overlay() const { return *_overlay; }

private:
    void onKeyDown(KeyEvent& event);
    void toggleOverlay();

    Stage* _stage = nullptr;
    Ref<StatsOverlay> _overlay;
};

} // namespace velmora
