#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/chat/model/chat_types.h"
#include "features/chat/ui/chat_popup.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/league/ui/league_windows.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "sandbox/call.h"
#include "support/client/gallery.h"

// The longest names and clan titles that the rules allow (`longestNames`), shown whole wherever a list of
// other players or clans shows them; the wars' lists have theirs beside the wars' other exhibits.

namespace velmora::test {
namespace {

ARRANGED_GALLERY(longest, arena_log) {
    arrange(longestNames);
    make<ArenaPopupMediator>(player())->open();
    tap("btn_logs");
}

ARRANGED_GALLERY(longest, grand_log) {
    arrange(longestNames);
    make<GrandPopupMediator>(player())->open();
    tap("button_logs");
}

ARRANGED_GALLERY(longest, league_log) {
    arrange(longestNames);
    view().navigator->navigateTo(ArenaLeagueLogPopup::WINDOW_NAME);
}

ARRANGED_GALLERY(longest, league_tables) {
    arrange(longestNames);
    view().navigator->navigateTo(ArenaLeagueTablePopup::WINDOW_NAME);
}

ARRANGED_GALLERY(longest, ratings) {
    arrange(longestNames);
    tap("button_rating");
    settle();
}

ARRANGED_GALLERY(longest, clan_ratings) {
    arrange(longestNames);
    tap("button_rating");
    tapText("Clans");
    settle();
}

ARRANGED_GALLERY(longest, clan_members) {
    arrange(longestNames);
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Members");
}

// A plain member's rows, which spread their columns over the room of the buttons.
ARRANGED_GALLERY(longest, clan_members_member) {
    arrange([](sandbox::Call& call) {
        longestNames(call);
        call.player.set("clanRole", ClanRole::CODE_MEMBER);
    });
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Members");
}

ARRANGED_GALLERY(longest, clan_search) {
    arrange([](sandbox::Call& call) {
        longestNames(call);
        call.player.remove("clanId");
    });
    make<ClanSearchPopupMediator>(player())->open();
}

ARRANGED_GALLERY(longest, clan_chat) {
    arrange(longestNames);
    view().navigator->navigateTo(ChatPopup::WINDOW_NAME, {}, ChatPopupData{chat_type::CLAN, {}});
}

// A letter keeps the names it was sent with, and the mailbox its senders' records: they take the longest too.
ARRANGED_GALLERY(longest, mailbox) {
    arrange([](sandbox::Call& call) {
        longestNames(call);
        const Json name = call.documents("user").front()["name"];
        const Json title = call.documents("clan").front()["title"];
        Json mail = call.player["mail"];
        for (JsonMember sender : mail["users"].members())
            sender.value.set("name", name);
        for (JsonMember letter : mail["letters"].members()) {
            Json params = letter.value["params"];
            if (params["nickname"].hasValue())
                params.set("nickname", name);
            if (params["clanTitle"].hasValue())
                params.set("clanTitle", title);
        }
    });
    // A subject too long for its row ends in an ellipsis; the letter shows it whole.
    allowTruncation("tf_subject");
    tap("btn_mail");
}

} // namespace
} // namespace velmora::test
