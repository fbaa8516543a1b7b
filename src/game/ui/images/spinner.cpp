/*
 * Turns the theme's loading sign in steps by a repeating timer. The timer runs while the sign is
 * both playing and on stage, so play and the stage signals all go through resume.
 */
#include "game/ui/images/spinner.h"

#include "game/assets/popup_theme.h"

namespace velmora {

namespace {

constexpr int STEPS_TOTAL = 8;
// An eighth of a turn, 45 degrees, so eight ticks bring the picture round.
constexpr double STEP = 2 * PI / STEPS_TOTAL;
constexpr int DELAY = 100;

} // namespace

Ref<SpinnerSprite> SpinnerSprite::create() {
    return popupTheme().create<SpinnerSprite>("spinner");
}

void SpinnerSprite::setNode(const Node& node) {
    ClipSprite::setNode(node);
    // The container takes the place, so that the picture turns around itself.
    Sprite* picture = ClipSprite::graphics();
    _container->setPosition(picture->position());
    picture->setPosition(0, 0);
    _container->setScaleX(-1);
    _container->addChild(picture);
    _container->signal_addedToStage.add(this, &SpinnerSprite::resume);
    _container->signal_removedFromStage.add(this, &SpinnerSprite::pause);
    _container->signal_disposed.add(this, &SpinnerSprite::pause);
}

void SpinnerSprite::dispose() {
    stop();
    _container->dispose();
}

void SpinnerSprite::play() {
    _playing = true;
    if (_container->stage())
        resume();
}

void SpinnerSprite::stop() {
    _playing = false;
    pause();
}

void SpinnerSprite::resume() {
    // Both play and signal_addedToStage can lead here, so a running timer is left alone.
    if (_playing && !_timer.running())
        _timer.startRepeating(DELAY, {this, &SpinnerSprite::tick});
}

void SpinnerSprite::tick() {
    // Steps run from 0 to 7 and wrap, which keeps the rotation below a full turn.
    _step = (_step + 1) % STEPS_TOTAL;
    _container->setRotation(_step * STEP);
}

} // namespace velmora
