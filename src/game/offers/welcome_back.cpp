/*
 * Welcome-back offers are filled from server records and claim their free rewards through player
 * commands. Each update() rereads the record, after the base class has taken its share. A claim
 * changes the player and the offer only when its command executes on the client: the reward is
 * farmed first, then the obtained flag is set, then listeners are told, so they see the finished
 * state.
 */
#include "game/offers/welcome_back.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/player_billing_data.h"
#include "game/core/game_core.h"
#include "game/data/item_storages.h"
#include "game/offers/offer_library.h"
#include "game/offers/sort_order.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/server/cost_command.h"

namespace velmora {

PlayerSpecialOfferWelcomeBack::PlayerSpecialOfferWelcomeBack(const Json& record)
    : PlayerSpecialOfferWithTimer(record) {
    // While the base constructor runs, a virtual call cannot reach this class's override, so its
    // own fields are filled here.
    PlayerSpecialOfferWelcomeBack::update(record);
}

void PlayerSpecialOfferWelcomeBack::update(const Json& record) {
    PlayerSpecialOfferWithTimer::update(record);
    _freeRewardData = RewardData(record["reward"]);
    // The unsorted reward stays in _freeRewardData; windows get this list, arranged by the client
    // data's "rewardSortOrder".
    _freeReward = InventoryItemSortOrder(record["clientData"]["rewardSortOrder"]).sortReward(_freeRewardData);
    _freeRewardObtained.setValue(record["freeRewardObtained"].asBool());
    Player& player = GameModel::player();
    const std::vector<Json> billings = record["billings"].items();
    // Goes from the last billing to the first and stops at the first product that the player's
    // billing data knows. With ids 5, 7, 9 of which only 5 and 7 are known, 7 is taken. Until some
    // record brings a known product, _billing stays null.
    for (auto billing = billings.rbegin(); billing != billings.rend(); ++billing)
        if (const PlayerBillingDescription* product = player.billingData->getById((*billing)["id"].asInt())) {
            _billing = make<BillingPopupValueObject>(*product, player);
            break;
        }
}

std::string PlayerSpecialOfferWelcomeBack::translatedLocale(const char* key) const {
    return Translate::translate(clientData()["locale"][key].asString());
}

// The player's gender goes in as an argument, so the text can differ by it.
std::string PlayerSpecialOfferWelcomeBack::title() const {
    return Translate::translateArgs(clientData()["locale"]["title"].asString(),
                                    Translate::genderTriggerString(GameModel::player().male()));
}

// Without a billing the cost's place in the text is filled with an empty string.
std::string PlayerSpecialOfferWelcomeBack::offerDescription() const {
    return Translate::translateArgs(clientData()["locale"]["offerDescription"].asString(),
                                    costString().value_or(""));
}

std::optional<std::string> PlayerSpecialOfferWelcomeBack::costString() const {
    return _billing ? std::optional(_billing->costString()) : std::nullopt;
}

std::optional<InventoryItemList> PlayerSpecialOfferWelcomeBack::paymentReward() const {
    return _billing ? std::optional(_billing->rewardList()) : std::nullopt;
}

// Nothing here holds back a second call while a claim is pending. The command is returned so that
// the caller can follow it too.
Ref<CommandOfferFarmReward> PlayerSpecialOfferWelcomeBack::action_claimFree() {
    const Ref<CommandOfferFarmReward> command =
        core().commandManager->playerCommands->specialOfferFarmReward(id());
    command->onClientExecute(this, [this](CommandOfferFarmReward& farmed) {
        farmed.farmReward(GameModel::player());
        _freeRewardObtained.setValue(true);
        // A command without a reward dispatches an empty one. The value is a temporary that ends
        // with the dispatch, so a listener must copy what it wants to keep.
        signal_freeRewardFarmed.dispatch(farmed.reward().value_or(RewardData()));
    });
    return command;
}

PlayerSpecialOfferDailyReward::PlayerSpecialOfferDailyReward(const Json& record)
    : PlayerSpecialOfferEntry(record) {
    PlayerSpecialOfferDailyReward::update(record);
}

// Dispatches even when the flag has not changed, since other parts of the record may have.
void PlayerSpecialOfferDailyReward::update(const Json& record) {
    PlayerSpecialOfferEntry::update(record);
    _freeRewardObtained = record["freeRewardObtained"].asBool();
    _updated.dispatch();
}

// _farming doubles as the lock: it is set from the sending of the claim until its completion, and
// calls in between do nothing. The obtained flag is not tested here, so callers check
// freeRewardObtained() themselves.
void PlayerSpecialOfferDailyReward::action_farm_daily_reward() {
    if (_farming)
        return;
    _farming = core().commandManager->playerCommands->specialOfferFarmReward(id());
    _farming->onClientExecute(this, [this](CommandOfferFarmReward& farmed) {
        farmed.farmReward(GameModel::player());
        _freeRewardObtained = true;
        signal_farmed.dispatch(farmed.reward().value_or(RewardData()));
        // Comes after signal_farmed, so listeners of the reward run before those that only
        // refresh.
        _updated.dispatch();
    });
    // Frees the lock for the next claim, such as the following day's.
    _farming->onComplete(this, [this] { _farming = nullptr; });
}

PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses::PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses(
    const Json& record)
    : PlayerSpecialOfferPaymentReplaceBilling(record) {}

void registerWelcomeBackOfferKinds(PlayerSpecialOfferData& data) {
    data.registerType<PlayerSpecialOfferWelcomeBack>("welcomeBack");
    data.registerType<PlayerSpecialOfferDailyReward>("dailyReward");
    data.registerType<PlayerSpecialOfferPaymentRepeatWelcomeBackBonuses>("paymentRepeatWelcomeBackBonuses");
}

} // namespace velmora
