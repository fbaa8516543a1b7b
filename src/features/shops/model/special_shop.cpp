/*
 * Turns the server's visit records into merchants, keeps them in a model while they are under way,
 * and applies the purchase of a whole offer to the player and the hero. Visits enter through the
 * controller, from the login list or from a command's answer. A visit leaves the model through its
 * dismissal signal, which both the expiry timer and a purchase raise. What an offer costs and does
 * for the hero depends on which slots can still be bought, so slots must be marked sold last.
 */
#include "features/shops/model/special_shop.h"

#include "base/game_timer.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

SpecialShopSlotValueObject::SpecialShopSlotValueObject(const Json& record)
    : ShopSlotValueObject(record),
      discount(record["discount"].asInt()),
      slotId(record["slotId"].asInt()),
      boughtCount(record["bought"].asInt()),
      count(record["count"].asInt()),
      heroSlotId(record["heroSlotId"].asInt(-1)) {}

// The update comes after both changes, so whoever it reaches reads the new count together with the
// new flag.
void SpecialShopSlotValueObject::setBoughtCount(int value) {
    if (value == boughtCount)
        return;
    boughtCount = value;
    setBought(value > 0);
    update();
}

PersonalMerchantValueObject::PersonalMerchantValueObject(const Json& rule)
    : _lifetime(rule["lifetime"].asInt()),
      _dailyLimit(rule["dailyLimit"].asInt()),
      _minVipLevel(rule["minVipLevel"].asInt()),
      _minChance(rule["minChance"].asNumber()),
      _chanceDelimiter(rule["chanceDelimiter"].asInt()),
      _dressInstantly(rule["dressInstantly"].asBool()) {}

// A slot adds its cost once, however many units are left: with count 3 and bought 1 it still adds
// a single cost.
ResourceListData merchantTotalCost(const MerchantSlots& slots) {
    ResourceListData total;
    for (const Ref<SpecialShopSlotValueObject>& slot : slots)
        if (slot->canBuy())
            total.add(slot->cost);
    return total;
}

int merchantDiscount(const MerchantSlots& slots) {
    int discount = 0;
    // There is no early exit, so a later slot overwrites an earlier one: discounts of 10, 20 and
    // 30 with the last slot sold out give 20.
    for (const Ref<SpecialShopSlotValueObject>& slot : slots)
        if (slot->canBuy())
            discount = slot->discount;
    return discount;
}

bool offerPromotes(const PlayerHeroEntry& hero, const MerchantSlots& slots) {
    const HeroColorData* color = hero.color();
    if (!color || !color->next)
        return false;
    // With gear in slots 0 to 3, the offer must have buyable items for 4 and 5. A hero whose slots
    // are all busy passes whatever the offer holds.
    for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
        if (!hero.isItemSlotBusy(slot) && !std::ranges::any_of(slots, [slot](const auto& offered) {
                return offered->heroSlotId == slot && offered->canBuy();
            }))
            return false;
    return true;
}

bool fillsHeroSlot(const PlayerHeroEntry& hero, const SpecialShopSlotValueObject& slot) {
    return slot.canBuy() && !hero.isItemSlotBusy(slot.heroSlotId);
}

bool offerHasSpareItems(const PlayerHeroEntry& hero, const MerchantSlots& slots) {
    return std::ranges::any_of(
        slots, [&](const auto& slot) { return slot->canBuy() && !fillsHeroSlot(hero, *slot); });
}

void equipOrPromote(Player& player, int heroId, const MerchantSlots& slots) {
    PlayerHeroEntry* hero = player.heroes->getById(heroId);
    if (!hero || !hero->color())
        return;
    // Decided before anything is inserted, and a promotion takes the place of the single
    // insertions.
    if (offerPromotes(*hero, slots))
        return player.heroes->heroPromoteColor(*hero);
    // A slot that the hero has filled since keeps its item and its enchantment.
    for (const Ref<SpecialShopSlotValueObject>& slot : slots)
        if (fillsHeroSlot(*hero, *slot))
            player.heroes->heroInsertItem(*hero, slot->heroSlotId);
}

SpecialShopMerchant::SpecialShopMerchant(const Json& record)
    : id(record["id"].asInt()),
      heroId(record["heroId"].asInt()),
      availableUntil(record["availableUntil"].asInt64()) {
    for (const Json& slotRecord : tableRows(record["slots"])) {
        const Ref<SpecialShopSlotValueObject> slot = make<SpecialShopSlotValueObject>(slotRecord);
        // The hero has six gear slots; any other number is ignored rather than trusted.
        if (slot->heroSlotId < 0 || slot->heroSlotId >= SLOTS_COUNT)
            continue;
        // A repeated gear slot keeps its first position but takes the later record: slots 2, 4, 2
        // end as the third record, then the second. Lookups by gear slot therefore have at most
        // one match.
        auto same = std::ranges::find(_slots, slot->heroSlotId, &SpecialShopSlotValueObject::heroSlotId);
        if (same != _slots.end())
            *same = slot;
        else
            _slots.push_back(slot);
    }
    armExpiry();
}

// Raising the bought count to the full count makes the slot's canBuy false, which also takes it
// out of the offer's total and discount.
void SpecialShopMerchant::markSold() {
    for (const Ref<SpecialShopSlotValueObject>& slot : _slots)
        slot->setBoughtCount(slot->count);
}

SpecialShopSlotValueObject* SpecialShopMerchant::getSlotByHeroSlotId(int heroSlotId) const {
    auto found = std::ranges::find(_slots, heroSlotId, &SpecialShopSlotValueObject::heroSlotId);
    return found != _slots.end() ? found->get() : nullptr;
}

int SpecialShopMerchant::timeLeft() const {
    return secondsUntil(availableUntil);
}

// The flag is needed beside the slots, since a dismissal leaves their counts as they were.
bool SpecialShopMerchant::canBuy() const {
    return _available && std::ranges::any_of(_slots, &SpecialShopSlotValueObject::canBuy);
}

void SpecialShopMerchant::armExpiry() {
    // Widened before multiplying: 30 days are 2,592,000 seconds, and that many thousands of
    // milliseconds overflow a 32-bit int.
    if (const int left = timeLeft(); left > 0)
        _expiry.start(int64_t(left) * 1000, {this, &SpecialShopMerchant::onExpiryTimer});
}

void SpecialShopMerchant::onExpiryTimer() {
    // The timer may fire while the clock still shows time left; with 2 seconds to go it is armed
    // again for 2000 ms.
    if (timeLeft() > 0)
        return armExpiry();
    // A listener may drop the last other Ref to this visit, and the dismissal below still needs
    // the object.
    const Ref<SpecialShopMerchant> self(this);
    signal_expire.dispatch(*this);
    dismiss();
}

// The timer stops first, so a bought visit does not expire later, and the flag falls before the
// signal, so listeners already see the visit as unavailable.
void SpecialShopMerchant::dismiss() {
    _expiry.stop();
    _available = false;
    signal_dismiss.dispatch(*this);
}

SpecialShopMerchant* SpecialShopModel::getAvailableMerchant() const {
    SpecialShopMerchant* first = nullptr;
    const Player& player = GameModel::player();
    // The comparison is strict, so of visits ending at 500, 300 and 300 the first one with 300 is
    // kept.
    for (const Ref<SpecialShopMerchant>& merchant : _merchants)
        if (merchant->canBuy() && player.heroes->getById(merchant->heroId) &&
            (!first || merchant->availableUntil < first->availableUntil))
            first = merchant.get();
    return first;
}

void SpecialShopModel::clear() {
    if (_merchants.empty())
        return;
    // A purchase command may still hold a visit dropped here; unhooked, its later dismissal no
    // longer reaches this model.
    for (const Ref<SpecialShopMerchant>& merchant : _merchants)
        merchant->signal_dismiss.removeAll(this);
    _merchants.clear();
    signal_update.dispatch();
}

void SpecialShopModel::add(const std::vector<Ref<SpecialShopMerchant>>& merchants) {
    if (merchants.empty())
        return;
    for (const Ref<SpecialShopMerchant>& merchant : merchants) {
        // A replaced visit moves to the end of the list, and the whole batch raises one update.
        std::erase_if(_merchants,
                      [&](const Ref<SpecialShopMerchant>& known) { return known->id == merchant->id; });
        _merchants.push_back(merchant);
        merchant->signal_dismiss.add(this, &SpecialShopModel::remove);
    }
    signal_update.dispatch();
}

void SpecialShopModel::remove(SpecialShopMerchant& merchant) {
    // This runs inside the visit's own signal, so the Ref keeps it alive through the erase and the
    // update. A visit that is no longer listed changes nothing and raises no update.
    const Ref<SpecialShopMerchant> gone(&merchant);
    if (std::erase(_merchants, gone) > 0)
        signal_update.dispatch();
}

namespace {

std::vector<Ref<SpecialShopMerchant>> readMerchants(const Json& list) {
    std::vector<Ref<SpecialShopMerchant>> merchants;
    if (list.isArray())
        for (const Json& record : list.items())
            merchants.push_back(make<SpecialShopMerchant>(record));
    return merchants;
}

} // namespace

// Replaces the whole list, unlike an arrival with a command's answer, which is merged by id. It
// does not raise signal_arrived.
void SpecialShopController::init(const Json& list) {
    _model->clear();
    _model->add(readMerchants(list));
}

void SpecialShopController::onRpc_checkUpdates(RPCCommandBase& command) {
    const std::vector<Ref<SpecialShopMerchant>> arrived = readMerchants(command.result().personalMerchant);
    // Added before the arrival is announced, so that listeners find the new visits in the model.
    _model->add(arrived);
    if (!arrived.empty())
        _model->signal_arrived.dispatch();
}

namespace {

/// The visits as the server has them now.
void refreshVisits() {
    core()
        .commandManager->request("personalMerchantGetAll")
        ->onComplete(nullptr,
                     [](RPCCommandBase& command) { GameModel::player().specialShop->init(command.body()); });
}

} // namespace

CommandSpecialShopBuy::CommandSpecialShopBuy(SpecialShopMerchant& merchant)
    : CostCommand("personalMerchantBuy"), _merchant(&merchant) {
    // The price is taken now, because the total shrinks to nothing once the slots are marked sold.
    _cost = merchant.getTotalCost();
    setDeadline({merchant.availableUntil, "UI_POPUP_SPECIAL_SHOP_GONE", {nullptr, refreshVisits}});
}

void CommandSpecialShopBuy::clientExecute(Player& player) {
    _reward.emplace(body());
    // Dismissing takes the visit out of the model, and the command's own Ref keeps it usable for
    // the steps below.
    _merchant->dismiss();
    // Must precede markSold: equipping and promoting count only slots that can still be bought,
    // and after it there would be none.
    equipOrPromote(player, _merchant->heroId, _merchant->slots());
    _merchant->markSold();
    CostCommand::clientExecute(player);
}

} // namespace velmora
