/*
 * Turns rows of the tutorial's static data into tasks. The constructor fills a table of task
 * kinds: a name, the least number of parameters and a builder. createFromDescription looks the
 * row's name up, runs the builder and then lays the row's own server method, start condition and
 * message over the result. A builder combines a place to lead the player to, the event that
 * completes the task, a check that skips it and steps of the executor. The chain and row in hand
 * are kept in _chain and _desc, which newTask reads, so they must be set before a builder runs.
 */
#include "game/tutorial/factory.h"

#include "base/game_timer.h"
#include "features/campaign/model/mission_description.h"
#include "features/campaign/model/player_missions.h"
#include "features/chests/model/summoning_circle.h"
#include "features/chests/model/town_chest.h"
#include "features/clan/model/player_clan.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/mail/model/mail_type.h"
#include "features/mail/model/player_mail.h"
#include "features/playables/model/playables.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_description.h"
#include "features/quests/model/quest_entries.h"
#include "features/raids/model/raids_manager.h"
#include "features/teams/model/team_resolver.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/level_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/tutorial/bridge.h"
#include "game/tutorial/descriptions.h"
#include "game/tutorial/executor.h"
#include "game/tutorial/gui_objects.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/screens/screen_manager.h"

namespace velmora {

namespace {

using N = TutorialNodes;
using E = TutorialEventIdents;
using Params = TutorialTaskFactory::Params;
using Executor = TutorialTaskExecutor;

Player& player() {
    return GameModel::player();
}

const HeroDescription* getHero(const Json& heroId) {
    return DataStorage::hero().findHero(heroId.asInt());
}

const SkillDescription* getSkill(const Json& heroId, const Json& skillTier) {
    return DataStorage::skill().getByHeroAndTier(heroId.asInt(), skillTier.asInt());
}

const ChestDescription* getChest(const Json& chestIdent) {
    return DataStorage::chest().getByIdent(chestIdent.asString());
}

const GearItemDescription* getGear(const Json& gearId) {
    return DataStorage::gear().getById(gearId.asInt());
}

const ConsumableDescription* getConsumable(const Json& consumableId) {
    return DataStorage::consumable().getById(consumableId.asInt());
}

const QuestDescription* getQuest(const Json& questId) {
    return DataStorage::quest().getQuestById(questId.asInt());
}

const PlayableDescription* getPlayable(const Json& playableId) {
    return core().playable->lib().getPlayableDescriptions(PlayableId::valueOf(playableId.asInt()));
}

const MissionDescription* getMission(const Json& missionId) {
    return DataStorage::mission().getMissionById(missionId.asInt());
}

// Null both when the task has no unit as its target and when the player does not own that hero, so
// callers cannot tell the two apart.
PlayerHeroEntry* ownedHero(const TutorialTask& task) {
    const UnitDescription* hero = task.target().unit();
    return hero ? player().heroes->getById(hero->id) : nullptr;
}

// Null when the task has no quest or the player's quest data does not hold it; the checks treat
// both as nothing to do.
PlayerQuestEntry* activeQuest(const TutorialTask& task) {
    const QuestDescription* quest = task.target().quest();
    return quest ? player().questData->getQuest(quest->id) : nullptr;
}

/// The titan of the highest level that can still rise, within what the team level allows.
const TitanDescription* getMaxLevelTitan() {
    const PlayerTeamLevel* team = player().levelData().level();
    // Without a team level the limit is 0 and no titan is chosen.
    const int allowed = team ? team->maxTitanLevel : 0;
    const TitanDescription* chosen = nullptr;
    for (int best = 0; const auto& titan : player().titans->getList()) {
        const int level = titan->levelNumber();
        const HeroLevel* top = titan->levelMax();
        // The strict comparison keeps the first of equal titans. With a team limit of 30 and
        // titans at 12, 25 and 30, the one at 25 is chosen if its own top level is higher, since
        // 30 is not below the limit.
        if (level > best && top && level < top->level && level < allowed) {
            chosen = titan->titan();
            best = level;
        }
    }
    return chosen;
}

} // namespace

TutorialTaskFactory::TutorialTaskFactory(const TutorialStateMachineResolver& states,
                                         TutorialTaskExecutor& executor)
    : _states(states), _executor(executor) {
    // Registered under the method name that a row gives in serverMethod; a name that is not in the
    // map gets _defaultServerExecutor.
    for (const Ref<NamedServerMethodExecutor>& executor :
         {Ref<NamedServerMethodExecutor>(make<GetFriendGiftServerMethodExecutor>()),
          Ref<NamedServerMethodExecutor>(make<ClaimClanJoinRewardServerMethodExecutor>())})
        _serverExecutors[executor->method] = executor;
    addKinds();
}

Ref<TutorialTask> TutorialTaskFactory::createFromDescription(TutorialTaskChain* chain,
                                                             const TutorialTaskDescription& desc) {
    // Set before create, because newTask builds from both and textBubble reads the row's view.
    _chain = chain;
    _desc = &desc;
    const Ref<TutorialTask> task = create(desc.name, desc.params);
    if (!task)
        return nullptr;
    const auto server = _serverExecutors.find(desc.serverMethod.value_or(""));
    task->serverMethodExecutor = server == _serverExecutors.end() ? _defaultServerExecutor : server->second;
    // Replaces a start condition that the builder may have set: a firstStep row with its own start
    // event waits for that event, not for the home screen.
    if (desc.startCondition.isObject())
        task->startCondition = make<TutorialLibCondition>(desc.startCondition["event"].asString(),
                                                          desc.startCondition["param"].asString());
    // A message that the builder has made, as textBubble does, is kept. needConfirmButton is asked
    // on the finished task, after the builder has set its target and conditions.
    if (desc.view.isObject() && !task->message) {
        task->message.emplace(desc.view);
        task->message->needButton = task->needConfirmButton();
    }
    return task;
}

Ref<TutorialTask> TutorialTaskFactory::create(const std::optional<std::string>& name, const Params& params) {
    // A row without a name is no error: it gives a plain task, to which createFromDescription adds
    // what the row holds.
    if (!name || name->empty())
        return newTask();
    const auto kind = _kinds.find(*name);
    if (kind == _kinds.end()) {
        Tutorial::print("invalid task ident", *name);
        return nullptr;
    }
    // The arity is a minimum. Builders with optional parameters, such as dialogClosed and
    // heroUseConsumable, look at the size themselves, and extra parameters are not an error.
    if (params.size() < kind->second.arity) {
        Tutorial::print("invalid task ident params count, expected", kind->second.arity, "got",
                        params.size());
        return nullptr;
    }
    return kind->second.make(params);
}

// The builders outlive the method that registers them, so they must capture its local helpers by
// value; a reference would dangle. A second registration under the same name replaces the first.
void TutorialTaskFactory::kind(const std::string& name, size_t arity,
                               std::function<Ref<TutorialTask>(const Params&)> make) {
    _kinds[name] = {arity, std::move(make)};
}

Ref<TutorialTask> TutorialTaskFactory::newTask() const {
    // Serves as the description when no row has been set. Being static, it stays valid for a task
    // that refers to it.
    static const TutorialTaskDescription handMade;
    return make<TutorialTask>(_desc ? *_desc : handMade, _chain);
}

// The condition starts without a datum and so accepts the event whatever it carries; builders that
// need one thing in particular set the datum or apply the filter afterwards.
Ref<TutorialTask> TutorialTaskFactory::createTask(TutorialNode node, std::string_view event,
                                                  std::initializer_list<TutorialNode> actions) const {
    Ref<TutorialTask> task = createClickTask(node, actions);
    task->completeCondition = make<TutorialCondition>(event);
    return task;
}

Ref<TutorialTask> TutorialTaskFactory::createClickTask(TutorialNode node,
                                                       std::initializer_list<TutorialNode> actions) const {
    Ref<TutorialTask> task = newTask();
    task->setGuiTarget(node, actions);
    return task;
}

// The step is bound before the keys are set, which works because it reads them when the start
// signal comes.
Ref<TutorialTask> TutorialTaskFactory::createActionTask(Step step, TutorialKey keyA, TutorialKey keyB) const {
    Ref<TutorialTask> task = newTask();
    onStart(*task, step);
    task->setKeys(keyA, keyB);
    return task;
}

// The stored lambda holds this, so the factory must outlive the tasks it makes. The check gets the
// task as an argument and reads its keys, context or complete condition at the time it is asked.
void TutorialTaskFactory::skipWhen(TutorialTask& task, Check check) const {
    task.skipCondition.emplace([this, check](const TutorialTask& asked) { return (this->*check)(asked); });
}

// With addOnce a step runs at most once for a task, even if the signal comes again.
void TutorialTaskFactory::onStart(TutorialTask& task, Step step) const {
    task.signal_onStart.addOnce(&_executor, step);
}

void TutorialTaskFactory::onComplete(TutorialTask& task, Step step) const {
    task.signal_onComplete.addOnce(&_executor, step);
}

void TutorialTaskFactory::addKinds() {
    addMessageKinds();
    addHeroKinds();
    addMissionKinds();
    addQuestKinds();
    addActionKinds();
}

// Messages, navigation, waiting for an event, and the rows that configure a whole task.
Ref<TutorialTask> TutorialTaskFactory::textLock(std::string_view startEvent) const {
    // The battle is paused when the message starts and resumed when OK completes the task; outside
    // a tutorial battle both steps do nothing. An empty startEvent leaves the start condition
    // unset.
    Ref<TutorialTask> task = createTask(N::TUTORIAL_MESSAGE, E::TUTORIAL_OK, {N::ACTION_OK});
    onStart(*task, &Executor::pauseBattle);
    onComplete(*task, &Executor::startBattle);
    if (!startEvent.empty())
        task->startCondition = make<TutorialCondition>(startEvent);
    return task;
}

void TutorialTaskFactory::addMessageKinds() {
    kind("emptyTask", 0, [this](const Params&) { return newTask(); });
    kind("check", 0, [this](const Params&) { return newTask(); });
    // A message without OK that waits for the player to move on tells of the screen under it, as the clan's
    // town's welcome does, and has nothing to say over a window that he opens there.
    kind("text", 0, [this](const Params&) {
        Ref<TutorialTask> task = createTask({}, E::NAVIGATION_COMPLETE_ANY);
        task->quietUnderOtherWindows();
        return task;
    });
    kind("textBubble", 0, [this](const Params&) {
        Ref<TutorialTask> task = createTask({}, E::NAVIGATION_COMPLETE_ANY);
        // Reads the row directly, so this kind cannot be built before _desc is set.
        task->message.emplace(_desc->view, true);
        task->quietUnderOtherWindows();
        return task;
    });
    kind("textLock", 0, [this](const Params&) { return textLock(); });
    kind("textLockWithCheck", 0, [this](const Params&) {
        Ref<TutorialTask> task = textLock();
        // Makes the message a follow-up: the check skips it unless the task before it was
        // completed.
        skipWhen(*task, &TutorialTaskFactory::check_prevTaskWasCompleted);
        return task;
    });
    kind("textLockWithStartCondition", 1, [this](const Params& p) { return textLock(p[0].asString()); });
    kind("firstStep", 0, [this](const Params&) {
        Ref<TutorialTask> task = textLock();
        task->startCondition = make<TutorialCondition>(E::NAVIGATION_COMPLETE, N::HOME_SCREEN);
        return task;
    });
    // The row names the event itself. Its text must match a fired ident exactly, or the message
    // goes on waiting.
    kind("textWaitingForEvent", 1, [this](const Params& p) { return createTask({}, p[0].asString()); });
    kind("closeButton", 0,
         [this](const Params&) { return createTask({}, E::NAVIGATION_COMPLETE_ANY, {N::ACTION_CLOSE}); });
    kind("closeAllByClose", 0, [this](const Params&) {
        // The task completes on the home screen. Until then the first navigation, to whatever
        // node, closes the open popups, so one press of a close button can clear several windows.
        Ref<TutorialTask> task = createTask(N::ACTION_CLOSE, E::NAVIGATION_COMPLETE);
        task->completeCondition->data = N::HOME_SCREEN;
        skipWhen(*task, &TutorialTaskFactory::checkCloseAll);
        const Ref<TutorialCondition> anyNavigation = make<TutorialCondition>(E::NAVIGATION_COMPLETE_ANY);
        task->addInterestedInCondition(anyNavigation);
        task->triggeredInterestedIn.addOnce(&_executor, [](TutorialCondition&, TutorialTask& closing) {
            Tutorial::print("closeAll", closing.toString());
            GamePopupManager::closeAll();
        });
        return task;
    });
    // The same node serves as the target and as the datum to wait for, so the task ends when the
    // player gets there, by whatever route.
    const auto navigation = [this](TutorialNode node) {
        Ref<TutorialTask> task = createClickTask(node);
        task->completeCondition = make<TutorialCondition>(E::NAVIGATION_COMPLETE, node);
        return task;
    };
    kind("navigateTo", 1,
         [this, navigation](const Params& p) { return navigation(_states.getNodeByName(p[0].asString())); });
    kind("toHomeScreen", 0, [navigation](const Params&) { return navigation(N::HOME_SCREEN); });
    kind("toArena", 0, [navigation](const Params&) { return navigation(N::ARENA); });
    // A second argument names the mission whose reward window is awaited. Once that mission is won, as after
    // a restart on its reward window, no such window comes again and the step is skipped.
    kind("dialogClosed", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(E::DIALOG_CLOSE, p[0].asString());
        if (p.size() > 1) {
            // The check on the next line reads the mission from this key, so the two calls belong
            // together.
            task->setKeys(getMission(p[1]));
            skipWhen(*task, &TutorialTaskFactory::check_missionCompleted);
        }
        return task;
    });
    kind("setNickname", 1, [this](const Params&) {
        Ref<TutorialTask> task = createClickTask(N::PROFILE);
        task->completeCondition = make<TutorialCondition>(E::SET_NICKNAME_DIALOG_CLOSED);
        task->doNotLockButtonsOn(N::PROFILE);
        // Its message sends the player to Change name; the nickname window asks for the name itself.
        task->quietOn(N::NICKNAME_CHANGE_POPUP);
        return task;
    });
    kind("onCompleteChain", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        // The condition's datum doubles as the argument of the skip check, which reads the chain's
        // name back from it; unlockedMechanics works in the same way.
        task->completeCondition = make<TutorialCondition>(E::CHAIN_COMPLETE, p[0].asString());
        skipWhen(*task, &TutorialTaskFactory::check_chainComplete);
        return task;
    });
    kind("unlockedMechanics", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(E::UNLOCKED_MECHANICS, p[0].asString());
        skipWhen(*task, &TutorialTaskFactory::check_mechanicsAvailable);
        return task;
    });
    kind("showGuiObject", 1, [this](const Params& p) { return showGuiObject(p[0]); });
}

// Builds a task from a config object instead of a fixed recipe: target, actions, conditions and
// check come from its fields. An absent guiTarget leaves the task without a target or keys.
Ref<TutorialTask> TutorialTaskFactory::showGuiObject(const Json& config) const {
    Ref<TutorialTask> task = newTask();
    if (const Json guiTarget = config["guiTarget"]; guiTarget.isObject()) {
        std::vector<TutorialKey> keys;
        TutorialNode target;
        std::vector<TutorialNode> actions;
        if (const Json targetConfig = guiTarget["target"]; targetConfig.isObject()) {
            target = TutorialNodeUtils::getNodeByConfig(targetConfig);
            // The target's key goes first, and the keys of the actions follow in their order.
            keys.push_back(TutorialTargetKeyGetter::getGetterByNode(target).getTargetByParams(targetConfig));
        }
        for (const Json& action : guiTarget["actions"].items()) {
            const TutorialNode node = TutorialNodeUtils::getNodeByConfig(action);
            actions.push_back(node);
            keys.push_back(TutorialTargetKeyGetter::getGetterByNode(node).getTargetByParams(action));
        }
        task->setGuiTargetWithArray(target, actions);
        task->setKeysWithVector(keys);
    }
    task->completeCondition = TutorialCondition::createFromConfig(config["completeCondition"]);
    task->startCondition = TutorialCondition::createFromConfig(config["startCondition"]);
    // The names that a config may give as skipCondition. Another name finds nothing here and
    // leaves the task without a skip check, with no report.
    static const std::map<std::string, Check, std::less<>> CHECKS = {
        {"check_missionCompleted", &TutorialTaskFactory::check_missionCompleted},
        {"check_playableCompleted", &TutorialTaskFactory::check_playableCompleted},
        {"check_raidStageCompleted", &TutorialTaskFactory::check_raidStageCompleted},
        {"check_notInClan", &TutorialTaskFactory::check_notInClan}};
    if (const auto check = CHECKS.find(config["skipCondition"].asString()); check != CHECKS.end())
        skipWhen(*task, check->second);
    for (const std::string& name : config["doNotLockButtonsOn"].asStrings())
        task->doNotLockButtonsOn(TutorialNode::getNodeByName(name));
    task->setGuiObjectEntry(std::make_shared<const TutorialGuiObjectEntry>(config));
    return task;
}

// Heroes, titans and what unlocks with them.
void TutorialTaskFactory::addHeroKinds() {
    // The node is both the place to lead to and the action to press. The first key is the thing
    // that the event is fired with: SKILL_UPGRADE comes with the skill, so upgradeSkill passes the
    // skill first and the hero second.
    const auto heroTask = [this](TutorialNode node, std::string_view event, Check check, TutorialKey key,
                                 TutorialKey second = {}) {
        Ref<TutorialTask> task = createTask(node, event, {node});
        task->filterNavigationAndCompleteCondition(key, second);
        skipWhen(*task, check);
        return task;
    };
    kind("upgradeSkill", 2, [heroTask](const Params& p) {
        return heroTask(N::ACTION_UPGRADE_SKILL, E::SKILL_UPGRADE,
                        &TutorialTaskFactory::check_canNotUpgradeSkill, getSkill(p[0], p[1]), getHero(p[0]));
    });
    kind("equipHero", 1, [heroTask](const Params& p) {
        return heroTask(N::ACTION_EQUIP_HERO, E::HERO_EQUIP, &TutorialTaskFactory::check_canNotEquipHero,
                        getHero(p[0]));
    });
    kind("promoteHero", 1, [heroTask](const Params& p) {
        return heroTask(N::ACTION_PROMOTE_HERO, E::HERO_PROMOTE,
                        &TutorialTaskFactory::check_canNotPromoteHero, getHero(p[0]));
    });
    kind("evolveHero", 1, [heroTask](const Params& p) {
        return heroTask(N::ACTION_EVOLVE_HERO, E::HERO_EVOLVE, &TutorialTaskFactory::check_canNotEvolveHero,
                        getHero(p[0]));
    });
    kind("evolveHeroStrict", 1, [heroTask](const Params& p) {
        return heroTask(N::ACTION_EVOLVE_HERO, E::HERO_EVOLVE,
                        &TutorialTaskFactory::check_canNotEvolveHeroStrict, getHero(p[0]));
    });
    kind("buyHeroSlot", 2, [this](const Params& p) {
        Ref<TutorialTask> task = createClickTask(N::HERO, {N::HERO_SLOT, N::ITEM_TO_SHOP, N::SHOP_BUY_SLOT});
        // GEAR_OBTAIN comes with the item, so another piece of gear does not complete the task.
        // The check skips it when the piece is already in the inventory.
        task->completeCondition = make<TutorialCondition>(E::GEAR_OBTAIN, getGear(p[1]));
        task->setKeys(getHero(p[0]), getGear(p[1]));
        skipWhen(*task, &TutorialTaskFactory::check_gearObtained);
        return task;
    });
    kind("buyGear", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createClickTask(N::SHOP, {N::SHOP_BUY_SLOT});
        task->completeCondition = make<TutorialCondition>(E::GEAR_OBTAIN, getGear(p[0]));
        task->setKeys(getGear(p[0]));
        skipWhen(*task, &TutorialTaskFactory::check_gearObtained);
        return task;
    });
    kind("equipHeroSlot", 2, [this](const Params& p) {
        Ref<TutorialTask> task = createClickTask(N::HERO, {N::HERO_SLOT});
        // HERO_EQUIP comes with the hero and does not name the slot; the gear in the keys serves
        // the guidance and the skip check.
        task->completeCondition = make<TutorialCondition>(E::HERO_EQUIP, getHero(p[0]));
        task->setKeys(getHero(p[0]), getGear(p[1]));
        skipWhen(*task, &TutorialTaskFactory::check_alreadyEquip);
        return task;
    });
    kind("heroUseConsumable", 0, [this](const Params& p) {
        Ref<TutorialTask> task =
            createTask(N::HERO_USE_CONSUMABLE, E::HERO_USE_CONSUMABLE, {N::ACTION_HERO_USE_CONSUMABLE});
        // Both parameters are optional, hence the arity of 0: the first names the hero, the second
        // the consumable.
        const HeroDescription* hero = p.empty() ? nullptr : getHero(p[0]);
        task->filterNavigationAndCompleteCondition(hero, p.size() > 1 ? getConsumable(p[1]) : TutorialKey());
        if (p.size() < 2)
            task->setKeys(hero);
        skipWhen(*task, &TutorialTaskFactory::check_canNotUseConsumable);
        return task;
    });
    kind("craftHero", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createTask(N::ACTION_OBTAIN_HERO, E::HERO_OBTAIN, {N::ACTION_EVOLVE_HERO});
        task->filterNavigationAndCompleteCondition(getHero(p[0]));
        // Replaces the HERO_OBTAIN condition made above, along with its datum, so the step lasts
        // until the hero's reward window is closed. The skip check still finds the hero in the
        // task's target.
        task->completeCondition = make<TutorialCondition>(E::DIALOG_CLOSE, N::REWARD_HERO);
        // Its message sends the player to the list of heroes; the summon window it opens is lit alone.
        task->quietOn(N::EVOLVE_HERO_CONFIRM);
        skipWhen(*task, &TutorialTaskFactory::check_heroCanNotBeCrafted);
        return task;
    });
    kind("obtainHeroSomeWay", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(E::HERO_OBTAIN);
        task->filterNavigationAndCompleteCondition(getHero(p[0]));
        skipWhen(*task, &TutorialTaskFactory::check_heroObtained);
        return task;
    });
    kind("obtainHeroesForMechanics", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        // HERO_LEVEL is compared as a threshold, so a hero that rises past the mechanic's minimum
        // completes the task as well. An unknown mechanic gives a minimum of 0.
        const MechanicDescription* mechanic = DataStorage::mechanic().getByType(p[0].asString());
        task->completeCondition =
            make<TutorialCondition>(E::HERO_LEVEL, mechanic ? mechanic->minHeroLevel : 0);
        skipWhen(*task, &TutorialTaskFactory::check_heroesForMechanicsAvailable);
        return task;
    });
    kind("obtainTitanAmountSomeWay", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        // TITAN_AMOUNT passes at the number asked for or above it, the same comparison that
        // check_titanAmount makes on the present count.
        task->completeCondition = make<TutorialCondition>(E::TITAN_AMOUNT, p[0].asInt());
        skipWhen(*task, &TutorialTaskFactory::check_titanAmount);
        return task;
    });
    kind("titanLevelUpPotion", 0, [this](const Params&) {
        Ref<TutorialTask> task = createTask(N::TITAN, E::TITAN_LEVEL_UP, {N::ACTION_TITAN_LEVEL_UP_POTION});
        // The titan is picked when the task is created, not when it starts, so levels gained in
        // between do not change the choice.
        task->filterNavigationAndCompleteCondition(getMaxLevelTitan());
        skipWhen(*task, &TutorialTaskFactory::check_titanPotion);
        return task;
    });
    kind("summoningCircleOne", 0, [this](const Params&) {
        Ref<TutorialTask> task = createTask(N::CLAN_SUMMONING_CIRCLE, E::SUMMONING_CIRCLE_ONE,
                                            {N::ACTION_CLAN_SUMMONING_CIRCLE_ONE});
        skipWhen(*task, &TutorialTaskFactory::check_canNotSummoningCircleOne);
        return task;
    });
}

// Missions, battles, raids and playables.
void TutorialTaskFactory::addMissionKinds() {
    // Mission events are fired with the numeric id, so the condition holds the id, while the key
    // holds the description that the steps and checks read.
    const auto missionTask = [this](const Json& missionId, std::string_view event) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(event, missionId.asInt());
        task->setKeys(getMission(missionId));
        return task;
    };
    kind("goMission", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createClickTask(N::MISSION, {N::TEAM_GATHER});
        task->completeCondition = make<TutorialCondition>(E::NAVIGATION_COMPLETE, N::MISSION);
        task->setKeys(getMission(p[0]));
        return task;
    });
    // The second argument lists the screens whose buttons are not locked during the task: the
    // mission's own for completeMissionOnce, and also the team selection and the home screen for
    // completeMissionOnceNotLock.
    const auto completeMission = [this, missionTask](const Json& missionId,
                                                     std::initializer_list<TutorialNode> freeScreens) {
        Ref<TutorialTask> task = missionTask(missionId, E::MISSION_COMPLETE);
        task->setGuiTarget(N::MISSION, {N::TEAM_GATHER, N::ACTION_START_BATTLE});
        for (const TutorialNode& screen : freeScreens)
            task->doNotLockButtonsOn(screen);
        skipWhen(*task, &TutorialTaskFactory::check_missionCompleted);
        return task;
    };
    kind("completeMissionOnce", 1,
         [completeMission](const Params& p) { return completeMission(p[0], {N::MISSION}); });
    kind("completeMissionOnceNotLock", 1, [completeMission](const Params& p) {
        return completeMission(p[0], {N::MISSION, N::TEAM_GATHER, N::HOME_SCREEN});
    });
    kind("onCompleteMissionOnce", 1, [this, missionTask](const Params& p) {
        Ref<TutorialTask> task = missionTask(p[0], E::MISSION_COMPLETE);
        // Nothing leads the player here: the task wakes when the mission is started and ends when
        // the same mission is completed.
        task->startCondition = make<TutorialCondition>(E::MISSION_START, p[0].asInt());
        skipWhen(*task, &TutorialTaskFactory::check_missionCompleted);
        return task;
    });
    kind("startMissionAtOnce", 1, [this, missionTask](const Params& p) {
        Ref<TutorialTask> task = missionTask(p[0], E::MISSION_START);
        skipWhen(*task, &TutorialTaskFactory::check_missionCompleted);
        // The counter goes up before the mission starts, so that it is fought as the tutorial's.
        onStart(*task, &Executor::toggleOnTutorialBattle);
        onStart(*task, &Executor::startMission);
        return task;
    });
    kind("openWorldMapWithMission", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(E::NAVIGATION_COMPLETE, N::WORLD_MAP);
        task->setKeys(getMission(p[0]));
        onStart(*task, &Executor::openWorldMap);
        return task;
    });
    kind("startPlayable", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(E::PLAYABLE_CLOSE);
        task->setKeys(getPlayable(p[0]));
        // Readiness is looked at when the task is created. If the playables are not ready by then,
        // the start waits for PLAYABLE_READY, which TutorialEvents fires from its readiness
        // callback.
        if (!core().playable->ready().isReady())
            task->startCondition = make<TutorialCondition>(E::PLAYABLE_READY);
        skipWhen(*task, &TutorialTaskFactory::check_playableCompleted);
        onStart(*task, &Executor::startPlayable);
        return task;
    });
    kind("selectFullTeam", 0, [this](const Params&) {
        return createTask(N::TEAM_GATHER, E::FULL_TEAM_SELECTED, {N::ACTION_GATHER_TEAM});
    });
    kind("startBattle", 0, [this](const Params&) {
        return createTask({}, E::TEAM_SELECTION_COMPLETED, {N::ACTION_START_BATTLE});
    });
    kind("startArenaBattle", 0, [this](const Params&) {
        return createTask({}, E::TEAM_SELECTION_COMPLETED, {N::ACTION_START_ARENA_BATTLE});
    });
    kind("arenaAttack", 1, [this](const Params& p) {
        static constexpr TutorialNode ATTACKS[] = {N::ACTION_ARENA_ATTACK_1, N::ACTION_ARENA_ATTACK_2,
                                                   N::ACTION_ARENA_ATTACK_3};
        const int slot = p[0].asInt();
        // Parameter 2 gives ATTACKS[1], the second attack button. A slot outside 1 to 3 gives an
        // empty node instead of reading past the array.
        const TutorialNode attack = slot >= 1 && slot <= 3 ? ATTACKS[slot - 1] : TutorialNode();
        return createTask(N::ARENA, E::ARENA_START,
                          {attack, N::TEAM_GATHER_ARENA, N::ACTION_START_ARENA_BATTLE});
    });
    kind("ultManual", 0, [this](const Params&) {
        Ref<TutorialTask> task = createTask({}, E::BATTLE_USER_ACTION, {N::ACTION_BATTLE_HERO});
        // The battle stands still until the player acts, and the completion resumes it.
        // BATTLE_USER_ACTION is fired without a datum, so the first action completes the task,
        // whichever hero it is.
        onStart(*task, &Executor::pauseBattle);
        onComplete(*task, &Executor::startBattle);
        return task;
    });
    kind("completeRaidStageOnce", 1, [this](const Params& p) {
        Ref<TutorialTask> task = newTask();
        // Start and end are matched by the stage's id, while the key holds the stage's description
        // for the check, which skips the task if the id is unknown.
        task->startCondition = make<TutorialCondition>(E::RAID_BATTLE_START, p[0].asInt());
        task->completeCondition = make<TutorialCondition>(E::RAID_BATTLE_END, p[0].asInt());
        skipWhen(*task, &TutorialTaskFactory::check_raidStageCompleted);
        const RaidStageDesc* stage = core().raids->lib().getStage(RaidStageId::valueOf(p[0].asInt()));
        task->setKeys(stage);
        // The start with the raid's id comes just before the stage's, with the try already counted.
        if (stage)
            task->skipConditionEvent = make<TutorialCondition>(E::RAID_BATTLE_START, stage->raidId->alias);
        return task;
    });
    kind("raidComplete", 0, [this](const Params&) {
        Ref<TutorialTask> task = newTask();
        task->completeCondition = make<TutorialCondition>(E::RAID_COMPLETED);
        return task;
    });
}

// Quests, chests, alchemy and mail.
void TutorialTaskFactory::addQuestKinds() {
    const auto questTask = [this](TutorialNode node, TutorialNode action, std::string_view event,
                                  const Json& id, Check check) {
        Ref<TutorialTask> task = createTask(node, event, {action});
        task->setKeys(getQuest(id));
        // QUEST_FARM is fired with the numeric id, so the datum is the id rather than the
        // description used as the key.
        task->completeCondition->data = id.asInt();
        skipWhen(*task, check);
        return task;
    };
    const Check cannotFarm = &TutorialTaskFactory::check_questCanNotFarm;
    kind("goQuest", 1, [questTask, cannotFarm](const Params& p) {
        return questTask(N::QUESTS, N::ACTION_QUEST_GO, E::QUEST_GO, p[0], cannotFarm);
    });
    kind("goDailyQuest", 1, [questTask, cannotFarm](const Params& p) {
        return questTask(N::QUESTS, N::ACTION_QUEST_GO, E::QUEST_GO, p[0], cannotFarm);
    });
    kind("farmQuest", 1, [questTask, cannotFarm](const Params& p) {
        return questTask(N::QUESTS, N::ACTION_QUEST_FARM, E::QUEST_FARM, p[0], cannotFarm);
    });
    kind("farmDailyQuest", 1, [questTask, cannotFarm](const Params& p) {
        return questTask(N::DAILY_QUESTS, N::ACTION_QUEST_FARM, E::QUEST_FARM, p[0], cannotFarm);
    });
    kind("farmOnesDailyQuest", 1, [questTask](const Params& p) {
        Ref<TutorialTask> task = questTask(N::DAILY_QUESTS, N::ACTION_QUEST_FARM, E::QUEST_FARM, p[0],
                                           &TutorialTaskFactory::check_questFarmedAlready);
        // Replaces the condition made by questTask, so the task ends on the message's OK rather
        // than on the farming, and the quest's id is no longer part of what it waits for.
        task->completeCondition = make<TutorialCondition>(E::TUTORIAL_OK);
        return task;
    });
    kind("useAlchemy", 0,
         [this](const Params&) { return createTask(N::ALCHEMY, E::ALCHEMY_USE, {N::ACTION_ALCHEMY_USE}); });
    // The chest's description is the key because triggerEvent_chestBuy fires with the description,
    // not with an id.
    const auto chestTask = [this](std::string_view event, const Json& ident) {
        Ref<TutorialTask> task = createTask(N::CHESTS, event, {N::ACTION_CHEST});
        task->filterNavigationAndCompleteCondition(getChest(ident));
        return task;
    };
    kind("openChestFree", 1, [chestTask](const Params& p) { return chestTask(E::CHEST_OPEN_FREE, p[0]); });
    kind("openChestSingleOrFree", 1,
         [chestTask](const Params& p) { return chestTask(E::CHEST_OPEN_SINGLE_OR_FREE, p[0]); });
    kind("openChestSingle", 1,
         [chestTask](const Params& p) { return chestTask(E::CHEST_OPEN_SINGLE, p[0]); });
    kind("openChestPack", 1, [chestTask](const Params& p) { return chestTask(E::CHEST_OPEN_PACK, p[0]); });
    kind("farmMail", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createTask(N::ACTION_MAIL_FARM_ALL, E::MAIL_FARM, {N::MAIL});
        // The context names the mail type that check_canCanFarmMail reads; a context that is not a
        // string makes the check skip the task.
        if (p[0].has("context"))
            task->setContext(p[0]["context"]);
        skipWhen(*task, &TutorialTaskFactory::check_canCanFarmMail);
        return task;
    });
}

// One step of the executor each: jumps, battle control, speech, and what the tutorial does by itself.
void TutorialTaskFactory::addActionKinds() {
    // For steps that need no key; those that act on a given mission, hero or quest are registered
    // below with builders of their own.
    const auto action = [this](const std::string& name, Step step) {
        kind(name, 0, [this, step](const Params&) { return createActionTask(step); });
    };
    action("action_closeAll", &Executor::closeAll);
    action("action_nothing", &Executor::nothing);
    action("action_jumpToHeroes", &Executor::jumpToHeroes);
    action("action_jumpToNickname", &Executor::jumpToNicknameChange);
    action("action_pauseBattle", &Executor::pauseBattle);
    action("lockCompleteBattle", &Executor::lockCompleteBattle);
    action("unlockCompleteBattle", &Executor::unlockCompleteBattle);
    action("action_claimArtifactIntroReward", &Executor::claimArtifactIntroReward);
    kind("action_jumpToMission", 1,
         [this](const Params& p) { return createActionTask(&Executor::jumpToMission, getMission(p[0])); });
    kind("action_jumpToHero", 1,
         [this](const Params& p) { return createActionTask(&Executor::jumpToHero, getHero(p[0])); });
    kind("heroSay", 1,
         [this](const Params& p) { return createActionTask(&Executor::heroSay, getHero(p[0])); });
    kind("enemySay", 1,
         [this](const Params& p) { return createActionTask(&Executor::enemySay, getHero(p[0])); });
    kind("action_battleUnlink", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createActionTask(&Executor::battleUnlink);
        std::vector<TutorialKey> heroes;
        for (const Json& heroId : p[0].items())
            heroes.push_back(getHero(heroId));
        // An empty list is replaced by one empty key, so the key list handed over has at least one
        // entry.
        task->setKeysWithVector(heroes.empty() ? std::vector<TutorialKey>{{}} : heroes);
        // Holds the tutorial battle counter until the task is disposed, as
        // action_tutorialMissionComplete also does.
        task->holdTutorialBattle();
        return task;
    });
    kind("action_setBattleHeroTint", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createActionTask(&Executor::battleSetHeroTint);
        // Both conditions come from the config, so a row can time the tint to a moment of the
        // battle. The tints themselves travel in the context, which battleSetHeroTint expects to
        // be an array that is not empty.
        task->completeCondition = TutorialCondition::createFromConfig(p[0]["completeCondition"]);
        task->startCondition = TutorialCondition::createFromConfig(p[0]["startCondition"]);
        if (p[0].has("context"))
            task->setContext(p[0]["context"]);
        return task;
    });
    kind("action_tutorialMissionComplete", 0, [this](const Params&) {
        Ref<TutorialTask> task = createActionTask(&Executor::tutorialMissionComplete);
        // The step ends the battle, but the task lasts until the mission's reward window is
        // closed.
        task->completeCondition = make<TutorialCondition>(E::DIALOG_CLOSE, N::REWARD_MISSION);
        task->holdTutorialBattle();
        return task;
    });
    kind("fastFarmQuest", 1, [this](const Params& p) {
        Ref<TutorialTask> task = createActionTask(&Executor::farmQuest, getQuest(p[0]));
        // The step sends the command and returns; the task ends when QUEST_FARM comes with this
        // quest's id.
        task->completeCondition = make<TutorialCondition>(E::QUEST_FARM, p[0].asInt());
        skipWhen(*task, &TutorialTaskFactory::check_questCanNotFarm);
        return task;
    });
    kind("action_dropChestTimer", 0, [this](const Params&) {
        Ref<TutorialTask> task = createActionTask(&Executor::dropChestTimer);
        // With a free chest at hand there is no timer that needs dropping.
        skipWhen(*task, &TutorialTaskFactory::check_freeBronzeChestAvailable);
        return task;
    });
    kind("openNotifDialog", 0, [this](const Params&) {
        Ref<TutorialTask> task = newTask();
        // The check holds whatever state the game is in, so a task of this kind is skipped. The
        // name stays registered, so rows that use it are not reported as invalid.
        task->skipCondition.emplace([](const TutorialTask&) { return true; });
        return task;
    });
}

// The skip checks: each holds when the task is to be skipped.

bool TutorialTaskFactory::check_missionCompleted(const TutorialTask& task) const {
    const MissionDescription* mission = task.target().mission();
    const PlayerMissionEntry* entry = mission ? player().missions->getByDesc(mission) : nullptr;
    // A mission without an entry, or with an entry of 0 stars, does not count as completed.
    return entry && entry->stars() > 0;
}

bool TutorialTaskFactory::check_playableCompleted(const TutorialTask& task) const {
    const auto* playable = task.target().get<PlayableDescription>();
    const PlayableData* data =
        playable ? core().playable->model().getPlayable(playable->playableId) : nullptr;
    // Missing data counts as not passed, so the task is still offered.
    return data && data->passed();
}

// Skips a step about the clan for a player who has none.
bool TutorialTaskFactory::check_notInClan(const TutorialTask&) const {
    return !player().clan->clan();
}

bool TutorialTaskFactory::check_raidStageCompleted(const TutorialTask& task) const {
    // A stage whose time is over has nothing left to show; during its time, two used tries mean the player
    // has found the way already. The task's own start may have given way to its row's, so the stage is the
    // one it is about.
    const RaidStageDesc* desc = task.target().raidStage();
    if (!desc)
        return true;
    // The stage runs from startTime up to but not including endTime. Before that the task is kept;
    // afterwards, or without a stage, it is skipped.
    const int64_t now = serverNow();
    if (now >= desc->endTime)
        return true;
    if (now < desc->startTime)
        return false;
    const RaidModel* raid = core().raids->model().getById(desc->raidId);
    const RaidStage* stage = raid ? raid->getStage(desc->id) : nullptr;
    // With 5 tries in the description the limit is 4: a tries() of 4 keeps the task and 3 skips
    // it. A stage that the raid model lacks keeps it.
    return stage && stage->tries() < desc->tries - 1;
}

bool TutorialTaskFactory::check_prevTaskWasCompleted(const TutorialTask& task) const {
    // Holds, against its name, when there is no previous task or the previous one was not
    // completed.
    return !task.previousTask() || !task.previousTask()->wasCompleted();
}

bool TutorialTaskFactory::checkCloseAll(const TutorialTask&) const {
    const Game* game = Game::current();
    // The closeAllByClose task aims at the home screen, so being there already makes it needless.
    // Without a current game the task is kept.
    return game && game->screen->isCurrent(GameScreenType::Home);
}

bool TutorialTaskFactory::check_chainComplete(const TutorialTask& task) const {
    return Tutorial::flags().checkChainComplete(task.completeCondition->data.toString());
}

bool TutorialTaskFactory::check_mechanicsAvailable(const TutorialTask& task) const {
    // The mechanic's type is read back from the complete condition. An unknown type counts as not
    // yet unlocked.
    const MechanicDescription* mechanic =
        DataStorage::mechanic().getByType(task.completeCondition->data.toString());
    return mechanic && player().teamLevel() >= mechanic->teamLevel;
}

bool TutorialTaskFactory::check_canNotUpgradeSkill(const TutorialTask& task) const {
    // The bridge looks for a hero on whom the task can be done, and finding none means skip; the
    // four checks below work alike.
    return !Tutorial::bridge().heroToUpgradeSkill(task);
}

bool TutorialTaskFactory::check_canNotEquipHero(const TutorialTask& task) const {
    return !Tutorial::bridge().heroToEquip(task);
}

bool TutorialTaskFactory::check_canNotPromoteHero(const TutorialTask& task) const {
    return !Tutorial::bridge().heroToPromote(task);
}

bool TutorialTaskFactory::check_canNotEvolveHero(const TutorialTask& task) const {
    return !Tutorial::bridge().heroToEvolve(task);
}

bool TutorialTaskFactory::check_canNotEvolveHeroStrict(const TutorialTask& task) const {
    return !Tutorial::bridge().heroToEvolveStrict(task);
}

bool TutorialTaskFactory::check_gearObtained(const TutorialTask& task) const {
    const GearItemDescription* gear = task.target().gear();
    return gear && player().inventory->getItemCount(gear) > 0;
}

bool TutorialTaskFactory::check_alreadyEquip(const TutorialTask& task) const {
    const PlayerHeroEntry* hero = ownedHero(task);
    const GearItemDescription* gear = task.target().gear();
    // The slots belong to the hero's current color, so without a hero or a color there is nothing
    // to compare and the task is kept.
    if (!hero || !hero->color())
        return false;
    // The search goes from the last slot to the first and answers for the first match: if the gear
    // stands in slots 1 and 4, slot 4 decides. Not finding it keeps the task.
    for (int slot = HeroColorData::SLOTS_COUNT; slot-- > 0;)
        if (hero->color()->itemList[slot] == gear)
            return hero->isItemSlotBusy(slot);
    return false;
}

bool TutorialTaskFactory::check_canNotUseConsumable(const TutorialTask& task) const {
    const PlayerHeroEntry* hero = ownedHero(task);
    // A hero at the experience limit has no use for a potion, and one that is not owned cannot
    // take it.
    if (!hero || hero->experience() >= player().heroes->getMaxHeroExp())
        return true;
    // Looks through the experience consumables as a group, not for the one that the row may name:
    // a single piece in stock is enough to keep the task.
    const auto potions = DataStorage::consumable().getItemsByType("heroExperience");
    return std::none_of(potions.begin(), potions.end(), [](const ConsumableDescription* potion) {
        return player().inventory->getItemCount(potion) > 0;
    });
}

bool TutorialTaskFactory::check_heroObtained(const TutorialTask& task) const {
    // A non-null entry converts to true, so owning the hero skips the task.
    return ownedHero(task);
}

bool TutorialTaskFactory::check_heroCanNotBeCrafted(const TutorialTask& task) const {
    if (ownedHero(task))
        return true;
    const auto* hero = dynamic_cast<const HeroDescription*>(task.target().unit());
    // The price of a summon is that of the hero's starting star: with a summonFragmentCost of 10,
    // 9 fragments skip the task and 10 pass on to the gold test.
    const EvolutionStar* star = hero && hero->startingStar ? hero->startingStar->star : nullptr;
    // The step lights the summon alone, so a player short of its gold would go round between the summon
    // and the alchemy that it opens, with nothing else to press.
    return !star || player().inventory->getFragmentCount(hero) < star->summonFragmentCost ||
           !player().canSpend(star->summonGoldCost);
}

bool TutorialTaskFactory::check_heroesForMechanicsAvailable(const TutorialTask& task) const {
    // The level was put into the complete condition by obtainHeroesForMechanics and is read back
    // from there.
    return player().heroes->teamGathering->countHeroesOfLevel(
               toInt32(task.completeCondition->data.asNumber())) > 0;
}

bool TutorialTaskFactory::check_titanAmount(const TutorialTask& task) const {
    return player().titans->getAmount() >= task.completeCondition->data.asNumber();
}

bool TutorialTaskFactory::check_titanPotion(const TutorialTask& task) const {
    const UnitDescription* titan = task.target().unit();
    const PlayerTitanEntry* entry = titan ? player().titans->getById(titan->id) : nullptr;
    const HeroLevel* level = entry ? entry->level() : nullptr;
    if (!level || !level->nextLevel)
        return false;
    const int potions = player().inventory->getItemCount(player().titans->levelUpPotionDescription());
    // One potion is counted as one point of experience, measured from the start of the level:
    // between a level at 100 and the next at 150, 49 potions skip the task and 50 keep it.
    return potions < level->nextLevel->exp - level->exp;
}

bool TutorialTaskFactory::check_canNotSummoningCircleOne(const TutorialTask&) const {
    const ClanSummoningCircleDescription* circle = DataStorage::clanSummoningCircle().defaultCircle;
    // The summon needs a clan, a circle in the data and the price of a single draw; lacking one of
    // them skips the step. The circle is tested before its cost is read.
    return !player().clan->clan() || !circle || !player().canSpend(circle->cost_single);
}

bool TutorialTaskFactory::check_questCanNotFarm(const TutorialTask& task) const {
    const PlayerQuestEntry* entry = activeQuest(task);
    // A quest that the player does not have is treated like one that cannot be farmed, so the
    // chain does not wait for it.
    return !entry || !entry->canFarm();
}

bool TutorialTaskFactory::check_questFarmedAlready(const TutorialTask& task) const {
    const PlayerQuestEntry* entry = activeQuest(task);
    // Unlike check_questCanNotFarm, this keeps the task for a quest still in progress; a missing
    // one counts as farmed.
    return !entry || entry->farmed();
}

bool TutorialTaskFactory::check_canCanFarmMail(const TutorialTask& task) const {
    // Holds when the context names no mail type or the player has no mail of that type, since
    // there would be nothing to farm.
    const MailType* type = task.context().isString() ? MailType::valueOf(task.context().asString()) : nullptr;
    return !type || player().mail->getFilteredList(IncludeMailTypeFilter({type})).empty();
}

bool TutorialTaskFactory::check_freeBronzeChestAvailable(const TutorialTask&) const {
    return player().refillable->hasFreeChests();
}

} // namespace velmora
