#pragma once

#include "controls/layout_bounds.h"
#include "display/sprite.h"

namespace velmora {

/// What has changed since a control was last drawn.
enum class Invalid : unsigned {
    None = 0,
    Data = 1,
    Size = 2,
    Styles = 4,
    State = 8,
    Layout = 16,
    Scroll = 32,
    All = 63,
};

constexpr Invalid operator|(Invalid a, Invalid b) {
    return static_cast<Invalid>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
/// Whether the two share a flag.
constexpr bool operator&(Invalid a, Invalid b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

/// A sprite with a size of its own, which collects changes and redraws once before the next frame.
/// Call `validate()` to read a measured size sooner.
class Control : public Sprite {
public:
    Signal<> signal_resize;

    void dispose() override;

    void invalidate(Invalid what = Invalid::All);
    bool isInvalid(Invalid what = Invalid::All) const { return _invalid & what; }
    /// Applies all changes now, on the stage or off it.
    void validate();

    /// Reading includes the scale. Writing resizes and leaves the scale; UNSET goes back to measuring.
    double width() const override { return _actualWidth * std::abs(scaleX()); }
    double height() const override { return _actualHeight * std::abs(scaleY()); }
    void setWidth(double width) override;
    void setHeight(double height) override;
    /// Without the scale.
    double actualWidth() const { return _actualWidth; }
    double actualHeight() const { return _actualHeight; }
    double explicitWidth() const { return _limits.width.fixed; }

    // These limit a measured size only.
    double maxWidth() const { return _limits.width.max; }
    double maxHeight() const { return _limits.height.max; }
    void setMinWidth(double width) { change(_limits.width.min, width, Invalid::Size); }
    void setMaxWidth(double width) { change(_limits.width.max, width, Invalid::Size); }
    void setMaxHeight(double height) { change(_limits.height.max, height, Invalid::Size); }

    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled) { change(_isEnabled, enabled, Invalid::State); }

    bool includeInLayout() const override { return _includeInLayout; }
    virtual void setIncludeInLayout(bool include);
    /// Read by a parent with an anchor layout: `setAnchors({.top = 25, .horizontalCenter = 0})`.
    const Anchors& anchors() const { return _anchors; }
    void setAnchors(const Anchors& anchors);

    void setVisible(bool visible) override;
    Rect localBounds() const override { return {0, 0, _actualWidth, _actualHeight}; }

protected:
    /// Runs once, on joining the stage or at the first validation.
    virtual void initialize() {}
    /// For a base class that has steps of its own around its subclasses' `initialize`.
    virtual void runInitialization() { initialize(); }
    /// Applies the changes, and reports the content's size with `setMeasuredSize`.
    virtual void draw(Invalid) { setMeasuredSize(0, 0); }
    /// A child changed its size, its anchors or whether it takes part in a layout.
    virtual void onChildLayoutChanged() {}
    void onAddedToStage() override;

    const LayoutBounds& limits() const { return _limits; }
    /// The size that the content asks for; explicit sizes and limits have the last word.
    void setMeasuredSize(double width, double height);

    template <class T>
    void change(T& field, T value, Invalid what) {
        if (field != value) {
            field = std::move(value);
            invalidate(what);
        }
    }

private:
    friend class ValidationQueue;
    friend void announceResize(DisplayObject& object);

    void initializeOnce();
    void enqueue();
    void setExplicitSize(SizeLimit& limit, double size);
    void setActualSize(double width, double height);

    LayoutBounds _limits;
    Anchors _anchors;
    double _actualWidth = 0;
    double _actualHeight = 0;
    Invalid _invalid = Invalid::All;
    bool _isEnabled = true;
    bool _includeInLayout = true;
    bool _isInitialized = false;
    bool _isValidating = false;
    bool _isQueued = false;
};

/// Tells the layout that holds a plain display object that its size changed. Controls do so by themselves.
void announceResize(DisplayObject& object);

/// Validates every control at or below the object, so that its bounds are final.
void validateTree(DisplayObject& object);

/// Whether the touch is now over the object, with nothing else on top of it.
bool isTouchOver(const Touch& touch, const DisplayObject& object);

} // namespace velmora
