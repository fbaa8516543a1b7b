#include "features/debug/ui/console_commands.h"

#include "base/logger.h"
#include "features/billing/ui/vip_popups.h"
#include "features/profile/ui/level_up.h"
#include "game/config/game_context.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

#include <stdexcept>

namespace velmora {

namespace {

using Arg = ConsoleCommand::Arg;
using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

constexpr Logger logger("console::ConsoleCommands");

const PlayerTeamLevel& teamLevel(int level) {
    const PlayerTeamLevel* found = DataStorage::level().getTeamLevelByLevel(level);
    if (!found)
        throw std::invalid_argument(concat("there is no team level ", level));
    return *found;
}

/// Opens the window of a key the way the game does.
ConsoleCommand::Method navigate(std::string key) {
    return [key](const Args&) -> Result {
        view().navigator->navigateTo(key, {});
        return std::nullopt;
    };
}

ConsoleCommand command(std::string name, std::string help, ConsoleCommand::Method method,
                       std::vector<Arg> args = {}, std::vector<std::string> defaults = {}) {
    return {std::move(name), std::move(method), std::move(help), std::move(args), std::move(defaults)};
}

} // namespace

std::vector<ConsoleCommand> consoleCommands() {
    return {
        command("version", "версия клиента",
                [](const Args&) -> Result {
                    PopupList::instance().message(GameContext::instance().appVersion());
                    return std::nullopt;
                }),
        command("error", "симуляция ошибки",
                [](const Args& args) -> Result {
                    PopupList::instance().error("1", "2", std::stoi(args[0]) != 0);
                    return std::nullopt;
                },
                {Arg::Int}),
        command("log", "log",
                [](const Args& args) -> Result {
                    logger.debug(args[0]);
                    return args[0];
                },
                {Arg::String}),
        command("testDialog_levelUp", "Окно повышения уровня команды ",
                [](const Args& args) -> Result {
                    make<LevelUpPopupMediator>(teamLevel(std::stoi(args[0])), teamLevel(std::stoi(args[1])))
                        ->open();
                    return std::nullopt;
                },
                {Arg::Int, Arg::Int}),
        command("testDialog_vipLevelUp", "Окно покупки биллинга ",
                [](const Args& args) -> Result {
                    make<VipLevelUpPopupMediator>(GameModel::player(), std::stoi(args[0]))->open();
                    return std::nullopt;
                },
                {Arg::Int}),
        command("testDialog_settings", "Диалог настроек", navigate("settings")),
        command("gdpr", "gdpr", navigate("gdpr")),
    };
}

} // namespace velmora
