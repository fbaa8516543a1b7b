#pragma once

#include "base/json.h"
#include "base/object.h"
#include "display/color.h"

#include <vector>

namespace velmora {

class Animation;
class HeroClipAssetDataProvider;
class HeroView;
class QuadBatch;
class Texture;

/// The clip "PERMANENT_FX" of a figure's art, played in a loop behind the figure for as long as it stands.
class BattleHeroPermanentFx : public Object {
public:
    static constexpr std::string_view CLIP = "PERMANENT_FX";

    static bool assetHasFx(const HeroClipAssetDataProvider& provider);

    BattleHeroPermanentFx(HeroView& view, const HeroClipAssetDataProvider& provider);

    void advanceTime(double seconds);
    void dispose() override;

private:
    Ref<Animation> _animation;
};

/// Particles that rise from a figure whose art the static data's "particle" section names. They live in the
/// figure's own space, so they go where it goes.
class BattleAnimationParticleEmitter : public Object {
public:
    static bool assetHasFx(const HeroClipAssetDataProvider& provider);

    BattleAnimationParticleEmitter(HeroView& view, const HeroClipAssetDataProvider& provider);

    /// Off, the particles in flight live out their lives and no new ones come.
    bool doEmmit = true;

    void advanceTime(double seconds);
    void dispose() override;

private:
    /// What an entry's "pex" holds; distances are in the units of the figure's art.
    struct Definition {
        explicit Definition(const Json& pex);

        /// Particles a second.
        double rate;
        /// Seconds.
        double life;
        /// Upwards, units a second.
        double speed;
        /// The most that a particle drifts sideways, units a second.
        double spread;
        /// Downwards, units a second per second.
        double gravity;
        /// How far from the marker a particle may start.
        double radius;
        double startScale;
        double endScale;
        double startAlpha;
        double endAlpha;
        Color color;
        std::string marker;
    };
    struct Particle {
        double x;
        double y;
        double vx;
        double vy;
        double age;
    };

    void emit();
    void draw();

    HeroView* _view;
    const Definition _definition;
    Ref<Texture> _texture;
    Ref<QuadBatch> _batch;
    std::vector<Particle> _particles;
    /// The share of a particle that is owed to the next frame.
    double _owed = 0;
};

} // namespace velmora
