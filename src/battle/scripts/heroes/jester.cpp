// A trickster with a fan of rays, a guard that hits back, and a shot of random tricks.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

/// One ray at the nearest enemy; an upgrade gives a chance of two or four.
struct JesterRay : SkillScript {
    struct JesterRayData {
        int hits;
        // Scales both the pause and the turn between rays, and must follow hits, which it reads.
        // One ray ends at -1.064 + 1.425 * 0.75, almost level. Four rays turn by about 0.356 each
        // and run from about -0.708 to 0.361.
        double stepFactor = hits == 4 ? 0.25 : hits == 2 ? 0.3333333333333333 : 0.75;
        // Rays that have landed, not rays fired; it is also the index of the next start in
        // positions.
        int counter = 0;
        double angle = -1.064;
        /// Where each ray fired so far starts.
        std::vector<ViewPosition> positions = {};
    };

    BattleSkillDescription* modifier = nullptr;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.enemyTeam->nearest(cast, hero.position());
        cast.block(hero.skills->canCast, hero.canWalk);
        hero.adjustToTarget();
        if (!cast.getNextTargetOrStop())
            return;
        const auto& volley = cast.behavior.emplace<JesterRayData>(JesterRayData{rollRayCount(cast)});
        // Four rays leave 0.07 apart, two about 0.093 apart.
        const double interval = 0.28 * volley.stepFactor;
        if (sinceVersion(126))
            cast.deferredUninterruptedSequence(interval, volley.hits, {this, &JesterRay::shoot});
        else
            cast.deferredSequence(interval, volley.hits, {this, &JesterRay::shoot});
    }

    // One roll decides between all outcomes, in thousandths of a percent. With 20 for two rays and
    // 5 for four, rolls up to 5000 give four, those up to 25000 give two, and the rest one. If the
    // chances add up to more than 100, the one for two rays is cut short.
    int rollRayCount(SkillCast& cast) const {
        if (!modifier)
            return 1;
        const int roll = randomInt(1, 100000);
        const double two = skillInt(cast.skillPrimeValue(*modifier) * 1000);
        const double four = skillInt(cast.skillSecondaryValue(*modifier) * 1000);
        return roll <= four ? 4 : roll <= four + two ? 2 : 1;
    }

    void shoot(SkillCast& cast) {
        // Every ray takes the same 0.5 to land, so hits come in the order of the shots and onHit
        // can find its start by counting.
        cast.deferredUninterruptedAction(0.5, {this, &JesterRay::onHit});
        auto& volley = cast.behavior.get<JesterRayData>();
        volley.angle += 1.425 * volley.stepFactor;

        Hero& hero = cast.caster();
        const int direction = hero.getCurrentDirection();
        const ViewPosition marker = hero.anchors().marker;
        ViewTransform m = ViewTransform::at(marker + ViewPosition{0, 0, hero.body.size});
        m.rotate(volley.angle);
        // Mirrors the picture sideways for a hero who faces the other way; the start computed
        // below is mirrored by the same factor.
        m.a *= direction;
        m.c *= direction;
        showFxAt(m, cast.skill, Fx::FX2);
        const double reach = 159 * ASSET_SCALE * hero.desc->scale;
        volley.positions.push_back(marker + ViewPosition{std::cos(volley.angle) * reach * direction,
                                                         std::sin(volley.angle) * reach});
    }

    void onHit(SkillCast& cast) {
        auto& volley = cast.behavior.get<JesterRayData>();
        // Only the first ray of a volley tries to disable, while each one deals damage.
        if (volley.counter == 0)
            cast.primeDisable({}, Fx::COMMON);
        cast.primeDamage();
        showRay(cast, volley.positions[volley.counter]);
        // The last ray to land ends the cast, not the last one fired, since rays are still under
        // way when the firing is over.
        if (++volley.counter == volley.hits)
            cast.stop();
    }

    static void showRay(const SkillCast& cast, const ViewPosition& origin) {
        const Hero& hero = cast.caster();
        const ViewPosition chest = cast.target->anchors().chest;
        ViewTransform m = ViewTransform::at(origin);
        // One step in front of whichever of the two heroes is further forward, so that neither
        // covers the ray.
        m.tz = std::max(origin.z + hero.body.size, chest.z + cast.target->body.size) + 1;
        m.rayTo(chest.x, chest.y, 610 * ASSET_SCALE * hero.desc->scale);
        showFxAt(m, cast.skill, Fx::FX1);
    }
};

struct JesterShield : SkillScript {
    void applyCast(SkillCast& cast) override {
        cast.allyTeam->furthestInFront(cast, cast.caster());
        cast.effect("JesterShield", {cast.primeValue(), cast.primeType()}, Fx::FX1);
    }
};

/// Answers every hit on its bearer with a burst on the enemies around.
struct EffectJesterShield : EffectScript {
    explicit EffectJesterShield(Effect& owner) : EffectScript(owner) {
        // The hook leaves the damage as it is and only plans the answer. Each hit plans a burst of
        // its own, so two quick hits give two bursts.
        effect.hooks.applyDamage = [this] {
            effect.deferredAction(0.2, {this, &EffectJesterShield::burst});
            cast.fxOn(target(), Fx::FX2);
        };
    }

    void burst() {
        // The centre is read when the burst goes off, so it follows a bearer who has moved since
        // the hit.
        cast.enemyArea->inArea(cast, target().position(), cast.skill->area);
        cast.primeDamage();
    }
};

/// Plays one of four tricks on each enemy that the shot passes.
struct JesterUlt : SkillScript {
    void applyCast(SkillCast& cast) override {
        shootThrough(cast, {this, &JesterUlt::playTrick});
        // The cast ends at once, and the tricks are played later as the shot meets its targets.
        cast.stop();
    }

    void playTrick(SkillCast& cast) {
        struct Trick {
            /// Null for plain damage.
            const char* effect;
            Fx picture;
        };
        static constexpr Trick TRICKS[] = {
            {"freeze(0.5)", Fx::FX1}, {"blindness", Fx::FX2}, {nullptr, Fx::FX3}, {"stun", Fx::FX4}};

        const Hero& victim = *cast.target;
        // Each enemy gets its own roll, with equal odds for the four rows. The bounds must change
        // together with the number of rows, or the index leaves the table.
        const Trick& trick = TRICKS[randomInt(1, 4) - 1];
        if (trick.effect)
            cast.effect(trick.effect, {}, Fx::COMMON);
        else
            cast.primeDamage();
        const ViewTransform inFront{.tz = 20 + victim.body.size};
        cast.complexFx(makeFx<OnHeroTransform>(victim, inFront, false), trick.picture);
    }
};

} // namespace

void registerJesterScripts(ScriptTable& table) {
    table.skill<JesterRay>("JesterRay");
    table.skill<JesterShield>("JesterShield");
    table.skill<JesterUlt>("JesterUlt");
    // Skill and effect share a name but are registered separately; this is the name that the skill
    // passes to cast.effect.
    table.effect<EffectJesterShield>("JesterShield");
}

} // namespace velmora::battle
