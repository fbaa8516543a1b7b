// A tamer whose cat becomes a tiger: the tiger fights while the tamer's energy lasts, and every hit on it
// burns that energy instead of its own hide.

#include "battle/scripts/common/common.h"

namespace velmora::battle {
namespace {

constexpr const char* MARK = "Hero44PetMasterMark";
constexpr const char* TIGER = "Hero44PetUlt";
constexpr const char* SPEED = "AttackSpeedOnly";
// The pet's id is its master's id plus this number, so a master with id 44 finds its pet under
// 1044. createSpawn hands the same constant to HeroSpawn, and findPet relies on both sides
// agreeing.
constexpr int PET_ID_OFFSET = 1000;

Hero* findPet(const Hero& master) {
    return master.team->getHeroById(master.desc->id + PET_ID_OFFSET);
}

// Gives null both when the hero has no skill of that behaviour and when the skill's script is of
// another type, so callers test one pointer for both cases.
template <class Script>
Script* scriptByBehavior(const Hero& hero, std::string_view behavior) {
    const Skill* skill = hero.skills->getSkillByBehavior(behavior);
    return skill ? dynamic_cast<Script*>(&scriptOf(*skill->desc)) : nullptr;
}

/// The cat that follows its master, and the tiger that it turns into when the master casts.
class Hero44PetMain : public SkillScript {
public:
    static constexpr const char* PREFIX_OFF = "cat_";
    static constexpr const char* PREFIX_ON = "tiger_";

    /// Made by the master's ultimate. A unit that the data gives this behaviour has no master to follow.
    Hero44PetMain() = default;
    // The disabler belongs to the master's ultimate, where it is also a condition for casting. The
    // pet blocks it while it is a tiger, so one object both holds back a second cast and tells
    // which form the pet is in.
    Hero44PetMain(Hero& master, SkillCast& masterSkillCast, Disabler& disabler)
        : master(&master), masterSkillCast(&masterSkillCast), disabler(&disabler) {}

    void initCast(SkillCast& cast) override {
        // Kept even without a master. Every later step of the pet, its delayed actions, its
        // selections and pet() itself, goes through this cast, so nothing else here may run before
        // it is set.
        skillCast = &cast;
        if (!master)
            return;
        Hero& pet = cast.caster();
        pet.body.setSize(10);
        pet.canBeTargetedByAliases.block(&pet);
        // The pet is its own key for this block and for the one on showEffects. Whoever lifts them
        // has to pass the same key, as fight and endJump do.
        pet.skills->canCast.block(&pet);
        pet.hooks.setAnimation.add({this, &Hero44PetMain::alterAnimation}, 1);
        pet.showEffects.block(&pet);
        followMaster();
        cast.selfEffect("AlterAttackAnimations", {Animation::SKILL1});
        cast.selfEffect("Ghost");
        master->onDie.add([&pet] { pet.onHpZero.fire(); });
        // Has to come before the loop below, which takes the address of a signal inside jumpRange.
        createJumpRange(pet);
        // Each of these signals tells of one change, while a jump needs several conditions at
        // once. All of them therefore lead to tryJump, which checks the whole set again.
        for (SignalBase* signal : {&pet.canMove.onEnable, &pet.canWalk.onEnable, &jumpRange->onEmpty})
            signal->add({this, &Hero44PetMain::tryJump});
    }

    // The steps run on fixed delays from here: take-off after 31/60 s (about 0.52), landing
    // LEAP_TIME later (about 1.07), and free movement and biting at 4/3 s (about 1.33). A
    // LEAP_TIME above roughly 0.81 would let fight release the pet before it has landed.
    void transform() {
        if (masterGone())
            return;
        Hero& pet = this->pet();
        pet.effects.removeEffectByName("FollowAlly");
        pet.effects.removeEffectByName("FlipAnimation");
        stopInPlace();
        skillCast->deferredUninterruptedAction(31.0 / 60, {this, &Hero44PetMain::startJump});
        skillCast->deferredUninterruptedAction(4.0 / 3, {this, &Hero44PetMain::fight});
        disabler->block(&pet);
        wear(PREFIX_ON);
    }

    // Reached from modifyEnergy when the master's energy runs out. It restores what transform and
    // endJump changed: the tiger effect goes, Ghost returns, casting and effect display are
    // blocked again, and comeBack takes up the following once the change of shape has had its 2/3
    // s.
    void transformBack() {
        if (masterGone())
            return;
        Hero& pet = this->pet();
        pet.effects.removeEffectByName(TIGER);
        pet.skills->canCast.block(&pet);
        pet.effects.removeEffectsFromTeam(*pet.enemyTeam);
        skillCast->selfEffect("Ghost");
        stopInPlace();
        skillCast->deferredUninterruptedAction(2.0 / 3, {this, &Hero44PetMain::comeBack});
        wear(PREFIX_OFF);
        pet.showEffects.block(&pet);
        // With the disabler free, isEnabled turns false and the ultimate may be cast again. When
        // comeBack later releases the movement, the signals that this sets off find a cat, and
        // tryJump turns them down.
        disabler->unblock(&pet);
    }

    // The sense is reversed on purpose of the shared flag: a blocked disabler means that the tiger
    // is out. Without a disabler, as in a unit that has no master, the answer is false.
    bool isEnabled() const { return disabler && !disabler->isEnabled(); }

    void applySpeedBuff(BattleSkillDescription& desc, double speedBuffPercent) {
        // The cast's selection is shared by all steps of the pet and may still hold enemies from a
        // landing, so the pet is selected anew. The skill's percentage becomes a fraction, 30
        // turning into 0.3, while duration and hit chance come from the skill passed in.
        skillCast->select(&pet());
        skillCast->applyEffect(SPEED, desc.duration, skillCast->getSkillHitrate(desc),
                               {speedBuffPercent / 100}, Fx::FX1);
    }

private:
    Hero& pet() const { return skillCast->caster(); }
    /// Every step of the pet stands still once its master is dead.
    bool masterGone() const { return !master || master->isDead(); }

    void followMaster() {
        skillCast->selfEffect("FollowAlly", {master, 30, 30, 10}, Fx::NONE);
        skillCast->selfEffect("FlipAnimation", {}, Fx::NONE);
    }

    void createJumpRange(Hero& pet) {
        // A range that the skills supply is used as it is. Otherwise one is built here and has to
        // be registered by hand, with the pet's own selector if it has one and, below version 119,
        // with the enemy team too.
        jumpRange = pet.skills->createSkillRange(JUMP_RADIUS);
        if (jumpRange)
            return;
        jumpRange = &Context::make<PrimeRange>(pet.timeline, pet.body, JUMP_RADIUS);
        if (pet.targetSelector)
            pet.targetSelector->addRange(*jumpRange);
        if (!sinceVersion(119))
            pet.enemyTeam->addRange(*jumpRange);
    }

    // Roots the pet under the key skillCast, which releaseMovement lifts. Each caller has its
    // counterpart: transform ends in fight, transformBack in comeBack, and tryJump in
    // endMovementJump or in the early exit of startMovementJump. A new caller needs one as well,
    // or the pet stays rooted.
    void stopInPlace() {
        Hero& pet = this->pet();
        pet.setVelocity(0);
        pet.canWalk.block(skillCast);
        pet.adjustToTarget();
        pet.canMove.block(skillCast);
    }

    void releaseMovement() {
        Hero& pet = this->pet();
        // canJump asks for both canMove and canWalk, so a jump cannot pass its check until the
        // second of these blocks is gone.
        pet.canMove.unblock(skillCast);
        pet.canWalk.unblock(skillCast);
        pet.adjustToTarget();
    }

    void wear(const char* prefix) {
        Hero& pet = this->pet();
        pet.viewProxy->setAsset({.prefix = prefix});
        pet.setAnimation(Animation::ULT);
    }

    /// Where to land and how far short of it: the nearest enemy, or else the ally furthest ahead.
    std::pair<Hero*, double> leapTarget() {
        // The stand-off depends on whether the enemy can move at this moment: 60 if it can, 180 if
        // something holds it.
        if (Hero* enemy = pet().enemyTeam->targetSelector.getNearest(pet()))
            return {enemy, enemy->canMove.isEnabled() ? ENEMY_STAND_OFF : ENEMY_FROZEN_STAND_OFF};
        return allyAhead();
    }

    /// A chase stops short of any enemy by the same distance, and never aims past a battle border.
    std::pair<Hero*, double> chaseTarget() {
        Hero& pet = this->pet();
        if (Hero* enemy = pet.enemyTeam->targetSelector.getNearest(pet)) {
            const BattleConfig& config = pet.engine->config;
            // An enemy exactly on a border still counts as inside. If the nearest one stands
            // beyond it, no other enemy is tried and the chase goes to the ally ahead instead.
            if (enemy->position() <= config.rightBattleBorder && enemy->position() >= config.leftBattleBorder)
                return {enemy, CHASE_STAND_OFF};
        }
        return allyAhead();
    }

    std::pair<Hero*, double> allyAhead() {
        Hero& pet = this->pet();
        skillCast->allyTeam->furthestInFront(*skillCast, pet);
        // With no ally found the pet itself is the target, so callers can use the pointer without
        // a test.
        return {skillCast->target ? skillCast->target : &pet, ALLY_STAND_OFF};
    }

    // The result is signed, positive to the right. With a stand-off of 60, a target 200 to the
    // right gives 140, one 200 to the left gives -140, and one 40 away gives 0. A negative
    // stand-off carries the pet past its target: at -40, a distance of 100 becomes 140.
    double jumpLength(const Hero& target, double standOff) const {
        const double d = target.position() - pet().position();
        if (d > standOff)
            return d - standOff;
        if (d < -standOff)
            return d + standOff;
        return 0;
    }

    /// The height that the view's arc has to climb towards the target's feet.
    double viewRise(const Hero& target) const {
        const IBattleBodyProxy* body = scene().getBodyProxy(pet());
        return body ? target.anchors().ground.y - body->getViewPosition().y : 0;
    }

    void startJump() {
        if (masterGone())
            return;
        const auto [target, standOff] = leapTarget();
        Hero& pet = this->pet();
        // Speed is distance over flight time, so 140 units in 0.55 s makes about 255 a second. The
        // target's position is read once at take-off, and an enemy that walks on during the leap
        // is not followed.
        pet.setVelocityInBoundaries(jumpLength(*target, standOff) / LEAP_TIME, LEAP_TIME);
        if (IBattleBodyProxy* body = scene().getBodyProxy(pet))
            body->setYSpeed(viewRise(*target) / LEAP_TIME * 0.8 / 0.3, LEAP_TIME);
        skillCast->deferredUninterruptedAction(LEAP_TIME, {this, &Hero44PetMain::endJump});
    }

    void endJump() {
        if (masterGone())
            return;
        Hero& pet = this->pet();
        pet.setVelocity(0);
        pet.effects.removeEffectByName("Ghost");
        skillCast->select(&pet);
        // The order of the parameters has to match the order in which EffectHero44PetUlt reads
        // them: the master, then the energy lost for each hit. A secondary value of 5 costs the
        // master 50 energy a hit.
        skillCast->applyEffect(TIGER, -1, -1, {master, masterSkillCast->secondaryValue() * 10}, Fx::FX7);
        pet.showEffects.unblock(&pet);
        // Replaces the pet in the cast's selection with the enemies around the landing point, so
        // that the knockback falls on them. The tiger effect has to be applied before this line.
        skillCast->enemyArea->inArea(*skillCast, pet.position(), LANDING_AREA, &pet);
        skillCast->applyEffect("knockback", -1, -1, {pet.position(), 60, 0.3}, Fx::NONE);
    }

    void fight() {
        if (masterGone())
            return;
        Hero& pet = this->pet();
        pet.skills->canCast.unblock(&pet);
        skillCast->select(&pet);
        releaseMovement();
    }

    bool canJump() const {
        const Hero& pet = this->pet();
        // isEnabled comes first for a reason: it is false for a pet without a master, whose
        // jumpRange is null and must not be reached.
        return isEnabled() && pet.canMove.isEnabled() && pet.canWalk.isEnabled() &&
               !jumpRange->isOccupied() && !jumpRange->hasNoObjects() && !masterGone();
    }

    void tryJump() {
        if (!canJump())
            return;
        const auto [target, standOff] = chaseTarget();
        // Length and height are measured before the run-up and kept in fields until
        // startMovementJump uses them 31/60 s later. Blocking the movement right after also makes
        // canJump fail, so signals that arrive during the jump cannot start a second one.
        jumpDistance = jumpLength(*target, standOff);
        stopInPlace();
        Hero& pet = this->pet();
        pet.skills->canCast.block(&pet);
        pet.viewProxy->setAnimation(Animation::RUN, "_JUMP");
        if (scene().getBodyProxy(pet))
            jumpDistanceY = viewRise(*target);
        skillCast->deferredUninterruptedAction(31.0 / 60, {this, &Hero44PetMain::startMovementJump});
    }

    void startMovementJump() {
        if (masterGone())
            return;
        Hero& pet = this->pet();
        if (!isEnabled()) {
            releaseMovement();
            pet.skills->canCast.unblock(&pet);
            return;
        }
        // An enemy 290 away leaves 150 units after the stand-off of 140, which at 0.3 s of flight
        // is a speed of 500.
        pet.setVelocityInBoundaries(jumpDistance / CHASE_TIME, CHASE_TIME);
        if (IBattleBodyProxy* body = scene().getBodyProxy(pet))
            body->setYSpeed(jumpDistanceY / CHASE_TIME * 0.8 / 0.3, CHASE_TIME);
        skillCast->deferredUninterruptedAction(CHASE_TIME, {this, &Hero44PetMain::endMovementJump});
    }

    void endMovementJump() {
        if (masterGone())
            return;
        Hero& pet = this->pet();
        pet.setVelocity(0);
        skillCast->enemyArea->inArea(*skillCast, pet.position(), LANDING_AREA, &pet);
        releaseMovement();
        pet.skills->canCast.unblock(&pet);
    }

    void comeBack() {
        if (masterGone())
            return;
        followMaster();
        releaseMovement();
    }

    void alterAnimation(Animation& animation) const {
        // A hurt animation is replaced by the default one. The win animation is swapped only while
        // the timeline stands at exactly 0; later it plays as asked.
        if (animation == Animation::HURT)
            animation = Animation::DEFAULT;
        else if (animation == Animation::WIN && pet().timeline.time == 0)
            animation = Animation::SKILL3;
    }

    static constexpr double JUMP_RADIUS = 200;
    static constexpr double LEAP_TIME = 0.55;
    static constexpr double CHASE_TIME = 0.3;
    static constexpr double LANDING_AREA = 70;
    static constexpr double ENEMY_STAND_OFF = 60;
    static constexpr double CHASE_STAND_OFF = 140;
    static constexpr double ENEMY_FROZEN_STAND_OFF = 180;
    static constexpr double ALLY_STAND_OFF = -40;

    Hero* master = nullptr;
    SkillCast* masterSkillCast = nullptr;
    Disabler* disabler = nullptr;
    // The pet's own cast, set by initCast. masterSkillCast is the cast of the master's ultimate
    // and serves here for its secondary value.
    SkillCast* skillCast = nullptr;
    PrimeRange* jumpRange = nullptr;
    double jumpDistance = 0;
    double jumpDistanceY = 0;
};

Hero44PetMain* petScript(const Hero& pet) {
    // createSpawn puts the script in the green tier, so this lookup normally succeeds; the search
    // by behaviour covers a unit that carries it in another tier.
    const Skill* skill = pet.skills->getSkillByTier(BattleSkillDescription::TIER_GREEN);
    if (auto* script = skill ? dynamic_cast<Hero44PetMain*>(&scriptOf(*skill->desc)) : nullptr)
        return script;
    return scriptByBehavior<Hero44PetMain>(pet, "Hero44PetMain");
}

/// The tiger's bite, which grows with every bite of one transformation when the ultimate is upgraded.
struct Hero44PetAutoAttack : SkillScript {
    double percentBuff = 0;
    BattleSkillDescription* modifier = nullptr;

    // Called at each transformation, so growth does not carry over to the next one. A null skill
    // means that the ultimate is not upgraded, and the bonus then stays at 0.
    void resetBuff(BattleSkillDescription* desc) {
        modifier = desc;
        percentBuff = 0;
    }

    void applyCast(SkillCast& cast) override;
};

/// Sets off the effect of the master's upgraded auto attack on its bearer. Parameter: that skill.
struct EffectHero44PetMasterMark : EffectScript {
    BattleSkillDescription* skill = effect.readParam<BattleSkillDescription*>();

    using EffectScript::EffectScript;

    // Works through the cast that laid the mark, the master's shot, and not through the bite. The
    // mark is left in place, so later bites can set it off again while it lasts.
    void trigger() {
        Hero& marked = target();
        cast.select(&marked);
        if (marked.isAvailable())
            cast.primeDisableProxy(*skill, {}, Fx::COMMON);
    }
};

void Hero44PetAutoAttack::applyCast(SkillCast& cast) {
    cast.enemyTeam->nearest(cast, cast.caster().position());
    if (!cast.getNextTargetOnceOrStop())
        return;
    Hero& victim = *cast.target;
    // The bonus is raised after the damage, so the first bite is plain. With a prime value of 20
    // the bites deal 100, 120 and 140 percent. A bite that finds no target returns earlier and
    // adds nothing.
    const int dealt = cast.primeDamageMultiply(1 + percentBuff / 100);
    if (const Effect* mark = victim.getEffect(MARK); mark && dealt > 0)
        mark->script<EffectHero44PetMasterMark>()->trigger();
    if (modifier)
        percentBuff += cast.skillPrimeValue(*modifier);
}

/// The master's energy, which only its own attacks raise and only hits on the tiger lower.
struct Hero44PetMasterAutoAttack : SkillScript {
    SkillCast* skillCast = nullptr;
    BattleSkillDescription* modifier = nullptr;

    static void modifyEnergy(Hero& hero, double value);

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void initCast(SkillCast& cast) override {
        skillCast = &cast;
        Hero& hero = cast.caster();
        hero.hooks.setAnimation.add({this, &Hero44PetMasterAutoAttack::alterAnimation}, 1);
        // Zeroes the changes that come through the hero's ordinary energy hooks. modifyEnergy
        // writes to the state directly and so passes them by; energy changes meant to count for
        // this hero have to go through it.
        const auto ignore = [](EnergyModifyValue& change) { change.value = 0; };
        hero.hooks.increaseEnergy.add(ignore, 0);
        hero.hooks.decreaseEnergy.add(ignore, 0);
        hero.hooks.energyChanged.add([](int& gain) { gain = 0; }, 0);
        scene().displayEvent(
            AlterGuiEvent{hero.team, &hero, "heroPanel.energyBar", "progressbar_energy_linear_red"});
    }

    void startCast(SkillCast& cast) override {
        const Hero& hero = cast.caster();
        if (const Hero* enemy = hero.enemyTeam->targetSelector.getNearest(hero))
            aimAt(cast, *enemy);
        // The shot runs on its own delay, which has to fit the animation: under the speed effect
        // alterAnimation plays the chain variant, and the hit comes after 47/60 s instead of the
        // skill's usual delay.
        const double delay = hero.getEffect(SPEED) ? 47.0 / 60 : cast.skill->animationDelay;
        cast.add({this, &Hero44PetMasterAutoAttack::attack}, cast.now() + delay);
    }

    // Empty because startCast has already scheduled attack, which does the work.
    void applyCast(SkillCast& /*cast*/) override {}

    void attack(SkillCast& cast) {
        Hero& hero = cast.caster();
        // The energy is gained before a target is sought, so a shot that finds nobody still fills
        // the bar.
        modifyEnergy(hero, cast.secondaryValue() * 10);
        cast.enemyTeam->nearest(cast, hero.position());
        if (!cast.getNextTargetOrStop())
            return;
        Hero& victim = *cast.target;
        cast.primeDamage();
        if (modifier) {
            // The old mark is looked up before the new one is laid, and is cancelled only if the
            // new one took hold. A mark that fails to apply leaves the earlier one running.
            Effect* old = victim.getEffect(MARK);
            Effect* mark = cast.targetEffect(victim, MARK, cast.skill->duration, -1, {modifier}, Fx::FX4);
            if (old && mark)
                old->cancel();
        }
        showShot(cast, hero, victim);
        aimAt(cast, victim);
    }

private:
    static void aimAt(const SkillCast& cast, const Hero& enemy) {
        const Hero& hero = cast.caster();
        const ViewPosition chest = hero.globalToLocal(enemy.anchors().chest);
        hero.viewProxy->setWeaponRotation(ViewPosition::getRotation(*cast.skill->projectile, chest), 0.3, 1,
                                          0);
    }

    /// A flash at the muzzle, a beam, and a splash on the chest.
    static void showShot(const SkillCast& cast, const Hero& hero, const Hero& victim) {
        const ViewPosition marker = hero.anchors().marker, chest = victim.anchors().chest;
        ViewTransform m = ViewTransform::at({marker.x, marker.y, marker.z + hero.body.size + 1});
        m.directTo(chest.x, chest.y);
        showFxAt(m, cast.skill, Fx::FX1);
        ViewTransform hit = m;
        hit.moveTo({chest.x, chest.y, chest.z + victim.body.size + 1});
        showFxAt(hit, cast.skill, Fx::FX3);
        // The beam is drawn 50 beyond the muzzle's depth when the muzzle has the smaller z, else
        // 50 beyond the midpoint: muzzle -100 and chest 100 give -50, the reverse gives 50.
        const double depth = marker.z < chest.z ? marker.z + 50 : (marker.z + chest.z) / 2 + 50;
        ViewTransform ray = ViewTransform::at({marker.x, marker.y, depth});
        ray.rayTo(chest.x, chest.y, 610 * ASSET_SCALE);
        showFxAt(ray, cast.skill, Fx::FX2);
    }

    void alterAnimation(Animation& animation) const {
        if (animation == Animation::ATTACK && skillCast->caster().getEffect(SPEED)) {
            skillCast->caster().viewProxy->setAnimation(Animation::ATTACK, "_CHAIN");
            animation = Animation::DEFAULT;
        }
    }
};

/// The tamer's own ultimate: spawns the cat at the start, and turns it into the tiger at each cast.
struct Hero44PetMasterUlt : SkillScript {
    BattleHeroDescription* spawnDesc = nullptr;
    BattleSkillDescription* modifier = nullptr;
    Disabler* disabler = nullptr;
    bool _wasInUlt = false;

    void modify(BattleSkillDescription& desc) override { modifier = &desc; }

    void initSkillConditions(Skill& skill, Hero& hero) override {
        // Read before the old disabler is disposed of, since it alone remembers whether the tiger
        // was out. createSpawn uses the answer to pose the new pet, and also needs the new
        // disabler, so this method has to run before initCast.
        _wasInUlt = disabler && !disabler->isEnabled();
        if (disabler)
            disabler->dispose();
        disabler = &Context::make<Disabler>("catInUlt");
        skill.addCondition(hero.canUseSkills);
        skill.addCondition(hero.canUseMagic);
        skill.addFullEnergyCondition();
        skill.addCondition(*disabler);
    }

    void initCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        hero.viewProxy->setAsset({.prefix = "ALT_"});
        // Casting needs a full bar but takes nothing from it. The tiger thus starts with all of
        // the master's energy to spend on hits.
        hero.hooks.burnUltEnergy.add([](int& cost) { cost = 0; }, 1);
        createSpawn(cast);
    }

    void startCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        cast.block(hero.skills->canCastManual);
        cast.complexFx(makeFx<OnHeroFx>(hero, ViewTransform{}, false), Fx::FX1);
    }

    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        Hero* pet = findPet(hero);
        if (Hero44PetMain* tiger = pet ? petScript(*pet) : nullptr) {
            tiger->transform();
            if (auto* bite = scriptByBehavior<Hero44PetAutoAttack>(*pet, "Hero44PetAutoAttack"))
                bite->resetBuff(modifier);
            if (const Skill* speedUp = hero.skills->getSkillByBehavior("Hero44PetMasterSpeedUp"))
                tiger->applySpeedBuff(*speedUp->desc, cast.skillPrimeValue(*speedUp->desc));
        }
        cast.stop();
    }

private:
    void createSpawn(SkillCast& cast) {
        Hero& hero = cast.caster();
        BattleSkillDescription& ult = *cast.skill;
        HeroSpawn spawn(hero, "_child", PET_ID_OFFSET, spawnDesc);
        // Places the pet 42 units behind its master: a direction of 1 shifts it by -42, a
        // direction of -1 by 42.
        spawn.x += -hero.getCurrentDirection() * 42;
        spawn.y += 30;
        spawn.hp = HeroState::NO_HP;
        spawn.assetPrefix = Hero44PetMain::PREFIX_OFF;
        spawn.desc->stats.physicalCritChance = 0;
        spawn.desc->stats.dodge = 0;
        // Must precede newSkill and newPassiveSkill, whose skills it would otherwise remove.
        spawn.clearSkills();
        BattleSkillDescription& bite =
            spawn.newSkill(makeScript<Hero44PetAutoAttack>(), "Hero44PetAutoAttack", ult,
                           BattleSkillDescription::TIER_AUTO_ATTACK);
        bite.params.emplace();
        bite.range = 50;
        bite.area = 100;
        bite.animationDelay = 22.0 / 60;
        // The duration in the ultimate's data serves as the pause between bites; it does not limit
        // how long the tiger stays, which depends on the master's energy.
        bite.cooldown = ult.duration;
        bite.cooldownInitial = 1;
        spawn.newPassiveSkill(makeScript<Hero44PetMain>(hero, cast, *disabler), "Hero44PetMain", ult,
                              BattleSkillDescription::TIER_GREEN);
        spawnDesc = spawn.desc;
        Hero& pet = spawn.spawn();
        if (IBattleBodyProxy* body = scene().getBodyProxy(pet)) {
            body->setMass(0);
            body->setYAllyCollisionIntensity(0.1);
        }
        if (_wasInUlt)
            pet.setAnimation(Animation::ULT);
    }
};

// Changes the bar and keeps it between 0 and the maximum. A gain on a full bar, a loss on an empty
// one and a value of 0 all return before the view is told.
void Hero44PetMasterAutoAttack::modifyEnergy(Hero& hero, double value) {
    const double max = hero.engine->config.defaultMaxEnergy;
    double& energy = hero.state->energy;
    if (value > 0) {
        if (energy >= max)
            return;
        energy += value;
        if (energy > max) {
            energy = max;
            hero.onEnergyFull.fire();
        }
    } else if (value < 0) {
        if (energy <= 0)
            return;
        energy = std::max(energy + value, 0.0);
        const auto* ult = scriptByBehavior<Hero44PetMasterUlt>(hero, "Hero44PetMasterUlt");
        // The blocked disabler shows that the tiger is out, so a bar emptied in any other state
        // changes no shape. Further hits at 0 have already returned above and cannot ask for the
        // change twice.
        if (energy <= 0 && ult && ult->disabler && !ult->disabler->isEnabled()) {
            Hero* pet = findPet(hero);
            if (Hero44PetMain* tiger = pet ? petScript(*pet) : nullptr)
                tiger->transformBack();
        }
    } else {
        return;
    }
    hero.viewProxy->onEnergyModify(skillInt(value));
}

/// Speeds up the tiger while it fights, else the tamer.
struct Hero44PetMasterSpeedUp : SkillScript {
    void applyCast(SkillCast& cast) override {
        Hero& hero = cast.caster();
        const double value = cast.primeValue();
        Hero* pet = findPet(hero);
        // The pet exists as a cat too, so finding it is not enough; isEnabled decides. On the
        // tamer the same effect also switches the shot to its chain animation and delay.
        if (Hero44PetMain* tiger = pet ? petScript(*pet) : nullptr; tiger && tiger->isEnabled())
            tiger->applySpeedBuff(*cast.skill, value);
        else
            cast.targetEffect(hero, SPEED, cast.skill->duration, cast.getHitrate(), {value / 100}, Fx::FX1);
    }
};

/// Turns every hit on the tiger into a loss of its master's energy. Parameters: the master, the loss.
class EffectHero44PetUlt : public EffectScript {
public:
    static constexpr double NOTCH_VALUE = 10000;

    explicit EffectHero44PetUlt(Effect& effect) : EffectScript(effect) {
        effect.hooks.applyDamage = [this](DamageValue& damage) {
            // The hit is voided whatever its size, and the master pays a fixed amount for it. The
            // burn is shown only if the energy really changed, so a hit on an empty bar shows
            // none.
            damage.resultValue = 0;
            const double before = master.state->energy;
            Hero44PetMasterAutoAttack::modifyEnergy(master, -energyDecrease);
            if (master.state->energy != before)
                master.viewProxy->energyBurned(skillInt(energyDecrease));
        };
    }

    /// One notch for each hit that the master's energy can still pay for.
    std::optional<double> getVisibleProgressMaxValue() const override {
        // Written as a negation so that NaN is refused along with zero and negative losses, before
        // the division below.
        if (!(energyDecrease > 0))
            return std::nullopt;
        // With a full bar of 1000 and a loss of 50 this is 200000, or 20 notches of 10000. At 500
        // energy getVisibleProgress then gives 100000, which is 10 hits left.
        return NOTCH_VALUE * master.engine->config.defaultMaxEnergy / energyDecrease;
    }
    std::optional<double> getVisibleProgress() const override {
        const std::optional<double> max = getVisibleProgressMaxValue();
        if (!max)
            return std::nullopt;
        return *max * master.state->energy / master.engine->config.defaultMaxEnergy;
    }

private:
    // Members are initialised in the order of declaration, and each reads the next parameter, so
    // swapping these two would mix up the parameters. The master must not be null, since it is
    // dereferenced at once.
    Hero& master = *effect.readParam<Hero*>();
    double energyDecrease = effect.readParamNumber();
};

} // namespace

// scriptByBehavior searches for several of these behaviour names as plain strings, so renaming one
// here means changing its lookups and createSpawn as well.
void registerHero44PetScripts(ScriptTable& table) {
    table.skill<Hero44PetAutoAttack>("Hero44PetAutoAttack");
    table.skill<Hero44PetMain>("Hero44PetMain");
    table.skill<Hero44PetMasterAutoAttack>("Hero44PetMasterAutoAttack");
    table.skill<Hero44PetMasterSpeedUp>("Hero44PetMasterSpeedUp");
    table.skill<Hero44PetMasterUlt>("Hero44PetMasterUlt");
    table.effect<EffectHero44PetMasterMark>(MARK);
    table.effect<EffectHero44PetUlt>(TIGER);
}

} // namespace velmora::battle
