/*
 * Connects the adventure windows to the keys that open them. Construction subscribes to the start
 * signal of the adventure models and then runs the same registration directly, so adventures that
 * are already active and those that start later take one path. A pass enters the fixed keys once
 * some adventure is active, then the currency and shop keys of each active adventure it has not
 * met before. Those later executors are bound to the id of their adventure, while the fixed ones
 * get their data from the request.
 */
#include "features/adventures/ui/adventure_keys.h"

#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/boss_popup.h"
#include "features/adventures/ui/coin_popup.h"
#include "features/adventures/ui/map_popup.h"
#include "features/adventures/ui/new_year_gifts.h"
#include "features/adventures/ui/new_year_popup.h"
#include "features/adventures/ui/rating_popup.h"
#include "features/adventures/ui/reward_windows.h"
#include "features/adventures/ui/shop_windows.h"
#include "features/campaign/ui/defeat.h"
#include "features/quests/model/quest_entries.h"
#include "game/offers/offer_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/navigators.h"

namespace velmora {

namespace {

/// Leads to where the action's quest progresses.
void helpWithQuest(const Navigation& request) {
    // Each step passes a null on to the next, so a request without an action, without a quest
    // payload or without the player's entry for the quest ends here and navigates nowhere.
    const auto* action = request.required<Ref<AdventureAction>>("a quest's action");
    const auto* quest = action ? (*action)->payloadAs<AdventureActionPayloadQuest>() : nullptr;
    if (PlayerQuestEntry* entry = quest ? quest->getModel() : nullptr)
        gameNavigator().questHelper.helpWithQuest(QuestGoal::of(*entry->desc()), request.source);
}

} // namespace

void AdventureNavigatorController::construct() {
    Object::construct();
    adventures().model->start.add(this, [this](AdventureModel&) { update(); });
    // The signal tells only of later starts, so adventures that are active by now are picked up by
    // this direct call.
    update();
}

void AdventureNavigatorController::registerFixedKeys(KeyNavigator& keys) {
    keys.registerExecutor(AdventureWindowKeys::BOSS, AdventureBossPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::QUEST, helpWithQuest);
    keys.registerExecutor(AdventureWindowKeys::MAP, AdventureMapPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::REWARD, AdventureRewardPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::BOSS_WIN, AdventureRewardPopup::getBattleResultExecutor());
    keys.registerExecutor(AdventureWindowKeys::BOSS_DEFEAT, MissionDefeatPopupMediator::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::RULES, AdventureRulesPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::SHOP, AdventureShopPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::SPECIAL_SHOP, AdventureSpecialShopPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::RATING, AdventureRatingPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::NEW_YEAR, NewYearPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::NEW_YEAR_GIFT, NewYearGiftPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::NEW_YEAR_GIFT_REWARD, NewYearGiftRewardPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::NEW_YEAR_GUILD_GIFT, NewYearGuildPopup::getExecutor());
    keys.registerExecutor(AdventureWindowKeys::NEW_YEAR_GUILD_REWARD, NewYearGuildRewardPopup::getExecutor());
}

void AdventureNavigatorController::update() {
    KeyNavigator& keys = *view().navigator;
    AdventureModels& models = *adventures().model;
    // The flag stays false while no adventure is active, so the next start tries again; after that
    // the fixed keys are not entered a second time.
    if (!_inited && models.getActive()) {
        registerFixedKeys(keys);
        _inited = true;
    }
    for (AdventureModel* model : models.getAllActive()) {
        // Every start walks over all active adventures, and insert reports false for an id already
        // in the set. With 3 entered and 5 just started, only 5 goes on. Ids are not taken out
        // when an adventure ends.
        if (!_active.insert(model->id()).second)
            continue;
        // A currency gets two keys: its description opens the plain window, its not-enough key the
        // same window in the other mode.
        for (const InventoryItemDescription* currency : model->desc->getCurrency()) {
            keys.registerExecutor(currency, AdventureCoinPopup::getExecutor(model->id()));
            keys.registerExecutor(WindowKey::notEnough(currency),
                                  AdventureCoinPopup::getNotEnoughExecutor(model->id()));
        }
        for (const std::string& shop : model->desc->shop)
            keys.registerExecutor(shop, AdventureShopPopup::getExecutorWithAdventureId(model->id()));
    }
}

} // namespace velmora
