// Feeds a logged-in client, in his clan, the answers that renew what runs by the calendar: the first byte
// chooses which, the quests with the events that hold them, as "questGetAll" and "questGetEvents" give them,
// the clan's New Year tree, or the expeditions. The rest, a JSON object, is laid over the sandbox's own
// answer, each member naming a call and what to change in its response. A real answer follows, so that each
// input starts from the same calendar. The client may refuse an answer; it must never crash.

#include "features/expeditions/model/expedition_commands.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/quests/model/commands.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const AnswerReader READERS[] = {
    [](PlayerDriver&) { return sendCommand<CommandQuestGetAll>(); },
    [](PlayerDriver&) { return sendCommand<CommandNYGetInfo>(); },
    [](PlayerDriver&) { return sendCommand<CommandExpeditionGet>(); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(loggedIn(), READERS, data, size);
    return 0;
}
