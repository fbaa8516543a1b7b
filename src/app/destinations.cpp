// Where the game navigator leads: one line for each window of a feature. A mechanic without a line shows as a
// locked building in town.

#include "base/translate.h"
#include "features/arena/ui/arena_popup_mediator.h"
#include "features/arena/ui/arena_refills.h"
#include "features/arena/ui/grand_popup_mediator.h"
#include "features/artifacts/ui/artifact_hero_list_popup.h"
#include "features/artifacts/ui/artifact_store_popup.h"
#include "features/billing/ui/bundle_popups.h"
#include "features/billing/ui/subscription_popups.h"
#include "features/boss/ui/boss_popups.h"
#include "features/campaign/ui/mission_enter.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/campaign/ui/world_map_view.h"
#include "features/chests/ui/artifact_chest_mediators.h"
#include "features/chests/ui/chest_popup_mediator.h"
#include "features/chests/ui/summoning_circle_mediators.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_activity_popup.h"
#include "features/clan/ui/clan_info_popup.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/clan_war/ui/clan_war_windows.h"
#include "features/dungeon/ui/dungeon_screen.h"
#include "features/expeditions/ui/expedition_windows.h"
#include "features/heroes/ui/hero_list.h"
#include "features/heroes/ui/open_commands.h"
#include "features/new_year/ui/gifts_popup.h"
#include "features/new_year/ui/new_year_windows.h"
#include "features/new_year/ui/tree_popup.h"
#include "features/new_year/ui/welcome_popup.h"
#include "features/news_feed/ui/news_feed_popup.h"
#include "features/notifications/model/notifications_model.h"
#include "features/notifications/ui/notification_popups.h"
#include "features/quests/ui/special_quest_event_popup.h"
#include "features/quiz/model/quiz.h"
#include "features/ratings/ui/rating_popup.h"
#include "features/refills/ui/refill_popup.h"
#include "features/robbers/model/robbers.h"
#include "features/robbers/ui/robbers_popup.h"
#include "features/runes/ui/hero_rune_list_popup.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/ui/merchant_windows.h"
#include "features/shops/ui/shop_popup.h"
#include "features/titans/ui/titan_list_popup.h"
#include "features/tower/ui/tower_screen_mediator.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/refillable_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"

#include <algorithm>

namespace velmora {

namespace {

using Source = PopupStashEventParams;
using M = MechanicStorage;

/// The line for a window that needs nothing but its mediator: `add(M::TOWER, opens<TowerScreenMediator>)`.
template <class Mediator>
Ref<Mediator> opens(const Source& source) {
    // The mediator is made without arguments, so a window whose mediator needs the player or a
    // mission cannot use this and has a function or lambda of its own. The mediator is returned
    // for callers that follow the window further; the table of mechanics also takes functions that
    // return nothing.
    Ref<Mediator> mediator = make<Mediator>();
    mediator->open(source);
    return mediator;
}

/// The same where the statistics are not told what led to the window.
template <class Mediator>
Ref<Mediator> opensWithoutSource(const Source&) {
    // The braces make a default source, so the mediator is opened in the same way but learns no
    // origin.
    return opens<Mediator>({});
}

} // namespace

void GameNavigator::addMechanics() {
    // A reference to the member and not a copy: the lambda below captures it and is kept after
    // this method returns, so a local copy would leave it dangling.
    MechanicNavigator& mechanics = mechanicHelper;
    mechanics.add(M::CLAN, [&](const Source& source) { mechanics.clan(source); });
    mechanics.add(M::CLAN_DUNGEON, DungeonScreenMediator::navigate);
    mechanics.add(M::CLAN_CHEST, ClanSearchPopupMediator::navigateToChest);
    mechanics.add(M::ENCHANT, HeroRuneListPopup::navigateToRunes);
    mechanics.add(M::ARENA, ArenaPopupMediator::navigate);
    mechanics.add(M::GRAND, GrandPopupMediator::navigate);
    mechanics.add(M::CHEST, opens<ChestPopupMediator>);
    // Skills have no window of their own here; the way to them starts at the list of heroes.
    mechanics.add(M::SKILLS, opens<HeroListPopupMediator>);
    mechanics.add(M::MISSION, [this](const Source& source) { navigateToMission(nullptr, source); });
    mechanics.add(M::TOWER, opens<TowerScreenMediator>);
    mechanics.add(M::RATING, RatingPopup::navigate);
    mechanics.add(M::NEWS_FEED, NewsFeedPopup::navigate);
    // The source is dropped, because openAvailable() takes none.
    mechanics.add(M::PERSONAL_MERCHANT, [](const Source&) { SpecialShopPopupMediator::openAvailable(); });
    mechanics.add(M::TITAN_GIFT, HeroRuneListPopup::navigateToTitanGift);
    mechanics.add(M::CLAN_PVP, openClanWar);
    mechanics.add(M::ARTIFACT, opens<HeroArtifactListPopupMediator>);
    mechanics.add(M::ARTIFACT_MERCHANT, opens<ArtifactStorePopupMediator>);
    mechanics.add(M::ARTIFACT_CHEST, opens<ArtifactChestPopupMediator>);
    mechanics.add(M::EXPEDITIONS, opens<ExpeditionMapPopupMediator>);
    mechanics.add(M::ZEPPELIN, opens<ZeppelinPopupMediator>);
    mechanics.add(M::SUBSCRIPTION, opens<SubscriptionPopupMediator>);
    mechanics.add(M::NY2018_WELCOME, NYWelcomePopupMediator::openFor);
    mechanics.add(M::NY2018_GIFTS, NYGiftsPopupMediator::openFor);
    mechanics.add(M::NY2018_TREE, NYTreeUpgradePopup::navigate);
    mechanics.add(M::BOSS, BossTimetablePopupMediator::navigate);
    // The key comes from the feature's library and not from a constant of MechanicStorage. The
    // same opener serves the "social" coin in addCoins().
    mechanics.add(RobbersLib::mechanic(), openRobbers);
}

// The keys are the idents of refillables, some as constants and some spelled out. Only the two
// boss lines pass the source on. The refills of stamina and of elite mission tries have no line
// here, since their mediators need an argument; navigateToRefillableStamina() and
// navigateToRefillableMission() make them.
void GameNavigator::addRefills() {
    refillableHelper.add(RefillableDescription::ALCHEMY, opensWithoutSource<AlchemyPopupMediator>);
    refillableHelper.add(RefillableDescription::SKILLPOINT,
                         opensWithoutSource<SkillPointsRefillPopupMediator>);
    refillableHelper.add("arena_battle", opensWithoutSource<ArenaBattlesRefillPopupMediator>);
    refillableHelper.add("arena_cooldown", opensWithoutSource<ArenaCooldownAlertPopupMediator>);
    refillableHelper.add("grand_arena_battle", opensWithoutSource<GrandBattlesRefillPopupMediator>);
    refillableHelper.add("grand_arena_cooldown", opensWithoutSource<GrandCooldownAlertPopupMediator>);
    refillableHelper.add("boss_battle", opens<BossBattlesRefillPopupMediator>);
    refillableHelper.add("boss_cooldown", opens<CooldownRefillPopupMediator>);
}

void GameNavigator::addCoins() {
    // The two arena mediators take the player, so opens() cannot make them. The player is looked
    // up when the lambda runs and not when the line is added, so the window gets whoever is the
    // player at that time.
    coinHelper.add("arena", [](const Source&) { make<ArenaPopupMediator>(GameModel::player())->open(); });
    coinHelper.add("grand_arena",
                   [](const Source&) { make<GrandPopupMediator>(GameModel::player())->open(); });
    coinHelper.add(CoinDescription::TOWER, opensWithoutSource<TowerScreenMediator>);
    coinHelper.add("social", openRobbers);
}

// Fills two tables: addHelper() files a way to help under a name, addMechanic() under a mechanic.
// Everything added here is kept and called later, so a lambda may capture the navigator or a
// long-lived object by reference, but no plain local variable.
void GameNavigator::addQuestHelpers() {
    using Quest = const QuestGoal&;
    QuestMechanicNavigator& quests = questHelper;
    // Refers to the single shared instance, which is why the lambdas below can capture it by
    // reference and still use it after this method has returned.
    const PopupList& popups = PopupList::instance();
    // For a mechanic whose quests need no more than its usual window. The mechanic is read from
    // the quest at the time of the call, so one lambda serves several lines below.
    auto ownMechanic = [this](Quest quest, const Source& source) {
        navigateToMechanic(quest.mechanic, source);
    };

    quests.addHelper("alchemy", [this](Quest, const Source& source) {
        navigateToRefillable(DataStorage::refillable().ALCHEMY, source);
    });
    // Opens the same bank dialog as "bank" further down, but without telling it the source.
    quests.addHelper("starmoneySubscription", [&](Quest, const Source&) { popups.dialog_bank(); });
    quests.addHelper("clanActivity", ClanActivityRewardPopupMediator::helpWithQuest);
    quests.addHelper("cinema", [this](Quest, const Source& source) { navigateToShop("cinema", source); });
    // The command is made and run on the spot. It reads the player through the navigator at the
    // time of the call, so it does not hold on to the one present when the line was added.
    quests.addHelper("skin", [this](Quest, const Source& source) {
        OpenSkinTabHeroPopUpCommand{_player, source}.execute();
    });
    quests.addHelper("heroList", [&](Quest, const Source& source) { popups.dialog_hero_list(source); });
    quests.addHelper("bank", [&](Quest, const Source& source) { popups.dialog_bank(source); });
    // Opens no window: the notification service is only told that the player followed the quest.
    quests.addHelper("pushAccept",
                     [](Quest, const Source&) { core().notifications->service->fakeNewDayQuestNavigated(); });
    quests.addHelper("stamina", [](Quest, const Source&) {
        view().pushNotifications->showAcceptChain(NotificationTriggerId::valueOf("6"));
    });
    quests.addHelper("toQuiz", [](Quest, const Source& source) {
        GameModel::player().quizData->action_quizNavigateTo(source);
    });
    quests.addHelper("expPotion", [&](Quest, const Source&) { popups.dialog_hero_add_exp(); });
    quests.addHelper("shop", ShopPopup::helpWithQuest);
    quests.addHelper("summonCircle",
                     [this](Quest, const Source& source) { navigateToSummoningCircle(source); });
    quests.addHelper("newYearResourceQuest", helpWithNewYearResourceQuest);

    // These two take the quest itself, so they can act on its details, while the two lines after
    // them need only its mechanic.
    quests.addMechanic(M::ARENA, ArenaPopupMediator::helpWithQuest);
    quests.addMechanic(M::MISSION, WorldMapView::helpWithQuest);
    quests.addMechanic(M::CLAN, ownMechanic);
    quests.addMechanic(M::ENCHANT, ownMechanic);
}

// Apart from the table in addRefills() because the mediator has to know whether to close after the
// refill. It is returned so that the caller can follow the result.
Ref<IRefillableNavigatorResult> GameNavigator::navigateToRefillableStamina(const Source& source,
                                                                           bool closeAfterRefill) {
    auto mediator = make<StaminaRefillPopupMediator>(closeAfterRefill);
    mediator->open(source);
    return mediator;
}

// The tries belong to one mission, whose entry the window needs, so no line of the refill table
// could open it. The source is not passed on.
void GameNavigator::navigateToRefillableMission(PlayerEliteMissionEntry& mission, const Source&) {
    make<EliteMissionTriesRefillPopupMediator>(mission)->open();
}

void GameNavigator::navigateToEvents(const Source& source, int desiredEventId) {
    // The window is not given the source as it came, but a click named "events" made from it.
    make<SpecialQuestEventPopupMediator>(_player, QuestEventType::QUEST, desiredEventId)
        ->open(Stash::click("events", source));
}

void GameNavigator::navigateToBundle(BundleModel* bundle, const Source& source, bool delayed, int delay) {
    BundleNavigation::navigateToBundle(bundle, source, delayed, delay);
}

void GameNavigator::navigateToTitans(const Source& source) {
    // The check does more than answer: for a player without a clan it starts the search for one,
    // so after a failure nothing is left to open here.
    if (!mechanicHelper.checkIfInClanAndSearchForClanIfNot(source))
        return;
    make<TitanListPopupMediator>(_player)->open(source);
}

void GameNavigator::navigateToSummoningCircle(const Source& source) {
    SummoningCirclePopUpMediator::navigate(source);
}

// A null mission is a valid argument and means the map as a whole, with no mission picked out.
void MechanicNavigator::openWorldMap(const MissionDescription* mission, const Source& source) const {
    if (mission)
        WorldMapView::openMission(*mission, source);
    else
        make<WorldMapViewMediator>(player)->open(source);
}

void MechanicNavigator::clanById(int id) const {
    const ClanPrivateInfoValueObject* own = player.clan->clan();
    // The player's own clan opens its full window without a request, whether it is named by the
    // constant or by its id: for a member of clan 42, both OWN_CLAN and 42 end here. The pointer
    // is null for a player without a clan, so it is tested before its id is read; OWN_CLAN passes
    // without that test.
    if (id == CommandClanGetInfo::OWN_CLAN || (own && own->id() == id))
        return openClanInfo({});
    // Any other clan has to be fetched first, so this method returns before the window appears.
    // The callback captures nothing and looks the player up again, so it does not depend on this
    // navigator still being there.
    core().commandManager->clan->clanGetInfo(id)->onClientExecute(nullptr, [](CommandClanGetInfo& command) {
        // An answer without a clan opens nothing and shows no message.
        if (command.clanValueObject())
            make<ClanPublicInfoPopupMediator>(command.clanValueObject(), GameModel::player())->open();
    });
}

void MechanicNavigator::openClanInfo(const Source& source) const {
    make<ClanInfoPopupMediator>(player)->open(source);
}

// The delegate is only handed to the search window; nothing here calls it, not even when the
// player is in a clan already.
void MechanicNavigator::openClanSearch(const Source& source, const Delegate<>& launchAfterJoin) const {
    make<ClanSearchPopupMediator>(player, launchAfterJoin)->open(source);
}

// The result belongs to the static data, so the caller must not delete it. Null stands both for an
// unknown shop and for a shop without a requirement; a caller that must tell them apart has to
// look the shop up itself.
const LevelRequirement* ShopNavigator::requirementOf(const std::string& shopType) const {
    const ShopDescription* shop = core().shop->lib.getShopByType(shopType);
    if (!shop)
        return nullptr;
    // The mechanic goes before the shop's own level: if a shop has a mechanic that opens at level
    // 30 and a level requirement of 20, the caller gets the mechanic and the 20 is never looked
    // at.
    if (const MechanicDescription* mechanic = shop->mechanic())
        return mechanic;
    return shop->levelRequirement.get();
}

// A shop can be opened in either of two ways: by an entry of its own in the map, or as one of the
// tabs of the common shop window. The tabs are asked for anew at each call, so the answer follows
// their present state.
bool ShopNavigator::opens(const std::string& shopType) const {
    return _shopDataMap.contains(shopType) || std::ranges::count(ShopPopup::tabShops(), shopType) > 0;
}

void ShopNavigator::openShop(const std::string& shopType, const Source& source,
                             Ref<ShopSlotValueObject> slot) const {
    // Asks only whether there is any tab at all, not whether the wanted shop is among them; that
    // choice is left to the window, which gets the type.
    if (ShopPopup::tabShops().empty())
        return PopupList::instance().message(Translate::translate("UI_SHOP_NO_SHOP_OPEN"));
    // The slot is moved into the window, so it must not be used here after this call.
    openPopup<ShopPopup>(source, shopType, std::move(slot));
}

} // namespace velmora
