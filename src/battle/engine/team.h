#pragma once

#include "battle/core/signal.h"
#include "battle/engine/effect_container.h"
#include "battle/skills/target_selector.h"
#include "battle/view/manual_action.h"

#include <string>
#include <vector>

namespace velmora::battle {

class BattleEngine;
class BattleTeamDescription;
class RangeBase;
class TargetSelectResolver;

/// One side of a wave: its units, its team effects, and the ranges through which the enemy sees it.
class Team : public IStatsInvalidator {
public:
    Team(BattleEngine& engine, int direction, BattleTeamDescription& desc, bool immediateUltimates);

    // The steps of a wave's set-up, in their order.
    void createHeroes();
    void positionHeroes();
    void initSkills();
    void initInput();

    /// Called by a hero as it loads its description.
    void addHero(Hero& hero);
    int getHeroIndex(const Hero& hero) const;
    Hero* getHeroById(int id) const;
    /// The mean position of the living units, or `fallback` when there are none.
    double getCenter(double fallback = 0) const;

    /// From the last unit to the first; the function may make units die.
    template <class Function>
    void forEachHeroBackwards(Function function) const {
        for (std::size_t i = heroes.size(); i-- > 0;) {
            if (i < heroes.size())
                function(*heroes[i]);
        }
    }

    TeamEffect* applyEffect(TeamEffect& effect, double duration) {
        return effects.applyToTeam(*this, effect, duration);
    }
    void invalidateStats() override;

    /// Keeps the range supplied with the bodies of this team's available units.
    void addRange(RangeBase& range);
    void removeRange(RangeBase& range);
    void addTargetSelector(TargetSelectResolver& resolver);
    void removeTargetSelector(TargetSelectResolver& resolver);
    void addToRanges(Hero& hero);
    void removeFromRanges(Hero& hero);

    /// The player's switch between automatic and manual ultimates.
    void toggleAutoFight();
    void addCustomInputAction(CustomManualAction& action) { _actions.add(action); }
    void customActionTeamInput(int actionId);
    /// Sets the clock for an input made live as a replay sets it to the input's recorded time. That moves
    /// the bucket front once the time has reached it, as after an immediate ultimate stopped an advance right
    /// on the front: without it the events after the input would break their ties in another order. Before
    /// version 149 a replay takes the input in the order of its times, and work planned for the current
    /// instant can set the clock back by a hair, so an input is timed no earlier than the one before it.
    void prepareInput();

    void dispose() { onAutoFightToggle.removeAll(); }
    std::string toString() const { return direction > 0 ? "team left" : "team right"; }

    BattleEngine* engine;
    BattleTeamDescription* desc;
    /// 1 for the attackers, who face right; -1 for the defenders.
    int direction;
    bool immediateUltimates;
    bool autoFight = true;
    Team* enemyTeam = nullptr;
    /// In battle order. The dead leave it at the next death in the team, usually their own.
    std::vector<Hero*> heroes;
    EffectContainer effects{*this};

    /// For choosing among this team: by its enemies, by its own units, and by area.
    TeamTargetSelector targetSelector{*this};
    TeamAllyTargetSelector allyTargetSelector{*this};
    TeamTargetAreaSelector targetAreaSelector{*this};

    SignalNotifier<Team&> onAutoFightToggle{"Team.onAutoFightToggled"};
    SignalNotifier<> onAutoFightEnabled{"Team.onAutoFightEnabled"};
    SignalNotifier<> onEmpty{"Team.onEmpty"};

private:
    void applyEnvironmentEffects(Hero& hero);
    void onHeroDie();
    void deferredTeamEmptyDispatch();
    void onAutoFightToggledHandler();

    std::vector<RangeBase*> _ranges;
    std::vector<TargetSelectResolver*> _targetSelectors;
    InputActionHolder _actions{nullptr, *this};
    SkillCast& _environmentEffectSource;
};

} // namespace velmora::battle
