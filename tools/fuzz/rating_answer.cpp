// Feeds a logged-in client, in his clan, the answers of the ratings: the first byte chooses which, the top of
// one kind as "topGet" gives it, players' or clans', with the ratings window open on that kind, or the clan's
// activity figures as "clanGetActivityStat" gives them, which the clans' tops follow. The rest, a JSON
// object, is laid over the sandbox's own answer, each member naming a call and what to change in its
// response. A real answer follows, so that each input starts from the same tops. The client may refuse an
// answer; it must never crash.

#include "features/clan/model/clan_commands.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/rating_popup.h"
#include "game/core/game_core.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

namespace {

/// The ratings window on the kind alone, opened afresh when another shows, then the kind's top asked for
/// and read as the window's own fetch reads it, into the model that the window shows.
Ref<RPCCommandBase> topOf(const RatingType* type) {
    const RatingPopup* window = PlayerDriver::topWindow<RatingPopup>();
    if (!window || window->currentType() != type) {
        GamePopupManager::closeAll();
        PopupList::instance().dialog_rating(type->alias, {type->alias}, {});
    }
    const Ref<RatingModel> model(&core().ratings->getRating(type));
    const Ref<RPCCommandBase> command =
        core().commandManager->request(RatingsManager::RATING_TOP_GET, Json::object({{"type", type->alias}}));
    command->onComplete(
        nullptr, [model](RPCCommandBase& answered) { RatingsManager::parse(*model, answered.body()); });
    return command;
}

template <const RatingType* const* TYPE>
Ref<RPCCommandBase> top(PlayerDriver&) {
    return topOf(*TYPE);
}

const AnswerReader READERS[] = {
    top<&RatingType::POWER>,         top<&RatingType::TITAN_POWER>,
    top<&RatingType::ARENA>,         top<&RatingType::GRAND>,
    top<&RatingType::CLAN>,          top<&RatingType::CLAN_DUNGEON>,
    top<&RatingType::DUNGEON_FLOOR>, [](PlayerDriver&) { return sendCommand<CommandClanGetActivityStat>(); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    askOneWithAnswerOverlaid(loggedIn(), READERS, data, size);
    return 0;
}
