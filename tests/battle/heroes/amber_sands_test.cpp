#include "battle/core/exception.h"
#include "battle/skills/scripting.h"
#include "support/battle/test_battle.h"

#include <gmock/gmock.h>

namespace velmora::battle {
namespace {

using test::TestBattle;
using testing::ElementsAre;

std::vector<int> lostHp(const auto&... units) {
    return {units.lostHp()...};
}

constexpr const char* CURSE = R"({"prime": {"c": 0, "type": "magic"},
    "params": [{"name": "delay", "value": 2}, {"name": "damageMultiplier", "value": 0.5}]})";

TEST(ShamanScripts, TheCurseEchoesHalfOfWhatItsBearerTookAndNotItsOwnEcho) {
    TestBattle fight;
    fight.attacker().skill(4, "ShamanPassive", CURSE);
    auto& striker = fight.attacker();
    auto& cursed = fight.defender();

    fight.hit(striker, cursed, 300);
    fight.hit(striker, cursed, 500);
    fight.run(2);
    EXPECT_EQ(cursed.lostHp(), 800 + 400);
    fight.run(2);
    EXPECT_EQ(cursed.lostHp(), 1200);
}

TEST(ShamanScripts, EveryFormerBearerHandsTheCurseOnWhenItDies) {
    TestBattle fight;
    fight.attacker().skill(4, "ShamanPassive", CURSE);
    auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender();
    fight.rolls = {1};
    fight.start();
    ASSERT_TRUE(first.has("ShamanPassive"));

    first->getEffect("ShamanPassive")->cancel();
    fight.rolls = {2};
    fight.kill(first);
    EXPECT_FALSE(second.has("ShamanPassive"));
    EXPECT_TRUE(third.has("ShamanPassive"));
}

TEST(ShamanScripts, TheBombBouncesToTheEntryAfterTheOneItStandsOn) {
    // Around the first victim stand the second, third and fourth. From version 149 on a draw of 1 swaps
    // the first two of them, so the walk's next entry is the second enemy instead of the third.
    for (auto [version, expected] : {std::pair(148, std::vector{100, 0, 100, 0}), {149, {100, 100, 0, 0}}}) {
        TestBattle fight(version);
        auto& shaman = fight.attacker().skill(
            2, "ShamanChainBomb", R"({"hits": 2, "area": 250, "prime": {"c": 100, "type": "magic"}})");
        auto &first = fight.defender(), &second = fight.defender(), &third = fight.defender(),
             &fourth = fight.defender();

        fight.castAndApply(shaman, 2);
        fight.rolls = {1};
        fight.run(0.31);
        EXPECT_THAT(lostHp(first, second, third, fourth), ElementsAre(100, 0, 0, 0));
        fight.run(0.4);
        EXPECT_EQ(lostHp(first, second, third, fourth), expected) << version;
    }
}

TEST(ShamanScripts, TheSpiritStopsShootingWhenTheShamanIsStunned) {
    for (auto [stunned, expected] : {std::pair(false, 400), {true, 200}}) {
        TestBattle fight;
        auto& shaman = fight.attacker().skill(1, "UltShaman", R"({"hits": 4,
            "projectile": {"x": 0, "y": 0, "speed": 1000}, "prime": {"c": 100, "type": "magic"},
            "params": [{"name": "delay", "value": 0.5}]})");
        auto& enemy = fight.defender();

        fight.castAndApply(shaman, 1);
        fight.run(1.2);
        if (stunned)
            fight.applyEffect(enemy, shaman, "Stun", 5);
        fight.run(3);
        EXPECT_EQ(enemy.lostHp(), expected);
    }
}

TEST(ShamanScripts, ACurseThatWouldEchoWithoutPauseIsRefused) {
    TestBattle fight;
    auto& shaman = fight.attacker();
    auto& enemy = fight.defender();
    EXPECT_THROW(fight.applyEffect(shaman, enemy, "ShamanPassive", -1, {0, 1}), Exception);
}

TEST(SolarScripts, TheBlowFallsOnWhoeverStandsAtTheCentreWhenItLands) {
    TestBattle fight;
    auto& caller = fight.attacker().skill(
        1, "UltSolar",
        R"({"area": 50, "prime": {"c": 100, "type": "magic"}, "params": [{"name": "delay", "value": 1}]})");
    auto &left = fight.defender(), &middle = fight.defender(), &right = fight.defender();

    fight.castAndApply(caller, 1);
    right->body.setX(800);
    fight.run(0.99);
    EXPECT_THAT(lostHp(left, middle, right), ElementsAre(0, 0, 0));
    fight.run(0.02);
    EXPECT_THAT(lostHp(left, middle, right), ElementsAre(0, 100, 100))
        << "centred on 780, where the middle stood";
}

} // namespace
} // namespace velmora::battle
