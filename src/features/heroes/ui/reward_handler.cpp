/*
 * Opens windows for new heroes, titans, stars and colours as the player's data signals them. Stars
 * and colours open theirs at once; gains go through one queue for heroes and one for titans, which
 * a hold stops and a release moves on by one window each. Whole units arrive with 0 shards, cards
 * from rewards with their amount. init has to run before the reward listener can be switched on or
 * off, since both switches use the player it stores.
 */
#include "features/heroes/ui/reward_handler.h"

#include "base/global.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "features/heroes/ui/upgrade_popups.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/ui/titan_result_popups.h"
#include "game/data/reward.h"
#include "game/server/command.h"
#include "game/ui/popups/popup.h"

namespace velmora {

HeroRewardPopupHandler& HeroRewardPopupHandler::instance() {
    return global<HeroRewardPopupHandler>();
}

void HeroRewardPopupHandler::init(Player& player) {
    _player = &player;
    PlayerHeroData& heroes = *player.heroes;
    heroes.signal_newHeroObtained.add(this, [this](PlayerHeroEntry& hero) { queueHero(hero.hero(), 0); });
    heroes.signal_heroEvolveStar.add(this,
                                     [](PlayerHeroEntry& hero, const battle::BattleStats& stats, int power) {
                                         createHeroStarUpPopup(hero, stats, power)->open();
                                     });
    heroes.signal_heroPromoteColor.add(
        this, [](PlayerHeroEntry& hero, int power) { createHeroColorUpPopup(hero, power)->open(); });
    addListenerTakeReward();
    player.titans->signal_titanEvolveStar.add(
        this, [](PlayerTitanEntry& titan, const battle::BattleStats& stats, int power) {
            createTitanStarUpPopup(titan, stats, power)->open();
        });
    player.titans->signal_newTitanObtained.add(
        this, [this](PlayerTitanEntry& titan) { queueTitan(titan.titan(), 0); });
}

// Ends the hold itself, not just for one window: gains that come afterwards open at once until
// hold is called again.
void HeroRewardPopupHandler::release() {
    _isHeld = false;
    showNextHero();
    showNextTitan();
}

void HeroRewardPopupHandler::holdFor(RPCCommandBase& command, std::function<bool()> senderOpen) {
    hold();
    command.onRefused(this, [] { instance().release(); });
    // The sender is looked up when the answer arrives, not when the command is sent, so a window
    // closed while waiting counts as closed.
    command.onComplete(this, [senderOpen = std::move(senderOpen)] {
        if (!senderOpen())
            instance().release();
    });
}

void HeroRewardPopupHandler::addListenerTakeReward() {
    _player->signal_takeReward.add(this, &HeroRewardPopupHandler::onTakeReward);
}

// Affects reward cards only; the signals for whole units, stars and colours stay connected.
void HeroRewardPopupHandler::removeListenerTakeReward() {
    _player->signal_takeReward.remove(this, &HeroRewardPopupHandler::onTakeReward);
}

void HeroRewardPopupHandler::testLatestHeroDialog() {
    if (const HeroDescription* hero = std::exchange(_latestHero, nullptr))
        PopupList::instance().dialog_hero(hero);
}

void HeroRewardPopupHandler::onTakeReward(const RewardData& reward) {
    for (const ItemAmount& card : reward.heroCards)
        if (const auto* hero = card.item->as<HeroDescription>())
            queueHero(hero, card.amount);
    for (const ItemAmount& card : reward.titanCards)
        if (const auto* titan = card.item->as<TitanDescription>())
            queueTitan(titan, card.amount);
}

void HeroRewardPopupHandler::queueHero(const HeroDescription* hero, int shards) {
    if (shards == 0) {
        _latestHero = hero;
        remember(hero->id);
    }
    _heroQueue.push_back({hero, shards});
    if (!_isHeld)
        showNextHero();
}

void HeroRewardPopupHandler::queueTitan(const TitanDescription* titan, int shards) {
    if (shards == 0) {
        _latestTitan = titan;
        remember(titan->id);
    }
    _titanQueue.push_back({titan, shards});
    if (!_isHeld)
        showNextTitan();
}

void HeroRewardPopupHandler::showNextHero() {
    if (_heroQueue.empty())
        return;
    const auto [hero, shards] = _heroQueue.front();
    // Taken off the queue before the window opens, so that a release caused by that window finds
    // the next gain and not this one. The binding above is a copy and outlives the removal.
    _heroQueue.pop_front();
    make<RewardHeroPopup>(hero, shards)->open();
}

// With the queue empty, the last titan gained whole gets its own window, once. One such titan thus
// takes two calls: the first shows its reward, the second its window. Heroes have no such step
// here and wait for testLatestHeroDialog.
void HeroRewardPopupHandler::showNextTitan() {
    if (!_titanQueue.empty()) {
        const auto [titan, shards] = _titanQueue.front();
        _titanQueue.pop_front();
        createRewardTitanPopup(titan, shards)->open();
    } else if (const TitanDescription* titan = std::exchange(_latestTitan, nullptr)) {
        PopupList::instance().dialog_titan(titan);
    }
}

void HeroRewardPopupHandler::remember(int unitId) {
    if (!contains(_history, unitId))
        _history.push_back(unitId);
}

} // namespace velmora
