#pragma once

#include "clip/gui/gui_elements.h"
#include "controls/list.h"
#include "controls/scroll_bar.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class AlphaGradientFilter;
class Tween;

/// The vertical scroll bar in the popup theme's art.
class GameScrollBar : public ScrollBar, public IGuiClip {
public:
    GameScrollBar* graphics() override { return this; }
    void setNode(const Node& node) override { fitToNode(*this, node); }

protected:
    void initialize() override;
};

/// Shows the bar, track and all, only while the scroller's content is taller than its view, so that a short
/// list draws no empty track; the content then takes the bar's column as well. The bar may go before the
/// scroller.
void showBarWhileScrollable(Scroller& scroller, ScrollBar& bar);

/// Two pictures over a scroller's edges, each shown while there is more content beyond its edge.
class ScrollGradients {
public:
    /// Either may be null.
    void set(DisplayObject* top, DisplayObject* bottom);
    /// The first call after `set` shows the state at once; later changes fade.
    void refresh(const ScrollAxis& axis);

private:
    struct Edge {
        Ref<DisplayObject> picture;
        std::optional<bool> shown;

        void show(bool wanted);
    };

    Edge _top;
    Edge _bottom;
};

/// A list that scrolls vertically, in tiled rows unless given another layout, with an optional outside bar.
class GameScrolledListBase : public List, public IGuiClip {
public:
    explicit GameScrolledListBase(GameScrollBar* externalSlider = nullptr);

    GameScrolledListBase* graphics() override { return this; }
    void setNode(const Node& node) override { fitToNode(*this, node); }
    /// Takes the container's size and goes into it.
    void matchContainer(Sprite* container);

    /// An edge counts as reached as soon as a throw heads for it.
    bool isTopmostPosition() const { return vertical().isAtStart(); }
    bool isLowestPosition() const { return vertical().isAtEnd(); }
    bool isLeftMostPosition() const { return horizontal().isAtStart(); }
    bool isRightMostPosition() const { return horizontal().isAtEnd(); }
};

/// The usual list of a window: with a bar, and gradient pictures that hint at more rows.
class GameScrolledList : public GameScrolledListBase {
public:
    explicit GameScrolledList(GameScrollBar* externalSlider = nullptr, DisplayObject* gradientTop = nullptr,
                              DisplayObject* gradientBottom = nullptr);

    void addGradients(DisplayObject* gradientTop, DisplayObject* gradientBottom);

protected:
    void refreshExternalScrollElements() override { _gradients.refresh(vertical()); }

private:
    ScrollGradients _gradients;
};

/// A list whose own rows fade out towards an edge beyond which there are more.
class GameScrolledAlphaGradientList : public GameScrolledListBase {
public:
    explicit GameScrolledAlphaGradientList(GameScrollBar* externalSlider = nullptr,
                                           double gradientHeight = 60, bool horizontal = false);

    /// Turns the fade of the top (or left) edge, or else of the other, on or off.
    void updateGradient(bool top, bool animated, bool isVisible);
    void gradientVisible(bool visible);

protected:
    void refreshExternalScrollElements() override;

private:
    struct Fade {
        bool on = false;
        Ref<Tween> tween;
    };

    Ref<AlphaGradientFilter> _mask;
    Fade _top;
    Fade _bottom;
};

/// A column of display objects, added to `viewPort()`, that scrolls like a `GameScrolledList`.
class GameScrollContainer : public ScrollContainer {
public:
    explicit GameScrollContainer(GameScrollBar* externalSlider = nullptr,
                                 DisplayObject* gradientTop = nullptr,
                                 DisplayObject* gradientBottom = nullptr);

    void addGradients(DisplayObject* gradientTop, DisplayObject* gradientBottom);

protected:
    void refreshExternalScrollElements() override { _gradients.refresh(vertical()); }

private:
    ScrollGradients _gradients;
};

/// The frame of a scrolling area. Scaled or resized, it stretches its parts instead of magnifying them.
class GameScrolledClipBase : public GuiClipNestedContainer {
public:
    GameScrolledClipBase();

    Child<GuiClipLayoutContainer> list_container{this, "list_container", make<GuiClipLayoutContainer>()};
    // The rest are null in a clip that lacks them.
    OptionalChild<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    OptionalChild<ClipSprite> gradient_top{this, "gradient_top"};
    OptionalChild<ClipSprite> gradient_bottom{this, "gradient_bottom"};
    OptionalChild<GuiClipScale3Image> top_line{this, "top_line"};
    OptionalChild<GuiClipScale3Image> bottom_line{this, "bottom_line"};
    OptionalChild<GuiClipScale9Image> list_backdrop{this, "list_backdrop"};
    Ref<GameScrollBar> slider;

    void setNode(const Node& node) override;

    /// The bar shows only while the content is taller than its area: a short list draws no empty track.
    /// Set up with the clip.
    void hideBarWhileAllFits();

    void setWidth(double width);
    double height() const { return _size.y; }
    void setHeight(double height);

protected:
    virtual Ref<Scroller> createScroller(DisplayObject* gradientTop, DisplayObject* gradientBottom) = 0;

private:
    Ref<Scroller> _scroller;
    Point _size;
};

/// A list with its bar, gradients and lines, all from one clip.
class GameScrolledListClip : public GameScrolledClipBase {
public:
    /// Made at binding.
    Ref<GameScrolledList> list;

protected:
    Ref<Scroller> createScroller(DisplayObject* gradientTop, DisplayObject* gradientBottom) override;
};

/// A scroll container with its bar, gradients and lines, all from one clip.
class GameScrolledContainerClip : public GameScrolledClipBase {
public:
    /// Made at binding.
    Ref<GameScrollContainer> scrollContainer;

protected:
    Ref<Scroller> createScroller(DisplayObject* gradientTop, DisplayObject* gradientBottom) override;
};

} // namespace velmora
