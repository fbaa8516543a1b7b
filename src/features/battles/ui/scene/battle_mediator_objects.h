#pragma once

#include "base/delegate.h"
#include "base/json.h"
#include "features/battles/ui/scene/battle_bodies.h"

#include <deque>
#include <optional>

namespace velmora {

class BattleHero;
class BattlePlayerTeamIconDescription;
class RewardData;
class UnitDescription;
class UnitEntryValueObject;

namespace battle {
class BattleTeamDescription;
}

/// Holds back the end of a wave until what is playing has played out. Loops are not waited for.
class BattleAnimationWaitor {
public:
    /// Something has begun that takes this long.
    void addAnimation(double seconds);
    /// Calls back once, and no sooner than after `duration` seconds.
    void waitForAllAnimationsToComplete(const Delegate<>& callback, double duration);
    void advanceTime(double seconds);

private:
    Delegate<> _callback;
    double _timeLeft = 0;
    /// What is left of the longest wait, lest animations that start one another hold the wave for ever.
    double _patience = 0;
    bool _waiting = false;
};

/// The latest blows and heals, written while the debug console has the inspector on.
class BattleInspectorLog {
public:
    bool showLog = false;

    void add(std::string line);
    std::string text() const;

private:
    std::deque<std::string> _lines;
};

/// The view's side of a whole battle: the figures of all its waves, and what they share.
class BattleMediatorObjects : public Object {
public:
    BattleBodyStateSystem bodies;
    BattleAnimationWaitor animationWaitor;
    BattleInspectorLog inspector;

    // Each wave sets these before it loads its engine.
    const battle::BattleTeamDescription* playerSideTeamDescription = nullptr;
    const battle::BattleTeamDescription* enemySideTeamDescription = nullptr;
    Ref<BattlePlayerTeamIconDescription> attackerIconDescription;
    Ref<BattlePlayerTeamIconDescription> defenderIconDescription;
    bool showBothTeamsPanels = false;

    void addHero(Ref<BattleHero> hero) { _heroes.push_back(std::move(hero)); }
    void removeHero(const BattleHero& hero);
    const std::vector<Ref<BattleHero>>& getAllHeroes() const { return _heroes; }
    // These give null for a unit that is not shown.
    BattleHero* getHeroByDescription(const battle::BattleHeroDescription* desc) const;
    BattleHero* getPlayerHeroByHeroId(int heroId) const { return find(playerSideTeamDescription, heroId); }
    BattleHero* getEnemyHeroByHeroId(int heroId) const { return find(enemySideTeamDescription, heroId); }

    battle::IBattleBodyProxy* addBodyEntry(BattleBodyEntry& entry) { return bodies.addEntry(entry); }
    BattleBodyEntry* getBody(const battle::BattleBody& body) const { return bodies.getBody(body); }

    UnitEntryValueObject* getUnitEntryValueObject(const battle::Hero& hero) const;
    bool isHeroWithPanel(const battle::Hero& hero) const;
    bool isPlayerSideTeam(const battle::Team& team) const;

    /// Notes the "reward" of each unit of one wave's defenders. Call it for the waves in their order.
    void addEnemyReward(const Json& rawEnemies);
    std::optional<RewardData> getReward(const BattleHero& hero) const;

    void setHeroesHappy(bool playerHeroes);
    /// Advances the figures and the wait for the end.
    void advanceTime(double seconds);
    /// An empty list stands for everybody.
    void unlink(const std::vector<const UnitDescription*>& filter);
    void endBattle();
    void cleanUpBattle();
    void dispose() override;

private:
    BattleHero* find(const battle::BattleTeamDescription* team, int heroId) const;

    std::vector<Ref<BattleHero>> _heroes;
    std::vector<Json> _enemiesByWave;
    std::size_t _wave = 0;
};

} // namespace velmora
