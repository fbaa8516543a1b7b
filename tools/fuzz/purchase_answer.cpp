// Feeds a logged-in client the answers to what he buys, crafts and collects: the first byte chooses which, a
// buy of the merchant's first goods, of the loot-box shop's first item or of a box of the three boxes, a
// piece of gear crafted from its recipe or from its fragments, the return of an expedition, the
// subscription's daily gems, the reward of a won playable, a promotional code, the permanent merchant's gear
// for a hero who lacks it, or the visiting merchant's: his visits as "personalMerchantGetAll" lists them, and
// the purchase of his offer. The rest, a JSON object, is laid over the sandbox's own answer, each member
// naming a call and what to change in its response. The sandbox would spend or give again, so no real answer
// follows: the player's document is put back as it was and the day's reset, the merchant, the expeditions,
// the subscription, the playables and the visits are fetched again, so that each input starts from the same
// purse, goods and rewards. The client may refuse an answer; it must never crash.

#include "features/billing/model/subscription.h"
#include "features/chests/model/loot_box.h"
#include "features/expeditions/model/expedition_commands.h"
#include "features/expeditions/model/expedition_value_object.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/inventory/model/commands.h"
#include "features/offers/model/loot_box_shop.h"
#include "features/playables/model/playables.h"
#include "features/promo_codes/model/promo_codes.h"
#include "features/shops/model/merchant.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
#include "features/shops/model/special_shop.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "sandbox/call.h"
#include "sandbox/units.h"
#include "support/client/merchant_visit.h"
#include "tools/fuzz/logged_in.h"

#include <algorithm>

using namespace velmora;
using namespace velmora::test;

namespace {

/// The loot-box shop and the three boxes, among the timed packs.
constexpr int LOOT_BOX_SHOP = 140;
constexpr int THREE_BOXES = 170;
/// A piece of gear crafted from two others, and one merged from five fragments.
constexpr int RECIPE_GEAR = 10;
constexpr int FRAGMENT_GEAR = 25;
/// The playable that the veteran has yet to win.
constexpr int PLAYABLE = 2;
/// A hero at blue with no gear, which the permanent merchant sells him.
constexpr int LACKING_GEAR = 2;
/// The merchant's visit, for hero 1, and how long it lasts: longer than any run.
constexpr int VISIT = 7;
constexpr int64_t VISIT_SECONDS = 365 * 24 * 3600;

Ref<RPCCommandBase> buyMerchantsFirst(PlayerDriver&) {
    const ShopModel* merchant = core().shop->model->getShopByType("merchant");
    if (!merchant || merchant->getSlots().empty())
        return nullptr;
    return sendCommand<CommandShopBuy>(merchant->getSlots().front());
}

Ref<RPCCommandBase> buyLootBoxShopItem(PlayerDriver& client) {
    const PlayerSpecialOfferEntry* offer = client.player().specialOffer->getSpecialOfferById(LOOT_BOX_SHOP);
    if (!offer || !offer->libItem())
        return nullptr;
    const std::vector<SpecialOfferLootBoxShopItem> items = lootBoxShopItems(*offer->libItem());
    return items.empty() ? nullptr : sendCommand<CommandOfferBuyItem>(LOOT_BOX_SHOP, items.front());
}

Ref<RPCCommandBase> openThreeBoxes(PlayerDriver& client) {
    const auto* offer =
        as<PlayerSpecialOfferThreeBoxes>(client.player().specialOffer->getSpecialOfferById(THREE_BOXES));
    if (!offer || offer->boxes.empty())
        return nullptr;
    const PlayerSpecialOfferLootBox& box = offer->boxes.front();
    return lootBoxBuy(box, THREE_BOXES, false, false, box.x1Cost);
}

/// The expedition that has come back first; null when none has.
Ref<RPCCommandBase> farmExpedition(PlayerDriver& client) {
    struct NoActions : IExpeditionValueObjectActions {
        void action_start(ExpeditionValueObject&) override {}
        void action_farm(ExpeditionValueObject&) override {}
    };
    static NoActions actions;
    for (const Ref<PlayerExpeditionEntry>& entry : client.player().expedition->getExpeditionList())
        if (entry->isReadyToFarm())
            return sendCommand<CommandExpeditionFarm>(
                *make<ExpeditionValueObject>(*entry, client.player(), actions));
    return nullptr;
}

Ref<RPCCommandBase> winPlayable(PlayerDriver&) {
    PlayableModel& model = core().playable->model();
    PlayableData* playable = model.getPlayable(PlayableId::valueOf(PLAYABLE));
    return playable ? sendCommand<CommandPlayableGetReward>(model, *playable) : nullptr;
}

/// The permanent merchant's offer of all the gear that a hero lacks: to the hero who lacks it all, as the
/// sandbox has him, while the model offers it to him. An answer may promote him in the model alone, and the
/// inputs after it offer it to the first other hero whom the model offers it to; only the first of them
/// reaches the sandbox.
Ref<RPCCommandBase> equipFromTheMerchant(PlayerDriver& client) {
    PlayerHeroList heroes = client.player().heroes->getList();
    std::ranges::stable_partition(
        heroes, [](const Ref<PlayerHeroEntry>& hero) { return hero->id() == LACKING_GEAR; });
    for (const Ref<PlayerHeroEntry>& hero : heroes) {
        if (!core().merchant->utils->slotsAvailable(*hero))
            continue;
        const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(client.player(), *hero);
        const MerchantSlots offer =
            core().merchant->utils->getSlots(view->inventory()).value_or(MerchantSlots());
        view->dispose();
        return core().merchant->service->equipHero(hero->id(), offer);
    }
    return nullptr;
}

/// The visits as the server has them, taken into the model as the client takes them when one has ended.
Ref<RPCCommandBase> fetchVisits(PlayerDriver& client) {
    const Ref<RPCCommandBase> visits = core().commandManager->request("personalMerchantGetAll");
    visits->onComplete(
        nullptr, [&client](RPCCommandBase& command) { client.player().specialShop->init(command.body()); });
    return visits;
}

Ref<RPCCommandBase> buyTheVisitsOffer(PlayerDriver& client) {
    SpecialShopMerchant* merchant = client.player().specialShop->model->getAvailableMerchant();
    return merchant ? core().commandManager->shop->specialShopBuy(*merchant) : nullptr;
}

const AnswerReader READERS[] = {
    buyMerchantsFirst,
    buyLootBoxShopItem,
    openThreeBoxes,
    [](PlayerDriver&) -> Ref<RPCCommandBase> {
        return sendCommand<CommandInventoryCraftRecipe>(*DataStorage::gear().getById(RECIPE_GEAR), 1);
    },
    [](PlayerDriver&) -> Ref<RPCCommandBase> {
        return sendCommand<CommandInventoryCraftFragments>(*DataStorage::gear().getById(FRAGMENT_GEAR), 1);
    },
    farmExpedition,
    [](PlayerDriver&) -> Ref<RPCCommandBase> {
        return GameModel::instance().actionManager().playerCommands->subscriptionFarmGifts();
    },
    winPlayable,
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return core().promoCodes->execute("welcome2027"); },
    equipFromTheMerchant,
    fetchVisits,
    buyTheVisitsOffer,
};

/// The veteran with the timed packs running, the pieces of two recipes and the fragments of a third in his
/// bag, a hero who lacks all his gear and a merchant visiting another.
PlayerDriver& withGoods() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started =
            loggedIn([](PlayerDriver& driver) { driver.server().options().timedPacks = true; });
        started.arrange([](sandbox::Call& call) {
            Json inventory = call.player.objectAt("inventory");
            inventory.objectAt("gear").set(1, 20).set(5, 20);
            inventory.objectAt("fragmentGear").set(FRAGMENT_GEAR, 50);
            call.player.objectAt("heroes").set(LACKING_GEAR, sandbox::makeUnit(call, LACKING_GEAR, 30, 1, 3));
            call.player.arrayAt("personalMerchant").push(merchantVisit(VISIT, call.now + VISIT_SECONDS));
        });
        Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
        started.settle();
        return started;
    }();
    return client;
}

/// Puts the player's document back as it was at the start, and fetches again what the readers change.
void restore(PlayerDriver& client, const Json& start) {
    putBack(client, start);
    Scheduler::instance().runTurn([&] {
        fetchVisits(client);
        sendCommand<CommandShopGet>("merchant");
        sendCommand<CommandExpeditionGet>();
        sendCommand<CommandSubscriptionOnPurchaseGetInfo>();
        sendCommand<CommandPlayableGetAvailable>(core().playable->model());
    });
    resetDay(client);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = withGoods();
    static const Json start = client.serverPlayer();
    askOneWithAnswerOverlaid(client, READERS, data, size, [&] { restore(client, start); });
    return 0;
}
