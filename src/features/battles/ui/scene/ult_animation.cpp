/*
 * Runs the wind-up of casters, during which time counts as stopped. present() lists a caster and
 * builds its lights, and advanceTime() ages each listed caster through windUp() and drops it when
 * its time is up. timeStopped() holds while the list is not empty, and the dark veil follows it.
 */
#include "features/battles/ui/scene/ult_animation.h"

#include "display/image.h"
#include "features/battles/ui/scene/fx/fx_forms.h"
#include "features/battles/ui/scene/hero_view.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr double STOP_TIME = 1;
constexpr double DARKNESS = 0.66;
constexpr double DIM_TIME = 0.2;
constexpr double FLASH = 0.3;

Quad* addVeil(Sprite& parent, Color color) {
    constexpr double SIDE = 12000;
    Quad* veil = parent.add<Quad>(SIDE, SIDE, color);
    veil->alignPivot();
    veil->setAlpha(0);
    return veil;
}

Image* addLight(Sprite& parent, Texture& texture, Color color, double size) {
    Image* image = parent.add<Image>(&texture);
    image->alignPivot();
    image->setColor(color);
    image->setScale(size / texture.width());
    return image;
}

} // namespace

UltAnimationController::UltAnimationController()
    : back(make<ZSortedSprite>()),
      graphics(make<Sprite>()),
      _dark(addVeil(*back, 0x070818)),
      _flash(addVeil(*graphics, COLOR_WHITE)) {
    back->z = ZSortedSprite::FRONT_Z;
    graphics->setTouchable(false);
}

void UltAnimationController::present(HeroView& caster, const FxShapes& shapes, Color color) {
    // A caster that is already winding up is left alone, so a repeated call neither restarts its
    // age nor adds a second set of lights.
    if (std::ranges::any_of(_casters, [&](const Caster& each) { return each.view.get() == &caster; }))
        return;
    Sprite* light = back->add<Sprite>();
    light->setPosition(caster.position.x, caster.position.y - caster.height() * 0.7);
    light->setScale(0);
    addLight(*light, shapes.texture(FxShapes::Glow), color, 460);
    Image* rays = addLight(*light, shapes.texture(FxShapes::Rays), color, 620);
    addLight(*light, shapes.texture(FxShapes::Glow), COLOR_WHITE, 240);
    // The ring's size of 0 is just a start, as windUp() sets its scale outright at each step,
    // shrinking it from 4 towards 0.
    _casters.push_back(
        {&caster, light, rays, addLight(*light, shapes.texture(FxShapes::Ring), COLOR_WHITE, 0)});

    // Lifts the caster out of the figures' usual depth; windUp() sets the bonus back to 0 on
    // release.
    caster.setDepthBonus(ZSortedSprite::UI_LAYER_Z);
    if (HeroAnimationRsx* animation = caster.animation())
        animation->strikeAfter(STOP_TIME);
}

bool UltAnimationController::windUp(Caster& caster, double seconds) {
    caster.age += seconds;
    const double share = caster.age / STOP_TIME;
    caster.view->advanceTime(seconds);
    // The light reaches full size in a fifth of STOP_TIME: at age 0.1 it stands at half the
    // figure's scale.
    caster.light->setScale(std::min(1.0, share * 5) * caster.view->position.scale);
    caster.rays->setRotation(caster.age * 1.2);
    caster.ring->setScale(4 * (1 - share));
    caster.ring->setAlpha(share);
    if (share < 1)
        return true;

    caster.view->setDepthBonus(0);
    caster.light->removeFromParent(true);
    _flash->setAlpha(FLASH);
    return false;
}

void UltAnimationController::advanceTime(double seconds) {
    // The old flash fades before windUp() can set a new one, so a release in this step starts at
    // the full FLASH.
    _flash->setAlpha(_flash->alpha() - seconds * FLASH / DIM_TIME);
    std::erase_if(_casters, [&](Caster& caster) { return !windUp(caster, seconds); });
    // Comes after the erasing, so the veil drops to 0 in the very step that releases the last
    // caster. Otherwise it gains 3.3 a second, up to DARKNESS.
    _dark->setAlpha(timeStopped() ? std::min(DARKNESS, _dark->alpha() + seconds * DARKNESS / DIM_TIME) : 0);
}

void UltAnimationController::dispose() {
    _casters.clear();
}

} // namespace velmora
