/*
 * Draws the teams of a test battle into a caller's factory. The caller passes the pools, and must
 * look at the factory's `invalid` afterwards, since a failed draw is reported only there.
 */
#include "features/debug/model/random_battles.h"

#include "base/numbers.h"
#include "battle/data/battle_data.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"

namespace velmora {

namespace {

// Filters the pool first, so each known entry is equally likely; an id listed twice counts twice.
// Gives 0 when no entry is known.
int drawHero(const std::vector<int>& pool) {
    std::vector<int> known;
    for (const int id : pool)
        if (DataStorage::hero().findHero(id))
            known.push_back(id);
    return known.empty() ? 0 : known[static_cast<size_t>(randomUnit() * static_cast<double>(known.size()))];
}

/// 2 to 5, each as likely, less the heroes already placed.
int drawTeamSize(size_t placed) {
    // 0 to 3, each as likely.
    const int start = static_cast<int>(randomUnit() * 4);
    // May be zero or less: with four heroes placed and a start of 3 it is -2, and the caller's
    // loop then draws nobody.
    return 5 - static_cast<int>(placed) - start;
}

} // namespace

std::vector<int> testHeroPool() {
    std::vector<int> ids;
    for (int id = 1; id <= 34; ++id)
        if (id != 24)
            ids.push_back(id);
    return ids;
}

void drawRandomBattle(BattleDataFactory& factory, const std::vector<int>& preselected,
                      const std::vector<int>& heroes, const std::vector<int>& enemyHeroes) {
    // The factory is reused from battle to battle, so the last teams must go first.
    factory.clear();
    const BattleDataFactory::Grade grade{.level = 81, .color = 10, .star = 3, .skillLevel = 20};
    for (const int id : preselected)
        factory.addHeroByColor(true, id, grade);
    for (int i = drawTeamSize(preselected.size()); i > 0; --i)
        factory.addHeroByColor(true, drawHero(heroes), grade);
    // The enemy side has no preselected heroes, so it always draws its full 2 to 5.
    for (int i = drawTeamSize(0); i > 0; --i)
        factory.addHeroByColor(false, drawHero(enemyHeroes), grade);
    // Checked before the teams are touched: an invalid factory is left unsorted for the caller to
    // handle.
    if (factory.invalid())
        return;
    factory.battleData->attackers->sortByOrder();
    factory.battleData->defenders->sortByOrder();
}

} // namespace velmora
