#pragma once

#include "base/signal.h"

#include <functional>
#include <optional>
#include <string>

namespace velmora {

class DisplayObject;
class Sprite;

/// Places one display object against another. Without a rule, an axis follows the target's origin.
struct RelativeAlignment {
    void setPadding(double padding) { setPaddingHorizontal(padding), setPaddingVertical(padding); }
    void setPaddingHorizontal(double padding) { paddingLeft = paddingRight = padding; }
    void setPaddingVertical(double padding) { paddingTop = paddingBottom = padding; }
    /// Leaves an object without a parent where it is.
    void apply(DisplayObject& object, const DisplayObject& target) const;

    /// "left", "right" or "center", as the offers' data spells them.
    std::string alignHorizontal = {};
    /// "top", "bottom" or "middle".
    std::string alignVertical = {};
    /// Inside the target's edges, or else outside them.
    bool internalAlignment = true;
    double paddingLeft = 0;
    double paddingRight = 0;
    double paddingTop = 0;
    double paddingBottom = 0;
};

/// An offer's decorations around a display object of somebody else's window, which they follow on and off
/// the stage. Whoever applies a style keeps it, and disposes it.
class GuiElementExternalStyle : public Object {
public:
    using Alignment = std::optional<RelativeAlignment>;

    Signal<> signal_dispose;
    Signal<> signal_target_disposed;

    // Given before `apply`: just below the target, just above it, and on top of the overlay container.
    void setBackground(Ref<DisplayObject> graphics, Alignment alignment = {}) {
        _back = {graphics, alignment};
    }
    void setNextAbove(Ref<DisplayObject> graphics, Alignment alignment = {}) {
        _nextAbove = {graphics, alignment};
    }
    void setOverlay(Ref<DisplayObject> graphics, Alignment alignment = {}) {
        _overlay = {graphics, alignment};
    }

    /// Each may be null. The target must have a parent.
    void apply(DisplayObject* target, Sprite* backgroundContainer, Sprite* overlayContainer);
    /// Puts the decorations back into their containers and aligns them.
    void realign();
    /// Only aligns them, as when one has changed its size.
    void align();
    /// Disposes `owner` when the style ends or its target goes, whichever comes first.
    void tie(Object* owner);
    /// Ties `owner` and holds it while the style lives: for a view that nobody else keeps, as a product's
    /// overlay that the bank redraws, whose countdown would otherwise stop where it was drawn.
    void keep(Ref<Object> owner);
    /// Ends the style without calling back the owner that it was tied to.
    void disposeFor(const Object* owner);
    void dispose() override;

private:
    struct Decoration {
        Ref<DisplayObject> graphics;
        Alignment alignment;
    };

    void insertBack();
    void insertNextAbove();
    void insertOverlay();
    void takeOut();
    void onTargetDisposed() { signal_target_disposed.dispatch(); }

    Decoration _back;
    Decoration _nextAbove;
    Decoration _overlay;
    WeakRef<DisplayObject> _target;
    Ref<Object> _kept;
    WeakRef<Sprite> _backContainer;
    WeakRef<Sprite> _overlayContainer;
};

/// Makes a new style each time that a row or a tile is drawn.
using ExternalStyleFactory = std::function<Ref<GuiElementExternalStyle>()>;

} // namespace velmora
