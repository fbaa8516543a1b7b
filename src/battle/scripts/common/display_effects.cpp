// Effects that matter mainly to what the view shows, and markers that count only by being there.

#include "battle/scripts/common/common.h"

namespace velmora::battle {

std::optional<double> EffectTimeProgressIncrease::getVisibleProgress() const {
    return _duration > 0 ? (effect.now() - _initialTime) / _duration : 0;
}

namespace {

/// Every other animation request that is an attack becomes the parameter, a `HeroAnimationIdent`.
struct EffectAlterAttackAnimations : EffectScript {
    Animation alterIdent = effect.readParam<Animation>();
    bool alterAttack = false;

    explicit EffectAlterAttackAnimations(Effect& effect) : EffectScript(effect) {
        target().hooks.setAnimation.addFor(effect, [this](Animation& animation) {
            alterAttack = !alterAttack;
            if (alterAttack && animation == Animation::ATTACK) {
                animation = alterIdent;
            }
        });
    }
};

struct EffectNoHitAnimation : EffectScript {
    explicit EffectNoHitAnimation(Effect& effect) : EffectScript(effect) {
        target().hooks.setAnimation.addFor(effect, [](Animation& animation) {
            if (animation == Animation::HURT) {
                animation = Animation::DEFAULT;
            }
        });
    }
};

/// The unit takes a moment, and an animation, to turn around.
struct EffectFlipAnimation : EffectScript {
    int oldDirection = target().getCurrentDirection();
    double lastFlipEndTime = 0;

    explicit EffectFlipAnimation(Effect& effect) : EffectScript(effect) {
        effect.listen(target().body.onMove, {this, &EffectFlipAnimation::onMove});
        target().hooks.setAnimation.addFor(effect, [this, &effect](Animation& animation) {
            if (animation == Animation::NONE && effect.now() < lastFlipEndTime) {
                animation = Animation::DEFAULT;
            }
        });
    }

    void onMove() {
        Hero& unit = target();
        const int direction = unit.getCurrentDirection();
        if (direction != oldDirection && oldDirection != 0) {
            unit.viewProxy->setAnimation(unit.body.vx() != 0 ? Animation::RUN : Animation::IDLE, "_FLIP");
            lastFlipEndTime = effect.now() + 0.5;
            // A plain block: it stays for good when the effect ends before its release. Replays rely on it.
            unit.canWalk.block(&effect);
            effect.deferredAction(19.0 / 60, [this, &unit] { unit.canWalk.unblock(&effect); });
        }
        oldDirection = direction;
    }
};

} // namespace

void registerDisplayEffects(ScriptTable& table) {
    table.effect<EffectAlterAttackAnimations>("AlterAttackAnimations");
    table.effect<EffectNoHitAnimation>("NoHitAnimation");
    table.effect<EffectFlipAnimation>("FlipAnimation");
    table.effect<EffectTimeProgressIncrease>("TimeProgressIncrease");
    table.effect<EffectTimeProgressDecrease>("TimeProgressDecrease");
    table.effect<EffectWinAnimationDuration>("WinAnimationDuration");
    for (const char* marker : {"BossFiregolem", "Elite", "NoHpBar", "UltCopyRestriction", "Visual"}) {
        table.effect<EffectScript>(marker);
    }
}

} // namespace velmora::battle
