#pragma once

#include "battle/view/proxies.h"
#include "display/color.h"
#include "features/battles/ui/scene/hero_view.h"

namespace velmora {

class BattleBodyEntry;
class BattleMediator;
class UnitEntryValueObject;

/// What a unit's panel shows and does. One serves the unit through all waves.
class BattleHeroControllerWithPanel : public Object {
public:
    /// The unit in the latest wave that it has entered; never null.
    battle::Hero* hero;
    /// Null for a unit that the battle's record does not list.
    const Ref<UnitEntryValueObject> unit;
    const bool isPlayerSide;
    Signal<> signal_ultCast;

    BattleHeroControllerWithPanel(battle::Hero& hero, Ref<UnitEntryValueObject> unit, bool isPlayerSide);

    /// Both from 0 to 1.
    double health() const;
    double energy() const;
    bool isDead() const;

    bool userActionAvailable() const;
    /// Casts the ultimate, if it can be cast.
    void action_userInput();
};

/// Makes a figure follow one unit of the engine, through all the waves that the unit fights.
class BattleHero : public Object, public battle::IHeroProxy {
public:
    /// The unit in the latest wave that it has entered; never null.
    battle::Hero* hero;
    const Ref<HeroView> view = make<HeroView>();
    /// Null for a unit without a panel.
    Ref<BattleHeroControllerWithPanel> currentController;

    explicit BattleHero(battle::Hero& hero) : hero(&hero) {}

    /// Follows this unit from now on, as part of that wave.
    void enterWave(battle::Hero& unit, BattleMediator& wave, BattleBodyEntry& body);
    bool isInCurrentWave() const;
    /// Where the figure stood in the last wave; nothing for one that has only just come.
    std::optional<Point> previousPlace() const { return _previousPlace; }
    /// Where the engine has the unit.
    Point battlePlace() const;
    /// Runs from there to its place in the battle, which takes `seconds`.
    void travelFrom(Point start, double seconds);
    void stopTravel() { _travelLeft = 0; }

    void advanceTime(double seconds);
    /// Leaves the figure standing while the battle goes on without it.
    void unlink();
    void setHappy();
    void setTint(Color tint);

    void ultAnimation(const battle::SkillCast& cast) override;
    void stopAnimation(battle::HeroAnimationIdent ident, bool onlyIfInLoop) override;
    void setYPosition(double value) override;
    void setYDefault(double value) override;
    void setWeaponRotation(double rotation, double duration, int tweenStyle, double delay) override;
    void setAsset(const battle::SwitchHeroAssetIdent& asset, bool setDefault) override;
    void setAnimation(battle::HeroAnimationIdent ident, std::string_view postfix, bool looping) override;
    void onTakeHeal(int value) override;
    void onTakeDamage(const battle::DamageValue& damage) override;
    void onHpModify(int) override {}
    void onEnergyModify(int) override {}
    void onDie() override;
    const battle::HeroViewAnchors& getAnchors() override;
    void energyGenerated(int value) override;
    void energyBurned(int value) override;
    void energyBlocked(int value) override;

private:
    struct Look {
        const battle::BattleHeroDescription* hero = nullptr;
        std::string prefix;
        bool operator==(const Look&) const = default;
    };

    void wear(const Look& look);
    void updateTint();
    void place();
    int movement() const;
    void updateStatus();
    void beginSkill(const battle::SkillCast& cast);
    void showBlow(const battle::DamageValue& damage);
    void showText(std::string text, Color color, double size = 1);

    WeakRef<BattleMediator> _wave;
    BattleBodyEntry* _body = nullptr;
    Look _look;
    Look _defaultLook;
    bool _dropLookOnDeath = false;
    bool _dropLookOnVictory = false;
    Color _tint = COLOR_WHITE;
    std::optional<Point> _previousPlace;
    Point _travelStart;
    double _travelTime = 0;
    double _travelLeft = 0;
    bool _linked = true;
    bool _happy = false;
};

} // namespace velmora
