#pragma once

#include "base/scheduler.h"
#include "features/battles/ui/scene/free_hero.h"

namespace velmora {

class HeroRsxAsset;
class Player;
class TowerScreenHeroMediator;
class ZSortedSprite;

/// A figure of the tower team, which knows its place in the file.
class FreeTowerHero : public FreeHero {
public:
    void setTeamPositionIndex(int index) { _index = index; }

protected:
    /// Smaller than in battle, so that five fit on a floor.
    double getScale() const override { return 0.8; }

private:
    int _index = 0;
};

/// The file of team figures that walks from floor to floor; a floor row takes its container in.
class TowerScreenHero : public Object {
public:
    static constexpr double walkSpeed = 1.5;
    static constexpr int WALK_PERIOD_MS = 2000;
    static constexpr double SPACING = 80;

    /// A walk period is over.
    Signal<> signal_transitionComplete;

    explicit TowerScreenHero(TowerScreenHeroMediator& mediator);

    ZSortedSprite* graphics() const { return _graphics; }
    const std::vector<Ref<FreeTowerHero>>& figures() const { return _figures; }
    double startPosition() const { return _start; }
    double targetPosition() const { return _target; }

    void init() { load(); }
    void update() { load(); }
    void advanceTime(double seconds);

    void action_moveFromRight() { move(1100, 520, true); }
    void action_moveFromLeft() { move(-300, 250, true); }
    void action_moveToRight() { move(_target, 1100, false); }
    void action_moveToLeft() { move(_target, -500, false); }

    void dispose() override;

private:
    void load();
    void onLoaded();
    void move(double from, double to, bool place);
    void onWalkOver();

    WeakRef<TowerScreenHeroMediator> _mediator;
    Ref<ZSortedSprite> _graphics;
    std::vector<Ref<FreeTowerHero>> _figures;
    std::vector<Ref<HeroRsxAsset>> _assets;
    double _speed = 1;
    double _start = 0;
    double _target = 0;
    Timer _walk;
    bool _loading = false;
    bool _disposed = false;
};

/// Feeds the team figures the living heroes of the tower and drives them from the animation clock.
class TowerScreenHeroMediator : public Object {
public:
    explicit TowerScreenHeroMediator(Player& player);

    TowerScreenHero& towerScreenHero() const { return *_hero; }
    void updateTeam() { _hero->update(); }
    std::vector<HeroRsxAsset*> getHeroAsset() const;

    void dispose() override;

private:
    Player& _player;
    Ref<TowerScreenHero> _hero;
};

} // namespace velmora
