#pragma once

namespace velmora {

/// What the event window shows on its right for the entry that is selected.
class ISpecialQuestEventView {
public:
    virtual ~ISpecialQuestEventView() = default;

    /// The view has been put on display, or its window is on top again.
    virtual void show() = 0;
    /// The view is taken off, or another window covers its window.
    virtual void hide() = 0;
    /// By how much the screen is taller than the window's design; before the view is first shown.
    virtual void setDeltaHeight(double delta) = 0;
};

} // namespace velmora
