#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_icon.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan/ui/clan_create_popup.h"
#include "features/clan/ui/clan_enter_cooldown_popup.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "game/core/game_core.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup_list.h"
#include "sandbox/clans.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The window object of one of the sandbox's clans.
Ref<ClanValueObject> sampleClan(Gallery& gallery, std::string_view title) {
    int id = 0;
    gallery.onServer([&](sandbox::Call& call) { id = sandbox::clanTitled(call, title)["id"].asInt(); });
    return gallery.complete(core().commandManager->clan->clanGetInfo(id))->clanValueObject();
}

GALLERY(clan, search) {
    make<ClanSearchPopupMediator>(player())->open();
}

// A title that no clan bears: the window says so where the list would be.
GALLERY(clan, search_found_none) {
    make<ClanSearchPopupMediator>(player())->open();
    type("tf_name_input", "Nobody Calls Us This");
    tap("btn_search");
}

GALLERY(clan, public_profile) {
    make<ClanPublicInfoPopupMediator>(sampleClan(*this, "Stormcallers"), player())->open();
}

GALLERY(clan, create) {
    make<ClanCreatePopupMediator>(player())->open();
}

// A title of blanks alone: the window says what is wrong, and what was typed stays.
GALLERY(clan, create_blank_title) {
    make<ClanCreatePopupMediator>(player())->open();
    type("input_title", "    ");
    type("input_description", "Line one\nline two ^{255 0 0}^ not red");
}

// A selection over two lines of the description, drawn behind the text.
GALLERY(clan, create_selection) {
    make<ClanCreatePopupMediator>(player())->open();
    type("input_title", "Riders of Dawn");
    type("input_description", "Founded on the hill\nwe ride at dawn");
    pressKey({.key = Key::Up, .shift = true});
    rest();
}

GALLERY(clan, edit_icon) {
    make<ClanEditIconPopupMediator>(player(), player().clan->clan()->icon(), true)->open();
}

ARRANGED_GALLERY(clan, cooldown) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
    });
    PopupList::instance().popup_clan_enter_cooldown(sampleClan(*this, "Open Hearth"));
}

GALLERY(clan, info) {
    make<ClanInfoPopupMediator>(player())->open();
}

// The leader has sent the day's gifts: the message names their receivers.
GALLERY(clan, gifts_sent) {
    make<ClanInfoPopupMediator>(player())->open();
    tap("button_gifts");
}

GALLERY(clan, info_members) {
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Members");
}

// A founder alone, told how others come to join.
GALLERY(clan, info_members_alone) {
    complete(core().commandManager->clan->clanDisband());
    complete(core().commandManager->clan->clanCreate("Lone Wolf", "", 15, ClanIconValueObject::random()));
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Members");
}

// A plain member, who may change no one's place: the rows have no buttons.
ARRANGED_GALLERY(clan, info_members_member) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Members");
}

GALLERY(clan, info_settings) {
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Settings");
}

// A plain member, told that the settings are the leader's.
ARRANGED_GALLERY(clan, info_settings_member) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Settings");
}

// A plain member asked whether he really leaves.
ARRANGED_GALLERY(clan, leave) {
    arrange([](sandbox::Call& call) {
        sandbox::dismissFromClan(call, sandbox::ownClan(call), call.userId(), "1");
        sandbox::enrol(sandbox::clanTitled(call, "Open Hearth"), call.player, ClanRole::CODE_MEMBER);
    });
    make<ClanInfoPopupMediator>(player())->open();
    rest();
    tapText("Settings");
    tap("button_leave");
}

// The leader's list of barred players, with a member barred beside the former one.
ARRANGED_GALLERY(clan, black_list) {
    arrange([](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        clan.arrayAt("blackList").push(clan["members"][1]);
    });
    make<ClanBlackListPopupMediator>(player())->open();
}

// The last bar lifted with the list open: the list says that no one is barred.
GALLERY(clan, black_list_emptied) {
    make<ClanBlackListPopupMediator>(player())->open();
    tap("button_lift");
}

// A member who may only read the list is told so at its foot.
ARRANGED_GALLERY(clan, black_list_read_only) {
    arrange([](sandbox::Call& call) {
        Json clan = sandbox::ownClan(call);
        clan.arrayAt("blackList").push(clan["members"][1]);
        call.player.set("clanRole", ClanRole::CODE_MEMBER);
    });
    make<ClanBlackListPopupMediator>(player())->open();
}

GALLERY(clan, change_role) {
    make<ClanChangeRolePopupMediator>(player(), player().clan->clan()->members().back())->open();
}

GALLERY(clan, activity) {
    make<ClanActivityRewardPopupMediator>(player())->open();
}

GALLERY(clan, items_for_activity) {
    make<ClanItemForActivityPopupMediator>(player())->open();
}

// A member without rune stones is told where they come from.
ARRANGED_GALLERY(clan, items_for_activity_none) {
    arrange([](sandbox::Call& call) {
        for (const char* stone : {"5", "6", "7"})
            call.player.objectAt("inventory").objectAt("consumable").remove(stone);
    });
    make<ClanItemForActivityPopupMediator>(player())->open();
}

} // namespace
} // namespace velmora::test
