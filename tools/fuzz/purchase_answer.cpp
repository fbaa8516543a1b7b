// Feeds a logged-in client the answers to what he buys, crafts and collects: the first byte chooses which, a
// buy of the merchant's first goods, of the loot-box shop's first item or of a box of the three boxes, a
// piece of gear crafted from its recipe or from its fragments, the return of an expedition, the
// subscription's daily gems, the reward of a won playable, or a promotional code. The rest, a JSON object,
// is laid over the sandbox's own answer, each member naming a call and what to change in its response. The
// sandbox would spend or give again, so no real answer follows: the player's document is put back as it was
// and the day's reset, the merchant, the expeditions, the subscription and the playables are fetched again,
// so that each input starts from the same purse, goods and rewards. The client may refuse an answer; it must
// never crash.

#include "features/billing/model/subscription.h"
#include "features/chests/model/loot_box.h"
#include "features/expeditions/model/expedition_commands.h"
#include "features/expeditions/model/expedition_value_object.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/gear/model/gear_description.h"
#include "features/inventory/model/commands.h"
#include "features/offers/model/loot_box_shop.h"
#include "features/playables/model/playables.h"
#include "features/promo_codes/model/promo_codes.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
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
#include "tools/fuzz/logged_in.h"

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
};

/// The veteran with the timed packs running, the pieces of two recipes and the fragments of a third in his
/// bag.
PlayerDriver& withGoods() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started =
            loggedIn([](PlayerDriver& driver) { driver.server().options().timedPacks = true; });
        started.arrange([](sandbox::Call& call) {
            Json inventory = call.player.objectAt("inventory");
            inventory.objectAt("gear").set(1, 20).set(5, 20);
            inventory.objectAt("fragmentGear").set(FRAGMENT_GEAR, 50);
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
    Scheduler::instance().runTurn([] {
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
