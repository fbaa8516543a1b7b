/*
 * Builds the list of developer console commands: for each a name, a help text, a method and the
 * types and defaults of its arguments. A method receives its arguments as text, converts them
 * itself, and answers with a text or with nothing. On the way to it a call can pass two gates,
 * first the tutorial's and then the command's own, and the first one that gives a reason ends the
 * call with that reason as the answer. The methods look up the player, the core and the static
 * data when they run, not when the list is built. Lookup helpers such as heroById throw
 * std::invalid_argument for an id that the static data lacks, before a window opens or a request
 * goes out.
 */
#include "features/debug/ui/console_commands.h"

#include "features/boss/model/boss_description.h"
#include "features/boss/ui/boss_team_gather.h"
#include "features/mail/ui/letter_popup.h"
#include "features/raids/model/raids_manager.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "base/logger.h"
#include "base/strings.h"
#include "base/translate.h"
#include "battle/core/version.h"
#include "battle/log/log_report.h"
#include "display/stage.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/arena/model/arena_commands.h"
#include "features/arena/model/player_arena_data.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_victory.h"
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
#include "features/campaign/model/player_missions.h"
#include "features/campaign/ui/defeat.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan/ui/clan_create_popup.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/war/attack_gather.h"
#include "features/clan_war/ui/war/plan.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/debug/model/push_commands.h"
#include "features/debug/ui/battle_balance.h"
#include "features/debug/ui/battle_verification.h"
#include "features/debug/ui/hero_trace.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/hero_selector.h"
#include "features/heroes/ui/reward_hero_popup.h"
#include "features/heroes/ui/upgrade_popups.h"
#include "features/league/model/league_manager.h"
#include "features/league/ui/league_windows.h"
#include "features/new_year/model/new_year_data.h"
#include "features/news_feed/model/news_feed.h"
#include "features/offers/ui/summer_sale_popup.h"
#include "features/profile/ui/level_up.h"
#include "features/promo_codes/ui/promo_codes_popup.h"
#include "features/quests/ui/reward_popup.h"
#include "features/quiz/model/quiz.h"
#include "features/shops/model/special_shop.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/ui/gather_mediator.h"
#include "features/teams/ui/gather_popups.h"
#include "features/titans/model/titan_description.h"
#include "features/titans/model/titan_entry.h"
#include "features/titans/ui/titan_result_popups.h"
#include "features/tower/model/player_tower.h"
#include "game/config/game_context.h"
#include "game/config/player_shared_object_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/debug/click_loger.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command.h"
#include "game/server/command_manager.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/account_dialogs.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/application.h"

#include <any>
#include <cctype>
#include <charconv>
#include <set>
#include <stdexcept>

namespace velmora {

namespace {

using Arg = ConsoleCommand::Arg;
using Translate::translate;
using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

constexpr Logger logger("console::ConsoleCommands");
constexpr const char* REPLAY_HELP =
    "Watch a replay. [replay id] [battle version, by default the replay's own] "
    "[battle type, by default the replay's own]";
constexpr const char* OFFER_HELP =
    "Simulate an update of the offer `soul stones for energy`: offer id - int=2, progress=4";
constexpr const char* PUSH_HELP = "a test message from the iframe to the client";
constexpr const char* INSPECT_HELP =
    "Watch a replay in inspection mode. [replay id] [battle version, by default "
    "the replay's own] [battle type, by default the replay's own]";

// The reference points into the level storage, so nothing is copied and the caller owns nothing.
// The lookup gives null for a level outside the table, and the throw turns that into a message
// that names the level, before a window is made from it.
const PlayerTeamLevel& teamLevel(int level) {
    const PlayerTeamLevel* found = DataStorage::level().getTeamLevelByLevel(level);
    if (!found)
        throw std::invalid_argument(concat("there is no team level ", level));
    return *found;
}

/// Opens the window of a key the way the game does; a key whose game mode is not in the game yet says so.
void navigateOrRefuse(const std::string& key, std::any data = {}) {
    // The check comes first so that a key without an executor ends in the "not open yet" notice
    // and never reaches navigateTo. The data travels in a std::any, which keeps the exact type it
    // was given: a caller has to pass the very type that the key's window unpacks, as a Ref and
    // the object it refers to are not interchangeable here.
    if (view().navigator->hasExecutor(key))
        view().navigator->navigateTo(key, {}, std::move(data));
    else
        PopupList::instance().notOpenYet(key);
}

// The key is captured by value because the returned function outlives this call. Whether the key
// can be opened is decided at each run of the command, so building the list asks nothing of the
// view.
ConsoleCommand::Method navigate(std::string key) {
    return [key](const Args&) -> Result {
        navigateOrRefuse(key);
        return std::nullopt;
    };
}

/// Why the player's state keeps a command from running now, in plain words; none when nothing does.
using Gate = std::function<Result()>;

/// A command whose calls the sandbox would refuse for what the player's state explains (no arena opened
/// yet, no clan) answers that at once, in the player's words, and sends nothing.
ConsoleCommand::Method gated(Gate gate, ConsoleCommand::Method method) {
    // Both functions are moved into the returned one, which then owns them. The gate runs again at
    // every call, so a command that was refused works as soon as the player's state allows it,
    // with no need to build the list anew.
    return [gate = std::move(gate), method = std::move(method)](const Args& args) -> Result {
        // What counts is whether the optional holds a value, not what the text says: a gate that
        // returned an empty string would still close the command. A gate therefore has to return
        // nullopt to let the call through.
        if (Result closed = gate())
            return closed;
        return method(args);
    };
}

/// The game mode opens at its team level, as the sandbox checks.
Gate opensAt(MechanicSlot mechanic, std::string name) {
    // The slot is captured, not its description. The description is read at each call, so the gate
    // can be made before the static data has it, and a description that is still absent becomes an
    // answer instead of a null access.
    return [mechanic, name = std::move(name)]() -> Result {
        const MechanicDescription* description = mechanic.get();
        if (!description)
            return concat("the static data has no ", name);
        const int level = GameModel::player().teamLevel();
        // The opening level itself passes. With a mode that opens at 10, a team at 9 is refused
        // and a team at 10 goes on.
        if (level < description->teamLevel)
            return concat(name, " opens at team level ", description->teamLevel,
                          ", and the player's team is at ", level);
        return std::nullopt;
    };
}

/// A login brings the tower's state only once the tower is open: one opened since is asked for first, as the
/// tower's screen does.
Result towerFloor(const Args&) {
    // The tower is the player's own object, so the reference captured below stays valid after this
    // function has returned, which a reference to a local would not. When the state must be asked
    // for first, the command returns at once and the window opens later, from the request's
    // callback.
    PlayerTowerData& tower = *GameModel::player().tower;
    if (tower.initialized())
        tower.openFloorPopup();
    else
        tower.initRequest()->onClientExecute(&tower, [&tower] { tower.openFloorPopup(); });
    return std::nullopt;
}

// Returns a gate and checks nothing itself. The commands for the arena window, the arena's team
// and the made-up victory share it, so the name in their refusals is written once.
Gate arenaOpens() {
    return opensAt(MechanicStorage::ARENA, "the arena");
}

Gate leaguesOpen() {
    return opensAt(MechanicStorage::ARENA_LEAGUE, "the league arena");
}

Gate grandOpens() {
    return opensAt(MechanicStorage::GRAND, "the grand arena");
}

// A gate in its own right, passed by name to gated(), and also called directly by the checks of
// the war between servers. Code that reads the clan's id, such as notOwnClan, relies on it having
// passed first.
Result noClan() {
    if (!GameModel::player().clan->clan())
        return "the player is in no clan";
    return std::nullopt;
}

/// The search's own buttons found and join a clan, which the sandbox allows only outside one and once the
/// clans are open.
Result noClanSearch() {
    if (GameModel::player().clan->clan())
        return "the player is in a clan already";
    // The second pair of parentheses runs the gate that opensAt has just made, so this returns the
    // reason itself and not a function. Membership is asked first: a player in a clan hears about
    // that, whatever the team's level.
    return opensAt(MechanicStorage::CLAN, "the clan")();
}

/// A victory of the player's first five heroes, each with some experience.
Ref<MissionBattleResultValueObject> madeUpMissionVictory() {
    // Everything here is built on the client, and nothing is added to the player: the reward is
    // only a record for the window to show. A player with fewer than five heroes gets a shorter
    // team, and one with none gets a victory without attackers.
    Ref<MultiBattleResult> outcome = make<MultiBattleResult>();
    RewardData reward;
    reward.addRawData(Json::parse(R"({"gold": 495, "experience": 60,
        "gear": {"1": 1, "2": 2, "3": 12, "4": 13, "5": 15, "6": 16}})"));
    const PlayerHeroList heroes = GameModel::player().heroes->getList();
    // The type of std::min is spelled out because 5 is an int and size() is not, and the two would
    // not deduce to one type. With three heroes the loop runs three times, with eight it stops
    // after the fifth.
    for (size_t i = 0; i < std::min<size_t>(5, heroes.size()); ++i) {
        outcome->attackers.push_back(make<HeroEntryValueObject>(heroes[i]->hero(), heroes[i].get()));
        reward.addHeroXp(heroes[i]->hero(), 12);
    }
    outcome->setVictory(2);
    Ref<MissionBattleResultValueObject> result = make<MissionBattleResultValueObject>(outcome);
    result->reward = reward;
    return result;
}

/// 1.5 and 19.5 take turns. From any other speed, such as the 21 of a replay of taps, it goes to 19.5: taking
/// it from 21 would leave 0, and a battle at that speed stands still at its first moment.
void toggleSuperFast() {
    constexpr double NORMAL = 1.5;
    constexpr double SUPER_FAST = 19.5;
    // A reference to the shared default speed, so the assignment below changes the setting itself.
    // The exact comparison of doubles works because the setting holds the very constant that was
    // stored: 1.5 becomes 19.5, and 19.5 becomes 1.5 again.
    double& scale = BattleDebugSettings::instance().DEFAULT_TIME_SCALE;
    scale = scale == SUPER_FAST ? NORMAL : SUPER_FAST;
}

/// A type that no battle is shown as would answer that the battle can no longer be watched, which it can.
const std::string& battleType(const std::string& type) {
    // Checks the name and hands back the same reference, so a call can stand in place of the
    // argument itself. The result lives only as long as the string passed in. An empty type passes
    // unchecked, since it stands for the replay's own type.
    const std::vector<std::string_view> known = ReplayCommandBase::battleTypes();
    if (!type.empty() && std::ranges::find(known, type) == known.end())
        throw std::invalid_argument(
            concat("there is no battle type ", type, "; the types are ", join(known, ", ")));
    return type;
}

// Serves as a switch and as a replay command. Without an id it flips the inspector and answers
// with the new state. With an id it makes sure that the inspector is on and starts the replay:
// from off it is switched on, and from on it is left alone, so a second replay in a row does not
// turn it off.
Result inspect(const Args& args) {
    // The type is checked before the switch is touched, so a misspelt type throws and leaves the
    // inspector as it was.
    const std::string& type = battleType(args[2]);
    bool& inspector = global<BattleViewSwitches>().inspector;
    const bool hasId = !args[0].empty();
    if (!hasId || !inspector) {
        inspector = !inspector;
        // The test speed-up follows the inspector in both directions, and is written only when the
        // inspector has just changed.
        BattleGuiMediator::enableTestSpeedUp().setValue(inspector);
    }
    if (!hasId)
        return concat("Battle inspector ", inspector ? "on" : "off");
    sendCommand<CommandBattleStartReplay>(args[0], std::stoi(args[1]), type);
    return std::nullopt;
}

/// Why the sandbox would refuse to start the mission, which its map shows locked.
Result missionClosed(const MissionDescription& mission) {
    // Checks the world's level first and the order of the missions second, so a player who fails
    // both is told about the level. A mission whose world is not in the static data skips the
    // level check and is judged by its availability alone.
    const Player& player = GameModel::player();
    const WorldMapDescription* world = DataStorage::world().getById(mission.world);
    if (world && player.teamLevel() < world->teamLevel)
        return concat("mission ", mission.id, "'s world opens at team level ", world->teamLevel,
                      ", and the player's team is at ", player.teamLevel());
    if (!player.missions->isMissionAvailable(&mission))
        return concat("mission ", mission.id, " opens once the mission before it is won");
    return std::nullopt;
}

/// The team window of the campaign, and then the mission with the team gathered.
Result startMission(const Args& args) {
    // The three steps go from the argument to the player: an unknown id throws, a mission still
    // locked is answered with the reason, and only then does the team window open. The mission
    // itself starts later, when the team is complete.
    const MissionDescription* mission = DataStorage::mission().getMissionById(std::stoi(args[0]));
    if (!mission)
        throw std::invalid_argument(concat("there is no mission ", args[0]));
    if (Result closed = missionClosed(*mission))
        return closed;
    const auto gather = make<TeamGatherByActivityPopupMediator>(MechanicStorage::MISSION);
    // The listener is bound to the window and fires once, so the mission cannot be started twice
    // from one window. It captures the mission as a pointer, which stays good because the
    // description belongs to the static data and not to this function.
    gather->signal_teamGatherComplete.addOnce(gather, [mission](TeamGatherPopupMediator& team) {
        // The window closes from the command's callback and not right after sending, so it stays
        // on screen until the start of the mission has been carried out.
        core()
            .commandManager->mission->missionStart(*mission, team.playerEntryTeamList())
            ->onClientExecute(&team, &PopupMediator::close);
    });
    gather->open();
    return std::nullopt;
}

// Turns the argument's text into a description, so the commands that take a hero need no null
// check of their own. Text that is not a number fails earlier, in std::stoi, with the library's
// own exception.
const HeroDescription& heroById(const std::string& id) {
    const HeroDescription* hero = DataStorage::hero().findHero(std::stoi(id));
    if (!hero)
        throw std::invalid_argument(concat("there is no hero ", id));
    return *hero;
}

// The counterpart of heroById. Titans are looked up in the hero storage too, by a method of their
// own.
const TitanDescription& titanById(const std::string& id) {
    const TitanDescription* titan = DataStorage::hero().getTitanById(std::stoi(id));
    if (!titan)
        throw std::invalid_argument(concat("there is no titan ", id));
    return *titan;
}

/// The source data of a made-up unit at level 22.
Json unitAt(int id, int star, int color = 1) {
    // Both heroes and titans are made from this record. Titans leave the colour out and get 1, and
    // the level is fixed, so two units made for a comparison differ only in what the caller
    // passes.
    return Json::object({{"id", id}, {"star", star}, {"color", color}, {"level", 22}});
}

/// A made-up entry of the hero at that star and colour. The upgrade windows read the grade reached, which a
/// star or colour outside the hero's grades lacks.
Ref<HeroEntry> madeUpHero(const HeroDescription& hero, int star, int color) {
    // The entry is built from the record and is not put among the player's heroes, so the windows
    // work for heroes that the player does not own. The grades can be checked only after the entry
    // exists, because it is the entry that resolves the numbers to them. When both are wrong, the
    // message names the star, which is tested first.
    const auto entry = make<HeroEntry>(&hero, HeroEntrySourceData(unitAt(hero.id, star, color)));
    if (!entry->star())
        throw std::invalid_argument(concat("hero ", hero.id, " has no star ", star));
    if (!entry->color())
        throw std::invalid_argument(concat("hero ", hero.id, " has no colour ", color));
    return entry;
}

Result heroColorUp(const Args& args) {
    const HeroDescription& hero = heroById(args[0]);
    // The entry is a temporary whose last certain owner is this expression. It lasts to the end of
    // the whole statement, so it is still there while the window is created and opened.
    createHeroColorUpPopup(*madeUpHero(hero, std::stoi(args[1]), std::stoi(args[2])), 1)->open();
    return std::nullopt;
}

Result heroStarUp(const Args& args) {
    // Builds the hero twice, with one star between the two: for star 3, `after` has star 3 and
    // `before` has star 2. Only `after` goes through madeUpHero and its checks, while `before`
    // serves just for its battle stats, against which the window shows the gain.
    const HeroDescription& hero = heroById(args[0]);
    const int star = std::stoi(args[1]);
    const int color = std::stoi(args[2]);
    const auto after = madeUpHero(hero, star, color);
    // The star before may lie below the hero's first, as star 1 has none before it.
    const auto before = make<HeroEntry>(&hero, HeroEntrySourceData(unitAt(hero.id, star - 1, color)));
    createHeroStarUpPopup(*after, before->getBasicBattleStats(), 1)->open();
    return std::nullopt;
}

Result titanStarUp(const Args& args) {
    // Follows heroStarUp with titans: for star 4 the stats before come from a titan at star 3.
    // Colour is not an argument here, so both records take the default of unitAt.
    const TitanDescription& titan = titanById(args[0]);
    const int star = std::stoi(args[1]);
    const auto before = make<TitanEntry>(&titan, TitanEntrySourceData(unitAt(titan.id, star - 1)));
    // An owned titan's entry works out its power, as after a real new star; a plain one carries the power
    // that the server gave, which a made-up record lacks.
    const auto after = make<PlayerTitanEntry>(&titan, PlayerTitanEntrySourceData(unitAt(titan.id, star)));
    // Checked on the finished entry, since the star is resolved there. Only the new star has to
    // exist; the one before it gives nothing but stats, so star 1 is accepted with a record at
    // star 0 behind it.
    if (!after->star())
        throw std::invalid_argument(concat("titan ", titan.id, " has no star ", star));
    createTitanStarUpPopup(*after, before->getBasicBattleStats(), 1)->open();
    return std::nullopt;
}

/// A battle on the open raid stage, with a team gathered for its boss.
Result startRaidBattle() {
    // Two lookups can come back empty, the active raid and its active stage. The conditional joins
    // them into one null stage, so both cases end in the same answer.
    RaidModel* raid = core().raids->model().getActive();
    RaidStage* stage = raid ? raid->getActive() : nullptr;
    if (!stage)
        return "no raid stage is open";
    const BossDescription& boss = *stage->desc.boss;
    const auto gathering = make<BossTeamGatherPopupMediator>(*boss.battleStats, boss,
                                                             MechanicId{std::string(RaidsLib::MECHANIC_ID)});
    // getActive gave a bare pointer, and the team window can stay open for any length of time. The
    // Ref keeps this stage alive until the listener runs, and the battle is then fought on the
    // stage that was open when the command was given.
    const Ref<RaidStage> fought(stage);
    gathering->signal_teamGatherComplete.addOnce(gathering, [fought](TeamGatherPopupMediator& done) {
        // Unlike in startMission, the window does not wait for the request: it is closed as soon
        // as the start has been handed to the raid service.
        core().raids->service().startBattle(*fought);
        done.close();
    });
    gathering->open();
    return std::nullopt;
}

/// An update of the offers as if it had come with a server answer.
Result updateOffers(CommandResultSpecialOfferUpdateData updates) {
    // Takes the same structure that carries offer changes in a command's result, so updating and
    // removing differ only in the field filled in: `updated` with whole records, or `ended` with
    // ids.
    GameModel::player().specialOffer->applyUpdates(updates);
    return std::nullopt;
}

/// The record of a sample offer: soul stones of hero 12 for stamina spent.
Json energySpentOffer(int id) {
    // Only the fields shared by the two sample offers are set here, and the callers add the rest
    // to their own copy. The hero's id is a string because it is an object key, and JSON keys are
    // always strings.
    const Json fragment = Json::object({{"fragmentHero", Json::object({{"12", 1}})}});
    return Json::object({{"clientData", nullptr},
                         {"id", id},
                         {"offerType", "energySpent"},
                         {"offerData", Json::object({{"reward", fragment}, {"energyDelta", 6}})}});
}

Result updateOfferTimer(const Args& args) {
    // The timer sample always has id 1 and the limit sample id 2, so the two are told apart, and
    // specialOffer_remove can be given either number.
    Json offer = energySpentOffer(1);
    // The end is given relative to the server's clock, so the argument is the time left: with the
    // default of 5 the offer ends five units of serverNow() from now, and a negative number gives
    // an end already past.
    offer.set("endTime", serverNow() + std::stoi(args[0]));
    // Indexing yields the nested object itself and not a copy, so this adds a field to the offer's
    // own data beside the reward set by energySpentOffer.
    offer["offerData"].set("saveData", true);
    return updateOffers({.updated = {offer}});
}

Result updateOfferLimit(const Args& args) {
    // Works like updateOfferTimer, but with a progress in place of an end time. The saved data is
    // an empty array here, where the timer's offer has `true`.
    Json offer = energySpentOffer(2);
    offer["offerData"].set("saveData", Json::array());
    const auto fragments = [](int amount) {
        return Json::object({{"fragmentHero", Json::object({{"12", amount}})}});
    };
    // The limit and the current amount have the same shape, which is why one lambda makes both.
    // With the default argument of 4 the record reads 4 soul stones out of 30. The argument is
    // passed on as it is, without being held to the limit.
    offer.set("extraData",
              Json::object({{"limit", fragments(30)}, {"current", fragments(std::stoi(args[0]))}}));
    return updateOffers({.updated = {offer}});
}

Result listOffers(const Args&) {
    std::vector<std::string> lines;
    for (const Ref<PlayerSpecialOfferEntry>& entry : GameModel::player().specialOffer->unsafeList())
        lines.push_back(entry->toString());
    // With no offers the command answers nothing at all instead of an empty text. Writing Result()
    // rather than nullopt lets both branches of the conditional convert to one type.
    return lines.empty() ? Result() : join(lines, "\n");
}

/// The day's refresh, without moving the time of the next change of day.
Result nextDayReset(const Args&) {
    // The notice comes up first and does not depend on the request for the new day's state that
    // follows it.
    PopupList::instance().message(translate("UI_POPUP_MESSAGE_DAY_RESET"));
    core().commandManager->playerCommands->userResetDay();
    return std::nullopt;
}

/// The team window of the arena's defence, whose team is then sent as the new defence.
Result setArenaHeroes(const Args&) {
    const auto gather = make<TeamGatherByActivityPopupMediator>(MechanicStorage::ARENA);
    // The listener captures nothing and works on the window passed to it. It sends the team as
    // descriptions, where the start of a mission takes the player's own entries, and the window
    // closes once the command has been carried out.
    gather->signal_teamGatherComplete.addOnce(gather, [](TeamGatherPopupMediator& team) {
        sendCommand<CommandArenaSetHeroes>(team.descriptionList())
            ->onClientExecute(&team, &PopupMediator::close);
    });
    gather->open();
    return std::nullopt;
}

/// Gathers a team of the player's titans, and does no more with it.
class TitanTeamGatherPopupMediator : public TeamGatherPopupMediator {
protected:
    // Replaces only the list to choose from, and the rest of the team window works as for heroes.
    // The command that opens it attaches no listener to the completed team, which is why nothing
    // is sent.
    UnitList getAllHeroes() const override { return playableTitans(); }
};

Result heroSelector(const Args&) {
    // The window is given the descriptions of the heroes and not the player's entries, so the
    // owned entries serve here only to decide which heroes are on offer. A player without heroes
    // opens it with an empty list.
    std::vector<const HeroDescription*> heroes;
    for (const Ref<PlayerHeroEntry>& entry : GameModel::player().heroes->getList())
        heroes.push_back(entry->hero());
    make<HeroSelectorPopup>(std::move(heroes))->open();
    return std::nullopt;
}

/// A won arena battle of five heroes, with their damage, as a record of the battle's statistics holds it.
Result arenaVictory(const Args&) {
    // The attackers' keys are hero ids and match the five ids in the loop below. Whoever changes
    // the team must change both, or the damage would belong to heroes who are not shown.
    const Json damage = Json::parse(R"({"attackers": {"8": 3521, "1": 5759, "4": 2503, "5": 5748, "7": 843},
        "defenders": {"2": 5612, "3": 1260, "12": 4083, "13": 10669}})");
    const auto outcome = make<MultiBattleResult>();
    // Each attacker joins the hero's description from the static data with the entry looked up
    // among the player's own heroes under the same id.
    for (const int id : {8, 1, 4, 5, 7})
        outcome->attackers.push_back(make<HeroEntryValueObject>(&heroById(std::to_string(id)),
                                                                GameModel::player().heroes->getById(id)));
    outcome->battleStatistics = BattleDamageStatistics::deserialize(damage);
    outcome->setVictory(3);
    const auto result = make<ArenaBattleResultValueObject>();
    result->result = outcome;
    result->win = true;
    result->stars = 3;
    result->reward.emplace(
        Json::parse(R"({"gold": 495, "experience": 60, "gear": {"1": 1, "2": 2, "3": 12}})"));
    // Old and new place are both the player's present one, so the window shows a win that moves
    // the player nowhere. The place is part of the arena's state, which is one reason why the
    // command stands behind the arena's gate.
    result->oldPlace = result->newPlace = GameModel::player().arena->getPlace();
    // The result goes along as a Ref, stored with that type in the std::any, so it lives on after
    // this function has dropped its own.
    navigateOrRefuse(ArenaVictoryPopup::WINDOW_NAME, result);
    return std::nullopt;
}

Result missionDefeat(const Args&) {
    // Built without attackers or statistics: the defeat flag is all that is set before the window
    // is shown as for a campaign mission.
    const auto outcome = make<MultiBattleResult>();
    outcome->setDefeat(true);
    MissionDefeatPopupMediator::show(outcome, MechanicStorage::MISSION);
    return std::nullopt;
}

Result mailMultiFarm(const Args&) {
    // The reward exists only for display. It is turned into the form that the window lists, and
    // nothing is farmed from the mailbox or added to the player.
    RewardData reward;
    reward.addRawData(Json::parse(R"({"gear": {"1": 1, "2": 2, "3": 12}})"));
    openPopup<PlayerMailMultifarmPopup>({}, reward.outputDisplay());
    return std::nullopt;
}

/// The question whether to play on the platform account's game, for a made-up player; both answers only
/// close.
Result recovery(const Args&) {
    UserDto user;
    // The id type is made from a Json value, as in a server's answer, so the plain number has to
    // be wrapped first.
    user.id = UserId::valueOf(Json(23123));
    user.borderId = 0;
    user.border = Json::object({{"icon", "base_border.png"}});
    user.avatar = Json::object({{"icon", "creep_1005.png"}});
    user.avatarId = 30;
    user.level = 31;
    user.name = "BlaBla";
    AskUseSyncUserDialog::create(&user, {}, {})->open();
    return std::nullopt;
}

/// A league that the static data lacks would be asked for by the league's windows, and refused.
Result arenaParams(const Args& args) {
    // Only the league is checked against the static data. The other two numbers go to the service
    // in the order they were typed, and the last of them may be left out, in which case it is 0.
    const int league = std::stoi(args[0]);
    if (!core().arena->lib().byId(ArenaLeagueId::valueOf(league)))
        throw std::invalid_argument(concat("there is no league ", league));
    core().arena->service().setParams(league, std::stoi(args[1]), std::stoi(args[2]));
    return std::nullopt;
}

/// The integer at the start of the text, past blanks: decimal, or hexadecimal after "0x". "12abc" is 12.
std::optional<int> leadingInteger(std::string_view text) {
    // std::from_chars does not skip blanks as the older conversions do, so they are removed by
    // hand. The cast matters: std::isspace is undefined for a negative char, which a byte outside
    // ASCII can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    int base = 10;
    // std::from_chars does not accept the "0x" prefix even in base 16 and would read just the 0,
    // so the prefix is cut off here. "0x1F" leaves "1F" and gives 31. "0x" alone leaves nothing to
    // read and gives no value.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    int value = 0;
    // Reading stops at the first character that is not a digit of the base, and `end`, which marks
    // that place, is not looked at, so a tail is ignored. Text without a leading number gives an
    // error, and so does one that does not fit an int, such as "99999999999". A leading plus sign
    // is an error as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

/// A product that the player's list lacks sends nothing, and says so.
Result pushBillingTest(const Args& args) {
    // The argument is declared as a string, so it arrives here unconverted and may be any text.
    // Text without a number and a number that matches no product both end as a null description,
    // and so share the one answer below.
    const std::optional<int> id = leadingInteger(args[0]);
    const PlayerBillingDescription* billing = id ? GameModel::player().billingData->getById(*id) : nullptr;
    if (!billing)
        return concat("the player has no store product ", args[0]);
    core().commandManager->debug->pushBillingTest(*billing);
    return std::nullopt;
}

/// A window of the adventure that runs: the map takes its id, the rating its model. The map is drawn from
/// the adventure's own file, which only an adventure whose own window is the map has.
ConsoleCommand::Method activeAdventureWindow(std::string key) {
    return [key](const Args&) -> Result {
        // The running adventure is looked up at each call, since the one that was active when the
        // list was built may have ended.
        AdventureModel* active = core().events->adventure->model->getActive();
        // The order of the branches matters. Without an adventure there is nothing to read, and
        // the rating is dealt with before the question of the map, since it needs none. Only then
        // is the adventure's own window compared with the map; an adventure without a button
        // description is not refused.
        if (!active)
            PopupList::instance().notOpenYet("adventure");
        else if (key == AdventureWindowKeys::RATING)
            navigateOrRefuse(key, Ref<AdventureModel>(active));
        else if (const auto& button = active->desc->buttonDescription;
                 button && button->openWindow != AdventureWindowKeys::MAP)
            return concat("The running adventure, ", active->desc->label, ", has no map");
        else
            navigateOrRefuse(key, active->id());
        return std::nullopt;
    };
}

using clan_war::ClanWarFortificationId;
using clan_war::ClanWarSlot;
using clan_war::ClanWarSlotId;
using clan_war::ClanWarTeams;
using clan_war::ClanWarType;
using clan_war::ClanWarUnitTeam;

/// The war between servers as the client holds it.
clan_war::ClanWarModel& globalWar() {
    return core().clanWar->getModel(ClanWarType::GLOBAL);
}

/// A slot on the enemy's map of the war between servers under way; one that the static data lacks fails.
ClanWarSlot& enemySlot(int id) {
    // Reads the current war directly, so it may be used only while one is under way. The commands
    // that come here, teamGatherEnemy and clanWarAttack, stand behind noWarUnderWay for that
    // reason.
    return globalWar().getCurrentWar().attack->getSlot(ClanWarSlotId::valueOf(id));
}

std::vector<ClanWarUnitTeam> teamsOf(const ClanWarSlot& slot) {
    std::vector<ClanWarUnitTeam> teams;
    // The order is the team's place in the slot, counted from 0, and the first place without a
    // team ends the loop. A slot with teams at 0 and 1 gives two. They are copied, so the result
    // no longer depends on the slot.
    for (size_t order = 0; const ClanWarUnitTeam* team = slot.getTeamByOrder(order); ++order)
        teams.push_back(*team);
    return teams;
}

/// The windows of a fortification take its description for granted.
const ClanWarFortificationId* fortificationById(const std::string& id) {
    // An id object is obtained for the number first, and only the library tells whether such a
    // building exists. That is why the check asks for the description and not whether the id is
    // null.
    const ClanWarFortificationId* fortification = ClanWarFortificationId::valueOf(std::stoi(id));
    if (!globalWar().lib->getFortificationById(fortification))
        throw std::invalid_argument(concat("there is no fortification ", id));
    return fortification;
}

clan_war::IClanWarService& globalService() {
    return core().clanWar->getService(ClanWarType::GLOBAL);
}

/// The clan's plan for the war between servers is open to it once it takes part, as the war's summary,
/// read at every login, says.
Result noPartInTheWar() {
    // The clan is asked about first, so a player without one hears that, and not that the clan
    // takes no part. The stricter gates below start from this one, so each needs to add only its
    // own condition.
    if (Result closed = noClan())
        return closed;
    if (!globalWar().briefInfo->clanWarEnable())
        return "the player's clan takes no part in the war between servers";
    return std::nullopt;
}

/// The maps, their slots and the attacks are there only while a war runs.
/// In the hours before a war starts the sandbox keeps its plan shut, as the war's screen shows it.
Result planLocked() {
    if (Result closed = noPartInTheWar())
        return closed;
    const clan_war::ClanWarBriefInfo& brief = *globalWar().briefInfo;
    // Either condition opens the plan: a defence that may already be set for the next war, or a
    // war that is running. It is refused only when both are false.
    if (!brief.nextWarDefenceEnable() && !brief.hasCurrentWar())
        return "the plan is locked until the war starts";
    return std::nullopt;
}

Result noWarUnderWay() {
    // Stricter than planLocked: a defence that is open for the next war does not count here,
    // because the attack commands need the slots of a war that is running.
    if (Result closed = noPartInTheWar())
        return closed;
    if (!globalWar().briefInfo->hasCurrentWar())
        return "no war between servers is under way";
    return std::nullopt;
}

/// The heroes from `first` on, by id, whether the player owns them or not.
UnitList heroesFrom(int first, int count) {
    // Takes consecutive ids: first 6 and count 5 give heroes 6 to 10. The heroes come from the
    // static data, which is why ownership plays no part.
    UnitList team;
    for (int id = first; id < first + count; ++id)
        team.push_back(DataStorage::hero().getHeroById(id));
    return team;
}

/// A team against each of the slot's, the first the campaign's. It sends nothing.
Ref<ClanWarAttackTeamsGatherPopupMediator> enemyTeamsGather(ClanWarTeams enemies) {
    // The list must not be empty, because the player's team is written to teams[0] below, and with
    // no enemies that element would not exist.
    if (enemies.empty())
        throw std::invalid_argument("the slot has no defending teams");
    // One place for each enemy team, sized while `enemies` still holds them; the return statement
    // moves them away. The places after the first stay empty for the player to fill. Without a
    // saved campaign team the first is empty too.
    std::vector<UnitList> teams(enemies.size());
    teams[0] =
        GameModel::player().heroes->teamData->getByActivity(MechanicStorage::MISSION).value_or(UnitList{});
    return make<ClanWarAttackTeamsGatherPopupMediator>(std::move(enemies), std::move(teams));
}

Result teamGatherEnemy(const Args&) {
    // Always takes slot 1 of the enemy's map, and is answered with an error when that slot has no
    // teams.
    enemyTeamsGather(teamsOf(enemySlot(1)))->open();
    return std::nullopt;
}

/// One team for each defending team of the slot: five heroes by id for a team that still stands, from hero
/// 1 on, and an empty one for a team that is beaten. An attack that the attack window refuses is answered in
/// the window's words before anything is sent; a war not read yet is read in the attack's own request.
Result clanWarAttack(const Args& args) {
    // Prepares the attack in three steps: it finds the slot, asks for a refusal if the war has
    // been read, and then matches a team to each defending one. For three defending teams of which
    // the second is beaten, it sends heroes 1 to 5, an empty team, and heroes 6 to 10.
    const ClanWarSlot& slot = enemySlot(std::stoi(args[0]));
    // The refusal is worked out from the war's state, so it can be asked for only once that state
    // has been read. Skipping it does not hold the attack back.
    if (globalWar().currentWar->ready().isReady())
        if (std::string refusal = clan_war::attackRefusal(ClanWarType::GLOBAL, slot); !refusal.empty())
            return refusal;
    std::vector<UnitList> teams;
    // The id of the last hero given out. It makes sure that no hero stands in two of the teams.
    int lastHero = 0;
    for (const ClanWarUnitTeam& enemy : teamsOf(slot)) {
        // One living unit is enough for a team to stand. A unit without a state counts as alive,
        // and a team without units counts as beaten, as any_of is false for an empty range.
        const bool standing = std::ranges::any_of(
            enemy, [](const UnitSourceData& unit) { return !unit.state || !unit.state->isDead; });
        // The empty team is a placeholder: the teams are matched to the defenders by position, so
        // leaving it out would shift each later team to the wrong opponent.
        teams.push_back(standing ? heroesFrom(lastHero + 1, TeamGatherPopupMediator::MAX_TEAM_SIZE)
                                 : UnitList{});
        // Only a standing team uses up heroes, so the next one goes on with the following id and
        // leaves no gap for a beaten team.
        if (standing)
            lastHero += TeamGatherPopupMediator::MAX_TEAM_SIZE;
    }
    globalService().attack(slot.desc.id, teams);
    return std::nullopt;
}

/// The heroes 1 to 15 in three teams, whichever the player owns.
Result setDefenceTeam(const Args&) {
    std::vector<UnitList> teams;
    // The teams follow from 5 * team + 1: team 0 starts at hero 1, team 1 at 6 and team 2 at 11,
    // so no hero appears twice.
    for (int team = 0; team < 3; ++team)
        teams.push_back(heroesFrom(5 * team + 1, 5));
    globalService().setDefenceTeam(teams, UnitType::HERO);
    return std::nullopt;
}

/// A slot that the static data lacks fails here, and sends nothing.
Result fillSlot(const Args& args) {
    // As with the fortifications, the id object alone does not prove that the slot exists, so the
    // library is asked before the request is sent.
    const ClanWarSlotId* slot = ClanWarSlotId::valueOf(std::stoi(args[0]));
    if (!globalWar().lib->getSlotById(slot))
        throw std::invalid_argument(concat("there is no slot ", args[0]));
    // The slot is filled in the name of the user who is logged in; the command has no argument for
    // another member.
    globalService().fillSlot(slot, core().account->model().currentUserId());
    return std::nullopt;
}

/// The sandbox starts a test war only for the caller's own clan as the attackers.
Result notOwnClan(int attackers) {
    // Reads the id without testing for a clan, so it may run only after noClan has passed. Both
    // commands that use it, clanWarStart and globalClanWarStart, are wrapped in that gate.
    const int own = GameModel::player().clan->clan()->id();
    if (attackers != own)
        return concat("the attackers must be the player's own clan, ", own, ", not ", attackers);
    return std::nullopt;
}

/// Pairs two clans in a war between servers; the answer says nothing that the client keeps.
Result globalClanWarStart(const Args& args) {
    if (Result refused = notOwnClan(std::stoi(args[0])))
        return refused;
    // Sent by its name with plain JSON arguments, without a command class of its own, as there is
    // no answer to process. The defenders' id is not checked here.
    sendCommand("globalClanWarTestMakeWar",
                Json::object({{"attackersId", std::stoi(args[0])}, {"defendersId", std::stoi(args[1])}}));
    return std::nullopt;
}

// Both fortification commands are made from this one: true gives the window for attacking an enemy
// building, and false the one for defending. The flag is fixed when the list is built, while the
// building's id is read at each call.
ConsoleCommand::Method fortificationWindow(bool enemy) {
    return [enemy](const Args& args) -> Result {
        make<clan_war::ClanWarFortificationPopupMediator>(ClanWarType::GLOBAL, fortificationById(args[0]),
                                                          enemy)
            ->open();
        return std::nullopt;
    };
}

ConsoleCommand command(std::string name, std::string help, ConsoleCommand::Method method,
                       std::vector<Arg> args = {}, std::vector<std::string> defaults = {}) {
    // The order changes on the way: the list below gives the help text before the method, so that
    // long lambdas come last, and the structure takes the method before the help. The defaults
    // belong to the last arguments: replay has three arguments and two defaults, which are for the
    // version and the type, so its id must be given.
    return {std::move(name), std::move(method), std::move(help), std::move(args), std::move(defaults)};
}

/// The commands that show nothing of their own: they run under the tutorial's lock too. A new command opens a
/// window until it is named here.
const std::set<std::string_view> OPENS_NO_WINDOW = {"log",
                                                    "arenaParams",
                                                    "traceBattleLog",
                                                    "battleVersion",
                                                    "toggleInterpreter",
                                                    "superFastBattle",
                                                    "startRecording",
                                                    "stopRecording",
                                                    "showBattleEffects",
                                                    "specialOffer_update_timer",
                                                    "specialOffer_update_limit",
                                                    "specialOffer_remove",
                                                    "specialOffer_list",
                                                    "restart",
                                                    "closeAll",
                                                    "contextDispose",
                                                    "printTextures",
                                                    "autoPopup_resetSharedObject",
                                                    "testTrace_heroDesc"};

/// The tutorial's lock lies over every window, so one opened beneath it would take no touch and no back key.
Result tutorialHoldsTheInput() {
    // Asked at each call, since the lock comes and goes with the tutorial's steps. The same
    // command is refused during such a step and works after it.
    if (Tutorial::overlay().inputIsBlocked())
        return "the tutorial holds the input: finish its step first, then ask for the window";
    return std::nullopt;
}

std::vector<ConsoleCommand> gatedByTheTutorial(std::vector<ConsoleCommand> commands) {
    // The loop variable is a reference because each method is replaced in place: it is moved into
    // a new function that asks the tutorial first. This gate ends up outside the command's own, so
    // during a locked step the player hears about the tutorial and not about a missing clan.
    for (ConsoleCommand& each : commands)
        if (!OPENS_NO_WINDOW.contains(each.name))
            each.method = gated(tutorialHoldsTheInput, std::move(each.method));
    return commands;
}

} // namespace

// The whole list is made anew at each call, and the caller owns it. To add a command, add an entry
// here; name it in OPENS_NO_WINDOW too if it opens no window, otherwise the tutorial's lock will
// hold it back.
std::vector<ConsoleCommand> consoleCommands() {
    return gatedByTheTutorial({
        command("version", "client version",
                [](const Args&) -> Result {
                    PopupList::instance().message(GameContext::instance().appVersion());
                    return std::nullopt;
                }),
        command("error", "simulate an error",
                [](const Args& args) -> Result {
                    // The two texts are samples, and the argument decides the last parameter: 0
                    // gives false, and any other number gives true.
                    PopupList::instance().error("1", "2", std::stoi(args[0]) != 0);
                    return std::nullopt;
                },
                {Arg::Int}),
        command("log", "Write the text to the log",
                [](const Args& args) -> Result {
                    // The text goes both to the log and back as the answer, so it can be seen at
                    // once that the command ran.
                    logger.debug(args[0]);
                    return args[0];
                },
                {Arg::String}),
        command("testDialog_levelUp", "Team level-up window",
                [](const Args& args) -> Result {
                    // Both levels go through teamLevel, so a level that the table lacks throws
                    // before the window is made.
                    make<LevelUpPopupMediator>(teamLevel(std::stoi(args[0])), teamLevel(std::stoi(args[1])))
                        ->open();
                    return std::nullopt;
                },
                {Arg::Int, Arg::Int}),
        command("heroSelector", "open the hero selection window", heroSelector),
        command("teamGather", "open the team selection window",
                [](const Args&) -> Result {
                    // The vector holds two empty teams, so the window opens for gathering two.
                    make<MultiTeamGatherPopupMediator>(std::vector<UnitList>(2))->open();
                    return std::nullopt;
                }),
        command("teamGatherEnemy", "open the team selection window", gated(noWarUnderWay, teamGatherEnemy)),
        command("teamGatherTitan", "open the team selection window",
                [](const Args&) -> Result {
                    make<TitanTeamGatherPopupMediator>()->open();
                    return std::nullopt;
                }),
        command("showRewardPopup", "showRewardPopup",
                [](const Args&) -> Result {
                    RewardData reward;
                    reward.addRawData(Json::parse(R"({"coin": {"8": 50, "9": 50, "10": 50}})"));
                    openPopup<RewardPopup>({}, std::move(reward), nullptr);
                    return std::nullopt;
                }),
        command("testDialog_arenaVictory", "Arena victory window", gated(arenaOpens(), arenaVictory)),
        command("testDialog_missionDefeat", "Mission defeat window", missionDefeat),
        command("testDialog_mailMultiFarm", "Mail multi-farm window", mailMultiFarm),
        command("recovery", "Account recovery window", recovery),
        command("arenaLocked", "arenaLocked",
                [](const Args&) -> Result {
                    ArenaLockedPopup::show({});
                    return std::nullopt;
                }),
        command("arenaParams", "arenaSetParams", arenaParams, {Arg::Int, Arg::Int, Arg::Int}, {"0"}),
        command("testBalance", "Run battles automatically and gather statistics for balancing the heroes",
                [](const Args& args) -> Result {
                    make<BattleTestStatsPopupMediator>(GameModel::player(), args[0])->open();
                    return std::nullopt;
                },
                {Arg::String}, {""}),
        command("testDialog_rewardHero", "Hero reward window",
                [](const Args& args) -> Result {
                    const int shards = std::stoi(args[1]);
                    // 0 is the whole hero; below it, no count that a reward gives.
                    if (shards < 0)
                        throw std::invalid_argument(concat("no reward gives ", shards, " soul stones"));
                    make<RewardHeroPopup>(&heroById(args[0]), shards)->open();
                    return std::nullopt;
                },
                {Arg::Int, Arg::Int}),
        command("testDialog_heroColorUp", "Hero color-up window", heroColorUp, {Arg::Int, Arg::Int, Arg::Int},
                {"2"}),
        command("testDialog_heroStarUp", "Hero star-up window", heroStarUp, {Arg::Int, Arg::Int, Arg::Int},
                {"2"}),
        command("testDialog_titanStarUp", "Titan star-up window", titanStarUp, {Arg::Int, Arg::Int}),
        command("testDialog_titanReward", "Titan reward window",
                [](const Args& args) -> Result {
                    createRewardTitanPopup(&titanById(args[0]))->open();
                    return std::nullopt;
                },
                {Arg::Int}),
        command("testDialog_heroRuneList", "The forge's list of heroes with runes",
                [](const Args&) -> Result {
                    PopupList::instance().dialog_hero_rune_list();
                    return std::nullopt;
                }),
        command(
            "testDialog_clanEditIcon", "Clan emblem editing window",
            [](const Args&) -> Result {
                make<ClanEditIconPopupMediator>(GameModel::player(), ClanIconValueObject{}, false)->open();
                return std::nullopt;
            }),
        command("testDialog_clan_search", "Clan search window",
                gated(noClanSearch,
                      [](const Args&) -> Result {
                          make<ClanSearchPopupMediator>(GameModel::player())->open();
                          return std::nullopt;
                      })),
        command("testDialog_clan_info", "Clan info window",
                gated(noClan,
                      [](const Args&) -> Result {
                          make<ClanInfoPopupMediator>(GameModel::player())->open();
                          return std::nullopt;
                      })),
        command("testDialog_clan_itemForActivity", "Window for trading gear for activity points",
                [](const Args&) -> Result {
                    make<ClanItemForActivityPopupMediator>(GameModel::player())->open();
                    return std::nullopt;
                }),
        command("message", "System message window",
                [](const Args&) -> Result {
                    openPopup<MessagePopup>({}, translate("UI_MESSAGE_POPUP_RELOAD"), "", false);
                    return std::nullopt;
                }),
        command("testDialog_specialShopWelcome", "Merchant of rarities welcome window",
                [](const Args&) -> Result {
                    openPopup<SpecialShopWelcomePopup>({});
                    return std::nullopt;
                }),
        command("testDialog_specialShop", "Shop of rarities window",
                [](const Args&) -> Result {
                    // Asked before opening, so that the absence of a merchant is answered in the
                    // console; openAvailable is reached only when there is one.
                    if (!GameModel::player().specialShop->model->getAvailableMerchant())
                        return "no merchant of rarities is in now";
                    SpecialShopPopupMediator::openAvailable();
                    return std::nullopt;
                }),
        command("testDialog_promo", "Promo codes window",
                [](const Args&) -> Result {
                    openPopup<PromoCodesPopup>({});
                    return std::nullopt;
                }),
        command("testDialog_vipLevelUp", "Billing purchase window",
                [](const Args& args) -> Result {
                    const int vip = std::stoi(args[0]);
                    // Of a level that the table lacks, the window would show the perks of another.
                    if (!DataStorage::level().getVipLevel(vip))
                        throw std::invalid_argument(concat("there is no VIP level ", vip));
                    make<VipLevelUpPopupMediator>(GameModel::player(), vip)->open();
                    return std::nullopt;
                },
                {Arg::Int}),
        command("testDialog_settings", "Settings dialog", navigate("settings")),
        command("testDialog_missionVictory", "Mission victory window",
                [](const Args&) -> Result {
                    // Goes to the navigator directly, without the check for an executor, and wraps
                    // the made-up result in MissionVictory, which is the type that this window's
                    // data has.
                    view().navigator->navigateTo("MissionRewardPopup", {},
                                                 MissionVictory{madeUpMissionVictory()});
                    return std::nullopt;
                }),
        command("replay", REPLAY_HELP,
                [](const Args& args) -> Result {
                    // The version 0 and the empty type are the defaults, and stand for the
                    // replay's own, as the help text says. The type is checked while the arguments
                    // are put together, so with an unknown one no command is sent.
                    sendCommand<CommandBattleStartReplay>(args[0], std::stoi(args[1]), battleType(args[2]));
                    return std::nullopt;
                },
                {Arg::String, Arg::Int, Arg::String}, {"0", ""}),
        command("instantReplay", REPLAY_HELP,
                [](const Args& args) -> Result {
                    sendCommand<CommandBattleInstantReplay>(args[0], std::stoi(args[1]), battleType(args[2]));
                    return std::nullopt;
                },
                {Arg::String, Arg::Int, Arg::String}, {"0", ""}),
        command("testInstantBattle", "bla",
                [](const Args& args) -> Result {
                    sendCommand<CommandTestBattleInstant>(std::stoi(args[0]), battleType(args[1]));
                    return std::nullopt;
                },
                {Arg::Int, Arg::String}, {"0", ""}),
        command("testBattleStart", "bla",
                [](const Args& args) -> Result {
                    sendCommand<CommandTestBattleStart>(std::stoi(args[0]), battleType(args[1]));
                    return std::nullopt;
                },
                {Arg::Int, Arg::String}, {"0", ""}),
        command("replayTower", "Show a tower replay",
                [](const Args& args) -> Result {
                    // The same command as for a mission's replay, with its two flags spelled out;
                    // replayMission leaves both at their defaults.
                    sendCommand<CommandMissionReplay>(args[0], false, true);
                    return std::nullopt;
                },
                {Arg::String}),
        command("replayMission", "Show a mission replay",
                [](const Args& args) -> Result {
                    sendCommand<CommandMissionReplay>(args[0]);
                    return std::nullopt;
                },
                {Arg::String}),
        command("inspect", INSPECT_HELP, inspect, {Arg::String, Arg::Int, Arg::String}, {"", "0", ""}),
        command("traceBattleLog", "trace the last battle's log",
                [](const Args&) -> Result {
                    // One battle command can leave several logs, and each is printed in turn.
                    // Without any, the loop does nothing and the command stays silent.
                    for (const std::string& log : BattleThread::takeLastLogs())
                        battle::ReplayPrinter::print(log);
                    return std::nullopt;
                }),
        command("battleVersion", "Battle version",
                [](const Args&) -> Result { return std::to_string(battle::Version::current()); }),
        command("toggleInterpreter", "Switch between the fast and the interpreted battle",
                [](const Args&) -> Result { return "The fast, compiled battle is in use"; }),
        command("superFastBattle", "Speed up battles many times over by default",
                [](const Args&) -> Result {
                    toggleSuperFast();
                    return std::nullopt;
                }),
        command("textDialog_missionStart", "Start window of the given mission", startMission, {Arg::Int},
                {"35"}),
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
                    // The speed is set before the replay begins, so that its battles already start
                    // with it. It is the same shared setting that superFastBattle changes, and it
                    // stays at 21 after this command has returned.
                    BattleDebugSettings::instance().DEFAULT_TIME_SCALE = 21;
                    ClickLoger::startReplay();
                    return std::nullopt;
                }),
        command("testVerification", "Batch testing of validation",
                [](const Args&) -> Result {
                    make<BattleTestVerificationPopupMediator>(GameModel::player())->open();
                    return std::nullopt;
                }),
        command("showBattleEffects", "Toggle the text display of the effects put on heroes",
                [](const Args&) -> Result {
                    // A reference into the switches shared with the battle's view, so flipping it
                    // changes the setting itself. The inspector's switch lives in the same object,
                    // but the two are independent.
                    bool& shown = global<BattleViewSwitches>().showEffects;
                    shown = !shown;
                    return concat("Effects are now ", shown ? "shown" : "hidden");
                }),
        command("gdpr", "gdpr", navigate("gdpr")),
        command("summer_sale", "Summer sale dialog",
                [](const Args&) -> Result {
                    // The sale's window closes at once while no sale runs.
                    const auto* sale = OfferGroupType::valueOf(SummerSaleWindows::OFFER_GROUP_TYPE);
                    if (core().events->specialOffer->model().byGroup(sale).timeLeft() <= 0)
                        return "no summer sale runs";
                    navigateOrRefuse(SummerSaleWindows::WINDOW_NAME);
                    return std::nullopt;
                }),
        command("arenaDefense", "arenaDefense", gated(leaguesOpen(), navigate("arenaDefense"))),
        command("arenaEnemy", "arenaEnemy", gated(leaguesOpen(), navigate("arena_league_select_enemy"))),
        command("arenaRules", "arenaRules", navigate("arenaLeaguesRules")),
        command("arenaTop", "arenaTop", gated(leaguesOpen(), navigate("arenaLeagueTopPopup"))),
        command("arenaPresentation", "arenaPresentation", navigate("arena_league_presentation")),
        command("web", "web",
                [](const Args& args) -> Result {
                    // Without an address, the page that the news feed shows.
                    navigateOrRefuse("webView", args[0].empty() ? core().newsFeed->templateUrl() : args[0]);
                    return std::nullopt;
                },
                {Arg::String}, {""}),
        command("newsFeed", "newsFeed", navigate("newsFeed")),
        command("specialOffer_update_timer", OFFER_HELP, updateOfferTimer, {Arg::Int}, {"5"}),
        command("specialOffer_update_limit", OFFER_HELP, updateOfferLimit, {Arg::Int}, {"4"}),
        command("specialOffer_remove", "Simulate removing an offer by its numeric id",
                [](const Args& args) { return updateOffers({.ended = {std::stoi(args[0])}}); }, {Arg::Int}),
        command("specialOffer_list", "List the active offers", listOffers),
        command("nextDayReset",
                "Simulate the server's scheduled day change. The time of the next reset is not updated",
                nextDayReset),
        command("setArenaHeroes", "Set the arena heroes", gated(arenaOpens(), setArenaHeroes)),
        command("restart", "restart the user",
                [](const Args&) -> Result {
                    core().account->service().restart("console");
                    return std::nullopt;
                }),
        command("closeAll", "Close everything, even what may not be closed",
                [](const Args&) -> Result {
                    GamePopupManager::closeAll();
                    return std::nullopt;
                }),
        command("contextDispose", "test losing the graphics context",
                [](const Args&) -> Result {
                    view().stage->loseContext();
                    return std::nullopt;
                }),
        command("printTextures", "printTextures",
                [](const Args&) -> Result {
                    // The figures are those of the last frame drawn, so the command measures what
                    // was on screen before it was called.
                    const RenderStats& drawn = view().stage->renderStats();
                    logger.debug("textures", drawn.textureBytes, "bytes on the GPU;", drawn.drawCalls,
                                 "draw calls and", drawn.quads, "quads in the last frame");
                    return std::nullopt;
                }),
        command("autoPopup_resetSharedObject",
                "reset the timers of the windows shown automatically at game start",
                [](const Args&) -> Result {
                    GameModel::player().sharedObjectStorage->debug_clearAll();
                    return std::nullopt;
                }),
        command("testTrace_heroDesc", "Hero description text",
                [](const Args& args) -> Result {
                    // The description goes to the clipboard and not into the answer, so the
                    // console shows nothing when it succeeds.
                    Application::instance().setClipboardText(heroDescriptionTrace(std::stoi(args[0])));
                    return std::nullopt;
                },
                {Arg::Int}),
        command("test_push", PUSH_HELP,
                [](const Args&) -> Result {
                    core().commandManager->debug->pushTest();
                    return std::nullopt;
                }),
        command("test_push_billing", PUSH_HELP, pushBillingTest, {Arg::String}),
        command("arenaDialog", "Arena dialog",
                gated(arenaOpens(),
                      [](const Args&) -> Result {
                          make<ArenaPopupMediator>(GameModel::player())->open();
                          return std::nullopt;
                      })),
        command("testDialog_grand", "Grand arena window",
                gated(grandOpens(),
                      [](const Args&) -> Result {
                          make<GrandPopupMediator>(GameModel::player())->open();
                          return std::nullopt;
                      })),
        command("testDialog_tower", "Tower dialog",
                gated(opensAt(MechanicStorage::TOWER, "the tower"), towerFloor)),
        command("quizStart", "quizStart",
                [](const Args&) -> Result {
                    PlayerQuizData& quiz = *GameModel::player().quizData;
                    if (!quiz.offer())
                        PopupList::instance().message(translate("UI_QUIZ_NOT_RUNNING"));
                    quiz.action_quizNavigateTo({});
                    return std::nullopt;
                }),
        command("event_map", "Event map window", activeAdventureWindow(AdventureWindowKeys::MAP)),
        command("event_rating", "Event rating window", activeAdventureWindow(AdventureWindowKeys::RATING)),
        command("event_ny_tree_upgrade", "New Year event tree growth window",
                [](const Args&) -> Result {
                    // The tree's window closes at once out of the season.
                    if (!GameModel::player().ny->offer())
                        return "the New Year's season is not on";
                    // The tree is the clan's: outside one, its decorations are refused.
                    if (Result none = noClan())
                        return none;
                    navigateOrRefuse("NYTreeUpgradePopup");
                    return std::nullopt;
                }),
        command("raidBoss", "raidBoss", navigate("raidBossAttack")),
        command("startRaidBattle", "startRaidBattle",
                [](const Args&) -> Result { return startRaidBattle(); }),
        command("clanWarStart", "clanWarStart",
                gated(noClan,
                      [](const Args& args) -> Result {
                          const int attackers = std::stoi(args[0]);
                          // With 0 the check uses the test attackers' id instead, since that is
                          // the clan which would attack. A player whose clan is another one is
                          // therefore refused when the argument is left out, and must type the own
                          // clan's id.
                          if (Result refused =
                                  notOwnClan(attackers ? attackers : ClanWarCommandList::TEST_ATTACKERS))
                              return refused;
                          // The number is passed on as typed, with 0 still 0: the check above puts
                          // in the test clan only for its own comparison.
                          clanWarCommands().clanWarTestStart(attackers, std::stoi(args[1]));
                          return std::nullopt;
                      }),
                {Arg::Int, Arg::Int}, {"0", "0"}),
        command("fortificationAttack", "open the window for attacking a building",
                gated(noWarUnderWay, fortificationWindow(true)), {Arg::Int}),
        command("fortificationDefense", "open the window for defending a building",
                gated(noWarUnderWay, fortificationWindow(false)), {Arg::Int}),
        command("fortificationPlan", "open the window for placing teams in a building",
                gated(noPartInTheWar,
                      [](const Args& args) -> Result {
                          // Stands behind noPartInTheWar and not planLocked, so the window can
                          // also be opened in the hours when the plan is still shut. The commands
                          // that change the plan have the stricter gate.
                          make<clan_war::ClanWarBuildingPlanPopupMediator>(ClanWarType::GLOBAL,
                                                                           fortificationById(args[0]))
                              ->open();
                          return std::nullopt;
                      }),
                {Arg::Int}),
        command("setDefenceTeam", "set the defense team", gated(planLocked, setDefenceTeam)),
        command("clanWarAttack", "attack a slot", gated(noWarUnderWay, clanWarAttack), {Arg::Int}),
        command("fillSlot", "put a defense in a slot", gated(planLocked, fillSlot), {Arg::Int}),
        command("enableMember", "enable yourself as a member of the clan war",
                gated(planLocked,
                      [](const Args&) -> Result {
                          // Acts only on the user who is logged in, and only switches the
                          // membership on; no argument reaches the call.
                          globalService().enableMember(core().account->model().currentUserId(), true);
                          return std::nullopt;
                      })),
        command("globalClanWarStart", "Match two clans and create a battle between them",
                gated(noClan, globalClanWarStart), {Arg::Int, Arg::Int}),
    });
}

} // namespace velmora
