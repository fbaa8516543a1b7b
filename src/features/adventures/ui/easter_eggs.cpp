/*
 * Shows the finds that the active adventure hides in a window and plays their collection. init()
 * groups the window's actions by placer and returns the assets to load; start() then looks up the
 * containers and shows the first ready find of each placer. A tap runs the action, and the find
 * shrinks back once both its growth and the command are complete; then the reward flies, the
 * collected animation plays and the next ready find takes the place. A placer stays locked from
 * showing a find until that find is done, so state changes in between do not replace it.
 */
#include "features/adventures/ui/easter_eggs.h"

#include "clip/gui/gui_animation.h"
#include "display/tween.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/quests/model/quest_entries.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/offers/offer_manager.h"
#include "game/ui/game_view.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/view_services.h"

namespace velmora {

namespace {

constexpr double GROWN = 1.15;

// Inactive actions are accepted too, since they may become ready while the window is open;
// update() still shows just those that are ready to farm. The window's filter depends on the
// argument, so it is built anew on each call while the other two are kept.
bool inWindow(const AdventureAction& action, const std::string& windowName) {
    static const AdventureActionPlacementFilter placed =
        AdventureActionPlacementFilter().addPlacement(AdventureActionPlacement::WINDOW);
    static const AdventureActionStateFilter waiting = AdventureActionStateFilter()
                                                          .addState(AdventureActionState::READY_TO_FARM)
                                                          .addState(AdventureActionState::INACTIVE);
    return placed.isCompatible(action) && waiting.isCompatible(action) &&
           AdventureActionPlacementWindowFilter().addWindowName(windowName).isCompatible(action);
}

} // namespace

// A found egg plays its animation in full colour, disabled.
AnimatedButton::AnimatedButton() {
    keepColoursWhenDisabled();
}

void AnimatedButton::setNode(const Node& node) {
    ClipButton::setNode(node);
    reset();
}

void AnimatedButton::reset() {
    graphics()->setVisible(true);
    if (idle && idle->isCreated()) {
        idle->graphics()->setVisible(true);
        if (_loop)
            idle->playLoop();
        else
            idle->gotoAndStop(0);
    }
    if (collected && collected->isCreated()) {
        collected->graphics()->setVisible(false);
        collected->gotoAndStop(0);
    }
    setEnabled(true);
}

void AnimatedButton::stop() {
    if (idle && idle->isCreated())
        idle->stop();
}

// Swaps the waiting look for the first frame of the collected one, without playing it and without
// dispatching `complete`.
void AnimatedButton::forceComplete() {
    if (idle && idle->isCreated())
        idle->graphics()->setVisible(false);
    if (collected && collected->isCreated()) {
        collected->graphics()->setVisible(true);
        collected->gotoAndStop(0);
    }
}

// Without a collected animation `complete` is dispatched from inside this call, so listeners have
// to be connected beforehand.
void AnimatedButton::play() {
    if (!collected || !collected->isCreated())
        return onCollected();
    collected->signal_completed.addOnce(this, &AnimatedButton::onCollected);
    collected->playOnce();
}

void AnimatedButton::onCollected() {
    // A find that breaks goes; another keeps the look of its last frame.
    if (_breaks)
        graphics()->setVisible(false);
    // Dispatched after the hiding, because a listener may reset this same button for the next
    // find, which makes it visible again.
    complete.dispatch();
}

// An action without an asset is still recorded, with null, and update() passes over it.
RsxGameAsset* AdventureEasterEggsPlacerController::addAction(AdventureAction& action) {
    _actions.push_back(&action);
    RsxGameAsset* asset =
        action.desc->asset.empty() ? nullptr : AssetStorage::rsx().getByName(action.desc->asset);
    _assets[&action] = asset;
    return asset;
}

void AdventureEasterEggsPlacerController::start(RewardAnimations* rewardAnimations) {
    _rewardAnimations = rewardAnimations;
    // The cast gives null when the linked item is no Sprite; update() then returns without showing
    // anything.
    _container = dynamic_cast<Sprite*>(view().graphicsLinker->getItem(_placer));
    _started = true;
    _unlocked = true;
    update();
}

// Shows the first ready action in the order they were added. It returns early while a find is on
// show or being collected, so it can be called on any state change; onCompleted() calls it again
// for whatever became ready meanwhile.
void AdventureEasterEggsPlacerController::update() {
    Sprite* container = _container.get();
    if (!_unlocked || !container)
        return;
    AdventureAction* ready = nullptr;
    for (const Ref<AdventureAction>& action : _actions)
        if (action->state() == AdventureActionState::READY_TO_FARM && _assets[action.get()]) {
            ready = action.get();
            break;
        }
    if (!ready)
        return;
    // Locked from here until onCompleted() or reset(). A refused find stays on show, so the lock
    // stays too.
    _unlocked = false;
    container->removeChildren();
    // The button is reused when the next find has the same asset and clip; otherwise it is
    // disposed and built from the new asset.
    if (_button && (ready->desc->asset != _assetName || ready->desc->clip != _clipName)) {
        _button->dispose();
        _button = nullptr;
    }
    _current = ready;
    _assetName = ready->desc->asset;
    _clipName = ready->desc->clip;
    if (!_button) {
        _button = _assets[ready]->create<AnimatedButton>(_clipName);
        _button->graphics()->setName("find_" + _placer);
        _button->signal_click.add(this, &AdventureEasterEggsPlacerController::onTap);
    }
    container->addChild(_button->graphics());
    _button->setLoopAnim(ready->desc->loopAnim);
    _button->setBreakAnim(ready->desc->breakAnim);
    // Comes after the flags, because reset() reads the loop flag to choose between looping and
    // standing on the first frame.
    _button->reset();
}

// Scaling works from the button's origin, so the position has to move against it. With x 100 and
// the hit area's middle at 40, growing from 1 to 1.15 moves x to 100 - 0.15 * 40 = 94, and the
// middle stays at 94 + 1.15 * 40 = 140. Shrinking to 1 gives a difference of -0.15 and brings x
// back to 100.
void AdventureEasterEggsPlacerController::scaleAboutHit(Tween& motion, double scale) {
    DisplayObject* graphics = _button->graphics();
    const Rect hit = _button->getHit()->getBounds(graphics);
    motion.scaleTo(scale)->moveTo(graphics->x() - (scale - graphics->scaleX()) * (hit.x + hit.width / 2),
                                  graphics->y() - (scale - graphics->scaleY()) * (hit.y + hit.height / 2));
}

void AdventureEasterEggsPlacerController::onTap() {
    // Disabled first, so that a second tap cannot run the action again; the reset() in onRefused()
    // or for the next find enables it.
    _button->setEnabled(false);
    _scaledUp = false;
    const AdventureActionRun run = adventures().service->runAction(*_current);
    _farm = run.command;
    _button->stop();
    if (!run.sent())
        return onRefused();
    _farm->onRefused(this, &AdventureEasterEggsPlacerController::onRefused);
    run.complete.isReady(this, &AdventureEasterEggsPlacerController::onFarmed);
    Tween* grow = tween(_button->graphics(), 0.2, Ease::OutCubic);
    scaleAboutHit(*grow, GROWN);
    // The command may complete before or after the growth ends, so both this handler and
    // onFarmed() call tryToShrink().
    grow->onComplete(this, [this] {
        _scaledUp = true;
        tryToShrink();
    });
}

void AdventureEasterEggsPlacerController::onFarmed() {
    if (const auto* quest = _current->payloadAs<AdventureActionPayloadQuest>())
        if (PlayerQuestEntry* entry = quest->getModel())
            _reward = entry->reward();
    // The panels are locked for the whole reward here; onShrunk() sends the first item flying and
    // unlocks the rest.
    if (RewardAnimations* animations = _rewardAnimations.get())
        animations->showAndLockPanels(_reward);
    tryToShrink();
}

// Acts as the meeting point of two events: the first caller finds the other one still missing and
// returns, the second starts the shrinking. After a refusal or a clean-up `_farm` is null, which
// also stops it here.
void AdventureEasterEggsPlacerController::tryToShrink() {
    if (!_scaledUp || !_farm || !_farm->completeExpectant().isReady())
        return;
    Tween* shrink = tween(_button->graphics(), 0.1, Ease::InCubic);
    scaleAboutHit(*shrink, 1);
    shrink->onComplete(this, &AdventureEasterEggsPlacerController::onShrunk);
}

void AdventureEasterEggsPlacerController::onShrunk() {
    // The first item flies from the find; the rest, which no icon carries, would hold their counters back.
    if (RewardAnimations* animations = _rewardAnimations.get()) {
        if (const Ref<InventoryItem> first = _reward.outputDisplayFirst())
            animations->animItem(*_button->getHit(), *first, _reward);
        animations->unlockUnflown(_reward);
    }
    // Connected before play(), which may dispatch `complete` at once.
    _button->complete.addOnce(this, &AdventureEasterEggsPlacerController::onCompleted);
    _button->forceComplete();
    _button->play();
}

void AdventureEasterEggsPlacerController::onCompleted() {
    _unlocked = true;
    update();
}

void AdventureEasterEggsPlacerController::onRefused() {
    animationClock().removeTweens(_button->graphics());
    _button->graphics()->setScale(1);
    _farm = nullptr;
    _button->reset();
}

// Drops the current button, even halfway through a collection, and shows what is ready now. Before
// start() there is no container to draw in, so the call does nothing.
void AdventureEasterEggsPlacerController::reset() {
    if (!_started)
        return;
    cleanUp();
    _unlocked = true;
    update();
}

void AdventureEasterEggsPlacerController::cleanUp() {
    if (_button) {
        animationClock().removeTweens(_button->graphics());
        _button->dispose();
        _button = nullptr;
    }
    if (_farm)
        _farm->completeExpectant().isReady(Delegate<>(this, &AdventureEasterEggsPlacerController::onFarmed),
                                           false);
    _farm = nullptr;
}

void AdventureEasterEggsPlacerController::dispose() {
    cleanUp();
    Object::dispose();
}

Ref<IWindowController> AdventureEasterEggsController::create() {
    return make<AdventureEasterEggsController>();
}

// Returns each asset once, even when several finds share it. With no window name, no active
// adventure or no matching action the list is empty and nothing is connected to the model.
std::vector<Ref<RequestableAsset>> AdventureEasterEggsController::init(const std::string& windowName) {
    std::vector<Ref<RequestableAsset>> assets;
    AdventureModel* model = adventures().model->getActive();
    if (windowName.empty() || !model)
        return assets;
    _windowName = windowName;
    _model = model;
    for (const Ref<AdventureAction>& action : model->actions()) {
        if (!inWindow(*action, windowName))
            continue;
        // The lookup inserts an empty entry for a new placer name, and the check below fills it.
        Ref<AdventureEasterEggsPlacerController>& placer = _placers[action->desc->placer];
        if (!placer)
            placer = make<AdventureEasterEggsPlacerController>(action->desc->placer);
        if (RsxGameAsset* asset = placer->addAction(*action);
            asset && !contains(assets, Ref<RequestableAsset>(asset)))
            assets.push_back(asset);
    }
    if (_placers.empty())
        return assets;
    model->actionStateChange.add(this, &AdventureEasterEggsController::onActionState);
    model->stateChange.add(this, &AdventureEasterEggsController::onModelState);
    return assets;
}

void AdventureEasterEggsController::start(RewardAnimations* rewardAnimations) {
    for (auto& [name, placer] : _placers)
        placer->start(rewardAnimations);
}

void AdventureEasterEggsController::reset() {
    for (auto& [name, placer] : _placers)
        placer->reset();
}

void AdventureEasterEggsController::onActionState(AdventureAction& action) {
    if (action.desc->windowName != _windowName)
        return;
    // The placer may be missing: init() took only actions that passed its placement and state
    // filters, while this signal reports other actions of the window as well.
    if (const auto placer = _placers.find(action.desc->placer); placer != _placers.end())
        placer->second->update();
}

// A completed adventure takes its finds away at once, even if the window stays open.
void AdventureEasterEggsController::onModelState(AdventureModel& model) {
    if (model.state() == AdventureState::COMPLETED)
        dispose();
}

void AdventureEasterEggsController::dispose() {
    if (AdventureModel* model = _model.get()) {
        model->actionStateChange.removeAll(this);
        model->stateChange.removeAll(this);
    }
    for (auto& [name, placer] : _placers)
        placer->dispose();
    // With the map empty, a later start() or reset() has no placers to act on.
    _placers.clear();
    Object::dispose();
}

} // namespace velmora
