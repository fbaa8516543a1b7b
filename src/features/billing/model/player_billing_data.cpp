/*
 * Turns the server's product records into descriptions, keeps them for lookup and brings in the
 * device store's prices. A full answer goes through PlayerBillingData::update(), which clears the
 * list, and a push goes through add(), which only appends. Both hand the list to the billing
 * service, and onPricesIn() then tells listeners that it is up to date. Two expectants are kept
 * apart: one for the list itself, the other for the list with its prices. After a purchase buy()
 * asks the server for the list again.
 */
#include "features/billing/model/player_billing_data.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/store.h"
#include "features/billing/model/subscription.h"
#include "features/quests/model/player_quests.h"
#include "game/config/game_context.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/device/platform_facade.h"
#include "game/offers/player_offers.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

namespace {

std::optional<std::string> optionalText(const Json& value) {
    if (!value.hasValue())
        return std::nullopt;
    return value.asString();
}

std::string translated(const std::optional<std::string>& key,
                       const std::vector<std::string>& arguments = {}) {
    return key ? Translate::translateArgs(*key, arguments) : std::string();
}

// Only the first subscription of a reward counts; a reward without one gives null, which the
// callers turn into 0.
const SubscriptionDescription* firstSubscription(const RewardData& reward) {
    return reward.subscriptions.empty()
               ? nullptr
               : DataStorage::subscription().getSubscriptionById(reward.subscriptions.front().subscriptionId);
}

/// A list may come as an object keyed by the numbers of its places.
bool isRewardList(const Json& reward) {
    if (reward.isArray())
        return true;
    const std::vector<std::string> keys = reward.keys();
    // An object such as {"0": ..., "1": ...} counts as a list. The test for no keys is needed
    // because all_of is true for an empty range, which would make a list of an empty object.
    return reward.isObject() && !keys.empty() && std::ranges::all_of(keys, [](const std::string& key) {
               return std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; });
           });
}

} // namespace

PlayerBillingDescription::PlayerBillingDescription(const Json& record) {
    // A record without these fields is refused by an exception, which PlayerBillingData::add()
    // catches, so one bad record does not cost the others.
    if (!record["productId"].isString() || record["productId"].asString().empty())
        throw std::invalid_argument("the product has no productId");
    if (!record["reward"].hasValue())
        throw std::invalid_argument("the product has no reward");
    id = record["id"].asInt();
    _cost = record["cost"].asNumber();
    imageAtlas = record["imageAtlas"].asString();
    imageTexture = record["imageTexture"].asString();
    backgroundTexture = record["backgroundTexture"].asString();
    _nameKey = record["name"].asString();
    type = record["type"].asString();
    vipPoints = record["vipPoints"].asInt();
    productId = record["productId"].asString();
    slot = record["slot"].asInt();
    priority = record["priority"].asInt();
    inSlotPriority = record["inSlotPriority"].asInt();
    productURL = record["url"].asString();
    subscriptionId = record["subscriptionId"].asInt();
    bundleId = record["bundleId"].asInt();
    isSubscription = record["reward"].has("subscription");
    isTransfer = type == TYPE_SERVERTRANSFER;

    const Json rawReward = record["reward"];
    if (isRewardList(rawReward)) {
        // Set only for a list, whose parts keep their order for display while their contents are
        // summed into the one reward.
        rewardList.emplace();
        for (const Json& part : rawReward.items()) {
            const RewardData piece(part);
            reward.add(piece);
            for (const Ref<InventoryItem>& item : piece.outputDisplay())
                rewardList->push_back(item);
        }
    } else {
        reward = RewardData(rawReward);
    }
    // An empty text leaves the string unset, so costString() can go on to its next source.
    if (const std::string text = record["costString"].asString(); !text.empty())
        _serverCostString = text;

    // The raw record is kept because its texts are resolved later, in applyLocale().
    _localeRecord = record["localeData"];
    if (_localeRecord["multiplier"].hasValue())
        multiplier = _localeRecord["multiplier"].asInt(1);
}

void PlayerBillingDescription::applyLocale() {
    // The gem count comes from the parsed reward and fills the name's placeholder.
    const std::string gems = toText(reward.starmoney);
    if (!_nameKey.empty())
        name = Translate::has(_nameKey) ? Translate::translateArgs(_nameKey, gems) : _nameKey;
    else
        name = Translate::translateArgs("BILLING_NAME_" + toUpper(type), gems);

    const Json data = _localeRecord;
    if (const auto sale = optionalText(data["saleValue"]))
        localeData.saleValue = Translate::has(*sale) ? Translate::translate(*sale) : *sale;
    if (const auto key = optionalText(data["saleDescription"]))
        localeData.saleDescription = translated(key);
    if (const auto key = optionalText(data["rewardComment"]))
        localeData.rewardComment = translated(key);
    if (const auto key = optionalText(data["bonusRewardComment"]))
        localeData.bonusRewardComment = translated(key);
    if (const auto key = optionalText(data["orderDuration"]))
        localeData.orderDuration =
            isSubscription ? translated(key, {toText(subscriptionDuration())}) : translated(key);
}

std::string PlayerBillingDescription::costString() const {
    // The store's own price comes first, once it has arrived; then the text that the server sent;
    // and last the plain cost as the platform words it.
    if (_ready.isReady() && _productData)
        return concat(NumberUtils::format(_productData->value), " ", _productData->price_currency_code);
    if (_serverCostString)
        return *_serverCostString;
    return core().context->platformFacade->billingCurrencyTranslate(static_cast<int64_t>(_cost));
}

void PlayerBillingDescription::setProductData(Ref<MobilePlatformProductBilling> record) {
    // The whole list is handed to the store again after each addition, so the same record can come
    // back; it must not be subscribed to twice.
    if (record == _productData)
        return;
    _productData = std::move(record);
    _productData->ready().isReady(this, &PlayerBillingDescription::applyProductData);
}

void PlayerBillingDescription::applyProductData() {
    // From here on the store's price replaces the cost that the server's record gave.
    _cost = _productData->value;
    _currencyCode = _productData->price_currency_code;
    _ready.setReady();
}

int PlayerBillingDescription::subscriptionRewardPerDay() const {
    const SubscriptionDescription* subscription = firstSubscription(reward);
    return subscription ? subscription->dailyReward.starmoney : 0;
}

int PlayerBillingDescription::subscriptionDuration() const {
    const SubscriptionDescription* subscription = firstSubscription(reward);
    return subscription ? subscription->duration : 0;
}

PlayerBillingData::PlayerBillingData() {
    // The command manager and the account are used only once the core is ready, so registration
    // waits for that.
    core().ready().isReady(this, [this] {
        core().commandManager->registerExecutor(
            "billingsUpdate", {this, [this](RPCCommandBase&, const Json& value) { add(value); }});
        core().account->model().userChangeStart.add(this, &PlayerBillingData::onUserChange);
    });
}

void PlayerBillingData::update(const Json& data) {
    if (data.hasValue()) {
        _list.clear();
        _byId.clear();
        // Has to be set before add(), which ignores everything until a full list has come.
        _hasList = true;
        add(data);
        _ready.setReady();
    }
    // No list asks the store for nothing, so nothing else would tell a waiting bank that this is all.
    if (!data["billings"].isArray())
        onPricesIn();
}

void PlayerBillingData::add(const Json& data) {
    // A push that arrives before the first full list is dropped, since it would pass for the whole
    // list.
    if (!data["billings"].isArray() || !_hasList)
        return;
    for (const Json& record : data["billings"].items()) {
        if (record.isNull())
            continue;
        try {
            const auto description = make<PlayerBillingDescription>(record);
            // Runs before the description is stored, so a failure here leaves neither container
            // with a half-made product.
            description->applyLocale();
            // A repeated id replaces the entry in the map, but the list keeps both descriptions.
            // The lookups that walk the list therefore still see the older one.
            _byId[description->id] = description;
            _list.push_back(description);
        } catch (const std::exception& error) {
            ClientErrorManager::instance().sendErrorDescription(
                {"Duplicate billing", record.dump(), error.what()});
        }
    }
    // Passes the whole list, with the products that were there before this call.
    core().billing->service()->completeProducts(_list, {this, &PlayerBillingData::onPricesIn});
}

void PlayerBillingData::onPricesIn() {
    // Listeners are told before the expectant is set, so they run ahead of those waiting on it.
    signal_updated.dispatch(*this);
    _upToDate.setReady();
}

void PlayerBillingData::buy(const RewardData& reward) {
    // Only a settled expectant is replaced, so that later callers wait for the refreshed list. One
    // that is still pending is kept, because others may be waiting on it.
    if (_upToDate.isReady())
        _upToDate = Expectant();
    core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
    signal_billingSucsess.dispatch(reward);
}

void PlayerBillingData::onUserChange() {
    _ready.destroy();
    // The next user's callers have to wait until update() brings a list.
    _ready = Expectant();
}

const PlayerBillingDescription* PlayerBillingData::getById(int id) const {
    const auto found = _byId.find(id);
    return found == _byId.end() ? nullptr : found->second.get();
}

const PlayerBillingDescription* PlayerBillingData::getByProductId(const std::string& productId) const {
    // The map runs by ascending id, so the lowest id wins if several products match.
    for (const auto& [id, description] : _byId)
        if (description->productId == productId)
            return description.get();
    return nullptr;
}

const PlayerBillingDescription* PlayerBillingData::getBySubscriptionId(int subscriptionId) const {
    for (const auto& [id, description] : _byId)
        if (description->subscriptionId == subscriptionId)
            return description.get();
    return nullptr;
}

const PlayerBillingDescription* PlayerBillingData::getTransferBilling() const {
    for (const auto& [id, description] : _byId)
        if (description->isTransfer)
            return description.get();
    return nullptr;
}

const PlayerBillingDescription* PlayerBillingData::getByBundleId(int bundleId) const {
    // Walks from the back, so the product added last wins when several carry the same bundle.
    for (auto entry = _list.rbegin(); entry != _list.rend(); ++entry)
        if ((*entry)->bundleId == bundleId)
            return entry->get();
    return nullptr;
}

const PlayerBillingDescription* PlayerBillingData::getBasicBillingBySlot(int slot) const {
    const PlayerBillingDescription* basic = nullptr;
    // With >= the later of two equals wins: priorities 1, 3, 3 in one slot give the third product.
    for (const Ref<PlayerBillingDescription>& description : _list)
        if (description->slot == slot && (!basic || description->inSlotPriority >= basic->inSlotPriority))
            basic = description.get();
    return basic;
}

CommandBillingsGet::CommandBillingsGet(bool updateOffers) : RPCCommandBase("billingGetAll") {
    const std::string& currency = core().billing->model()->currencyCode();
    // The currency is sent only when it is known.
    if (!currency.empty())
        rpcRequest.writeParam("currency", currency);
    if (updateOffers) {
        // These requests travel with the main one, and clientExecute() reads their answers by the
        // same names.
        rpcRequest.writeRequest(RpcRequest("offerGetAll"));
        rpcRequest.writeRequest(RpcRequest("questGetPaymentDependent"));
    }
}

void CommandBillingsGet::clientExecute(Player& player) {
    player.billingData->update(body());
    // The extra answers exist only when the constructor asked for them, so each is used only if it
    // is an array.
    if (const Json offers = result().data["offerGetAll"]; offers.isArray())
        player.specialOffer->reset(offers, BillingList::Beside);
    if (const Json quests = result().data["questGetPaymentDependent"]; quests.isArray())
        player.questData->addOrUpdateQuests(quests);
    RPCCommandBase::clientExecute(player);
}

int64_t CommandBillingGetLast::lastUpdateDate() const {
    return body()["lastUpdateDate"].asInt64();
}

} // namespace velmora
