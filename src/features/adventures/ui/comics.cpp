/*
 * Plays comics over the whole screen, one slide at a time. The screen object holds the run of
 * slides and an index; a click on the panel's button moves the index on, and the clip redraws its
 * text, icons and hero figures for the new slide. Figures are created when a slide first needs
 * them and then reused. A click after the last slide dispatches `close` and leaves the screen
 * intact, so its owner can start another run.
 */
#include "features/adventures/ui/comics.h"

#include "base/translate.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

void AdventureSplashScreenClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    _figures.resize(placer.size());
    // The figures move and scale with the picture.
    DisplayObject* picture = bg->graphics();
    for (const Ref<GuiClipContainer>& place : placer) {
        DisplayObject* spot = place->graphics();
        // Subtracting the picture's position keeps the spot where the layout had it once the
        // picture becomes its parent: a spot at 300 over a picture at 100 gets x 200.
        spot->setPosition(spot->x() - picture->x(), spot->y() - picture->y());
        bg->container()->addChild(spot);
    }
}

void AdventureSplashScreenClip::setSlide(const ComicsSlideData& slide) {
    message_panel->message->setText(Translate::translate(slide.message));
    message_panel->button->setLabel(Translate::translate(slide.buttonLabel));
    // A narrator number outside the icon list hides all the icons.
    for (size_t i = 0; i < message_panel->icon.size(); ++i)
        message_panel->icon[i]->graphics()->setVisible(static_cast<int>(i) == slide.narator);
    for (size_t i = 0; i < placer.size(); ++i) {
        Ref<HeroPreviewWithSpinner>& figure = _figures[i];
        // A titan has no hero figure: its place stays empty.
        const HeroDescription* hero =
            i < slide.containers.size()
                ? DataStorage::hero().getHeroById(slide.containers[i].data["id"].asInt())
                : nullptr;
        if (hero) {
            if (!figure) {
                figure = make<HeroPreviewWithSpinner>();
                placer[i]->container()->addChild(figure);
            }
            figure->loadHero(*hero);
        } else if (figure) {
            figure->removeFromParent();
            figure->dispose();
            figure = nullptr;
        }
    }
}

void AdventureSplashScreenClip::dispose() {
    for (Ref<HeroPreviewWithSpinner>& figure : _figures)
        if (figure)
            figure->dispose();
    _figures.clear();
    GuiClipNestedContainer::dispose();
}

// The picture's size is read before place() scales it, so a later resize still starts from the
// unscaled size.
AdventureSplashScreen::AdventureSplashScreen(Ref<AdventureSplashScreenClip> clip)
    : _clip(std::move(clip)),
      _pictureWidth(_clip->bg->graphics()->width()),
      _pictureHeight(_clip->bg->graphics()->height()) {
    _clip->message_panel->button->signal_click.add(this, &AdventureSplashScreen::next);
    place();
}

void AdventureSplashScreen::place() {
    // Example: a 2000x1000 picture on a 1500x1000 screen has the wider shape, so the height sets
    // the factor, 1. The x is then (1500 - 2000) / 2 = -250 before the offset, which cuts 250 from
    // either side.
    const FullScreenPopupParams screen;
    // The picture covers the screen and keeps its shape, cut at two edges.
    const double factor =
        _pictureWidth / _pictureHeight > double(screen.localAppWidth) / screen.localAppHeight
            ? screen.localAppHeight / _pictureHeight
            : screen.localAppWidth / _pictureWidth;
    DisplayObject* picture = _clip->bg->graphics();
    picture->setScale(factor);
    picture->setPosition((screen.localAppWidth - _pictureWidth * factor) / 2 - screen.leftOffset(),
                         (screen.localAppHeight - _pictureHeight * factor) / 2 - screen.topOffset());
    _layout.moveBy(*_clip->message_panel->graphics(), 0, screen.bottomOffset());
}

void AdventureSplashScreen::showSlides(ComicsSlides slides) {
    _slides = std::move(slides);
    _next = 0;
    // Shows the first slide at once; an empty run dispatches `close` from inside this call.
    next();
}

void AdventureSplashScreen::next() {
    if (_next >= _slides.size())
        return close.dispatch();
    _clip->setSlide(*_slides[_next++]);
}

void AdventureSplashScreen::dispose() {
    _clip->dispose();
    close.clear();
    Object::dispose();
}

} // namespace velmora
