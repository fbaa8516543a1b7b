/*
 * Turns pieces of static data, such as a mechanic, a coin, a shop type, an obtain type or a
 * quest's goal, into an opened window or a message that says why not. The helpers look their key
 * up in tables of callbacks, which have to be filled before the player navigates; the shop helper
 * instead falls back to openShop when a shop has no entry. Mechanics and shops are looked up only
 * after the team level has been checked. Obtain types and quests open little themselves and hand
 * over to the mechanic and shop helpers through the shared GameNavigator.
 */
#include "game/ui/navigation/navigators.h"

#include "base/logger.h"
#include "base/translate.h"
#include "features/campaign/model/player_missions.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_description.h"
#include "features/quests/model/quest_description.h"
#include "features/shops/model/single_shop_data.h"
#include "features/souls/model/soul_manager.h"
#include "features/titans/model/player_titan_data.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/data/obtain_type.h"
#include "game/data/refillable_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/navigation/not_enough_level_popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"

namespace velmora {

namespace {

/// The mechanic whose picture and texts stand for one that is locked; null when a message will do.
const MechanicDescription* presentedAs(const MechanicDescription* locked) {
    using M = MechanicStorage;
    for (MechanicSlot own : {M::BOSS, M::ARENA, M::GRAND, M::CLAN, M::TOWER})
        if (locked == own.get())
            return locked;
    // These four share one presentation: a locked EXPEDITIONS gives ARTIFACT. The result therefore
    // serves for display, and a caller that tests the level must keep the mechanic it asked about.
    for (MechanicSlot aboard : {M::ARTIFACT, M::ARTIFACT_CHEST, M::ZEPPELIN, M::EXPEDITIONS})
        if (locked == aboard.get())
            return M::ARTIFACT;
    return nullptr;
}

PopupStashEventParams clickGoTo(const QuestGoal& quest, const PopupStashEventParams& source) {
    // The quest's id becomes part of the click's name, so quest 42 is recorded as "goto_quest:42".
    // The returned params then serve as the source of the window that opens.
    return Stash::click(concat("goto_quest:", quest.questId), source);
}

} // namespace

bool NavigatorBase::checkTeamLevel(const LevelRequirement& requirement) const {
    // The required level itself is enough: with a requirement of 20, level 20 passes and level 19
    // gets the message.
    if (player.teamLevel() >= requirement.teamLevel)
        return true;
    PopupList::instance().message(
        Translate::translateArgs("UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", requirement.teamLevel));
    return false;
}

void MechanicNavigator::add(const MechanicDescription* mechanic, Method open) {
    // A null key must stay out of the table. A quest goal without a mechanic carries null, and
    // hasNavigatorForMechanic would then find an entry for it. Adding the same mechanic again
    // replaces its callback.
    if (mechanic)
        _methods[mechanic] = std::move(open);
}

void MechanicNavigator::navigate(const MechanicDescription* mechanic, const Source& source) const {
    // This also turns null away, so the lookup below works with a real mechanic.
    if (!checkTeamLevel(mechanic))
        return;
    // A feature reached only from its own place in the town (the chat, the raids) has no way in from here.
    if (hasNavigatorForMechanic(mechanic))
        _methods.at(mechanic)(source);
}

bool MechanicNavigator::presentsWhileLocked(const MechanicDescription* mechanic) {
    return presentedAs(mechanic) != nullptr;
}

bool MechanicNavigator::checkTeamLevel(const MechanicDescription* mechanic) const {
    // Null is the one case that ends in false without telling the player anything.
    if (!mechanic)
        return false;
    const MechanicDescription* presented = presentedAs(mechanic);
    // The base check settles two cases: the level is reached, or there is no presentation and a
    // message must do. With a required level of 20, a player at 20 passes here, and one at 19 gets
    // the message for a mechanic without a presentation but goes on to the popup for ARENA. The
    // qualified name is needed, since this class's overload hides the base one.
    if (!presented || player.teamLevel() >= mechanic->teamLevel)
        return NavigatorBase::checkTeamLevel(*mechanic);
    make<MechanicNotEnoughLevelPopupMediator>(*presented)->open();
    return false;
}

bool MechanicNavigator::checkHeroes(const MechanicDescription* mechanic) const {
    // One hero at the minimum level is enough, and the search stops there. An empty list falls
    // through to the message.
    for (const Ref<PlayerHeroEntry>& hero : player.heroes->getList())
        if (hero->level()->level >= mechanic->minHeroLevel)
            return true;
    PopupList::instance().message(
        Translate::translateArgs("UI_MECHANIC_NAVIGATOR_ARENA_NO_VALID_HEROES", mechanic->minHeroLevel));
    return false;
}

bool MechanicNavigator::checkTitansForDungeon(const Source& source) const {
    if (player.titans->getAmount() >= 2)
        return true;
    // The click is recorded even though no window follows. Its result is dropped, as the dialog
    // takes no source.
    Stash::click("clan_dungeon", source);
    PopupList::instance().dialog_no_titans();
    return false;
}

bool MechanicNavigator::isInClan() const {
    return GameModel::player().clan->clan();
}

bool MechanicNavigator::checkIfInClanAndSearchForClanIfNot(const Source& source,
                                                           const Delegate<>& afterJoin) const {
    // The order matters: level first, then membership, then the introduction. True comes back only
    // for a member who has either seen the clan screen introduced or whose input the tutorial is
    // blocking now.
    if (!checkTeamLevel(MechanicStorage::CLAN))
        return false;
    if (!isInClan()) {
        // Only this path hands on afterJoin. A member who is stopped by the prompt below has to
        // repeat the action afterwards.
        openClanSearch(Stash::click("clan_search", source), afterJoin);
        return false;
    }
    if (Tutorial::flags().clanScreenIsIntroduced() || Tutorial::inputIsBlocked())
        return true;
    // The prompt points at a building in the town, so the popups are closed before the task
    // starts.
    GamePopupManager::closeAll();
    Tutorial::startCustomTask(clanScreenPrompt());
    return false;
}

// The first way into the clan is shown on the town's own guild building.
Ref<TutorialTask> MechanicNavigator::clanScreenPrompt() {
    // Static, so that the description outlives the tasks that are built from it.
    static const TutorialTaskDescription handMade;
    using Nodes = TutorialNavigator;
    const auto task = make<TutorialTask>(handMade, nullptr);
    task->setGuiTarget(Nodes::CLAN_SCREEN, {Nodes::GUILD});
    // The prompt waits until navigation to the home screen is complete, and it is done when a
    // dialog closes there.
    task->startCondition = make<TutorialCondition>(TutorialEvents::NAVIGATION_COMPLETE, Nodes::HOME_SCREEN);
    task->completeCondition = make<TutorialCondition>(TutorialEvents::DIALOG_CLOSE, Nodes::HOME_SCREEN);
    TutorialMessageEntry& prompt = task->message.emplace();
    prompt.text = Translate::translate("UI_TUTORIAL_CLAN_SCREEN_PROMPT");
    prompt.icon = "hero7";
    prompt.position = "center";
    return task;
}

void MechanicNavigator::clan(const Source& source) const {
    if (!checkTeamLevel(MechanicStorage::CLAN))
        return;
    if (isInClan())
        return openClanInfo(Stash::click("clan_info", source));
    // The first time from the clan war's own level, its presentation shows the way to a clan; before, the
    // war is out of reach, so the search comes at once and the presentation waits for that level.
    constexpr const char* PRESENTATION = "clanWarPresentation";
    const MechanicDescription* war = MechanicStorage::CLAN_PVP;
    // The static data may lack the war, so the pointer is tested before its fields are read.
    const bool warInReach = war && war->enabled && player.teamLevel() >= war->teamLevel;
    if (warInReach && !core().settings->local().get(PRESENTATION).asBool()) {
        // Stored before the window opens, so the presentation is tried once per local settings.
        // The next click by a player still without a clan goes on to the search.
        core().settings->local().setValue(PRESENTATION, true);
        return view().navigator->navigateTo(PRESENTATION, Stash::click(PRESENTATION, source));
    }
    openClanSearch(Stash::click("clan_search", source));
}

void MechanicNavigator::mission_by_desc(const MissionDescription* mission, const Source& source) const {
    // No mission counts as allowed and opens the map at its default world. A mission out of reach
    // opens the map without a target if the tutorial flag permits it, and otherwise only gives a
    // message.
    if (!mission || player.missions->isMissionAvailable(mission))
        openWorldMap(mission, source);
    else if (Tutorial::flags().showWorldMapHeroesIcons())
        openWorldMap(nullptr, source);
    else
        PopupList::instance().message(Translate::translate("UI_MECHANIC_NAVIGATOR_MISSION_NOT_AVAILABLE"));
}

Ref<IRefillableNavigatorResult> RefillableNavigator::navigate(const RefillableDescription* refillable,
                                                              const Source& source) const {
    // A null refillable is treated like one without a dialog: both give a null result, which the
    // caller must test before it connects to the result's signals.
    auto found = refillable ? _dialogs.find(refillable->ident) : _dialogs.end();
    return found != _dialogs.end() ? found->second(source) : nullptr;
}

void CoinNavigator::navigate(const CoinDescription* coin, const Source& source) const {
    if (coin && _methods.contains(coin->ident))
        _methods.at(coin->ident)(source);
}

void ShopNavigator::registerSingleShop(Ref<SingleShopPopupData> data) {
    // Copied out first, because the call below moves the data that holds the name.
    const std::string shop = data->shop;
    // emplace leaves an existing entry untouched and reports false, which is what ensure rejects
    // for a shop registered twice.
    ensure(_shopDataMap.emplace(shop, std::move(data)).second);
}

void ShopNavigator::navigate(const std::string& shopType, const Source& source,
                             Ref<ShopSlotValueObject> slot) const {
    const LevelRequirement* requirement = requirementOf(shopType);
    // A null requirement means an unknown shop. It ends here with the notOpenYet notice, before
    // the pointer is dereferenced below.
    if (!requirement)
        return PopupList::instance().notOpenYet("shop");
    if (!checkTeamLevel(*requirement))
        return;
    auto single = _shopDataMap.find(shopType);
    if (single == _shopDataMap.end())
        return openShop(shopType, source, std::move(slot));
    // One data object serves every opening of the shop, so the slot is set even when it is null;
    // otherwise the slot of the previous opening would remain. It must be in place before the
    // window receives the data.
    single->second->setSlot(std::move(slot));
    view().navigator->navigateTo("single_shop", source, single->second);
}

InventoryObtainTypeNavigator::InventoryObtainTypeNavigator(GameNavigator& owner, Player& owningPlayer)
    : NavigatorBase(owner, owningPlayer) {
    using Type = const InventoryItemObtainType&;
    // Goes through this class's own navigateToShop, which adds the soulshop check; the tower entry
    // calls the navigator's directly. The callbacks capture this, so a copied or moved helper
    // would still call into the original object.
    _methods["shop"] = [this](Type type, const Source& source) { navigateToShop(type.typeSubject, source); };
    // Only a shop that the shop library knows: the tower names its shops by their types.
    _methods["tower"] = [this](Type type, const Source& source) {
        if (navigator.shopHelper.requirementOf(type.typeSubject))
            navigator.navigateToShop(type.typeSubject, source);
    };
    _methods["chest"] = [this](Type, const Source& source) {
        navigator.navigateToMechanic(MechanicStorage::CHEST, source);
    };
    _methods["mechanic"] = [this](Type type, const Source& source) {
        navigator.navigateToMechanic(DataStorage::mechanic().getByType(type.typeSubject), source);
    };
    _methods["event"] = [this](Type type, const Source& source) {
        // A typeId of 0 is passed on as -1, and any other value unchanged: 7 stays 7.
        navigator.navigateToEvents(source, type.typeId != 0 ? type.typeId : -1);
    };

    // The marks are set once, here, so the obtain types must be loaded and the table complete by
    // this point. The lists hold pointers, so the marks land on the shared types themselves and
    // agree with the test in navigate.
    for (const auto& types : {InventoryItemObtainType::getList(), HeroObtainType::getList()})
        for (InventoryItemObtainType* type : types)
            type->canNavigateTo = _methods.contains(type->typeBase);
}

void InventoryObtainTypeNavigator::navigate(const InventoryItemObtainType& type, const Source& source) const {
    if (_methods.contains(type.typeBase))
        _methods.at(type.typeBase)(type, source);
}

void InventoryObtainTypeNavigator::navigateToShop(const std::string& shopType, const Source& source) const {
    const SoulUtils& souls = *core().soul->utils;
    // Only the soulshop has this extra condition. It is tested before the shop's level, so a
    // player without a fitting hero reads about the stars first.
    if (shopType == "soulshop" && !souls.hasHeroesOnMaxStars())
        PopupList::instance().message(Translate::translateArgs("UI_DIALOG_SOULSHOP_NOT_AVAILABLE_NO_HEROES",
                                                               souls.getMinHeroStarRequired()));
    else
        navigator.navigateToShop(shopType, source);
}

QuestGoal QuestGoal::of(const QuestDescription& quest) {
    const QuestConditionDescription& condition = quest.farmCondition;
    QuestGoal goal{.questId = quest.id, .functionArgs = condition.functionArgs, .amount = condition.amount};
    // Without a state function the goal keeps an empty helper and a null mechanic, and only the
    // id, arguments and amount are filled in.
    if (condition.stateFunc) {
        goal.mechanicHelper = condition.stateFunc->mechanicHelper;
        goal.mechanic = condition.stateFunc->mechanic;
    }
    return goal;
}

void QuestMechanicNavigator::addMechanic(const MechanicDescription* mechanic, QuestMethod method) {
    // Null is skipped for the same reason as in MechanicNavigator::add: a goal without a mechanic
    // would match the entry.
    if (mechanic)
        _dictByMechanic[mechanic] = std::move(method);
}

void QuestMechanicNavigator::helpWithQuest(const QuestGoal& quest, const Source& source) const {
    // The first match wins, from the most specific to the most general: a helper method, a window
    // key, a method for the quest's mechanic, and last the mechanic's own window. If none applies,
    // nothing happens.
    if (_dictByHelper.contains(quest.mechanicHelper))
        _dictByHelper.at(quest.mechanicHelper)(quest, clickGoTo(quest, source));
    else if (!quest.mechanicHelper.empty())
        view().navigator->navigateTo(quest.mechanicHelper, source, quest);
    else if (_dictByMechanic.contains(quest.mechanic))
        _dictByMechanic.at(quest.mechanic)(quest, source);
    else if (navigator.mechanicHelper.hasNavigatorForMechanic(quest.mechanic))
        navigator.navigateToMechanic(quest.mechanic, clickGoTo(quest, source));
}

bool QuestMechanicNavigator::hasNavigatorForQuestEntry(const QuestGoal& quest) const {
    // One of the four routes is enough. Nothing is opened or recorded, so this can be asked at any
    // time.
    return _dictByMechanic.contains(quest.mechanic) ||
           navigator.mechanicHelper.hasNavigatorForMechanic(quest.mechanic) ||
           _dictByHelper.contains(quest.mechanicHelper) ||
           view().navigator->hasExecutor(quest.mechanicHelper);
}

} // namespace velmora
