/*
 * Draws two extras on a HeroView: a looping clip behind the figure, and a stream of particles that
 * start around one of its markers. Both add their picture to the view's graphics, move only
 * through advanceTime() and take the picture off again in dispose(). The matching assetHasFx() has
 * to be true before either is constructed, since the constructors do not test for what they need.
 * In each step the emitter ages its particles, removes the old, adds new ones and redraws them
 * all.
 */
#include "features/battles/ui/scene/hero_fx.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "clip/display/animation.h"
#include "display/image.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/ui/scene/hero_view.h"
#include "game/assets/hero_assets.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"

#include <charconv>
#include <cmath>

namespace velmora {
namespace {

const ParticleDataEntry* particleEntryOf(const HeroClipAssetDataProvider& provider) {
    std::string_view name = provider.name();
    if (name.ends_with(".rsx"))
        name.remove_suffix(4);
    return DataStorage::particle().getByIdent(name);
}

/// Null while the asset that holds the picture is not loaded.
Texture* particleTexture(const ParticleDataEntry& entry) {
    const RsxGameAsset* asset = AssetStorage::rsx().getByName(entry.textureRsxAsset);
    return asset && asset->completed() ? asset->getTexture(entry.textureName) : nullptr;
}

/// "#rrggbb"; anything else is the fallback.
Color colorOf(const Json& value, Color fallback) {
    const std::string text = value.asString();
    Color color = 0;
    const char* end = text.data() + text.size();
    // The comparison asks for no error and for all six digits to be read: "#12g456" stops at the
    // `g` and gives the fallback.
    const bool read = text.size() == 7 && text[0] == '#' &&
                      std::from_chars(text.data() + 1, end, color, 16) == std::from_chars_result{end, {}};
    return read ? color : fallback;
}

double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

} // namespace

bool BattleHeroPermanentFx::assetHasFx(const HeroClipAssetDataProvider& provider) {
    return provider.getClipByName(CLIP);
}

BattleHeroPermanentFx::BattleHeroPermanentFx(HeroView& view, const HeroClipAssetDataProvider& provider)
    : _animation(make<Animation>(provider.getClipByName(CLIP))) {
    // Behind the figure, which it surrounds.
    view.graphics()->addChildAt(_animation->graphics(), 0);
    _animation->advanceTime(0);
}

void BattleHeroPermanentFx::advanceTime(double seconds) {
    // At least 1, as fmod() by 0 gives no number. The position wraps: with 30 frames, 29 + 2
    // becomes 1.
    const double length = std::max(1, _animation->length());
    _animation->advanceTimeTo(
        std::fmod(_animation->currentPosition() + seconds * Animation::playbackFps, length));
}

void BattleHeroPermanentFx::dispose() {
    _animation->graphics()->removeFromParent();
    _animation->dispose();
}

// The numbers given here count for what an entry leaves out. `scale` and `alpha` are pairs: the
// value at birth, then the one at the end of life.
BattleAnimationParticleEmitter::Definition::Definition(const Json& pex)
    : rate(pex["rate"].asNumber(6)),
      life(pex["life"].asNumber(1.2)),
      speed(pex["speed"].asNumber(60)),
      spread(pex["spread"].asNumber(20)),
      gravity(pex["gravity"].asNumber(0)),
      radius(pex["radius"].asNumber(30)),
      startScale(pex["scale"][0].asNumber(0.5)),
      endScale(pex["scale"][1].asNumber(0.1)),
      startAlpha(pex["alpha"][0].asNumber(1)),
      endAlpha(pex["alpha"][1].asNumber(0)),
      color(colorOf(pex["color"], COLOR_WHITE)),
      marker(pex["marker"].asString("chest")) {}

// Can turn from false to true later, once the asset with the picture has loaded.
bool BattleAnimationParticleEmitter::assetHasFx(const HeroClipAssetDataProvider& provider) {
    const ParticleDataEntry* entry = particleEntryOf(provider);
    return entry && particleTexture(*entry);
}

BattleAnimationParticleEmitter::BattleAnimationParticleEmitter(HeroView& view,
                                                               const HeroClipAssetDataProvider& provider)
    : _view(&view),
      _definition(particleEntryOf(provider)->pex),
      _texture(particleTexture(*particleEntryOf(provider))),
      _batch(make<QuadBatch>()) {
    _batch->setTouchable(false);
    view.graphics()->addChild(_batch);
}

void BattleAnimationParticleEmitter::advanceTime(double seconds) {
    for (Particle& particle : _particles) {
        particle.age += seconds;
        particle.vy += _definition.gravity * seconds;
        particle.x += particle.vx * seconds;
        particle.y += particle.vy * seconds;
    }
    // Old particles go before the drawing, so that the share of life in draw() stays below 1 for
    // those that remain.
    std::erase_if(_particles, [this](const Particle& particle) { return particle.age >= _definition.life; });

    // At a rate of 6, two steps of 0.1 s bring the debt to 0.6 and then 1.2: one particle comes
    // and 0.2 is carried over. While emission is off nothing is owed, so switching it on again
    // brings no burst.
    _owed = doEmmit ? _owed + seconds * _definition.rate : 0;
    for (; _owed >= 1; --_owed)
        emit();
    draw();
}

void BattleAnimationParticleEmitter::emit() {
    const HeroAnimationRsx* animation = _view->animation();
    // Without an animation, or in a frame that lacks the marker, the particles start around the
    // origin.
    const std::optional<Matrix> marker =
        animation ? animation->getMarkerPosition(_definition.marker, false) : std::nullopt;
    const double angle = randomBetween(0, 2 * PI);
    // The square root spreads the starts evenly over the disc; a plain random share of the radius
    // would crowd them in the middle.
    const double distance = _definition.radius * std::sqrt(randomUnit());
    _particles.push_back({.x = (marker ? marker->tx : 0) + distance * std::cos(angle),
                          .y = (marker ? marker->ty : 0) + distance * std::sin(angle),
                          .vx = randomBetween(-_definition.spread, _definition.spread),
                          .vy = -_definition.speed,
                          .age = 0});
}

void BattleAnimationParticleEmitter::draw() {
    _batch->reset();
    for (const Particle& particle : _particles) {
        const double t = particle.age / _definition.life;
        const double scale = lerp(_definition.startScale, _definition.endScale, t);
        // Moves the picture by half its scaled size, so that it is centred on the particle: at 40
        // wide and a scale of 0.5 it starts 10 to the left.
        const Matrix placement{scale,
                               0,
                               0,
                               scale,
                               particle.x - _texture->frameWidth() * scale / 2,
                               particle.y - _texture->frameHeight() * scale / 2};
        _batch->add(*_texture, placement, _definition.color,
                    lerp(_definition.startAlpha, _definition.endAlpha, t));
    }
}

void BattleAnimationParticleEmitter::dispose() {
    _particles.clear();
    _batch->removeFromParent();
}

} // namespace velmora
