/*
 * Runs the mentor panel, which speaks about one action at a time and carries out its next step.
 * AdventureMentor::setAction looks up the controller for the action's type, lets go of the
 * previous action, selects the new one's map button and hands the action over. The controller
 * fills the shared clip from the action's state and refreshes it on state changes, phase starts
 * and quest progress. A click on the panel's button, or a tap on the map button already selected,
 * ends in executeAction, which opens a window or farms a finished quest.
 */
#include "features/adventures/ui/mentor.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/map_sectors.h"
#include "features/boss/model/boss_description.h"
#include "features/quests/model/player_quests.h"
#include "features/shops/model/shop_data.h"
#include "game/data/mechanic_storage.h"
#include "game/offers/offer_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_list.h"

#include <algorithm>

namespace velmora {

// Clears first, so that the listeners of the previous action go before those of the new one are
// added. setUp must come before update, because the quest controller's update reads the entry that
// setUp fetches.
void IAdventureMentorActionTypeController::setAction(AdventureAction& action) {
    clear();
    _action = &action;
    _clip->button->signal_click.add(this, &IAdventureMentorActionTypeController::executeAction);
    setUp();
    action.stateUpdate.add(this, [this](AdventureAction&) { update(); });
    update();
}

void IAdventureMentorActionTypeController::setNeedToFarm(bool flag) {
    _needToFarm = flag;
    // Without an action the flag is just stored; update would dereference a null _action.
    if (_action)
        update();
}

// Works without an action too, as on the first setAction. cleanUp runs after _action is already
// null, so an override must rely on its own fields, as the quest controller does with _entry.
void IAdventureMentorActionTypeController::clear() {
    _clip->reset();
    _clip->button->signal_click.removeAll(this);
    if (_action)
        _action->stateUpdate.removeAll(this);
    _action = nullptr;
    cleanUp();
}

std::string IAdventureMentorActionTypeController::text(const std::string& suffix) const {
    // The suffix brings its own leading underscore: label "X" with "_HINT" gives the key
    // "ADVENTURE_X_HINT".
    return Translate::translate(concat("ADVENTURE_", _label, suffix));
}

// Shows the rewards in every state, but sets button and message for ACTIVE and INACTIVE alone; in
// other states they keep what they had.
void AdventureMentorActionBossController::update() {
    const auto& boss = static_cast<const AdventureActionDescBoss&>(*_action->desc);
    _clip->showRewards(boss.reward.outputDisplay());
    if (_action->state() == AdventureActionState::ACTIVE) {
        _clip->button->graphics()->setVisible(true);
        _clip->button->setLabel(text("_UI_BOSS_KILL_BUTTON"));
        // A boss with id 7 takes its text from "_BOSS_7_DESC"; a description without a boss uses
        // 0.
        _clip->message->setText(text(concat("_BOSS_", boss.boss ? boss.boss->id : 0, "_DESC")));
        return;
    }
    if (_action->state() != AdventureActionState::INACTIVE)
        return;
    _clip->button->graphics()->setVisible(false);
    // An unfarmed gift takes precedence over the other reasons; after it, a running phase means
    // that a quest is what's lacking, and otherwise the phase itself.
    _clip->message->setText(text(_needToFarm            ? "_HINT_GIFT_AVALIABLE"
                                 : _action->phaseRuns() ? "_HINT_BOSS_NOT_AVALIABLE_NO_QUEST"
                                                        : "_HINT_BOSS_NOT_AVALIABLE_NO_PHASE"));
}

void AdventureMentorActionBossController::executeAction() {
    // The map button calls this through the mentor even while the panel's button is hidden, so the
    // state has to be checked again here.
    if (_action && _action->state() == AdventureActionState::ACTIVE)
        view().navigator->navigateTo(AdventureWindowKeys::BOSS, _stashParams, Ref<AdventureAction>(_action));
}

// Without a quest payload or its model _entry stays null, and the other methods then leave out
// progress and rewards.
void AdventureMentorActionQuestController::setUp() {
    const auto* quest = _action->payloadAs<AdventureActionPayloadQuest>();
    _entry = quest ? quest->getModel() : nullptr;
    if (!_entry)
        return;
    _entry->signal_progressUpdate.add(this, [this](PlayerQuestEntry&) { onProgress(); });
    _entry->ready().isReady(this, &AdventureMentorActionQuestController::onProgress);
}

void AdventureMentorActionQuestController::cleanUp() {
    // Also reached from clear before the first setUp, when there is no entry to let go of.
    if (!_entry)
        return;
    _entry->ready().isReady(Delegate<>(this, &AdventureMentorActionQuestController::onProgress), false);
    _entry->signal_progressUpdate.removeAll(this);
    _entry = nullptr;
}

// Builds the key from the quest's farm condition: a mechanic of type "arena" gives a key ending in
// "_MECHANIC_ARENA", and a condition without a mechanic uses its helper's name. With no entry or
// function the label is empty.
std::string AdventureMentorActionQuestController::navigateLabel() const {
    const QuestConditionFunction* function = _entry ? _entry->desc()->farmCondition.stateFunc : nullptr;
    if (!function)
        return {};
    if (function->mechanic)
        return Translate::translate("UI_BUTTON_QUEST_NAVIGATE_TO_MECHANIC_" +
                                    toUpper(function->mechanic->type));
    return Translate::translate("UI_BUTTON_QUEST_NAVIGATE_TO_MECHANIC_HELPER_" +
                                toUpper(function->mechanicHelper));
}

// Hides the three parts first, so each state turns on just what it needs and nothing stays from
// the state before.
void AdventureMentorActionQuestController::update() {
    _clip->navigateBlock->graphics()->setVisible(false);
    _clip->progress_tf->setVisible(false);
    _clip->button->graphics()->setVisible(false);
    switch (_action->state()) {
    case AdventureActionState::ACTIVE:
        _clip->navigateBlock->graphics()->setVisible(true);
        _clip->progress_tf->setVisible(true);
        _clip->button->graphics()->setVisible(true);
        _clip->button->setLabel(navigateLabel());
        if (_entry)
            _clip->message->setText(_entry->desc()->localeTaskDescription());
        // Fills in the counter and rewards at once instead of waiting for the next progress
        // signal.
        onProgress();
        break;
    case AdventureActionState::READY_TO_FARM:
        _clip->navigateBlock->graphics()->setVisible(true);
        _clip->button->graphics()->setVisible(true);
        _clip->button->setLabel(text("_QUEST_BUTTON_CONGRATULATION"));
        _clip->message->setText(text("_UI_QUEST_CONGRATULATION"));
        if (_entry)
            _clip->showRewards(_entry->reward().outputDisplay());
        break;
    case AdventureActionState::INACTIVE:
        _clip->message->setText(text(_needToFarm ? "_HINT_GIFT_AVALIABLE" : "_HINT_QUEST_NOT_AVALIABLE"));
        break;
    case AdventureActionState::COMPLETED: _clip->message->setText(text("_HINT_QUEST_COMPLITED")); break;
    }
}

void AdventureMentorActionQuestController::onProgress() {
    // The entry's signals can arrive when the action is no longer ACTIVE; progress text would then
    // overwrite the message that update chose for the new state.
    if (!_entry || !_entry->available() || !_action || _action->state() != AdventureActionState::ACTIVE)
        return;
    _clip->navigateBlock->graphics()->setVisible(true);
    _clip->progress_tf->setVisible(true);
    _clip->showRewards(_entry->reward().outputDisplay());
    const int maximum = _entry->desc()->farmCondition.amount;
    // Progress beyond the goal is cut: 12 of 10 shows as "10/10".
    _clip->progress_tf->setText(concat(std::min(_entry->state().progress, maximum), "/", maximum));
    _clip->message->setText(_entry->desc()->localeTaskDescription());
}

// ACTIVE leads to the quest's window, READY_TO_FARM claims the reward, and the other two states do
// nothing.
void AdventureMentorActionQuestController::executeAction() {
    if (!_action)
        return;
    if (_action->state() == AdventureActionState::ACTIVE) {
        view().navigator->navigateTo(AdventureWindowKeys::QUEST, _stashParams, Ref<AdventureAction>(_action));
        return;
    }
    if (_action->state() != AdventureActionState::READY_TO_FARM)
        return;
    // Copied before the run, because completion may come after clear has reset _entry and _action.
    // The callback is registered on the entry and uses these copies, so it doesn't depend on which
    // action the mentor shows by then.
    const Ref<PlayerQuestEntry> entry = _entry;
    const AdventureId adventure = _action->adventureId;
    const AdventureActionRun run = adventures().service->runAction(*_action);
    // Only a farm that the server has taken shows its reward.
    if (!run.sent() || !entry)
        return;
    const PopupStashEventParams source = _stashParams;
    run.complete.isReady(entry, [entry, adventure, source] {
        view().navigator->navigateTo(AdventureWindowKeys::REWARD, source,
                                     AdventureActionReward{entry->reward(), adventure});
    });
}

// Ignores the action's state, so the panel offers the way to the shop in all of them. The button's
// label goes by the shop model's ident, or by shopType when there is no model; the message goes by
// shopType in either case.
void AdventureMentorActionShopController::update() {
    const auto& shop = static_cast<const AdventureActionDescShop&>(*_action->desc);
    _clip->navigateBlock->graphics()->setVisible(true);
    _clip->progress_tf->setVisible(false);
    _clip->button->graphics()->setVisible(true);
    const ShopModel* model = shop.getModel();
    const std::string ident = model && model->desc ? model->desc->ident : shop.shopType;
    _clip->button->setLabel(Translate::translate("UI_BUTTON_SHOP_NAVIGATE_TO_MECHANIC_" + toUpper(ident)));
    _clip->message->setText(text("_UI_SHOP_NAVIGATION_" + toUpper(shop.shopType)));
}

void AdventureMentorActionShopController::executeAction() {
    if (!_action)
        return;
    // A window that the data names and nobody serves is not open yet.
    const KeyNavigator& navigator = *view().navigator;
    if (!navigator.hasExecutor(_action->desc->windowName))
        return PopupList::instance().notOpenYet("shop");
    navigator.navigateTo(_action->desc->windowName, _stashParams, Ref<AdventureAction>(_action));
}

AdventureMentor::AdventureMentor(AdventureMentorClip& clip,
                                 const std::map<int, Ref<AdventureSector>>& sectors,
                                 const PopupStashEventParams& stashParams)
    : _clip(clip), _sectors(sectors), _stashParams(stashParams) {
    _clip.graphics()->setVisible(false);
}

void AdventureMentor::addActionController(const std::string& type,
                                          Ref<IAdventureMentorActionTypeController> controller) {
    controller->setClip(&_clip);
    controller->setStashParams(_stashParams);
    _controllers[type] = std::move(controller);
}

IAdventureMentorActionTypeController* AdventureMentor::controllerOf(const AdventureAction& action) const {
    const auto found = _controllers.find(action.type());
    return found == _controllers.end() ? nullptr : found->second.get();
}

IAdventureActionButton* AdventureMentor::buttonOf(const AdventureAction& action) const {
    const auto sector = _sectors.find(action.desc->sector);
    return sector == _sectors.end() ? nullptr : sector->second->getButtonByAction(action);
}

// Null, or an action of a type without a controller, hides the panel but keeps the current action
// and its listeners. Setting that same action again therefore just makes the panel visible.
void AdventureMentor::setAction(AdventureAction* action) {
    const bool shown = action && controllerOf(*action);
    _clip.graphics()->setVisible(shown);
    if (!shown || action == _action.get())
        return;
    _needToChange = false;
    release();
    for (const Ref<ClipSprite>& picture : _clip.icon)
        picture->graphics()->setVisible(false);
    _action = action;
    // A phase start changes no action state by itself here, yet the boss hint depends on
    // phaseRuns, so it needs its own refresh.
    if (AdventureModel* model = adventures().model->byId(action->adventureId))
        model->phaseStart.add(this, &AdventureMentor::onPhaseStart);
    if (IAdventureActionButton* button = buttonOf(*action)) {
        // From now on a tap on this map button carries out the step. The sector's onTap also calls
        // setAction on that tap, but it returns early for the same action.
        button->signal_action.add(this, &AdventureMentor::step);
        button->setSelect(true);
    }
    const int narrator = action->desc->narrator;
    // A narrator outside the icon list leaves all the pictures hidden.
    if (narrator >= 0 && narrator < static_cast<int>(_clip.icon.size()))
        _clip.icon[narrator]->graphics()->setVisible(true);
    action->stateUpdate.add(this, &AdventureMentor::onActionState);
    controllerOf(*action)->setAction(*action);
}

// Undoes what setAction subscribed and selected. It uses the controller unchecked, because _action
// is set only when a controller exists for its type.
void AdventureMentor::release() {
    if (!_action)
        return;
    if (IAdventureActionButton* button = buttonOf(*_action)) {
        button->signal_action.removeAll(this);
        button->setSelect(false);
    }
    _action->stateUpdate.removeAll(this);
    if (AdventureModel* model = adventures().model->byId(_action->adventureId))
        model->phaseStart.removeAll(this);
    controllerOf(*_action)->clear();
    _action = nullptr;
}

void AdventureMentor::step(AdventureAction&) {
    if (_action)
        controllerOf(*_action)->executeAction();
}

void AdventureMentor::onPhaseStart(const AdventurePhaseDesc&) {
    if (_action)
        controllerOf(*_action)->update();
}

void AdventureMentor::onActionState(AdventureAction& action) {
    // Just records that the action is done; choosing the next one is left to whoever reads
    // needToChange. The flag falls when a different action is set.
    if (action.state() == AdventureActionState::COMPLETED)
        _needToChange = true;
}

void AdventureMentor::setNeedToFarm(bool flag) {
    if (flag == _needToFarm)
        return;
    _needToFarm = flag;
    if (_action)
        controllerOf(*_action)->setNeedToFarm(flag);
}

void AdventureMentor::dispose() {
    // Must precede the clearing of _controllers, since release still calls the current one.
    release();
    _controllers.clear();
    Object::dispose();
}

} // namespace velmora
