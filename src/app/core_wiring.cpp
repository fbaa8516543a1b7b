/*
 * Builds the objects that the game core and the command manager consist of, and brings the core up
 * in stages. createManagers() has to come first, because prepare() and load() use managers that it
 * makes. prepare() then makes the command manager, without which init() cannot run. init() hands
 * the library data to the managers at the very end. The command lists are a separate set, owned by
 * the command manager, through which features send their requests.
 */
#include "features/battles/model/battles_manager.h"
#include "features/billing/model/billings_manager.h"
#include "features/boss/model/boss_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/model/trials.h"
#include "features/chat/model/chat_commands.h"
#include "features/chat/model/chat_manager.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/clan_war_commands.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/community/model/community.h"
#include "features/debug/model/push_commands.h"
#include "features/dungeon/model/dungeon_commands.h"
#include "features/expeditions/model/expedition_commands.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/heroes_manager.h"
#include "features/inventory/model/commands.h"
#include "features/league/model/league_manager.h"
#include "features/mail/model/mail_commands.h"
#include "features/news_feed/model/news_feed.h"
#include "features/notifications/model/notifications_model.h"
#include "features/playables/model/playables.h"
#include "features/profile/model/users_manager.h"
#include "features/promo_codes/model/promo_codes.h"
#include "features/quests/model/commands.h"
#include "features/raids/model/raids_manager.h"
#include "features/rate_us/model/rate_us.h"
#include "features/ratings/model/ratings.h"
#include "features/robbers/model/robbers_manager.h"
#include "features/shops/model/merchant.h"
#include "features/shops/model/shop_manager.h"
#include "features/skins/model/skin_shop.h"
#include "features/souls/model/soul_manager.h"
#include "features/teams/model/teams_manager.h"
#include "features/titans/model/commands.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/model/tower_manager.h"
#include "game/assets/loading/ident_replacement.h"
#include "game/config/config_manager.h"
#include "game/config/game_context.h"
#include "game/config/settings.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/mechanic_storage.h"
#include "game/offers/offer_manager.h"
#include "game/offers/video.h"
#include "game/player/player_commands.h"
#include "game/requirements/requirements.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/registration_controller.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"

namespace velmora {

// Only makes the managers; their library data reaches them later, through initAll() in init(). The
// command manager is not among them, as prepare() makes it, so nothing that runs during this
// method may use it.
void GameCore::createManagers() {
    activity = make<AppActivity>();
    requirements = make<RequirementsUtils>();
    context = make<GameContext>();
    // Takes the context as an argument, so the line above has to stay before this one; otherwise
    // the config manager would be given an empty reference.
    config = make<ConfigManager>(context);
    settings = make<Settings>();
    mechanics = make<MechanicsManager>();
    replacement = make<IdentReplacementManager>();
    account = make<AccountManager>();
    resources = make<ResourceManager>();
    users = make<UsersManager>();
    heroes = make<HeroesManager>();
    teams = make<TeamsManager>();
    battles = make<BattlesManager>();
    soul = make<SoulManager>();
    skinShop = make<SkinShopManager>();
    playable = make<PlayableManager>();
    tower = make<TowerManager>();
    statistic = make<GameStatistic>();
    offers = make<OffersManager>();
    notifications = make<NotificationsManager>();
    billing = make<BillingsManager>();
    shop = make<ShopManager>();
    merchant = make<MerchantManager>();
    ratings = make<RatingsManager>();
    promoCodes = make<PromoCodesManager>();
    events = make<EventsManager>();
    rateUs = make<RateUsManager>();
    clanWar = make<ClanWarManager>();
    arena = make<ArenaManager>();
    chat = make<ChatManager>();
    robbers = make<RobbersManager>();
    raids = make<RaidsManager>();
    newsFeed = make<NewsFeedManager>();
    community = make<Community>();
    // Adds a requirement type to the registry made near the top of this method. The type comes
    // from the clan feature, and registering it here spares the requirements code from knowing
    // that feature.
    requirements->registerType<InClanRequirement>();
}

// Needs the account and resource managers, so createManagers() must have run. The caller gets the
// registration controller that the account's init() returns.
Ref<MobileRegistrationController> GameCore::prepare() {
    commandManager = make<CommandManager>();
    // Connected before the account starts, so that a shortage signalled by any command sent from
    // then on already finds its listener.
    commandManager->signal_shortage.add(resources, &ResourceManager::checkCost);
    return account->init();
}

// The loading belongs to the config manager, and the caller gets its thread to follow. Nothing is
// passed from here to init(), which receives the library data as its argument.
Ref<Thread> GameCore::load() {
    return config->load();
}

void GameCore::init(const Json& libData) {
    settings->init();
    commandManager->init();
    // Set after the settings and the command manager are initialised but before the managers get
    // their data. Code that waits for this flag can count on the first two, not on what initAll()
    // sets up.
    _ready.setReady();
    CoreManager::initAll(libData);
}

// Until this has run the list members are empty, and a call such as
// commandManager->clan->clanGetInfo() in clanById() has nothing to go through. Some members, such
// as tower, shop, chat and clanWar, share their names with managers of GameCore but are different
// objects: these send commands.
void CommandManager::createCommandLists() {
    // The one list that is given the command manager itself; the others are made without
    // arguments.
    hero = make<HeroCommandList>(*this);
    inventory = make<InventoryCommandList>();
    mission = make<MissionCommandList>();
    playerCommands = make<PlayerCommandList>();
    quest = make<QuestCommandList>();
    titan = make<TitanCommandList>();
    tower = make<TowerCommandList>();
    trial = make<TrialCommandList>();
    clan = make<ClanCommandList>();
    shop = make<ShopCommandList>();
    boss = make<BossCommandList>();
    mail = make<MailCommandList>();
    expedition = make<ExpeditionCommandList>();
    debug = make<DebugCommandList>();
    clanWar = make<ClanWarCommandList>();
    chat = make<ChatCommandList>();
    dungeon = make<DungeonCommandList>();
}

} // namespace velmora
