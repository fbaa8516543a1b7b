// Feeds a logged-in client the test store's answers, as they come over the network: the first byte says what
// was asked and the rest is the answer's body. Either the veteran buys gems from the bank and the store
// answers the purchase, or a product that the store has not priced yet is asked for and the store answers
// with the list of products and the purchases that wait in its queue. The client may refuse an answer; it
// must never crash, and a purchase never stays open behind a spinner.

#include "base/scheduler.h"
#include "base/strings.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/store.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/shell/lock_screen.h"
#include "sandbox/test_store.h"
#include "tools/fuzz/logged_in.h"

#include <cstdlib>
#include <stdexcept>

using namespace velmora;
using namespace velmora::test;

namespace {

/// The bank's product of 300 gems.
constexpr int BANK_PRODUCT = 2;
/// Longer than the store's repeats of an order whose answer was lost.
constexpr int64_t ORDER_REPEATS_MS = 10000;

void buy(PlayerDriver& client) {
    Player& player = client.player();
    Scheduler::instance().runTurn([&] {
        core().billing->service()->billingBuy(
            make<BillingPopupValueObject>(*player.billingData->getById(BANK_PRODUCT), player));
    });
    client.settle();
    if (PlayerDriver::isShown("test_store_dialog/button_buy"))
        client.tap("test_store_dialog/button_buy");
}

void askPrice() {
    static int asked = 0;
    const auto product = make<PlayerBillingDescription>(
        Json::object({{"productId", concat("velmora.fuzz.", ++asked)}, {"reward", Json::object()}}));
    Scheduler::instance().runTurn([&] { core().billing->service()->completeProducts({product}, nullptr); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (size == 0)
        return 0;
    client.network().answer(sandbox::TestStore::PATH,
                            {.status = 200, .body = std::string(textOf(data + 1, size - 1))});
    if (data[0] % 2)
        askPrice();
    else
        buy(client);
    client.settle();
    // An order whose answer was lost is asked for again, seconds apart, before the purchase fails.
    try {
        client.waitUntil([] { return !view().lockScreen->spiner->isLocked(); }, ORDER_REPEATS_MS);
    } catch (const std::runtime_error&) {
        std::abort();
    }
    digest(client);
    client.network().clearPlans();
    Scheduler::instance().runTurn([] { GamePopupManager::closeAll(); });
    client.settle();
    digest(client);
    return 0;
}
