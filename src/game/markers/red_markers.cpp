/*
 * Lights the red dots of the home screen from the player model. Once the player is initialised,
 * each rule is run and bound to the signals that can change its answer; a rule writes its result
 * into a `RedMarkerState`, which tells the buttons only of real changes. The mail dot has two
 * sources, unread mail and the offer wall, and the latter's part is kept in `_hasOfferAction`
 * between updates.
 */
#include "game/markers/red_markers.h"

#include "game/offers/video.h"

#include "base/global.h"
#include "base/scheduler.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/mail/model/player_mail.h"
#include "features/quests/model/player_quests.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_watcher.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "platform/stores.h"

namespace velmora {

void RedMarkerState::setValue(bool value) {
    // `exchange` stores the new value before the listeners run, so they already read it, and an
    // equal value fires nothing.
    if (std::exchange(_value, value) != value)
        signal_update.dispatch();
}

RedMarkerGlobalMediator::RedMarkerGlobalMediator() : _player(GameModel::player()) {}

RedMarkerGlobalMediator& RedMarkerGlobalMediator::instance() {
    return global<RedMarkerGlobalMediator>();
}

void RedMarkerGlobalMediator::construct() {
    _player.signal_update.initSignal.add(this, &RedMarkerGlobalMediator::onPlayerInit);
    // The player may have been initialised before this object was made, in which case the signal
    // above has already passed.
    if (_player.isInited())
        onPlayerInit();
}

void RedMarkerGlobalMediator::onPlayerInit() {
    using Self = RedMarkerGlobalMediator;
    follow(&Self::updateHero, _player.heroes->watcher->signal_update);
    follow(&Self::updateTitan, _player.titans->watcher->signal_update);
    const PlayerQuestData& quests = *_player.questData;
    follow(&Self::updateQuests, quests.progress, quests.added, quests.removed);
    follow(&Self::updateChest, _player.refillable->signal_chestUpdate);
    // The offer wall answers in its own time; a missing value counts as nothing to show.
    core().offers->table->isActionAvailable.ready().isReady(
        this, [this] { checkOfferAction(core().offers->table->isActionAvailable.data().value_or(false)); });
    follow(&Self::updateMail, _player.mail->signal_mailUpdated);
    follow(&Self::updateSummonKeys, _player.signal_takeReward, _player.signal_spendCost);
}

void RedMarkerGlobalMediator::updateQuests() {
    quest.setValue(!_player.questData->getReadyToFarm(QuestType::NORMAL).empty());
    dailyQuest.setValue(!_player.questData->getReadyToFarm(QuestType::DAILY).empty());
}

void RedMarkerGlobalMediator::updateHero() {
    hero.setValue(_player.heroes->watcher->hasAvailableHeroUpgrades());
}

void RedMarkerGlobalMediator::updateTitan() {
    titan.setValue(_player.titans->watcher->hasAvailableTitanUpgrades());
}

void RedMarkerGlobalMediator::updateChest() {
    chest.setValue(_player.refillable->hasFreeChests());
}

void RedMarkerGlobalMediator::updateMail() {
    // Both sources are asked each time, so reading the last mail does not put out a dot that the
    // offer wall still wants.
    mail.setValue(_hasOfferAction || _player.mail->hasUnreadMail());
}

void RedMarkerGlobalMediator::updateSummonKeys() {
    const CoinDescription* key = DataStorage::coin().getByIdent(CoinDescription::SUMMON_KEY);
    summnonKeys.setValue(_player.inventory->getItemCount(key) > 0);
}

void RedMarkerGlobalMediator::checkOfferAction(bool isAvailable) {
    const int requiredLevel = core().config->lib().getRule("offerPostedRequirements")["teamLevel"].asInt();
    const Json lastReview = core().context->so().get(OFFER_LAST_TIME_REVIEW);
    // A time that was never stored is no number and means no rest. Reviewed at 1,000,000,000 ms,
    // the offer rests until just before 1,086,400,000 ms.
    const bool isResting =
        lastReview.isNumber() &&
        Scheduler::instance().unixTimeMs() - lastReview.asNumber() < OFFER_REVIEW_DELAY_RESET;
    // The required level itself is enough: with a requirement of 10, a team of level 10 passes.
    _hasOfferAction = isAvailable && requiredLevel <= _player.teamLevel() && !isResting;
    updateMail();
}

void RedMarkerGlobalMediator::setOfferReviewed() {
    // Without a lit action nothing is stored, so looking at the wall again does not prolong the
    // rest.
    if (!std::exchange(_hasOfferAction, false))
        return;
    // The dot stays lit here if there is unread mail.
    updateMail();
    KeyValueStore& store = core().context->so();
    store.set(OFFER_LAST_TIME_REVIEW, Scheduler::instance().unixTimeMs());
    store.flush();
}

} // namespace velmora
