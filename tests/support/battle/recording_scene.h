#pragma once

#include "battle/view/empty_proxies.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// A view that writes down what it is asked to show, and reads the battle as a real view does.
///
/// A line is a word, what is shown, and on whom: "fx FX2 -1", "effect Stun -1", "animation ULT_END +1",
/// "sceneFx FX", "complexFx BULLET", "tiledFx FX3", "projectile BULLET", "asset ALT_ +1", "shake",
/// "event", "tracking off -1". Attackers are "+1", "+2" and so on, defenders "-1".
class RecordingScene : public battle::EmptySceneProxy {
public:
    RecordingScene();
    ~RecordingScene() override;

    /// Reads every hero, effect bar and running fx; an fx that answers no transform ends.
    void drawFrame();

    /// How many lines begin with this text.
    int count(std::string_view prefix) const;

    void addHero(battle::Hero& hero) override;
    void addFx(const battle::Hero& hero, battle::EffectAnimationIdent ident, const battle::SkillCast&,
               const battle::BattleSkillDescription*) override;
    void addEffect(battle::Effect& effect, const battle::Hero& target, battle::EffectAnimationIdent) override;
    void addSceneFx(double, battle::EffectAnimationIdent ident, const battle::BattleSkillDescription*,
                    const battle::Hero*, int, double) override;
    void addComplexFx(battle::ViewTransformProvider& provider, const battle::BattleSkillDescription*,
                      battle::EffectAnimationIdent ident, std::string_view) override;
    void addTiledFx(battle::ViewTransformProvider& provider, const battle::BattleSkillDescription*,
                    battle::EffectAnimationIdent ident, std::string_view) override;
    void addProjectile(battle::ProjectileEntity&, const battle::BattleSkillDescription*,
                       battle::ProjectileMovementIdent, battle::EffectAnimationIdent ident) override;
    void shakeScreen(double, double, double) override { lines.emplace_back("shake"); }
    void displayEvent(const battle::BattleDisplayEvent&) override { lines.emplace_back("event"); }
    void setHeroCameraTracking(const battle::Hero& hero, bool track) override;

    std::vector<std::string> lines;

private:
    class HeroView;

    void addProvider(battle::ViewTransformProvider& provider, std::string line);

    std::vector<std::unique_ptr<HeroView>> _heroes;
    std::vector<battle::ViewTransformProvider*> _providers;
    std::vector<const battle::Effect*> _effects;
};

} // namespace velmora::test
