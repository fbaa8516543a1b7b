/*
 * Feeds small JSON texts to the battle data classes and checks what they read, write back, refuse
 * or repair. The fixture holds one full battle description, a helper that binds a skill's
 * parameters to a recording script, and another that parses a whole description. It also opens a
 * battle context for each test, through which version-dependent repairs learn the version.
 * Expected values are worked out from level, scale and stats, so a change of rounding or of
 * evaluation order shows up here.
 */
#include "battle/core/config.h"
#include "battle/data/backward_compatibility.h"
#include "battle/data/battle_data.h"
#include "battle/skills/script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::battle {
namespace {

using Act = InputEventDescription::Act;

// Records which parameters reach a script. The fields start at -1, so a test can tell a parameter
// that was never set from one that was set to 0.
struct TunedScript : SkillScript {
    double speed = -1;
    int count = -1;
    std::string stat;

    // Each field is handed over by reference under its parameter name, and its C++ type decides
    // the conversion: a fractional value loses its fraction in `count`.
    void tuning(const Tuning& field) override {
        field("speed", speed);
        field("count", count);
        field("stat", stat);
    }
};

class BattleDataTest : public testing::Test {
protected:
    // The script is bound at level 10, so a parameter's scale counts ten times on top of its
    // value.
    static TunedScript bind(const char* raw, BattleSkillDescription::Form form = {}) {
        TunedScript script;
        BattleSkillDescription(10, nullptr, 2, Json::parse(raw), form).initialize(script);
        return script;
    }

    // Lets parsing errors through, which the test of malformed descriptions relies on.
    static BattleData read(const Json& description) {
        BattleData data;
        data.parseRawDescription(description);
        return data;
    }

    // The seed is above the signed 32-bit range, so it must be kept unsigned. The only defender is
    // already dead, which leaves that side without survivors in a result.
    const Json description = Json::parse(R"({"v": 150, "seed": 4000000000,
        "attackers": {"heroes": [
            {"id": 1, "heroId": 7, "name": "Ada", "level": 30, "skin": 2, "battleOrder": 900,
             "stats": {"hp": 100, "strength": 10, "anticrit": 3, "mainStat": "strength"},
             "state": {"hp": 450, "energy": 12.5, "isDead": false, "extra": {"sun": 1}},
             "skills": [{"h": {"level": 5, "tier": 1, "behavior": "Projectile", "hitrate": 0, "range": 300,
                 "prime": {"type": "magic", "base": "MP", "K": 0.5}, "projectile": {"x": 1, "y": 2, "speed": 600},
                 "params": {"h": [{"name": "speed", "value": 100, "scale": 2}]}}}]}]},
        "defenders": {"heroes": [{"id": 1, "stats": {}, "skills": [], "state": {"hp": 0, "isDead": true}}]}})");

    // Declared before the scope, which takes it on construction; members are built in this order
    // and destroyed in reverse. A test may change the version here while the scope is open.
    BattleContext context;
    BattleScope scope{context};
};

TEST_F(BattleDataTest, ParametersGrowWithTheLevelAndTakeTheirFieldsType) {
    // At level 10 speed is 100 + 2 x 10 = 120, and count is 100.7 + 0.25 x 10 = 103.2, cut to 103.
    // The parameter "other" has neither a value nor a matching field and must do no harm.
    const TunedScript script = bind(R"({"params": [{"name": "speed", "value": 100, "scale": 2},
        {"name": "count", "value": 100.7, "scale": 0.25}, {"name": "stat", "value": "armor"}, {"name": "other"}]})");
    EXPECT_EQ(script.speed, 120);
    EXPECT_EQ(script.count, 103);
    EXPECT_EQ(script.stat, "armor");

    // An explicit null overwrites the field with 0. Calculated parameters serve only when "params"
    // is absent: even an empty list takes precedence, and speed stays at -1.
    EXPECT_EQ(bind(R"({"params": [{"name": "speed", "value": null}]})").speed, 0);
    EXPECT_EQ(bind(R"({"calculatedParams": {"speed": 7}})").speed, 7);
    EXPECT_EQ(bind(R"({"params": [], "calculatedParams": {"speed": 7}})").speed, -1);
}

TEST_F(BattleDataTest, StaticDataAndDescriptionsDifferInZerosAndNegativeTimes) {
    // The same JSON is read in both forms. A description keeps the cooldown of -1 but takes a
    // duration of 0 as unset, which is NaN; static data keeps the 0, and its levelled copy has the
    // negative cooldown raised to 0.
    const Json raw = Json::parse(R"({"cooldown": -1, "duration": 0})");
    const BattleSkillDescription described(1, nullptr, 1, raw);
    const BattleSkillDescription stored(1, nullptr, 1, raw, BattleSkillDescription::Form::staticData);

    EXPECT_EQ(described.cooldown, -1);
    EXPECT_TRUE(std::isnan(described.duration));
    EXPECT_EQ(stored.replicateWithLevel(2).cooldown, 0);
    EXPECT_EQ(stored.duration, 0);
    EXPECT_TRUE(std::isnan(stored.area));
    EXPECT_EQ(stored.hitrate, 0);

    // The clone answers true where its source answers false, so cloning does not simply carry this
    // flag over.
    const BattleSkillDescription timed(1, nullptr, 1, Json::object({{"cooldown", 5}}));
    EXPECT_TRUE(stored.manualCastAvailable);
    EXPECT_FALSE(timed.manualCastAvailable);
    EXPECT_TRUE(timed.clone(nullptr).manualCastAvailable);
}

TEST_F(BattleDataTest, ADescriptionSurvivesWritingAndReading) {
    // The comparison is between two written forms, not with the raw text, because reading already
    // turns raw parameters into calculated ones. Going through dump() also catches numbers that
    // lose digits as text.
    const Json written = read(description).serialize();
    const BattleData data = read(Json::parse(written.dump()));
    EXPECT_EQ(data.serialize(), written);

    EXPECT_EQ(data.seed, 4000000000u);
    EXPECT_EQ(data.defenders->direction, -1);
    const BattleHeroDescription& hero = *data.attackers->getHeroById(1);
    EXPECT_EQ(hero.stats, (HeroStats{{.strength = 10, .hp = 100}, MainStat::strength, 3}));
    EXPECT_EQ(hero.state->getValue("sun"), 1);
    EXPECT_EQ(hero.skills[0]->projectile->speed, 600);
    // Level 5 gives 100 + 2 x 5 = 110.
    EXPECT_EQ(hero.skills[0]->calculatedParams, Json::object({{"speed", 110}}));
}

// Units are checked before the other team is: the last three cases have no defenders at all, yet
// the message names unit 3. The second case needs an empty but present attackers' list to get as
// far as the defenders.
TEST_F(BattleDataTest, AMalformedDescriptionSaysWhatItLacks) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "the attackers have no \"heroes\""},
        {R"({"attackers": {"heroes": []}, "defenders": 5})", "the defenders have no \"heroes\""},
        {R"({"attackers": {"heroes": [{"id": 3, "skills": []}]}})", "unit 3 has no \"stats\""},
        {R"({"attackers": {"heroes": [{"id": 3, "stats": {}}]}})", "unit 3 has no \"skills\""},
        {R"({"attackers": {"heroes": [{"id": 3, "stats": {}, "skills": [7]}]}})",
         "unit 3 has a skill that is not an object"},
    };
    for (const auto& [raw, fault] : cases) {
        try {
            read(Json::parse(raw));
            ADD_FAILURE() << raw;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), std::string("battle description: ") + fault);
        }
    }
}

// The input is one flat list: act, frame, time, then the hero's id and any value, so the frame
// goes before the time although the log calls take it last. Heroes are keyed by id and the dead
// defender is left out. The sum 0.1 + 0.2 needs all 17 digits to come back unchanged.
TEST_F(BattleDataTest, AResultCarriesTheInputAndTheSurvivors) {
    BattleData fought = read(description);
    fought.attackers->setUserInput(true);
    fought.attackers->logCastEvent(*fought.attackers->heroes[0], 12.5, 840);
    fought.attackers->logCustomEvent(*fought.attackers->heroes[0], 2, 0.1 + 0.2, 841);
    fought.attackers->logTeamInput(3, 20.25, 1302);
    const Json result = Json::parse(fought.serializeResult().dump());
    EXPECT_EQ(result, Json::parse(R"({"v": 150, "seed": 4000000000, "defenders": {"input": [], "heroes": {}},
        "attackers": {"heroes": {"1": {"hp": 450, "energy": 12.5, "isDead": false, "extra": {"sun": 1}}},
        "input": ["auto", 0, 0, "cast", 840, 12.5, 1, "custom", 841, 0.30000000000000004, 1, 2,
                  "teamCustom", 1302, 20.25, 3]}})"));

    // The result is applied to a freshly read description, as a replay would. It lists no
    // surviving defender, so one left with 1 hp makes the data invalid, and a result without the
    // defenders is refused outright.
    BattleData replayed = read(description);
    ASSERT_TRUE(replayed.parseRawResult(result));
    EXPECT_EQ(replayed.attackers->input, fought.attackers->input);
    EXPECT_TRUE(replayed.isValid());
    replayed.defenders->heroes[0]->state = HeroState(1);
    EXPECT_FALSE(replayed.isValid());
    EXPECT_FALSE(replayed.parseRawResult(Json::object({{"attackers", result["attackers"]}})));
}

TEST_F(BattleDataTest, InputIsReadInItsOlderFormAndRefusedWhenBroken) {
    InputEventList list;
    EXPECT_TRUE(InputParser::parse(Json::parse(R"([{"act": "cast", "time": 3, "hero": 2}])"), list));
    EXPECT_EQ(list, (InputEventList{{.time = 3, .act = Act::cast, .hero = 2}}));

    // In turn: a negative time, no act, a cast cut off before its hero, a number out of range, a
    // text for a number, an unknown act, and no list at all.
    for (const char* raw : {R"([{"act": "cast", "time": -1}])", R"([{"time": 1}])", R"(["cast", 5, 1.5])",
                            R"(["auto", 0, 1e50])", R"(["auto", 0, "soon"])", R"(["dance", 0, 0])", "7"}) {
        EXPECT_FALSE(InputParser::parse(Json::parse(raw), list)) << raw;
    }
}

TEST_F(BattleDataTest, StarsCountTheFallen) {
    // Each loss costs one of three stars, but a team with nobody left gets none: one dead of two
    // leaves 2 stars, one dead of one leaves 0.
    const struct {
        int units, dead, stars;
    } cases[] = {{5, 0, 3}, {5, 1, 2}, {5, 2, 1}, {5, 5, 0}, {2, 1, 2}, {1, 1, 0}};
    for (const auto& c : cases) {
        BattleData data;
        data.attackers = std::make_shared<BattleTeamDescription>();
        for (int i = 0; i < c.units; ++i) {
            data.attackers->addHero().state = HeroState(i < c.dead ? 0 : 10, 0, i < c.dead);
        }
        EXPECT_EQ(data.getStars(), c.stars) << c.dead << " of " << c.units;
    }
}

TEST_F(BattleDataTest, InitialHpCountsPassivesFromTheLastToTheFirst) {
    BattleHeroDescription hero;
    hero.stats = {{.strength = 10, .hp = 601}};
    hero.addSkill({1, &hero, 3, Json::parse(R"({"behavior": "PveModifier", "prime": {"c": 0.5}})")});
    hero.addSkill(
        {1, &hero, 4,
         Json::parse(R"({"behavior": "PassiveSelfBuff", "effect": "strength", "prime": {"c": 5}})")});

    // The last skill counts first: 5 more strength make 601 + 15 x 40 = 1201, and half of that,
    // 600.5 cut to 600, is added. The other order would take the half from 1001. The hero's own
    // stats must stay as they were, hence the 1001 below.
    EXPECT_EQ(hero.getInitialHp({}), 1201 + 600);
    EXPECT_EQ(hero.stats.getFullHp(), 1001);
    hero.type = "pet";
    EXPECT_EQ(hero.getInitialHp({}), HeroState::NO_HP);
}

TEST_F(BattleDataTest, OldBattlesGetTheirSkinsScalesAndElements) {
    const struct {
        int heroId, skin, version, expected;
    } skins[] = {{3, 0, 145, 125}, {3, 0, 146, 0}, {2, 69, 150, 139}, {14, 42, 151, 144}, {14, 42, 152, 42}};
    // The skin repair gets the version as an argument. Pairs such as 145 and 146 for hero 3 pin
    // both sides of a gate: the old battle gets another skin, the newer one keeps its own.
    for (const auto& c : skins) {
        BattleHeroDescription hero;
        hero.heroId = c.heroId;
        hero.skin = c.skin;
        BackwardCompatibility::fixHeroAsset(hero, c.version);
        EXPECT_EQ(hero.skin, c.expected);
    }

    // This repair takes no version and reads it from the open context, so it must be set before
    // the call. The first entry spells out std::pair to give the braced list its type.
    for (const auto& [version, scale] : {std::pair{136, 0.8}, {135, 1.0}}) {
        context.version = version;
        BattleHeroDescription titan;
        titan.heroId = 4011;
        BackwardCompatibility::fixHeroDescription(titan);
        EXPECT_EQ(titan.scale, scale);
        EXPECT_EQ(titan.element->element, "fire");
    }
}

} // namespace
} // namespace velmora::battle
