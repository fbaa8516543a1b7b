/*
 * Builds the season's requests and brings their answers into the player's NewYearData. The
 * constructors set the fields to send and, for paid actions, the price in _cost; the answer is
 * read from body() in successHandler() or clientExecute(). These overrides do their own part
 * before they call the base class, so that whatever the base sets off finds the reward and the
 * tree already in place.
 */
#include "features/new_year/model/new_year_commands.h"

#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"

namespace velmora {

namespace {

/// The season's requests end with its offer.
void endWithSeason(RPCCommandBase& command, std::string notice) {
    endWithOffer(command, GameModel::player().ny->offer(), std::move(notice));
}

} // namespace

CommandNYTreeDecorate::CommandNYTreeDecorate(const NY2018TreeDecorateAction& action, int multiplier,
                                             bool delayTreeUpdate)
    : CostCommand("newYearDecorateTree", Json::object({{"optionId", action.id}, {"amount", multiplier}})),
      _delay(delayTreeUpdate) {
    // The price is multiplied here while the request carries only the count: a price of 5 with a
    // multiplier of 3 costs 15 and sends an amount of 3.
    _cost = action.cost;
    _cost->multiply(multiplier);
    endWithSeason(*this, "UI_NY_SEASON_GONE");
}

void CommandNYTreeDecorate::clientExecute(Player& player) {
    _reward.emplace(body()["reward"]);
    // Set before the check, because applyTreeUpdate() would otherwise take the answer as still
    // missing and leave the tree unchanged.
    _answered = true;
    if (!_delay || _updateAllowed)
        applyTreeUpdate(player);
    CostCommand::clientExecute(player);
}

// The window's request and the answer can come in either order, and the later one changes the
// tree. An early call only leaves its permission for clientExecute() to find.
void CommandNYTreeDecorate::applyTreeUpdate(Player& player) {
    if (!_answered) {
        _updateAllowed = true;
        return;
    }
    player.ny->setTree(body());
}

CommandNYFireworksLaunch::CommandNYFireworksLaunch(bool hideName, bool hideClan)
    : CostCommand("fireworksLaunch", Json::object({{"hideName", hideName}, {"hideClan", hideClan}})) {
    if (const auto* action = DataStorage::rule().ny2018TreeRule->fireworks.decorateAction)
        _cost = action->cost;
    endWithSeason(*this, "UI_NY_SEASON_GONE");
}

void CommandNYFireworksLaunch::successHandler() {
    // Its listeners show the reward.
    _reward.emplace(body()["reward"]);
    CostCommand::successHandler();
}

void CommandNYFireworksLaunch::clientExecute(Player& player) {
    player.ny->setTree(body());
    CostCommand::clientExecute(player);
}

CommandNYGiftSend::CommandNYGiftSend(const UserInfo& user, const NYGiftDescription& gift, int amount,
                                     int inReplayTo)
    : CostCommand("newYearGiftSend", Json::object({{"userId", user.id()},
                                                   {"giftNum", gift.id},
                                                   {"amount", amount},
                                                   {"inReplayTo", inReplayTo}})) {
    // Only the first item of the price counts, once a box.
    _cost.emplace();
    // Three boxes at 20 each cost 60. A gift without a price leaves an empty cost, not an unset
    // one.
    if (const Ref<InventoryItem> price = gift.cost().outputDisplayFirst())
        _cost->addItem(InventoryItem(price->item(), price->amount() * amount));
    // The receiver's window stays open past the season's end.
    endWithSeason(*this, "UI_NY_GIFT_SEASON_GONE");
}

void CommandNYGiftSend::successHandler() {
    _giftIds = body()["giftIds"].asInts();
    _reward.emplace(body()["reward"]);
    CostCommand::successHandler();
}

// The base class is initialised before the gift member, so the id is read before the pointer is
// moved away.
CommandNYGiftOpen::CommandNYGiftOpen(Ref<NewYearGiftData> opened)
    : CostCommand("newYearGiftOpen", Json::object({{"giftId", opened->id}})), gift(std::move(opened)) {}

void CommandNYGiftOpen::successHandler() {
    // The whole body is the reward here, not a "reward" field as in the other answers.
    _reward.emplace(body());
    // A stale count never goes below none.
    NewYearData& ny = *GameModel::player().ny;
    ny.setGiftsToOpen(std::max(0, ny.giftsToOpen() - 1));
    CostCommand::successHandler();
}

void CommandNYGetInfo::clientExecute(Player& player) {
    player.ny->update(body());
    RPCCommandBase::clientExecute(player);
}

} // namespace velmora
