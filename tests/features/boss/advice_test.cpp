// What the bosses of the Beast's Lair and of the clan raid recommend, against what a newcomer can have and
// what their advice says.

#include "base/collections.h"
#include "base/strings.h"
#include "features/boss/model/boss_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/raids/model/raids_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "sandbox/call.h"
#include "support/client/client_fixture.h"

#include <algorithm>
#include <functional>
#include <set>

namespace velmora::test {
namespace {

using BossAdvice = ClientTest;

/// The heroes whose soul stones a new account comes by without paying: those it starts with and those that
/// the missions, the quests and the town chest bring.
std::set<int> heroesWithinANewcomersReach(const sandbox::Call& call) {
    std::set<int> heroes;
    for (const JsonMember& hero : call.player["heroes"].members())
        heroes.insert(std::stoi(hero.key));
    const std::function<void(const Json&)> collect = [&](const Json& node) {
        if (node.isArray())
            for (const Json& item : node.items())
                collect(item);
        if (!node.isObject())
            return;
        for (const JsonMember& member : node.members()) {
            if (member.key == "fragmentHero" && member.value.isObject())
                for (const JsonMember& stones : member.value.members())
                    heroes.insert(std::stoi(stones.key));
            else
                collect(member.value);
        }
    };
    for (const Json& source : {call.lib()["mission"], call.lib()["quest"], call.lib()["chest"]["town"]})
        collect(source);
    return heroes;
}

/// Whether a text speaks of a kind of hero, as one ("mage" in "mages") or as many ("marksmen").
bool speaksOf(const std::string& text, const std::string& kind) {
    const std::string many = kind.ends_with("man") ? kind.substr(0, kind.size() - 2) + "en" : kind;
    const std::string lower = toLower(text);
    return lower.find(kind) != std::string::npos || lower.find(many) != std::string::npos;
}

// Every boss of both modes recommends only heroes whose stones a newcomer can come by (Warlord Grukk and
// Slagheart once asked for Calla, and Slagheart for Rook, whose stones nothing brought), each of a kind that
// the boss's list of kinds names; and its advice speaks of each of those kinds. Lord Cinder once recommended
// Brock, a marksman, under "Support, Warrior", and advised mages and healers.
TEST_F(BossAdvice, EveryBossRecommendsHeroesANewcomerCanHaveOfTheKindsThatItsAdviceNames) {
    login();
    std::set<int> reach;
    onServer([&](sandbox::Call& call) { reach = heroesWithinANewcomersReach(call); });
    std::vector<const BossDescription*> bosses;
    for (const BossTypeDescription* boss : DataStorage::boss().getAllTypesList())
        bosses.push_back(boss);
    for (const auto& stage : core().raids->lib().getStages())
        if (!contains(bosses, stage->boss))
            bosses.push_back(stage->boss);
    ASSERT_EQ(bosses.size(), 6u);

    for (const BossDescription* boss : bosses) {
        const std::string where = concat("boss ", boss->id, " (", boss->name(), ")");
        const std::vector<std::string>& kinds = boss->recommendedHeroesTypes;
        ASSERT_FALSE(kinds.empty()) << where;
        for (const HeroDescription* hero : boss->recommendedHeroes) {
            EXPECT_TRUE(reach.contains(hero->id)) << where << " recommends " << hero->name();
            EXPECT_TRUE(std::ranges::any_of(hero->role.extendedRoleStringList,
                                            [&](const std::string& role) { return contains(kinds, role); }))
                << where << " recommends " << hero->name() << ", of none of its kinds";
        }
        for (const std::string& kind : kinds)
            EXPECT_TRUE(speaksOf(boss->recommendedHeroesText(), kind))
                << where << " advises \"" << boss->recommendedHeroesText() << "\" and names " << kind;
    }
}

} // namespace
} // namespace velmora::test
