/*
 * Keeps the figures of a battle in one list across its waves, finds them by description, hero id
 * or team, and times the end of a wave. In a frame, advanceTime drops disposed figures, advances
 * the rest and then lets the wait for the end run down. The wave counter picks the rewards that
 * belong to the present wave; cleanUpBattle moves it on and leaves the figures in the list.
 */
#include "features/battles/ui/scene/battle_mediator_objects.h"

#include "base/strings.h"
#include "battle/data/battle_data.h"
#include "battle/engine/hero.h"
#include "battle/engine/team.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/heroes/model/unit_description.h"
#include "game/data/reward.h"

#include <algorithm>

namespace velmora {

void BattleAnimationWaitor::addAnimation(double seconds) {
    // The wait follows the longest animation, not the sum: adding 2 seconds with 3 left still
    // leaves 3. While nothing plays the time left sinks below zero, and the maximum starts afresh
    // from there.
    _timeLeft = std::max(_timeLeft, seconds);
}

void BattleAnimationWaitor::waitForAllAnimationsToComplete(const Delegate<>& callback, double duration) {
    constexpr double GRACE = 3;
    addAnimation(duration);
    _callback = callback;
    // A later animation can push _timeLeft out but not this limit: with a duration of 1, the wait
    // ends after 4 seconds at the latest.
    _patience = duration + GRACE;
    _waiting = true;
}

void BattleAnimationWaitor::advanceTime(double seconds) {
    _timeLeft -= seconds;
    _patience -= seconds;
    if (_waiting && std::min(_timeLeft, _patience) <= 0) {
        // The flag and the callback are both cleared before the call, so the callback may begin a
        // new wait.
        _waiting = false;
        std::exchange(_callback, {})();
    }
}

void BattleInspectorLog::add(std::string line) {
    constexpr std::size_t MOST_LINES = 24;
    _lines.push_back(std::move(line));
    if (_lines.size() > MOST_LINES)
        _lines.pop_front();
}

std::string BattleInspectorLog::text() const {
    std::string text;
    for (const std::string& line : _lines)
        text += line + '\n';
    return text;
}

void BattleMediatorObjects::removeHero(const BattleHero& hero) {
    std::erase_if(_heroes, [&](const Ref<BattleHero>& each) { return each.get() == &hero; });
}

BattleHero* BattleMediatorObjects::getHeroByDescription(const battle::BattleHeroDescription* desc) const {
    // Searches from the back, where addHero appends, so the latest figure wins if a description
    // has several.
    const auto found = std::find_if(_heroes.rbegin(), _heroes.rend(),
                                    [&](const Ref<BattleHero>& each) { return each->hero->desc == desc; });
    return found == _heroes.rend() ? nullptr : found->get();
}

BattleHero* BattleMediatorObjects::find(const battle::BattleTeamDescription* team, int heroId) const {
    if (!team)
        return nullptr;
    const auto found = std::ranges::find(team->heroes, heroId, &battle::BattleHeroDescription::heroId);
    return found == team->heroes.end() ? nullptr : getHeroByDescription(*found);
}

UnitEntryValueObject* BattleMediatorObjects::getUnitEntryValueObject(const battle::Hero& hero) const {
    const auto& icons = hero.team->direction > 0 ? attackerIconDescription : defenderIconDescription;
    return icons ? icons->getHeroById(hero.desc->id) : nullptr;
}

bool BattleMediatorObjects::isHeroWithPanel(const battle::Hero& hero) const {
    return hero.needGuiPanel && (showBothTeamsPanels || isPlayerSideTeam(*hero.team));
}

bool BattleMediatorObjects::isPlayerSideTeam(const battle::Team& team) const {
    return team.desc == playerSideTeamDescription;
}

void BattleMediatorObjects::addEnemyReward(const Json& rawEnemies) {
    _enemiesByWave.push_back(rawEnemies);
}

std::optional<RewardData> BattleMediatorObjects::getReward(const BattleHero& hero) const {
    if (_wave >= _enemiesByWave.size() || isPlayerSideTeam(*hero.hero->team))
        return std::nullopt;
    // The key is the description's id, not its heroId, which find uses.
    const Json reward = _enemiesByWave[_wave][concat(hero.hero->desc->id)]["reward"];
    return reward ? std::optional<RewardData>(std::in_place, reward) : std::nullopt;
}

void BattleMediatorObjects::setHeroesHappy(bool playerHeroes) {
    for (const Ref<BattleHero>& hero : _heroes)
        if (isPlayerSideTeam(*hero->hero->team) == playerHeroes)
            hero->setHappy();
}

void BattleMediatorObjects::advanceTime(double seconds) {
    std::erase_if(_heroes, [](const Ref<BattleHero>& hero) { return hero->view->isDisposed(); });
    for (const Ref<BattleHero>& hero : _heroes)
        hero->advanceTime(seconds);
    // Comes after the loop because the callback may run here, and it could add or remove figures.
    animationWaitor.advanceTime(seconds);
}

void BattleMediatorObjects::unlink(const std::vector<const UnitDescription*>& filter) {
    for (const Ref<BattleHero>& hero : _heroes) {
        const auto isListed = [&](const UnitDescription* unit) {
            // Compares hero ids without regard to team, so a listed unit is unlinked on both
            // sides.
            return unit->id == hero->hero->desc->heroId;
        };
        if (filter.empty() || std::ranges::any_of(filter, isListed))
            hero->unlink();
    }
}

void BattleMediatorObjects::endBattle() {
    for (const Ref<BattleHero>& hero : _heroes)
        hero->view->statusBar->fadeAway();
}

void BattleMediatorObjects::cleanUpBattle() {
    // From here on getReward answers for the next wave, so read this wave's rewards first.
    ++_wave;
    dispose();
}

void BattleMediatorObjects::dispose() {
    // This also runs between waves, so it must stay repeatable and must not empty _heroes.
    for (const Ref<BattleHero>& hero : _heroes)
        hero->view->statusBar->cleanUpBattle();
    bodies.clear();
}

} // namespace velmora
