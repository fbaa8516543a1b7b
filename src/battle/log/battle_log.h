#pragma once

#include <string>
#include <string_view>

namespace velmora::battle {

class BattleBody;
class Effect;
class Hero;
class SkillCast;
class Team;
struct DamageValue;

/// Where the engine and the scripts report what happens in the current battle.
///
/// A report is written into the log only while logging is on; the statistics are counted either way.
struct BattleLog {
    /// Off in a new battle context. Ask before building a text for `logString`.
    static bool doLog();
    static void setDoLog(bool on);
    /// The log so far as one line of text. A new log begins.
    static std::string getLog();
    static void clear();

    static void logString(std::string_view text);

    static void heroInput(const Hero& hero);
    static void customHeroInput(const Hero& hero, int actionId);
    static void toggleAuto(const Team& team);
    static void teamInput(const Team& team, int actionId);

    static void heroSkillCast(const Hero& hero, const SkillCast& cast);
    static void heroUlt(const Hero& hero);
    static void heroUltImmediate(const Hero& hero);
    static void heroUltImmediateInterrupting(const Hero& hero);

    static void timesUp(const Team& attackers, const Team& defenders);
    static void teamEmpty(const Team& team);
    static void heroDead(const Hero& hero);
    /// Bodies other than heroes are not logged.
    static void heroMove(const BattleBody& body, double speed, double position);
    static void heroHp(Hero& hero, double oldValue, double delta);
    static void heroEnergy(Hero& hero, double oldValue, double delta);

    static void heroEffect(const Hero& hero, const Effect& effect);
    static void heroEffectRemove(const Hero& hero, const Effect& effect);
    static void heroEffectCancel(const Hero& hero, const Effect& effect, const SkillCast& canceller);

    /// A damage that is applied.
    static void damage(const DamageValue& damage);
    /// A damage that missed, was dodged or came to nothing.
    static void damageEvent(const DamageValue& damage);

    static void activateTitanSpirit(Team& team, std::string_view element);
    static void titanSpiritHeal(Team& team, int healed);
    static void titanSpiritReceivedDamage(Team& team, int damage);
    static void titanSpiritDealDamage(Team& team, int damage);
};

} // namespace velmora::battle
