#include "features/shops/model/shop_manager.h"

#include "base/numbers.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/souls/model/soul_manager.h"
#include "game/core/game_core.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "platform/application.h"

#include <algorithm>
#include <typeinfo>

namespace velmora {

namespace {

bool sameForm(const InventoryItem& a, const InventoryItem& b) {
    return a.item() == b.item() && typeid(a) == typeid(b);
}

/// The slots that can still be bought and sell the item in its form, in the shop's order.
ShopSlots openSlotsSelling(const ShopModel& shop, const InventoryItem& item) {
    ShopSlots open = shop.getSlotsByDescription(item.item());
    std::erase_if(open, [&](const Ref<ShopSlotValueObject>& slot) {
        return !sameForm(*slot->item, item) || !slot->canBuy();
    });
    return open;
}

template <class T>
void addOnce(std::vector<T>& list, const T& value) {
    if (std::ranges::count(list, value) == 0)
        list.push_back(value);
}

} // namespace

bool ShopUtils::requirementsMet(const ShopDescription& shop) const {
    return !shop.requirements || core().requirements->isMet(*shop.requirements);
}

bool ShopUtils::isShopAvailable(std::string_view type) const {
    const ShopDescription* shop = _lib.getShopByType(type);
    if (!shop)
        return false;
    const int teamLevel = GameModel::player().teamLevel();
    if (const MechanicDescription* mechanic = shop->mechanic())
        return requirementsMet(*shop) && mechanic->enabled && teamLevel >= mechanic->teamLevel;
    const int unlock = shop->levelRequirement->teamLevel;
    if (unlock <= 0 || unlock > teamLevel)
        return false;
    if (type == ShopType::SOUL_SHOP)
        return core().soul->utils->hasHeroesOnMaxStars();
    return requirementsMet(*shop);
}

std::vector<std::string> ShopUtils::getShopsByItem(const InventoryItem& item, bool canBuyPriority) const {
    std::vector<std::string> all;
    std::vector<std::string> affordable;
    for (const std::string& type : _model->getShopsTypes()) {
        const ShopModel& shop = *_model->getShopByType(type);
        if (!shop.desc || !requirementsMet(*shop.desc))
            continue;
        for (const Ref<ShopSlotValueObject>& slot : openSlotsSelling(shop, item)) {
            addOnce(all, type);
            if (canBuyPriority && GameModel::player().canSpend(slot->cost)) {
                addOnce(affordable, type);
                break;
            }
        }
    }
    return canBuyPriority && !affordable.empty() ? affordable : all;
}

Ref<ShopSlotValueObject> ShopUtils::getSlotForItem(std::string_view type, const InventoryItem& item) const {
    const ShopModel* shop = _model->getShopByType(type);
    if (!shop)
        return nullptr;
    const ShopSlots open = openSlotsSelling(*shop, item);
    const auto affordable = std::ranges::find_if(
        open, [](const Ref<ShopSlotValueObject>& slot) { return GameModel::player().canSpend(slot->cost); });
    if (affordable != open.end())
        return *affordable;
    return open.empty() ? nullptr : open.front();
}

std::vector<const InventoryItemDescription*>
ShopUtils::getAllShopCostCurrencies(std::string_view type) const {
    ResourceListData total;
    if (const ShopModel* shop = _model->getShopByType(type))
        for (const Ref<ShopSlotValueObject>& slot : shop->getSlots())
            total.add(slot->cost);
    std::vector<const InventoryItemDescription*> currencies;
    for (const Ref<InventoryItem>& entry : total.outputDisplay())
        addOnce(currencies, entry->item());
    return currencies;
}

std::vector<std::string> ShopUtils::getShopsByCurrency(const InventoryItemDescription* currency) const {
    std::vector<std::string> shops;
    for (const std::string& type : _model->getShopsTypes()) {
        const ShopDescription* shop = _lib.getShopByType(type);
        if (!requirementsMet(*shop))
            continue;
        for (const ShopCurrencyData& entry : shop->getCurrencyData())
            if (entry.item->type == currency->type && entry.item->id == currency->id)
                addOnce(shops, type);
    }
    return shops;
}

void ShopController::init() {
    Player& player = GameModel::player();
    player.signal_update.level.add(this, &ShopController::checkAvailable);
    player.heroes->signal_heroEvolveStar.add(this, &ShopController::checkAvailable);
    // The clan's shop opens and closes with the membership.
    player.clan->signal_clanUpdate.add(this, &ShopController::closeUnavailable);
    _manager.model->updateSignal.add(this, &ShopController::arm);
    _manager.model->boughtSignal.add(this, &ShopController::onBought);
    GameModel::instance().ready().isReady(
        this, [this] { Application::instance().signal_activate.add(this, &ShopController::renewAvailable); });
}

void ShopController::reset() {
    _refreshTimers.clear();
    _prefetchTimers.clear();
    _pastRenewals.clear();
    // An assortment fetched for the previous user must not replace this one's.
    _manager.model->dropNextShops();
    awaitRequirements();
}

void ShopController::awaitRequirements() {
    for (const std::string& type : _manager.model->getShopsTypes())
        awaitRequirements(*_manager.lib.getShopByType(type));
}

void ShopController::awaitRequirements(const ShopDescription& shop) {
    RequirementsUtils& requirements = *core().requirements;
    if (!shop.requirements || requirements.isMet(*shop.requirements))
        return;
    const Ref<Requirements> unmet = requirements.check(*shop.requirements);
    requirements.subscrube(*unmet).isReady(this, &ShopController::checkAvailable);
}

void ShopController::checkAvailable() {
    for (const std::string& type : _manager.model->getShopsTypes())
        if (_manager.utils->isShopAvailable(type) && !_manager.model->getShopByType(type)->ready().isReady())
            _manager.service->shopGet(type);
}

/// A shop that has closed, as the clan's does when its member leaves, forgets its goods until it opens again.
void ShopController::closeUnavailable() {
    for (const std::string& type : _manager.model->getShopsTypes()) {
        ShopModel& shop = *_manager.model->getShopByType(type);
        if (_manager.utils->isShopAvailable(type) || !shop.ready().isReady())
            continue;
        _refreshTimers.erase(type);
        _prefetchTimers.erase(type);
        _pastRenewals.erase(type);
        shop.reset();
        if (shop.desc)
            awaitRequirements(*shop.desc);
    }
}

void ShopController::arm(ShopModel& shop) {
    if (!shop.desc || !shop.desc->resettable)
        return;
    _refreshTimers.erase(shop.type);
    _prefetchTimers.erase(shop.type);
    // A shop that has closed meanwhile, as a clan's shop does when the player leaves, is not asked for again.
    if (!_manager.utils->isShopAvailable(shop.type))
        return;
    const int timeLeft = shop.getTimeLeft();
    if (timeLeft == 0)
        return renewPast(shop);
    _pastRenewals.erase(shop.type);
    const Ref<ShopModel> held(&shop);
    _refreshTimers[shop.type].start(int64_t(timeLeft) * 1000, {this, [this, held] { renew(*held, false); }});
    if (_manager.model->nextShop(shop.type))
        return;
    const auto delay = static_cast<int64_t>(double(timeLeft) * 1000 * randomUnit());
    _prefetchTimers[shop.type].start(std::max<int64_t>(delay, MIN_DELAY_MS),
                                     {this, [this, held] {
                                          _prefetchTimers.erase(held->type);
                                          if (_manager.utils->isShopAvailable(held->type))
                                              _manager.service->shopGetNext(held->type);
                                      }});
}

// A zone moved west has the server go on with the held goods past their refresh time, and the goods fetched
// ahead are then a copy of them made before this buy, which would sell the slot again once put up. Goods
// ahead that sell all the same things in the same slots are fetched again, at a random moment before the end
// as any are, so that the server says what is sold. New goods seldom match unless the shop's are fixed.
void ShopController::onBought(ShopSlotValueObject& bought) {
    const NextShopData* next = _manager.model->nextShop(bought.shopType);
    ShopModel* shop = _manager.model->getShopByType(bought.shopType);
    if (!next || !shop)
        return;
    const auto sameGoods = [](const ShopSlotValueObject& one, const ShopSlotValueObject& other) {
        return one.id == other.id && one.cost.serialize() == other.cost.serialize() &&
               one.reward.serialize() == other.reward.serialize();
    };
    const bool goesOn =
        std::ranges::equal(next->slots, shop->getSlots(),
                           [&](const auto& one, const auto& other) { return sameGoods(*one, *other); });
    if (!goesOn)
        return;
    _manager.model->takeNextShop(bought.shopType);
    arm(*shop);
}

void ShopController::renew(ShopModel& shop, bool retry) {
    _refreshTimers.erase(shop.type);
    if (!_manager.utils->isShopAvailable(shop.type))
        return;
    if (std::optional<NextShopData> next = _manager.model->takeNextShop(shop.type)) {
        // Goods held ahead are no answer to a renewal: if they are past too, the shop is still asked for.
        _pastRenewals.erase(shop.type);
        return shop.update(std::move(next->slots), next->refreshTime);
    }
    const Ref<ShopModel> held(&shop);
    // One more try a minute later; after that the next activation renews the shop.
    auto retryLater = [this, held, retry] {
        if (!retry)
            _refreshTimers[held->type].start(RETRY_MS, {this, [this, held] { renew(*held, true); }});
    };
    const Ref<CommandShopGet> command = _manager.service->shopGet(shop.type);
    command->onRefused(this, retryLater);
}

/// A shop found past its refresh time is renewed at once. An answer whose refresh time is itself past would
/// be asked for again at once, and again: such a shop is asked for once more a minute later, as after a
/// failed renewal, and then waits for the next activation.
void ShopController::renewPast(ShopModel& shop) {
    const int renewals = _pastRenewals[shop.type]++;
    if (renewals == 0)
        return renew(shop, false);
    if (renewals > 1)
        return;
    const Ref<ShopModel> held(&shop);
    _refreshTimers[shop.type].start(RETRY_MS, {this, [this, held] { renew(*held, true); }});
}

void ShopController::renewAvailable() {
    _pastRenewals.clear();
    for (const std::string& type : _manager.model->getShopsTypes())
        if (_manager.utils->isShopAvailable(type))
            arm(*_manager.model->getShopByType(type));
}

void AdventureShopUpdateController::init() {
    _manager.model->updateSignal.add(this, &AdventureShopUpdateController::follow);
    GameModel::player().heroes->signal_newHeroObtained.add(this, &AdventureShopUpdateController::onNewHero);
}

void AdventureShopUpdateController::reset() {
    for (const auto& [id, hero] : _held)
        hero->signal_evolve.removeAll(this);
    _followed.clear();
    _held.clear();
}

void AdventureShopUpdateController::follow(ShopModel&) {
    for (const auto& [id, hero] : _held)
        hero->signal_evolve.removeAll(this);
    const PlayerHeroData& heroes = *GameModel::player().heroes;
    for (const std::string& type : _manager.model->getShopsTypes()) {
        const ShopModel& shop = *_manager.model->getShopByType(type);
        if (!shop.desc || !shop.desc->requirements ||
            std::ranges::none_of(shop.desc->requirements->list(), [](const Ref<IRequirement>& requirement) {
                return requirement->type() == RequirementAdventureActive::REQUIRE_TYPE;
            }))
            continue;
        for (const Ref<ShopSlotValueObject>& slot : shop.getSlots()) {
            if (slot->slotType != ShopSlotType::ADVENTURE_HERO || !slot->item)
                continue;
            const int heroId = slot->item->item()->id;
            _followed[heroId] = type;
            if (PlayerHeroEntry* hero = heroes.getById(heroId)) {
                _held[heroId] = hero;
                hero->signal_evolve.add(this, &AdventureShopUpdateController::onEvolve);
            }
        }
    }
}

void AdventureShopUpdateController::onNewHero(PlayerHeroEntry& hero) {
    fetchShopOf(hero.id());
}

void AdventureShopUpdateController::onEvolve(PlayerHeroEntry& hero) {
    fetchShopOf(hero.id());
}

void AdventureShopUpdateController::fetchShopOf(int heroId) {
    if (auto found = _followed.find(heroId); found != _followed.end())
        _manager.service->shopGet(found->second);
}

ShopManager::ShopManager() = default;

void ShopManager::construct() {
    CoreManager::construct();
    SessionDataItem::registerItem(this);
}

void ShopManager::init(const Json& libData) {
    lib.init(libData);
    model->init(lib);
    service->init();
    controller->init();
    adventureController->init();
}

void ShopManager::onUser(const UserId&) {
    controller->reset();
    adventureController->reset();
    for (const std::string& type : model->getShopsTypes()) {
        if (utils->isShopAvailable(type))
            service->shopGet(type);
        else
            model->getShopByType(type)->reset();
    }
}

} // namespace velmora
