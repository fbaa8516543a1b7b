// Feeds a logged-in client the lists of the shops: the first byte chooses the shop, and whether its list is
// the one on sale now as "shopGet" gives it, or the next one as "shopGetNext" gives it ahead of the renewal,
// or the bank's products and bundles with the offers as "billingGetAll" gives them, shown by the bank or by
// the window of one of the bundles, which is opened first. The rest, a JSON object, is laid over the
// sandbox's own answer, each member naming a call and what to change in its response. A real answer follows,
// so that each input starts from the same lists. The client may refuse an answer; it must never crash.

#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/ui/bundle_popups.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "tools/fuzz/logged_in.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

ShopService& shops() {
    return *core().shop->service;
}

/// The bank's list, shown by the window that the reader's place in `WINDOWS` opens.
Ref<RPCCommandBase> billings(PlayerDriver&) {
    return sendCommand<CommandBillingsGet>(true);
}

// The merchant, the soul shop, the clan's, the arena's and the tower's, and the merchant's next list; then
// the bank's list, once for each of the windows that show it.
const AnswerReader READERS[] = {
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("merchant"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("soulshop"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("guild"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("arena"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("tower"); },
    [](PlayerDriver&) { return sendCommand<CommandShopGetNext>("merchant"); },
    billings,
    billings,
    billings,
    billings,
    billings,
    billings,
};

constexpr size_t FIRST_BILLINGS = 6;

/// A bundle of a carousel shows as its selection, so it is selected first.
void openBundle(int id) {
    BundlesManager& bundles = core().billing->bundle();
    BundleModel* bundle = bundles.model().byId(id);
    if (!bundle)
        return;
    const BundleGroupList group = bundles.model().activeByOffer(bundle->offerId());
    const auto place =
        std::ranges::find(group.bundles, bundle, &Ref<BundleModel>::get) - group.bundles.begin();
    if (place < static_cast<std::ptrdiff_t>(group.bundles.size()))
        bundles.service().switchToBundle(bundle->offerId(), static_cast<int>(place));
    BundleNavigation::navigateToBundle(bundle, {});
}

/// What shows the bank's list, for the readers from `FIRST_BILLINGS` on: the bank, and the bundles of the
/// sample's timed packs, the pack of resources, the hero's, the skin's, the carousel and the first hero's.
const std::function<void()> WINDOWS[] = {
    [] { view().navigator->navigateTo("bank_gems"); },
    [] { openBundle(1); },
    [] { openBundle(2); },
    [] { openBundle(3); },
    [] { openBundle(4); },
    [] { openBundle(5); },
};
static_assert(std::size(READERS) == FIRST_BILLINGS + std::size(WINDOWS));

/// The veteran, with the timed packs on sale.
PlayerDriver& withBundles() {
    static PlayerDriver& client = []() -> PlayerDriver& {
        PlayerDriver& started = loggedIn();
        started.arrange([](sandbox::Call& call) { call.player.set("timedPacksScheduled", true); });
        Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
        started.settle();
        return started;
    }();
    return client;
}

/// Opens the window that shows the bank's list for the reader, unless it is on top already: an answer may
/// close it, or the bundle it shows.
void showBillings(PlayerDriver& client, size_t reader) {
    static std::string shown[std::size(WINDOWS)];
    std::string& window = shown[reader - FIRST_BILLINGS];
    if (!window.empty() && PlayerDriver::topWindowName() == window)
        return;
    Scheduler::instance().runTurn([&] {
        GamePopupManager::closeAll();
        WINDOWS[reader - FIRST_BILLINGS]();
    });
    client.settle();
    window = PlayerDriver::topWindowName();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = withBundles();
    if (size > 0 && data[0] % std::size(READERS) >= FIRST_BILLINGS)
        showBillings(client, data[0] % std::size(READERS));
    askOneWithAnswerOverlaid(client, READERS, data, size);
    return 0;
}
