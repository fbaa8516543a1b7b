// Feeds a logged-in client the text that the player or his platform enters, the first byte choosing where:
// a name typed into the rename window, keys and text typed into the promotional codes' field wherever its
// caret stands, or the name of the platform's account, from which a player without a nickname takes his. The
// client runs under a rule of names that lets every script in, so that any character reaches the checks.
// The rename window must let through only names that the server takes; the codes' field must hold only the
// characters of a code, with what was typed where the caret stood and the caret after it; and a nickname
// made of the platform's name must be one that the server takes from a player who has none.

#include "controls/text_input.h"
#include "features/profile/ui/nickname_popup.h"
#include "features/promo_codes/ui/promo_codes_popup.h"
#include "game/server/account/player_controller.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "platform/input.h"
#include "tools/fuzz/logged_in.h"

#include <cstdio>
#include <cstdlib>

using namespace velmora;
using namespace velmora::test;

namespace {

PlayerDriver& client() {
    return loggedIn([](PlayerDriver& started) {
        started.server().content().addSplit(
            Json::parse(R"({"rule": {"nicknameUpdate": {"regexp": "/[<>]/g"}}})"));
    });
}

/// Quoted, its blanks and controls escaped, for a message.
std::string escaped(std::string_view text) {
    return Json(std::string(text)).dump();
}

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fuzzer: %s\n", what.c_str());
    std::abort();
}

/// Whole characters, as a keyboard types them: each broken sequence becomes a replacement character.
std::string typedOf(std::string_view bytes) {
    return encodeUtf8(decodeUtf8(bytes));
}

/// Why the server refuses the name for the player, or for one who has no name yet; empty when it takes it.
/// The player's document is left as it was.
std::string refusalOfName(PlayerDriver& driver, const std::string& name, bool nameless) {
    std::string refusal;
    driver.onServer([&](sandbox::Call& call) {
        sandbox::Call request(call.batch(), "setName", Json::object({{"name", name}}));
        request.player = call.player.clone();
        if (nameless)
            request.player.remove("name");
        try {
            driver.server().registry().dispatch(request);
        } catch (const sandbox::CallError& refused) {
            refusal = concat(refused.name, ": ", refused.what());
        }
    });
    return refusal;
}

void renameTo(PlayerDriver& driver, std::string_view bytes) {
    static const Ref<PlayerNicknameChangePopupMediator> window = make<PlayerNicknameChangePopupMediator>();
    const std::string name = typedOf(bytes);
    window->action_checkInput(name);
    if (!window->isValidInput())
        return;
    if (const std::string refusal = refusalOfName(driver, name, false); !refusal.empty())
        fault(concat("the rename window lets ", escaped(name),
                     " through, which the server refuses: ", refusal));
}

/// The bytes below 8 press keys; the runs between them are typed at once, as a paste or a keyboard's word.
void typeCode(PlayerDriver& driver, std::string_view input) {
    if (PlayerDriver::topWindowName() != PromoCodesPopup::WINDOW_NAME) {
        Scheduler::instance().runTurn([] { view().navigator->navigateTo(PromoCodesPopup::WINDOW_NAME); });
        driver.settle();
    }
    auto& field = PlayerDriver::bound<TextInput>("tf_input_name");
    Scheduler::instance().runTurn([&] { field.setText({}); });
    Scheduler::instance().runTurn([&] { field.setFocus(); });
    constexpr Key KEYS[] = {Key::Left, Key::Right, Key::Backspace, Key::Home, Key::End, Key::Delete};
    while (!input.empty()) {
        const std::string before = field.text();
        const int caret = field.caretIndex();
        if (static_cast<unsigned char>(input.front()) < 8) {
            if (const int key = input.front(); key > 0 && key <= static_cast<int>(std::size(KEYS)))
                PlayerDriver::pressKey(KEYS[key - 1]);
            input.remove_prefix(1);
        } else {
            size_t end = 0;
            while (end < input.size() && static_cast<unsigned char>(input[end]) >= 8)
                ++end;
            const std::string typed = typedOf(input.substr(0, end));
            input.remove_prefix(end);
            PlayerDriver::typeText(typed);
            // Nothing in the field is cut to a length, so what is kept of the typed text stands at the caret.
            const std::string kept = PromoCodesPopup::cleanTyped(typed);
            const std::string expected = before.substr(0, caret) + kept + before.substr(caret);
            if (field.text() != expected || field.caretIndex() != caret + static_cast<int>(kept.size()))
                fault(concat("typing ", escaped(typed), " at ", caret, " into ", escaped(before), " gave ",
                             escaped(field.text()), " with the caret at ", field.caretIndex(), ", not ",
                             escaped(expected), " at ", caret + kept.size()));
        }
        const std::string& text = field.text();
        if (PromoCodesPopup::cleanTyped(text) != text)
            fault(concat("the codes' field holds ", escaped(text)));
        if (field.caretIndex() < 0 || field.caretIndex() > static_cast<int>(utf8Length(text)))
            fault(concat("the caret stands at ", field.caretIndex(), " in ", escaped(text)));
    }
}

void takePlatformName(PlayerDriver& driver, std::string_view platformName) {
    const std::string name = PlayerController::nicknameFrom(platformName);
    if (name.empty())
        return;
    if (const std::string refusal = refusalOfName(driver, name, true); !refusal.empty())
        fault(concat("the platform's name ", escaped(platformName), " gives the nickname ", escaped(name),
                     ", which the server refuses: ", refusal));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerDriver& driver = client();
    if (size == 0)
        return 0;
    const std::string_view rest = textOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: renameTo(driver, rest); break;
    case 1: typeCode(driver, rest); break;
    default: takePlatformName(driver, rest); break;
    }
    digest(driver);
    return 0;
}
