#include "game/server/account/player_controller.h"

#include "base/blanks.h"
#include "base/text_pattern.h"
#include "base/translate.h"
#include "features/profile/model/users_manager.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"

namespace velmora {

PlayerController::PlayerController(Player& player) : _player(player) {
    if (player.isInitialized())
        checkNickname();
    else
        player.signal_update.initSignal.addOnce(this, &PlayerController::checkNickname);
}

std::string PlayerController::verifyRoleName(std::string_view text) {
    const RuleStorage& rules = DataStorage::rule();
    const TextPattern forbidden(rules.nicknameUpdate["regexp"].asString());
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    std::u32string name =
        decodeUtf8(text).substr(0, rules.getValue("clan")["maxTitleLength"].asUint(UINT32_MAX));
    std::erase_if(name,
                  [&](char32_t character) { return forbidden.finds(toLower(encodeUtf8({&character, 1}))); });
    return encodeUtf8(name);
}

void PlayerController::checkNickname() {
    if (_player.nickname().empty())
        core().account->model().syncData().isReady(this, &PlayerController::chooseNickname);
}

// The platform's name is cut to the clan title's length, which may be longer than a nickname's: the server
// would refuse a name of the wrong length, and the first login would end on the error screen. A name too
// long is cut to the nickname's length, and loses the blanks that the cut or the filter left at its ends,
// which the server refuses as well; one left too short, or empty, is no name.
std::string PlayerController::nicknameFrom(std::string_view platformName) {
    const Json& rule = DataStorage::rule().nicknameUpdate;
    std::string name = cutToUtf16Length(verifyRoleName(platformName), rule["maxLength"].asUint(UINT32_MAX));
    name.erase(0, std::min(name.find_first_not_of(NAME_BLANKS), name.size()));
    name.erase(name.find_last_not_of(NAME_BLANKS) + 1);
    // A text's key would be shown as that text, and the server refuses it.
    if (utf16Length(name) < std::max<size_t>(rule["minLength"].asUint(0), 1) || Translate::has(name))
        return {};
    return name;
}

// A platform name that leaves no nickname gives the default one.
void PlayerController::chooseNickname() {
    std::string name = nicknameFrom(core().account->model().syncData().syncNickname);
    if (name.empty())
        name = Translate::translate("DEFAULT_NICKNAME");
    core().users->service().setName(name);
}

} // namespace velmora
