// Feeds a logged-in client, with the mail open, mailboxes as "mailGetAll" answers them: letters of any type
// with their parameters, rewards and senders. Each letter is worded from the locale with what it carries, and
// its words are markup. The client may refuse a letter; it must never crash.

#include "base/scheduler.h"
#include "features/mail/model/mail_texts.h"
#include "features/mail/model/player_mail.h"
#include "features/mail/ui/mail_popup.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/text/markup.h"
#include "tools/fuzz/logged_in.h"

using namespace velmora;
using namespace velmora::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& client = loggedIn();
    const Json body = jsonOf(textOf(data, size));
    if (!body.isObject())
        return 0;
    if (PlayerDriver::topWindowName() != PlayerMailPopupMeditator::WINDOW_NAME) {
        view().navigator->navigateTo(PlayerMailPopupMeditator::WINDOW_NAME);
        client.settle();
    }
    // As the answer arrives: what throws is reported, as any error of a turn is.
    Scheduler::instance().runTurn([&] {
        PlayerMailData& mail = *client.player().mail;
        mail.init(body);
        for (const Ref<PlayerMailEntry>& letter : mail.getFilteredList(IncludeMailTypeFilter({}, true))) {
            SpecialCharData::parse(PlayerMailEntryTranslation::translateTitle(*letter));
            SpecialCharData::parse(PlayerMailEntryTranslation::translateText(*letter));
        }
    });
    digest(client);
    return 0;
}
