/*
 * Builds vertically scrolling lists and columns and keeps what surrounds them in step: an outside
 * bar, fades at the edges and the parts of a clip's frame. The fades follow
 * `refreshExternalScrollElements`, which compares the scroll axis with its ends. For a framed
 * clip, `setNode` makes the bar, then the scroller, and only then sizes them; `setWidth` and
 * `setHeight` shift and stretch the parts by the difference from the last size, held in `_size`.
 */
#include "game/ui/widgets/scrolled_list.h"

#include "controls/layout.h"
#include "display/filters.h"
#include "display/tween.h"
#include "game/assets/popup_theme.h"

namespace velmora {
namespace {

constexpr double FADE_DURATION = 0.1;
/// Tiles are drawn with a shadow margin, which neighbours share.
constexpr double TILE_OVERLAP = 2;

void scrollVertically(Scroller& scroller, GameScrollBar* slider) {
    scroller.setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::On);
    scroller.setVerticalScrollBar(slider);
}

DisplayObject* viewOf(IGuiClip* part) {
    return part ? part->graphics() : nullptr;
}

/// Moves and grows a part that a clip may lack.
void adjust(IGuiClip* part, const Rect& change) {
    DisplayObject* view = viewOf(part);
    if (!view)
        return;
    view->setPosition(view->position() + change.topLeft());
    if (change.width != 0)
        view->setWidth(view->width() + change.width);
    if (change.height != 0)
        view->setHeight(view->height() + change.height);
}

} // namespace

void GameScrollBar::initialize() {
    setSkins(make<Scale3Image>(popupTheme().getScale3Textures("sliderBg")),
             make<Scale3Image>(popupTheme().getScale3Textures("slideFl")));
}

void ScrollGradients::set(DisplayObject* top, DisplayObject* bottom) {
    _top = {top, std::nullopt};
    _bottom = {bottom, std::nullopt};
    for (DisplayObject* picture : {top, bottom}) {
        if (picture) {
            picture->setTouchable(false);
            picture->setAlpha(0);
        }
    }
}

void ScrollGradients::refresh(const ScrollAxis& axis) {
    _top.show(!axis.isAtStart());
    _bottom.show(!axis.isAtEnd());
}

// `shown` is recorded even without a picture. After `set` it is empty, which equals neither true
// nor false, so a first `show(false)` still gets past the test and sets alpha 0 at once; a
// following `show(true)` finds false there and fades to 1.
void ScrollGradients::Edge::show(bool wanted) {
    const std::optional<bool> before = std::exchange(shown, wanted);
    if (!picture || before == wanted)
        return;
    // A fade still under way would go on pulling the alpha towards the old state.
    animationClock().removeTweens(picture);
    if (before)
        tween(picture, FADE_DURATION)->fadeTo(wanted ? 1 : 0);
    else
        picture->setAlpha(wanted ? 1 : 0);
}

GameScrolledListBase::GameScrolledListBase(GameScrollBar* externalSlider)
    : List(Layout::tiledRows(-TILE_OVERLAP)) {
    scrollVertically(*this, externalSlider);
}

void GameScrolledListBase::matchContainer(Sprite* container) {
    setSize(container->width(), container->height());
    container->addChild(this);
}

GameScrolledList::GameScrolledList(GameScrollBar* externalSlider, DisplayObject* gradientTop,
                                   DisplayObject* gradientBottom)
    : GameScrolledListBase(externalSlider) {
    addGradients(gradientTop, gradientBottom);
}

void GameScrolledList::addGradients(DisplayObject* gradientTop, DisplayObject* gradientBottom) {
    _gradients.set(gradientTop, gradientBottom);
    // New pictures start transparent, so a scroll pass is needed to show the right ones even if
    // nothing moves.
    invalidate(Invalid::Scroll);
}

GameScrolledAlphaGradientList::GameScrolledAlphaGradientList(GameScrollBar* externalSlider,
                                                             double gradientHeight, bool horizontal)
    : GameScrolledListBase(externalSlider),
      _mask(make<AlphaGradientFilter>(horizontal ? Direction::Horizontal : Direction::Vertical)) {
    // A straight fall, so that the row at the edge still reads while it fades.
    _mask->first = _mask->second = {.width = gradientHeight, .alpha = 1, .power = 1};
    gradientVisible(true);
}

// `isVisible` is about the fade, not the rows: a visible fade takes the alpha at the edge to 0, a
// hidden one back to 1. A running tween is stopped first, since it writes the same alpha.
void GameScrolledAlphaGradientList::updateGradient(bool top, bool animated, bool isVisible) {
    Ref<Tween>& running = (top ? _top : _bottom).tween;
    double& edgeAlpha = (top ? _mask->first : _mask->second).alpha;
    if (running)
        running->stop();
    if (animated)
        running = tween(_mask, FADE_DURATION)->animate(edgeAlpha, isVisible ? 0 : 1);
    else
        edgeAlpha = isVisible ? 0 : 1;
}

void GameScrolledAlphaGradientList::gradientVisible(bool visible) {
    setFilter(visible ? _mask : nullptr);
}

void GameScrolledAlphaGradientList::refreshExternalScrollElements() {
    const ScrollAxis& axis = _mask->direction == Direction::Horizontal ? horizontal() : vertical();
    // The fade should be on exactly when the edge is not reached, so equal values mean that it is
    // out of date. On leaving the start, `on` and `isAtStart()` are both false, and `on` flips to
    // true.
    if (_top.on == axis.isAtStart())
        updateGradient(true, true, _top.on = !_top.on);
    if (_bottom.on == axis.isAtEnd())
        updateGradient(false, true, _bottom.on = !_bottom.on);
}

GameScrollContainer::GameScrollContainer(GameScrollBar* externalSlider, DisplayObject* gradientTop,
                                         DisplayObject* gradientBottom)
    : ScrollContainer(Layout::vertical().padded({.top = 20, .bottom = 20})) {
    scrollVertically(*this, externalSlider);
    addGradients(gradientTop, gradientBottom);
}

void GameScrollContainer::addGradients(DisplayObject* gradientTop, DisplayObject* gradientBottom) {
    _gradients.set(gradientTop, gradientBottom);
    invalidate(Invalid::Scroll);
}

GameScrolledClipBase::GameScrolledClipBase() = default;

void GameScrolledClipBase::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // Both rectangles are read before the scale is reset. With art 200 high placed at a scale of
    // 1.5, `drawn` gives 200 and `placed` 300; `setHeight` then finds a growth of 100 and
    // stretches the parts by it.
    const Rect drawn = container()->localBounds();
    const Rect placed = container()->bounds();
    _size = {drawn.width, drawn.height};
    container()->setScale(1);

    // Has to precede `createScroller`, which hands `slider` to the scroller's constructor; it
    // stays null without the container.
    if (scroll_slider_container)
        slider = scroll_slider_container->container()->add<GameScrollBar>();
    _scroller = createScroller(viewOf(gradient_top), viewOf(gradient_bottom));
    list_container->container()->addChild(_scroller);
    setHeight(placed.height);
    setWidth(placed.width);
    hideBarWhileAllFits();
}

void showBarWhileScrollable(Scroller& scroller, ScrollBar& bar) {
    const auto refresh = [&scroller, &bar] {
        bar.setVisible(scroller.vertical().maxPosition() > 0);
        // From the scroller's right edge to the bar's, when the bar stands beyond it.
        bar.validate();
        // In the scroller's coordinates: for a scroller 300 wide, a bar from 305 to 320 gives a
        // column of 20, while one that starts at 290 lies over the content and gives 0.
        const Rect place = bar.getBounds(&scroller);
        const double edge = scroller.actualWidth();
        scroller.setBarColumn(place.x >= edge && place.right() > edge ? place.right() - edge : 0);
    };
    for (Signal<>* change : {&scroller.signal_scroll, &scroller.signal_resize}) {
        // Keyed by the bar, so a second call for the same pair replaces the handler instead of
        // adding another.
        change->removeAll(&bar);
        change->add(&bar, refresh);
    }
    refresh();
}

void GameScrolledClipBase::hideBarWhileAllFits() {
    if (slider)
        showBarWhileScrollable(*_scroller, *slider);
}

void GameScrolledClipBase::setWidth(double width) {
    const double growth = width - std::exchange(_size.x, width);
    for (IGuiClip* part : std::initializer_list<IGuiClip*>{top_line, bottom_line, gradient_top,
                                                           gradient_bottom, list_container, list_backdrop})
        adjust(part, {.width = growth});
    adjust(scroll_slider_container, {.x = growth});
    // Read after the container was stretched. The scroller must exist, so this works only once
    // `setNode` has made it.
    _scroller->setWidth(list_container->layoutGroup()->actualWidth());
}

// The parts at the top stay where they are; those at the bottom move, and the ones between them
// stretch.
void GameScrolledClipBase::setHeight(double height) {
    const double growth = height - std::exchange(_size.y, height);
    adjust(bottom_line, {.y = growth});
    adjust(gradient_bottom, {.y = growth});
    adjust(scroll_slider_container, {.height = growth});
    adjust(list_container, {.height = growth});
    adjust(list_backdrop, {.height = growth});
    if (slider)
        slider->setHeight(scroll_slider_container->layoutGroup()->actualHeight());
    _scroller->setHeight(list_container->layoutGroup()->actualHeight());
}

Ref<Scroller> GameScrolledListClip::createScroller(DisplayObject* gradientTop,
                                                   DisplayObject* gradientBottom) {
    // The same object is kept here under its own type and by the base as a plain `Scroller`.
    return list = make<GameScrolledList>(slider, gradientTop, gradientBottom);
}

Ref<Scroller> GameScrolledContainerClip::createScroller(DisplayObject* gradientTop,
                                                        DisplayObject* gradientBottom) {
    return scrollContainer = make<GameScrollContainer>(slider, gradientTop, gradientBottom);
}

} // namespace velmora
