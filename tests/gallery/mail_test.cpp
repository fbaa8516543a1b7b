/*
 * Opens the mailbox and single letters in the states the gallery shows. Where a scene needs
 * different mail, it first edits the player's letters in the sandbox, then taps the town's button
 * as a player would. A letter's button is looked up by type in the window on top, so the mailbox
 * must be open before the lookup.
 */
#include "features/mail/ui/letter_popup.h"
#include "features/mail/ui/mail_popup.h"
#include "game/data/reward.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

/// The read button of the newest listed letter of that type.
std::string readButtonOf(std::string_view type) {
    // The cast is to a reference, so it throws std::bad_cast when another window's mediator is on
    // top.
    const auto& mailbox =
        dynamic_cast<PlayerMailPopupMeditator&>(*PlayerDriver::topWindow()->popupMediator());
    // The first match in list order wins, and later letters of that type are not reached. A letter
    // with id 7 gives "mail_7/button_read".
    for (const auto& row : mailbox.data()->items())
        if (row->mail()->type()->alias() == type)
            return concat("mail_", row->mail()->id(), "/button_read");
    return "no such letter";
}

GALLERY(mail, mailbox) {
    tap("btn_mail");
}

ARRANGED_GALLERY(mail, mailbox_empty) {
    arrange([](sandbox::Call& call) { call.player.objectAt("mail").remove("letters"); });
    tap("btn_mail");
}

// One letter alone.
ARRANGED_GALLERY(mail, mailbox_one_letter) {
    arrange([](sandbox::Call& call) {
        Json letters = call.player.objectAt("mail").objectAt("letters");
        const std::vector<std::string> ids = letters.keys();
        // Starts at 1 to keep the first key: of three letters the last two go, while an empty or
        // single-letter mailbox stays unchanged.
        for (size_t index = 1; index < ids.size(); ++index)
            letters.remove(ids[index]);
    });
    tap("btn_mail");
}

GALLERY(mail, letter) {
    tap("btn_mail");
    tap(readButtonOf("arena"));
}

// A clan's title of the longest allowed, typed with colour marks: the marks show and colour nothing.
ARRANGED_GALLERY(mail, letter_marked_clan_title) {
    arrange([](sandbox::Call& call) {
        for (Json letter : call.player.objectAt("mail").objectAt("letters").items())
            if (letter["type"].asString() == "fireworksGift" && letter["params"].has("nickname"))
                letter.objectAt("params").set("clanTitle", "^{255 0 0}^Moon Owls");
    });
    tap("btn_mail");
    tap(readButtonOf("fireworksGift"));
}

// The letters' titles caption their rows of rewards.
GALLERY(mail, collect_all) {
    tap("btn_mail");
    tap("button_farm_all");
    showTimeMs = 3200;
}

GALLERY(mail, multifarm) {
    const RewardData reward(Json::parse(R"({"gold": 1500, "gear": {"1": 1, "2": 2, "3": 12}})"));
    openPopup<PlayerMailMultifarmPopup>({}, reward.outputDisplay());
}

GALLERY(mail, promotion_letter) {
    tap("btn_mail");
    tap(readButtonOf("promoteGift"));
}

ARRANGED_GALLERY(mail, promotion_letter_grade) {
    arrange([](sandbox::Call& call) {
        // Replaces params whole, where the marked clan title scene sets one key and keeps the
        // rest.
        for (Json letter : call.player.objectAt("mail").objectAt("letters").items())
            if (letter["type"].asString() == "promoteGift")
                letter.set("params", Json::parse(R"({"hero": 1, "fromColor": 2, "toColor": 3})"));
    });
    tap("btn_mail");
    tap(readButtonOf("promoteGift"));
}

} // namespace
} // namespace velmora::test
