// Feeds a logged-in client the lists of the shops: the first byte chooses the shop, and whether its list is
// the one on sale now as "shopGet" gives it, or the next one as "shopGetNext" gives it ahead of the renewal.
// The rest, a JSON object, is laid over the sandbox's own answer, each member naming a call and what to
// change in its response. A real answer follows, so that each input starts from the same lists. The client
// may refuse an answer; it must never crash.

#include "features/shops/model/shop_manager.h"
#include "features/shops/model/shop_service.h"
#include "game/core/game_core.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

ShopService& shops() {
    return *core().shop->service;
}

// The merchant, the soul shop, the clan's, the arena's and the tower's, and the merchant's next list.
const AnswerReader READERS[] = {
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("merchant"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("soulshop"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("guild"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("arena"); },
    [](PlayerDriver&) -> Ref<RPCCommandBase> { return shops().shopGet("tower"); },
    [](PlayerDriver&) { return sendCommand<CommandShopGetNext>("merchant"); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(loggedIn(), READERS, data, size);
    return 0;
}
