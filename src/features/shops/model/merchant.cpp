/*
 * Offers a hero the gear for all unfilled slots as one purchase. MerchantLib::init reads the
 * items, prices and rules, and MerchantUtils::getSlots turns the hero's open slots into shop
 * slots. slotsAvailable first applies the merchant's general conditions and then asks whether
 * getSlots gives a non-empty offer. On purchase, MerchantService::equipHero sends the slots in a
 * CommandMerchantEquipHero, which totals their cost and later equips or promotes the hero.
 */
#include "features/shops/model/merchant.h"

#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_entry.h"
#include "game/core/game_core.h"
#include "game/data/description.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"

namespace velmora {

// The level itself still counts: with level 30, a team at 30 passes and one at 31 does not. The
// condition can therefore be lost as the player grows, so the watch below rechecks it on player
// updates.
bool MaxTeamLevelRequirement::isCompleted() const {
    return GameModel::player().teamLevel() <= level;
}

void MaxTeamLevelRequirement::subscribe(RequirementWatch& watch) const {
    watch.recheckOn(GameModel::player().signal_update.initSignal);
}

MerchantItemDescription::MerchantItemDescription(const Json& record)
    : id(record["id"].asInt()),
      type(itemTypeOf(record["type"].asString())),
      amount(record["amount"].asInt()),
      count(record["count"].asInt()),
      discount(record["discount"].asInt()),
      cost(record["cost"]) {}

void MerchantLib::init(const Json& libData) {
    for (const Json& record : tableRows(libData["personalMerchant"])) {
        MerchantItemDescription item(record);
        // Items are keyed by type and id together, so equal ids of different types do not clash. A
        // later record with the same pair replaces the earlier one.
        _items.insert_or_assign({item.type, item.id}, std::move(item));
    }
    const Json rule = requiredSection(libData["rule"], "personalMerchant");
    const Json teamLevelDiscount = requiredSection(rule, "teamLevelDiscount");
    merchantType = rule["type"].asString();
    personalMerchantRule.emplace(rule);
    requirements = core().requirements->parse(rule["requirements"]);
    discountRequirements = core().requirements->parse(teamLevelDiscount["requirements"]);
    discount = teamLevelDiscount["discount"].asInt();
    percent = teamLevelDiscount["percent"].asInt();
}

const MerchantItemDescription* MerchantLib::getItem(InventoryItemType type, int id) const {
    auto found = _items.find({type, id});
    return found != _items.end() ? &found->second : nullptr;
}

// Zero means that no discount applies, not that items are free; getSlots then keeps the full cost.
// A percent of 30 gives 0.7.
double MerchantUtils::priceMultiplier() const {
    if (!_lib.discountRequirements || !core().requirements->isMet(*_lib.discountRequirements))
        return 0;
    return (100 - _lib.percent) / 100.0;
}

// All or nothing. One open slot that the merchant cannot fill drops the whole offer and gives
// nullopt, while a hero with every slot full gets an empty list.
std::optional<MerchantSlots>
MerchantUtils::getSlots(const std::vector<Ref<HeroInventorySlotValueObject>>& slots) const {
    const double multiplier = priceMultiplier();
    const bool discounted = multiplier > 0;
    MerchantSlots offer;
    for (const Ref<HeroInventorySlotValueObject>& slot : slots) {
        if (slot->slotState() == HeroInventorySlotState::FULL)
            continue;
        const MerchantItemDescription* item = _lib.getItem(slot->item()->type, slot->item()->id);
        // If an item needs level 40 and the hero is at 38, nothing is offered, even for the other
        // slots.
        if (!item || slot->requiredLevel() > slot->hero().levelNumber())
            return std::nullopt;
        const ResourceListData cost = discounted ? item->cost.applyMultiplier(multiplier) : item->cost;
        // One unit of the item, under its type and then its id. The id becomes a string because it
        // serves as a JSON key.
        const Json reward = Json::object(
            {{std::string(toString(slot->item()->type)), Json::object({{std::to_string(item->id), 1}})}});
        // The slot's number in the hero's inventory serves as all three ids. The discount is only
        // a figure passed along with the slot; the price itself was already changed by the
        // multiplier above.
        offer.push_back(make<SpecialShopSlotValueObject>(Json::object({
            {"id", slot->slot()},
            {"slotId", slot->slot()},
            {"heroSlotId", slot->slot()},
            {"bought", 0},
            {"count", 1},
            {"discount", discounted ? _lib.discount : item->discount},
            {"cost", cost.serialize()},
            {"reward", reward},
        })));
    }
    return offer;
}

// The simple conditions come first, so the inventory view is built only for a player who meets
// them.
bool MerchantUtils::slotsAvailable(PlayerHeroEntry& hero) const {
    if (_lib.merchantType != MerchantType::PERMANENT)
        return false;
    const MechanicDescription* mechanic = MechanicStorage::PERSONAL_MERCHANT;
    Player& player = GameModel::player();
    if (!mechanic || player.teamLevel() < mechanic->teamLevel)
        return false;
    if (_lib.requirements && !core().requirements->isMet(*_lib.requirements))
        return false;
    const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(player, hero);
    // The offer is taken before the view is disposed, as it is built from the view's slots.
    const std::optional<MerchantSlots> offer = getSlots(view->inventory());
    view->dispose();
    return offer && !offer->empty();
}

CommandMerchantEquipHero::CommandMerchantEquipHero(int hero, MerchantSlots slots)
    : CostCommand(REQUEST, Json::object({{"heroId", hero}})), heroId(hero), _slots(std::move(slots)) {
    // Totalled from the member, because the parameter has already been moved from.
    _cost = merchantTotalCost(_slots);
}

void CommandMerchantEquipHero::clientExecute(Player& player) {
    // The reward is read from the body, while the gear to equip comes from the slots kept since
    // construction. Both steps run before the base class does its part.
    _reward.emplace(body());
    equipOrPromote(player, heroId, _slots);
    CostCommand::clientExecute(player);
}

MerchantManager::MerchantManager() {
    // Uses the same requirements object that MerchantLib::init parses with, so this type has to be
    // registered before rules that use it are read.
    core().requirements->registerType<MaxTeamLevelRequirement>();
}

Ref<CommandMerchantEquipHero> MerchantService::equipHero(int heroId, const MerchantSlots& slots) {
    return sendCommand<CommandMerchantEquipHero>(heroId, slots);
}

} // namespace velmora
