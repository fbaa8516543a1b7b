/*
 * Logs the user in and turns the login's results, one JSON object keyed by command name, into the
 * state of the player and its sub-models. `init` connects the player to the command manager and
 * the account before it asks for the login. `onLoginComplete` then prepares the static data and
 * the clock, lets `fillPlayer` hand the sub-models their entries, and after that reports ready and
 * sets the alarm for the day's end. A later login takes the same path on the same `Player`, but
 * skips the static data and the controller once the library is ready.
 */
#include "game/player/game_model.h"

#include "base/game_timer.h"
#include "base/global.h"
#include "features/arena/model/player_arena_data.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/subscription.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/model/trials.h"
#include "features/chests/model/artifact_chest.h"
#include "features/chests/model/summoning_circle.h"
#include "features/clan/model/player_clan.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/mail/model/player_mail.h"
#include "features/new_year/model/new_year_data.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/shops/model/special_shop.h"
#include "features/social/model/player_friends.h"
#include "features/social/model/social_quest.h"
#include "features/titans/model/player_titan_data.h"
#include "features/tower/model/player_tower.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/device/platform_facade.h"
#include "game/markers/red_markers.h"
#include "game/offers/player_offers.h"
#include "game/player/avatar_data.h"
#include "game/player/day_reset.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/player_controller.h"
#include "game/server/command_manager.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/shell/error_controller.h"

namespace velmora {

// The controller stays null here: it is made in `onLoginComplete`, once the static data has been
// handed over.
GameModel::GameModel() : _player(make<Player>()), _nextDay(make<NextDayUpdatedManager>()) {}

GameModel& GameModel::instance() {
    return global<GameModel>();
}

CommandManager& GameModel::actionManager() const {
    return *core().commandManager;
}

GameContext& GameModel::context() const {
    return *core().context;
}

void GameModel::init() {
    actionManager().setPlayer(*_player);
    // The `Player` object outlives a change of user, so its level is dropped in place instead of a
    // new player being made.
    core().account->model().userChangeStart.add(_player, &Player::dropModel);
    core()
        .account->service()
        .login({this, &GameModel::onLoginComplete})
        ->onError(this, &GameModel::rpcInitError);
    // Made now, so that it follows the player from the first login on.
    RedMarkerGlobalMediator::instance();
}

// Sends the command's type when it carries no error object, so that listeners still learn which
// command failed.
void GameModel::rpcInitError(RPCCommandBase& command) {
    context().initErrorSignal.dispatch(command.error() ? command.error()->message : command.type());
}

void GameModel::onLoginComplete(const Json& results) {
    if (Lib& lib = core().config->lib(); !lib.ready().isReady()) {
        // The storages are built and the managers initialised inside this call.
        lib.setSplitData(results["splitGetAll"]);
        _playerController = make<PlayerController>(*_player);
    }

    const Json user = results["userGetInfo"];
    // Must come before `updateAlarmEvent` below, which reads the next-day time from this clock.
    GameTimer::instance().initServerTime(results["getTime"].asNumber(), user["nextDayTs"].asInt64(),
                                         user["timeZone"].asInt());

    ErrorController::instance().setSupportLink(results["body"][ErrorController::SUPPORT_LINK]);

    Tutorial::reset();

    // Ready is set after the fill, so whoever waits on `ready()` finds the sub-models filled. The
    // alarm comes last and replaces the one that an earlier login set.
    fillPlayer(results);
    _ready.setReady();
    _nextDay->updateAlarmEvent();
}

// The order is fixed: several sub-models read the earlier ones while they are filled.
void GameModel::fillPlayer(const Json& results) {
    Player& player = *_player;
    // The user object goes first: it brings the level, the refillables and the flags, which have
    // no line of their own below.
    player.init(results["userGetInfo"]);
    player.avatarData->setAvailableList(results["userGetAvailableAvatars"].asInts());
    player.inventory->init(results["inventoryGet"]);

    player.heroes->init(results["heroGetAll"], results["teamGetAll"]);

    player.titans->init(results["titanGetAll"]);

    player.missions->init(results["missionGetAll"]);

    player.dailyBonus->init(results["dailyBonusGetInfo"]);

    player.billingData->update(results["billingGetAll"]);

    player.questData->init(results["questGetAll"], results["questGetEvents"]);

    // Both arenas read the same `arenaGetAll` entry.
    player.arena->init(results["arenaGetAll"]);
    player.grand->init(results["arenaGetAll"]);

    player.trials->init(results["trialGetAvailable"]);

    player.friends->init(results[CommandFriendsGet::NAME], *core().context->platformFacade);

    player.mail->init(results["mailGetAll"]);

    player.heroes->initWatcher(player);

    player.titans->initWatcher(player);

    player.clan->init(results["clanGetInfo"], results["userGetInfo"]);

    player.socialQuestData->init(results["socialQuestGetInfo"], player);

    player.settings->init(results["settingsGetAll"]);

    player.subscription->init(results["subscriptionGetInfo"], results["zeppelinGiftGet"]);

    player.tutorial->init(results["tutorialGetInfo"]);

    player.specialOffer->init(results["offerGetAll"]);

    player.specialShop->init(results["personalMerchantGetAll"]);

    player.artifactChest->initialize(results["artifactGetChestLevel"]);

    player.expedition->init(results["expeditionGet"]);

    // The tower, the titan summoning circle and `ny` are filled after this signal, so a listener
    // must not count on their state from this login.
    player.signal_update.initSignal.dispatch();
    actionManager().initMessageClient(player);

    player.tower->init(results["towerGetInfo"]);

    player.titanSummoningCircle->initialize(results["titanGetSummoningCircle"]);

    player.ny->init(results["newYearGetInfo"]);
}

} // namespace velmora
