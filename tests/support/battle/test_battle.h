#pragma once

#include "battle/core/random_sequence.h"
#include "battle/data/battle_data.h"
#include "battle/skills/scripting.h"
#include "support/battle/recording_scene.h"

#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::test {

class TestBattle;

/// A unit of a `TestBattle`: described before the start, and a handle on its hero from then on.
class TestUnit {
public:
    TestUnit(TestBattle& owner, battle::BattleHeroDescription& desc) : desc(desc), _owner(owner) {}

    /// `data` is the skill's JSON, such as `{"prime": {"c": 100, "type": "magic"}, "duration": 3}`.
    /// Its hitrate defaults to -1. Without a "cooldown" the skill waits for `TestBattle::cast`.
    TestUnit& skill(int tier, std::string_view behavior, std::string_view data = "{}", int level = 1);
    TestUnit& at(double x);
    TestUnit& startHp(int hp);
    TestUnit& startEnergy(double energy);

    // These start the battle if it has not started yet.

    battle::Hero& hero() const;
    battle::Hero* operator->() const { return &hero(); }
    operator battle::Hero&() const { return hero(); }
    int hp() const { return hero().state->hp; }
    int lostHp() const { return hero().getMaxHp() - hp(); }
    double energy() const { return hero().state->energy; }
    double x() const { return hero().position(); }
    /// The ident as it reads once applied, such as "Stun".
    bool has(std::string_view effect) const { return hero().getEffect(effect) != nullptr; }

    battle::BattleHeroDescription& desc;

private:
    friend class TestBattle;

    TestBattle& _owner;
    battle::Hero* _hero = nullptr;
    std::optional<double> _x;
    std::optional<int> _hp;
    double _energy = 0;
};

/// The health that each unit has lost, in order: `EXPECT_THAT(lostHp(near, far), ElementsAre(100, 0))`.
std::vector<int> lostHp(const auto&... units) {
    return {units.lostHp()...};
}

/// A small battle for tests, shown on a `RecordingScene`. It is the current battle while it lives.
///
/// Units are of level 10 with 10000 hp and no other stats, so damage arrives as dealt and nothing is
/// drawn. They stand where a wave puts them (300, 220, ... against 700, 780, ...) and stay there
/// unless their first skill has a "range".
class TestBattle {
public:
    explicit TestBattle(int version = battle::Version::last);

    /// `stats` is JSON, such as `{"hp": 500, "armor": 3000}`.
    TestUnit& attacker(std::string_view stats = "{}") { return addUnit(*data.attackers, stats); }
    TestUnit& defender(std::string_view stats = "{}") { return addUnit(*data.defenders, stats); }
    /// Scripts that only this test knows, beside the game's own.
    battle::ScriptTable& scripts() { return _context.local<battle::ScriptTable>(); }

    /// Loads the battle. Everything below does so by itself when needed.
    void start();
    /// Runs and draws that much time, events at its very end included.
    void run(double seconds);
    double now() { return engine().timeline.time; }
    battle::BattleEngine& engine();

    /// Starts the unit's skill of that tier now, with full energy for an ultimate, and runs no time.
    /// Fails, naming the conditions, when the skill cannot be cast.
    battle::SkillCast& cast(battle::Hero& hero, int tier);
    /// The same, then runs until the skill has been applied.
    battle::SkillCast& castAndApply(battle::Hero& hero, int tier);

    /// A cast of the hero's that belongs to none of its skills, with `data` as its skill's JSON.
    battle::SkillCast& looseCast(battle::Hero& hero, std::string_view data = "{}");
    battle::Effect* applyEffect(battle::Hero& from, battle::Hero& to, std::string_view ident,
                                double duration = -1, battle::EffectParams params = {});
    /// Gives the damage dealt.
    int hit(battle::Hero& from, battle::Hero& to, double amount,
            battle::DamageType type = battle::DamageType::PHYSICAL);
    void kill(battle::Hero& hero) { hero.modifyHp(-hero.state->hp); }

private:
    battle::BattleContext _context;
    battle::BattleScope _scope{_context};

public:
    battle::BattleData data;
    battle::BattleConfig config;
    RecordingScene scene;
    /// Answers for the next random draws; when they run out the seeded source takes over.
    std::deque<int> rolls;
    /// The bounds of every draw so far.
    std::vector<std::pair<int, int>> draws;

private:
    TestUnit& addUnit(battle::BattleTeamDescription& team, std::string_view stats);
    int draw(int min, int max);

    battle::RandomSequence _random;
    battle::BattleEngine* _engine = nullptr;
    std::deque<TestUnit> _units;
};

} // namespace velmora::test
