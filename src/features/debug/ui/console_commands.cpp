#include "features/debug/ui/console_commands.h"

#include "base/global.h"
#include "base/logger.h"
#include "battle/core/version.h"
#include "battle/log/log_report.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/battles/model/battle_presets.h"
#include "features/battles/model/battle_results.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/replay_commands.h"
#include "features/battles/ui/hud/battle_gui_mediator.h"
#include "features/battles/ui/scene/hero_view.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/ui/vip_popups.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/mission_description.h"
#include "features/debug/model/push_commands.h"
#include "features/debug/ui/battle_verification.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/profile/ui/level_up.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/tower/model/player_tower.h"
#include "game/config/game_context.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/debug/click_loger.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command.h"
#include "game/server/command_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace velmora {

namespace {

using Arg = ConsoleCommand::Arg;
using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

constexpr Logger logger("console::ConsoleCommands");
constexpr const char* REPLAY_HELP =
    "Просмотреть реплей. [id реплея] [версия боёвки, по умолчанию - версия из реплея] "
    "[тип боя, по умолчанию - тип из реплея]";
constexpr const char* PUSH_HELP = "тестовое сообщение от айфрейма в клиент";
constexpr const char* INSPECT_HELP = "Просмотреть реплей в режиме инспекции. [id реплея] [версия боёвки, по "
                                     "умолчанию - версия из реплея] [тип боя, "
                                     "по умолчанию - тип из реплея]";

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

/// A victory of the player's first five heroes, each with some experience.
Ref<MissionBattleResultValueObject> madeUpMissionVictory() {
    Ref<MultiBattleResult> outcome = make<MultiBattleResult>();
    RewardData reward;
    reward.addRawData(Json::parse(R"({"gold": 495, "experience": 60,
        "gear": {"1": 1, "2": 2, "3": 12, "4": 13, "5": 15, "6": 16}})"));
    const PlayerHeroList heroes = GameModel::player().heroes->getList();
    for (size_t i = 0; i < std::min<size_t>(5, heroes.size()); ++i) {
        outcome->attackers.push_back(make<HeroEntryValueObject>(heroes[i]->hero(), heroes[i].get()));
        reward.addHeroXp(heroes[i]->hero(), 12);
    }
    outcome->setVictory(2);
    Ref<MissionBattleResultValueObject> result = make<MissionBattleResultValueObject>(outcome);
    result->reward = reward;
    return result;
}

/// 1.5 and 19.5 take turns.
void toggleSuperFast() {
    double& scale = BattleDebugSettings::instance().DEFAULT_TIME_SCALE;
    scale = 21 - scale;
}

Result inspect(const Args& args) {
    bool& inspector = global<BattleViewSwitches>().inspector;
    const bool hasId = !args[0].empty();
    if (!hasId || !inspector) {
        inspector = !inspector;
        BattleGuiMediator::enableTestSpeedUp().setValue(inspector);
    }
    if (!hasId)
        return concat("Инспектор боя ", inspector ? "включён" : "выключен");
    sendCommand<CommandBattleStartReplay>(args[0], std::stoi(args[1]), args[2]);
    return std::nullopt;
}

/// The team window of the campaign, and then the mission with the team gathered.
Result startMission(const Args& args) {
    const MissionDescription* mission = DataStorage::mission().getMissionById(std::stoi(args[0]));
    if (!mission)
        throw std::invalid_argument(concat("there is no mission ", args[0]));
    const auto gather = make<TeamGatherByActivityPopupMediator>(MechanicStorage::MISSION);
    gather->signal_teamGatherComplete.addOnce(gather, [mission](TeamGatherPopupMediator& team) {
        core()
            .commandManager->mission->missionStart(*mission, team.playerEntryTeamList())
            ->onClientExecute(&team, &PopupMediator::close);
    });
    gather->open();
    return std::nullopt;
}

/// The integer at the start of the text, past blanks: decimal, or hexadecimal after "0x". "12abc" is 12.
std::optional<int> leadingInteger(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

/// A product that the player's list lacks sends nothing.
Result pushBillingTest(const Args& args) {
    const std::optional<int> id = leadingInteger(args[0]);
    const PlayerBillingDescription* billing = id ? GameModel::player().billingData->getById(*id) : nullptr;
    if (billing)
        core().commandManager->debug->pushBillingTest(*billing);
    return std::nullopt;
}

/// For the windows of game modes that are not in the game yet.
ConsoleCommand::Method notOpenYet(std::string place) {
    return [place](const Args&) -> Result {
        PopupList::instance().notOpenYet(place);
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
        command("testDialog_missionVictory", "Окно победы в миссии",
                [](const Args&) -> Result {
                    view().navigator->navigateTo("MissionRewardPopup", {},
                                                 MissionVictory{madeUpMissionVictory()});
                    return std::nullopt;
                }),
        command("replay", REPLAY_HELP,
                [](const Args& args) -> Result {
                    sendCommand<CommandBattleStartReplay>(args[0], std::stoi(args[1]), args[2]);
                    return std::nullopt;
                },
                {Arg::String, Arg::Int, Arg::String}, {"0", ""}),
        command("instantReplay", REPLAY_HELP,
                [](const Args& args) -> Result {
                    sendCommand<CommandBattleInstantReplay>(args[0], std::stoi(args[1]), args[2]);
                    return std::nullopt;
                },
                {Arg::String, Arg::Int, Arg::String}, {"0", ""}),
        command("testInstantBattle", "bla",
                [](const Args& args) -> Result {
                    sendCommand<CommandTestBattleInstant>(std::stoi(args[0]), args[1]);
                    return std::nullopt;
                },
                {Arg::Int, Arg::String}, {"0", ""}),
        command("testBattleStart", "bla",
                [](const Args& args) -> Result {
                    sendCommand<CommandTestBattleStart>(std::stoi(args[0]), args[1]);
                    return std::nullopt;
                },
                {Arg::Int, Arg::String}, {"0", ""}),
        command("replayTower", "Показать реплей башни",
                [](const Args& args) -> Result {
                    sendCommand<CommandMissionReplay>(args[0], false, true);
                    return std::nullopt;
                },
                {Arg::String}),
        command("replayMission", "Показать реплей obv.",
                [](const Args& args) -> Result {
                    sendCommand<CommandMissionReplay>(args[0]);
                    return std::nullopt;
                },
                {Arg::String}),
        command("inspect", INSPECT_HELP, inspect, {Arg::String, Arg::Int, Arg::String}, {"", "0", ""}),
        command("traceBattleLog", "trace лога последнего боя",
                [](const Args&) -> Result {
                    battle::ReplayPrinter::print(BattleThread::takeLastLog());
                    return std::nullopt;
                }),
        command("battleVersion", "Версия боёвки",
                [](const Args&) -> Result { return std::to_string(battle::Version::current()); }),
        command("toggleInterpreter", "Переключение между быстрой и интерпретируемой боёвкой",
                [](const Args&) -> Result { return "Используется быстрая, скомпилированная боёвка"; }),
        command("superFastBattle", "Многократное ускорение боя по-умолчанию",
                [](const Args&) -> Result {
                    toggleSuperFast();
                    return std::nullopt;
                }),
        command("textDialog_missionStart", "Окно страта заданной мисси", startMission, {Arg::Int}, {"35"}),
        command("startRecording", "",
                [](const Args&) -> Result {
                    ClickLoger::startRecording();
                    return std::nullopt;
                }),
        command("stopRecording", "",
                [](const Args&) -> Result {
                    ClickLoger::stopRecording();
                    return std::nullopt;
                }),
        command("startReplay", "",
                [](const Args&) -> Result {
                    BattleDebugSettings::instance().DEFAULT_TIME_SCALE = 21;
                    ClickLoger::startReplay();
                    return std::nullopt;
                }),
        command("testVerification", "Потоковое тестирование валидации",
                [](const Args&) -> Result {
                    make<BattleTestVerificationPopupMediator>(GameModel::player())->open();
                    return std::nullopt;
                }),
        command("showBattleEffects", "Переключение текстового отображения навешанных на героев эффектов",
                [](const Args&) -> Result {
                    bool& shown = global<BattleViewSwitches>().showEffects;
                    shown = !shown;
                    return concat("Теперь эффекты ", shown ? "отображаются" : "не отображаются");
                }),
        command("gdpr", "gdpr", navigate("gdpr")),
        command("test_push", PUSH_HELP,
                [](const Args&) -> Result {
                    core().commandManager->debug->pushTest();
                    return std::nullopt;
                }),
        command("test_push_billing", PUSH_HELP, pushBillingTest, {Arg::String}),
        command("arenaDialog", "Диалог арены обв.",
                [](const Args&) -> Result {
                    make<ArenaPopupMediator>(GameModel::player())->open();
                    return std::nullopt;
                }),
        command("testDialog_grand", "Окно гранд-арены",
                [](const Args&) -> Result {
                    make<GrandPopupMediator>(GameModel::player())->open();
                    return std::nullopt;
                }),
        command("testDialog_tower", "Диалог настроек",
                [](const Args&) -> Result {
                    GameModel::player().tower->openFloorPopup();
                    return std::nullopt;
                }),
        // TODO(quiz): run the quiz's navigation.
        command("quizStart", "quizStart", notOpenYet("quiz")),
        // TODO(adventures): the map and the rating of the active adventure event.
        command("event_map", "Окно карты эвента", notOpenYet("adventure")),
        command("event_rating", "Окно рейтинга эвента", notOpenYet("adventure")),
        // TODO(new_year): the tree's upgrade window.
        command("event_ny_tree_upgrade", "Окно роста елки в новогоднем эвенте", notOpenYet("new_year")),
        // TODO(raids): the raid boss's attack window, and a raid battle through the boss team window.
        command("raidBoss", "raidBoss", notOpenYet("raid")),
        command("startRaidBattle", "startRaidBattle", notOpenYet("raid")),
    };
}

} // namespace velmora
