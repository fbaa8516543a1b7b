#pragma once

#include "base/expectant.h"

namespace velmora {

class AccountManager;
class AppActivity;
class BattlesManager;
class CommandManager;
class ConfigManager;
class GameContext;
class GameStatistic;
class IdentReplacementManager;
class Json;
class MechanicsManager;
class MobileRegistrationController;
class RequirementsUtils;
class ResourceManager;
class Settings;
class Thread;
class UsersManager;

/// The one holder of the feature managers. A new one adds a line here and one in app/core_wiring.cpp.
class GameCore : public Object {
public:
    // In the order of creation: a constructor may use the managers above its own.
    Ref<AppActivity> activity;
    Ref<RequirementsUtils> requirements;
    Ref<GameContext> context;
    Ref<ConfigManager> config;
    Ref<Settings> settings;
    Ref<MechanicsManager> mechanics;
    Ref<IdentReplacementManager> replacement;
    Ref<AccountManager> account;
    Ref<ResourceManager> resources;
    Ref<UsersManager> users;
    Ref<class HeroesManager> heroes;
    Ref<class TeamsManager> teams;
    Ref<BattlesManager> battles;
    Ref<class SoulManager> soul;
    Ref<class SkinShopManager> skinShop;
    Ref<class PlayableManager> playable;
    Ref<class TowerManager> tower;
    Ref<GameStatistic> statistic;
    Ref<class OffersManager> offers;
    Ref<class NotificationsManager> notifications;
    Ref<class BillingsManager> billing;
    Ref<class ShopManager> shop;
    Ref<class MerchantManager> merchant;
    Ref<class RatingsManager> ratings;
    Ref<class PromoCodesManager> promoCodes;
    Ref<class EventsManager> events;
    Ref<class RateUsManager> rateUs;
    Ref<class ClanWarManager> clanWar;
    Ref<class ArenaManager> arena;
    Ref<class ChatManager> chat;
    Ref<class RobbersManager> robbers;
    Ref<class RaidsManager> raids;
    Ref<class NewsFeedManager> newsFeed;
    Ref<class Community> community;

    /// Null until `prepare`, so not for the managers' constructors.
    Ref<CommandManager> commandManager;

    /// The static data is in. Whoever waits on this runs before the managers' own `init`.
    IExpectant ready() const { return _ready; }

    // The steps of the start-up, each called once and in this order.

    void createManagers();
    /// Makes the command manager and starts looking for the account.
    Ref<MobileRegistrationController> prepare();
    /// Starts loading the configuration, the index, the static data and the locale.
    Ref<Thread> load();
    /// `libData` is the whole static data, with the player's split data merged in.
    void init(const Json& libData);

private:
    Expectant _ready;
};

GameCore& core();

} // namespace velmora
