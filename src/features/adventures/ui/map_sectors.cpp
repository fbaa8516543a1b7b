/*
 * Sorts a sector's actions by type and state and shows them on the map buttons of that sector.
 * AdventureSectorModel collects actions through addAction, orders them in prepare and rebuilds its
 * state groups whenever an action changes state, then signals update. AdventureSector pairs the
 * model's actions with the clip's buttons by position and redraws on that signal or when a phase
 * timer runs out. A tap goes to the mentor, which talks about the tapped action. The order of
 * calls matters: addAction for the sector's actions, then prepare, then setModel.
 */
#include "features/adventures/ui/map_sectors.h"

#include "base/translate.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/mentor.h"
#include "game/offers/offer_manager.h"

#include <algorithm>

namespace velmora {

// Starts listening at once but doesn't group the action: until prepare or a state change runs
// regroup, the state sets don't contain it.
void AdventureSectorModel::addAction(AdventureAction& action) {
    if (!_byType.get(action.type()))
        _byType.put(action.type(), {});
    _byType.get(action.type())->push_back(&action);
    action.stateUpdate.add(this, &AdventureSectorModel::onActionState);
}

void AdventureSectorModel::prepare() {
    // The position in this list decides the button in setModel, so quests 30, 10 and 20 land on
    // the first three quest buttons as 10, 20, 30. The casts hold because this list has nothing
    // but actions whose type is QUEST.
    if (auto* quests = _byType.get(AdventureActionType::QUEST))
        std::stable_sort(quests->begin(), quests->end(), [](const auto& a, const auto& b) {
            return static_cast<const AdventureActionDescQuest*>(a->desc)->questId <
                   static_cast<const AdventureActionDescQuest*>(b->desc)->questId;
        });
    regroup();
}

std::vector<AdventureAction*> AdventureSectorModel::getActionsByType(const std::string& type) const {
    std::vector<AdventureAction*> actions;
    if (const auto* list = _byType.get(type))
        for (const Ref<AdventureAction>& action : *list)
            actions.push_back(action.get());
    return actions;
}

// Rebuilds the four sets from scratch, so an action that moved from ACTIVE to READY_TO_FARM can't
// linger in its old set. The sets hold plain pointers; the Refs in _byType keep the actions alive.
void AdventureSectorModel::regroup() {
    _active.clear();
    _inactive.clear();
    _completed.clear();
    _readyToFarm.clear();
    for (const auto& [type, actions] : _byType) {
        for (const Ref<AdventureAction>& action : actions) {
            switch (action->state()) {
            case AdventureActionState::ACTIVE: _active.add(action.get()); break;
            case AdventureActionState::READY_TO_FARM: _readyToFarm.add(action.get()); break;
            case AdventureActionState::COMPLETED: _completed.add(action.get()); break;
            case AdventureActionState::INACTIVE: _inactive.add(action.get()); break;
            }
        }
    }
}

void AdventureSectorModel::onActionState(AdventureAction&) {
    // Regroups before the signal, because the listeners read the sets.
    regroup();
    update.dispatch();
}

void AdventureSectorModel::dispose() {
    for (const auto& [type, actions] : _byType)
        for (const Ref<AdventureAction>& action : actions)
            action->stateUpdate.removeAll(this);
    update.clear();
    Object::dispose();
}

// Leaves the sector closed with its buttons hidden until setModel supplies the actions.
AdventureSector::AdventureSector(Ref<AdventureSectorClip> clip, AdventureMentor& mentor)
    : _clip(std::move(clip)), _mentor(mentor) {
    _clip->setOpened(false);
    if (_clip->hint_tf)
        _clip->hint_tf->setVisible(false);
    for (const std::string& type : _clip->getActionsTypes())
        for (IAdventureActionButton* button : _clip->getButtonsByType(type))
            button->graphics()->setVisible(false);
}

void AdventureSector::setModel(Ref<AdventureSectorModel> model) {
    _model = std::move(model);
    for (const std::string& type : _clip->getActionsTypes()) {
        const std::vector<IAdventureActionButton*> buttons = _clip->getButtonsByType(type);
        const std::vector<AdventureAction*> actions = _model->getActionsByType(type);
        // Pairs as many as both lists have. With three buttons and two actions the third button
        // has no action and stays hidden; a surplus action gets no button, and getButtonByAction
        // returns null for it.
        for (size_t i = 0; i < std::min(buttons.size(), actions.size()); ++i) {
            buttons[i]->setAction(actions[i]);
            buttons[i]->signal_action.add(this, &AdventureSector::onTap);
            _buttons[actions[i]] = buttons[i];
        }
    }
    _model->update.add(this, &AdventureSector::updateState);
    updateState();
}

IAdventureActionButton* AdventureSector::getButtonByAction(const AdventureAction& action) const {
    const auto found = _buttons.find(&action);
    return found == _buttons.end() ? nullptr : found->second;
}

DisplayObject* AdventureSector::graphics() const {
    return _clip->graphics();
}

void AdventureSector::updateState() {
    _timers.clear();
    // One action past INACTIVE is enough to open the sector; a sector with nothing but inactive
    // actions, or with none, stays closed.
    const bool opened = !_model->getActiveActions().empty() || !_model->getCompleteActions().empty() ||
                        !_model->getReadyToFarm().empty();
    _clip->setOpened(opened);
    for (const std::string& type : _clip->getActionsTypes()) {
        for (IAdventureActionButton* button : _clip->getButtonsByType(type)) {
            AdventureAction* action = button->getAction();
            if (!action) {
                button->graphics()->setVisible(false);
                continue;
            }
            button->setState(action->state());
            // Completed actions of all types in this sector count: two quests and one boss make 3.
            if (auto* boss = dynamic_cast<AdventureBossButton*>(button))
                boss->setUnlocksCount(static_cast<int>(_model->getCompleteActions().size()));
            // A shop stands on its field in every state and phase; the sector hid it only until it had one.
            if (auto* shop = dynamic_cast<AdventureShopButton*>(button)) {
                shop->setState(AdventureActionState::ACTIVE);
                shop->graphics()->setVisible(true);
            } else
                button->graphics()->setVisible(action->phaseRuns());
            // A button of a running phase goes when its phase ends.
            if (action->phaseRuns()) {
                // Shops get a timer too, though their visibility doesn't depend on the phase. The
                // cast comes before the multiplication because 30 days, 2,592,000 seconds, become
                // 2,592,000,000, more than a signed 32-bit number holds.
                auto& timer = _timers.emplace_back(std::make_unique<Timer>());
                timer->start(int64_t(action->timeLeft()) * 1000, {this, &AdventureSector::updateState});
            }
        }
    }
    if (_clip->hint_tf) {
        const HashSet<AdventureAction*>& inactive = _model->getInactiveActions();
        // The hint needs both a closed sector and inactive actions that isSectorNext accepts.
        _clip->hint_tf->setVisible(!opened &&
                                   adventures().utils->isSectorNext({inactive.begin(), inactive.end()}));
        _clip->hint_tf->setText(Translate::translate("ADVENTURE_SECTOR_HINT"));
    }
}

void AdventureSector::onTap(AdventureAction& action) {
    _mentor.setAction(&action);
}

void AdventureSector::dispose() {
    _timers.clear();
    // The model is null when the sector goes before setModel was called.
    if (_model)
        _model->update.removeAll(this);
    Object::dispose();
}

} // namespace velmora
