/*
 * Draws the gift's circle and plays its effects. `setLevel()` lights the pieces and has to come
 * before `showInsertAnimation()`, which plays over the last lit piece and then, by delayed calls,
 * nudges the parent and flashes the piece again. Apart from that, a timer that restarts itself
 * makes a random lit piece glow, and a controller on the animation clock keeps the ring turning.
 * Clock and timer run on their own, so `dispose()` has to stop what was started on them.
 */
#include "features/titan_gifts/ui/gift_circle.h"

#include "base/numbers.h"
#include "clip/gui/gui_animation.h"
#include "display/tween.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"

#include <cmath>
#include <numbers>

namespace velmora {

/// Keeps the circle turning, faster for a while after each lit piece.
class HeroElementPopupCircleSpinController : public Object {
public:
    explicit HeroElementPopupCircleSpinController(DisplayObject& circle) : _circle(&circle) {
        animationClock().join(this);
    }

    void addSpin() { _speed += SPIN; }
    void advanceTime(double seconds) {
        if (!_circle)
            return dispose();
        // The speed falls back towards BASE by elapsed time, so the frame rate does not change how
        // fast it slows. One spin lifts 0.05 to 2.55 radians a second, and a second later about
        // 0.97 is left. Spins in quick succession add up.
        _circle->setRotation(std::fmod(_circle->rotation() + _speed * seconds, 2 * std::numbers::pi));
        _speed = BASE + (_speed - BASE) * std::exp(-seconds);
    }
    void dispose() override { animationClock().leave(this); }

private:
    static constexpr double BASE = 0.05;
    static constexpr double SPIN = 2.5;

    WeakRef<DisplayObject> _circle;
    double _speed = BASE;
};

Ref<HeroElementPopupCircleClip> HeroElementPopupCircleClip::create() {
    RsxGameAsset* asset = AssetStorage::rsx().getByName(ASSET);
    if (!asset || !asset->getClip("circle_with_pyramids"))
        return nullptr;
    return asset->create<HeroElementPopupCircleClip>("circle_with_pyramids", asset);
}

// NaN marks the home position as not yet taken; `pushTheCircle()` fills it in.
HeroElementPopupCircleClip::HeroElementPopupCircleClip(RsxGameAsset* asset)
    : _asset(asset), _homeX(NaN), _homeY(NaN) {}

void HeroElementPopupCircleClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    for (GuiAnimation* glow : fx)
        glow->stop();
    restartGlowTimer();
    _spin = make<HeroElementPopupCircleSpinController>(*circleMc->graphics());
}

// The nudge tweens the parent and not this clip, so those tweens are removed separately, while the
// parent can still be reached. `_disposed` makes a late insert effect return early.
void HeroElementPopupCircleClip::dispose() {
    _disposed = true;
    animationClock().removeTweens(this);
    if (graphics()->parent())
        animationClock().removeTweens(graphics()->parent());
    _glowTimer.stop();
    if (_spin)
        _spin->dispose();
    GuiClipNestedContainer::dispose();
}

void HeroElementPopupCircleClip::setLevel(int level) {
    _level = level;
    // Level 3 lights pieces 0 to 2. There may be fewer glows than pieces, hence their own check.
    for (size_t piece = 0; piece < t.size(); ++piece) {
        t[piece]->graphics()->setVisible(static_cast<int>(piece) < level);
        if (piece < fx.size())
            fx[piece]->graphics()->setVisible(static_cast<int>(piece) < level);
    }
}

void HeroElementPopupCircleClip::showInsertAnimation() {
    if (_disposed || _level <= 0 || _level > static_cast<int>(t.size()))
        return;
    playOver(*t[_level - 1], "animation_insert");
    // Copied, because `_level` may change in the 2.25 seconds before the closing flash, which
    // belongs to this piece.
    const int level = _level;
    animationClock().delayCall(2.25, this, [this, level] { showInsertCompleteAnimation(level); });
    // About 0.93 seconds. The decimal point matters: 28 / 30 in integers would be 0.
    animationClock().delayCall(28.0 / 30, this, [this] { pushTheCircle(); });
    _spin->addSpin();
}

void HeroElementPopupCircleClip::restartGlowTimer() {
    _glowTimer.stop();
    _glowTimer.start(toInt32(2000 + randomUnit() * 3000),
                     {this, &HeroElementPopupCircleClip::playFxAnimation});
}

void HeroElementPopupCircleClip::playFxAnimation() {
    // Restarted before the checks, so the glow goes on after a turn with nothing lit.
    restartGlowTimer();
    if (_level <= 0)
        return;
    // At level 4 the index runs from 0 to 3; a random 0.5 gives 1.5, which rounds to 2.
    const auto index = static_cast<size_t>(std::lround(randomUnit() * (_level - 1)));
    if (index < fx.size())
        fx[index]->playOnce();
}

void HeroElementPopupCircleClip::pushTheCircle() {
    DisplayObject* parent = graphics()->parent();
    if (_disposed || !parent)
        return;
    // The home is taken once, before the first push, because a later push may come in the middle
    // of a tween, when the position is off. A parent moved after that is pulled back to the old
    // place.
    if (std::isnan(_homeX)) {
        _homeX = parent->x();
        _homeY = parent->y();
    }
    const double scale = parent->scaleX() - 0.01;
    parent->setScale(scale);
    // Half of the lost size goes to each side, which keeps the circle centred: at scale 0.99 and
    // width 400 the shift is 2.
    parent->setPosition(_homeX + parent->width() * (1 - scale) * 0.5,
                        _homeY + parent->height() * (1 - scale) * 0.5);
    tween(parent, 1.1, Ease::InOutBack)->scaleTo(1)->moveTo(_homeX, _homeY);
}

void HeroElementPopupCircleClip::showInsertCompleteAnimation(int level) {
    if (_disposed || level <= 0 || level > static_cast<int>(t.size()))
        return;
    // The even pieces point the other way round the circle, and so does their flash.
    playOver(*t[level - 1], "animation_after_insert", level % 2 == 0 ? std::numbers::pi : 0);
}

void HeroElementPopupCircleClip::playOver(ClipSprite& piece, std::string_view clipName, double rotation) {
    if (!_asset || !_asset->getClip(clipName))
        return;
    const Ref<GuiAnimation> flash = _asset->create<GuiAnimation>(clipName);
    flash->graphics()->setName(std::string(clipName));
    flash->graphics()->setTouchable(false);
    flash->graphics()->setRotation(rotation);
    flash->graphics()->setPosition(piece.graphics()->x(), piece.graphics()->y());
    container()->addChild(flash->graphics());
    // No member keeps the flash, so it has to dispose itself at its end.
    flash->setDisposeWhenCompleted(true);
    flash->playOnceAndHide();
}

} // namespace velmora
