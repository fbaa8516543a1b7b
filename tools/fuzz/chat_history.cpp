// Feeds a logged-in client, in his clan and with the chat open, the history of a chat as "chatGetAll" gives
// it: the first byte chooses the server's chat or the clan's, and the rest, a JSON object, is laid over the
// sandbox's own answer, each member naming a call and what to change in its response. The chat shows the
// messages, markup, replays, challenges and all. A real answer follows, so that each input starts from the
// same history. The client may refuse the answer; it must never crash.

#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chat_service.h"
#include "features/chat/ui/chat_popup.h"
#include "game/core/game_core.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const AnswerReader READERS[] = {
    [](PlayerDriver&) { return core().chat->service().chatGetAll(chat_type::SERVER); },
    [](PlayerDriver&) { return core().chat->service().chatGetAll(chat_type::CLAN); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    if (PlayerDriver::topWindowName() != ChatPopup::WINDOW_NAME) {
        view().navigator->navigateTo(ChatPopup::WINDOW_NAME);
        client.settle();
    }
    askOneWithAnswerOverlaid(client, READERS, data, size);
    return 0;
}
