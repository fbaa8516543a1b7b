#pragma once

#include "base/object.h"
#include "battle/view/proxies.h"

#include <map>
#include <tuple>

namespace velmora {

class BattleAsset;
class BattleGraphicsProvider;
class BattleHero;
class BattleMediatorObjects;
class BattleScene;
class IBattleHud;
class SkillFx;
class StatusFx;
enum class FxForm;

/// Turns what one wave's engine reports into figures, fx and sounds, and into calls on the HUD.
class BattleMediator : public Object, public battle::ISceneProxy {
public:
    /// The asset must be loaded. The HUD may be null; it must be an `Object`, and is held weakly.
    BattleMediator(BattleMediatorObjects& objects, BattleAsset& asset, BattleScene& scene, IBattleHud* hud);

    BattleMediatorObjects& objects() const { return *_objects; }
    BattleAsset& asset() const { return *_asset; }
    BattleScene& scene() const { return *_scene; }
    BattleGraphicsProvider& graphics() const { return *_graphics; }
    IBattleHud* hud() const { return _hud; }

    /// Gives the unit a health bar on the HUD.
    void addHpBar(BattleHero& hero);
    /// Runs the fx in the scene, with its sound, and lets the end of the wave wait for it.
    void show(Ref<SkillFx> fx);
    /// These two make the fx as well, in the look of a skill that may be null.
    SkillFx& show(FxForm form, const battle::BattleSkillDescription* skill, const BattleHero& on);
    SkillFx& show(FxForm form, const battle::BattleSkillDescription* skill, const battle::ViewPosition& at);
    /// One of the sounds that all battles share.
    void playCommonSound(std::string_view name);
    /// Darkens the field for the caster if its team's ultimates stop time, and names the skill.
    void presentUltimate(BattleHero& caster, const battle::SkillCast& cast);

    void shakeScreen(double intensity, double hits, double duration) override;
    void setSceneTimeOffset(double) override {}
    void setHeroCameraTracking(const battle::Hero& hero, bool doTrackThisHero) override;
    battle::ISoundProxy* playSound(const battle::Hero& assetProvider, std::string_view ident, double volume,
                                   bool loop) override;
    battle::IBattleBodyProxy* getBodyProxy(const battle::BattleBody& body) override;
    void freezeScreen(double duration) override;
    void displayEvent(const battle::BattleDisplayEvent& event) override;
    void area(double left, double right, const battle::SkillCast& cast) override;
    void addTiledFx(battle::ViewTransformProvider& provider, const battle::BattleSkillDescription* skill,
                    battle::EffectAnimationIdent ident, std::string_view key) override;
    void addSceneFx(double position, battle::EffectAnimationIdent ident,
                    const battle::BattleSkillDescription* skill, const battle::Hero* yTarget, int direction,
                    double dz) override;
    void addProjectileHitFx(const battle::ProjectileEntity& projectile, const battle::Hero& target,
                            const battle::BattleSkillDescription* skill) override;
    void addProjectileFx(const battle::ProjectileEntity& projectile, battle::EffectAnimationIdent ident,
                         const battle::BattleSkillDescription* skill, double dz) override;
    void addProjectile(battle::ProjectileEntity& projectile, const battle::BattleSkillDescription* skill,
                       battle::ProjectileMovementIdent movement, battle::EffectAnimationIdent ident) override;
    void addHero(battle::Hero& hero) override;
    void addFx(const battle::Hero& hero, battle::EffectAnimationIdent ident, const battle::SkillCast& cast,
               const battle::BattleSkillDescription* customSkill) override;
    void addEffect(battle::Effect& effect, const battle::Hero& target,
                   battle::EffectAnimationIdent ident) override;
    void addComplexFx(battle::ViewTransformProvider& provider, const battle::BattleSkillDescription* skill,
                      battle::EffectAnimationIdent ident, std::string_view key) override;
    void addBossHpBar(const battle::Hero& hero) override;
    battle::IBattleBodyProxy* addBody(const battle::BattleBody& body, const battle::Team& team) override;

private:
    struct EventHandler;
    class ProjectileProxy;

    BattleHero* mediatorOf(const battle::Hero& hero) const;
    /// On the ground: in the unit's row, or without one between the rows.
    battle::ViewPosition spotAt(double x, const battle::Hero* row = nullptr) const;

    Ref<BattleMediatorObjects> _objects;
    Ref<BattleAsset> _asset;
    Ref<BattleScene> _scene;
    Ref<BattleGraphicsProvider> _graphics;
    WeakRef<IBattleHud> _hud;
    /// Effects of one look on one unit share a picture.
    /// By bearer, form and facing.
    std::map<std::tuple<const battle::Hero*, FxForm, int>, WeakRef<StatusFx>> _statuses;
};

} // namespace velmora
