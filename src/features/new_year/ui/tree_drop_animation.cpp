/*
 * Plays the flight of toys from an offer's price icon to the tree, and of the rewards from the
 * tree to their counter in the resource panel. `init` must come first, since `animateDrop` does
 * nothing without a clip. Each landing raises pulses that `advanceTime` turns into glow and
 * swelling and lets die away frame by frame. The command's change to the tree is held back until
 * the toys arrive, and `dispose` runs the clock ahead so that a pending change is still applied.
 */
#include "features/new_year/ui/tree_drop_animation.h"

#include "base/numbers.h"
#include "display/filters.h"
#include "display/sprite.h"
#include "display/tween.h"
#include "features/boss/ui/drop_particles.h"
#include "features/home/ui/town_buttons.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/tree_clips.h"
#include "features/new_year/ui/tree_popup.h"
#include "game/player/game_model.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"

#include <algorithm>
#include <numbers>

namespace velmora {

namespace {

// The middle of the range: each toy's own flight differs by up to 0.2 either way, so the tree's
// update falls among the landings.
constexpr double FLIGHT_TIME = 0.8;
constexpr double STAY_TIME = 1.5;
// Part of the stay, not added to it: the fade fills its last quarter second.
constexpr double FADE_TIME = 0.25;
/// A toy lands on a strip this wide.
constexpr double TOY_WIDTH = 8;

/// Colours times `1 + gain × pulse`, the pulse taken up to 1.
ColorMatrix glow(double gain, double pulse) {
    // Landings can push a pulse above 1, hence the clamp. With a gain of 1.5, a pulse of 0.4 gives
    // a factor of 1.6, and 1.8 counts as 1 and gives 2.5.
    const double factor = 1 + gain * std::clamp(pulse, 0.0, 1.0);
    return ColorMatrix::multiplier(factor, factor, factor);
}

Point centreOf(const Rect& bounds) {
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

double randomAngle() {
    return randomUnit() * 2 * std::numbers::pi;
}

} // namespace

NYTreeUpgradePopupDropAnimationController::NYTreeUpgradePopupDropAnimationController()
    : _layer(make<DropLayer>()),
      _clock(make<AnimationClock>()),
      _treeFilter(make<ColorMatrixFilter>()),
      _progressFilter(make<ColorMatrixFilter>()) {}

NYTreeUpgradePopupDropAnimationController::~NYTreeUpgradePopupDropAnimationController() = default;

// The toys drawn are far fewer than the toys paid for when the amount is large: 5 gives 5, 50
// gives 10, 250 gives 17 and 3000 gives 20. A negative amount gives none.
int NYTreeUpgradePopupDropAnimationController::getDropAmount(int amount) {
    if (amount > 1000)
        return 20;
    if (amount > 100)
        return 15 + amount / 100;
    if (amount > 5)
        return 5 + amount / 10;
    return std::max(0, amount);
}

Sprite* NYTreeUpgradePopupDropAnimationController::graphics() const {
    return _layer->graphics();
}

void NYTreeUpgradePopupDropAnimationController::init(NYTreeUpgradePopup& window, NYTreeUpgradePopupClip& clip,
                                                     NYTreeButtonController& tree) {
    _window = &window;
    _clip = &clip;
    _tree = &tree;
    clip.progressbar_toys->fill->graphics()->setFilter(_progressFilter);
    tree.buttonChange.add(this, &NYTreeUpgradePopupDropAnimationController::onTreeChange);
    // `buttonChange` tells only of later redraws, so the button that already stands gets its
    // filter here.
    if (HomeScreenBuildingButton* button = tree.button())
        button->graphics()->setFilter(_treeFilter);
}

void NYTreeUpgradePopupDropAnimationController::onTreeChange() {
    // A new filter with the old one's colours, so that a tree drawn anew keeps its glow.
    _treeFilter = make<ColorMatrixFilter>(_treeFilter->matrix());
    if (HomeScreenBuildingButton* button = _tree ? _tree->button() : nullptr)
        button->graphics()->setFilter(_treeFilter);
}

void NYTreeUpgradePopupDropAnimationController::advanceTime(double seconds) {
    // The glow is written before it decays, so a fresh pulse shows once at full strength.
    _treeFilter->setMatrix(glow(1.5, _glowTweenValue));
    _progressFilter->setMatrix(glow(3, _progressGlowTweenValue));
    // Once a frame, whatever its length.
    _glowTweenValue *= 0.8;
    _progressGlowTweenValue *= 0.8;
    _sizeTweenValue *= 0.9;
    _progressSizeTweenValue *= 0.9;
    // Written anew each frame, so a value set on the bar from elsewhere lasts only until the next
    // one. The pulse stays below 1, which keeps the overshoot under 1.5.
    if (_clip && _window)
        _clip->progressbar_toys->setValue(_window->treeExpPercent() + 1.5 * _progressSizeTweenValue);
    HomeScreenBuildingButton* button = _tree ? _tree->button() : nullptr;
    if (button && button->animation && _clip) {
        // At most a tenth larger. The drop target takes the same scale because landed toys are
        // mapped to it and should move with the tree.
        const double scale = 1 + 0.1 * _sizeTweenValue;
        button->animation->graphics()->setScale(scale);
        _clip->drop_target->graphics()->setScale(scale);
    }
    _clock->advanceTime(seconds);
}

Point NYTreeUpgradePopupDropAnimationController::randomPointOnTree() const {
    HomeScreenBuildingButton* button = _tree ? _tree->button() : nullptr;
    if (!button || !button->hit)
        return {};
    // The toy's width is the margin kept on both sides of an area; the height has none. The point
    // comes in the coordinates of `hit` and goes through global ones into the layer's.
    const Point onTree = _tree->getRandomPositionOnHitForSize(TOY_WIDTH, 0);
    return graphics()->globalToLocal(button->hit->graphics()->localToGlobal(onTree));
}

void NYTreeUpgradePopupDropAnimationController::animateDrop(const NY2018TreeDecorateAction& action,
                                                            int multiplier,
                                                            Ref<CommandNYTreeDecorate> command,
                                                            DisplayObject& source) {
    const Ref<InventoryItem> cost = action.cost.outputDisplayFirst();
    const Ref<InventoryItem> reward = action.reward.outputDisplayFirst();
    if (!cost || !_clip)
        return;
    // Reward icons for each toy, in whole numbers: a price of 10 for a reward of 30 gives 3, and a
    // reward smaller than the price gives 0. The multiplier would cancel out, so it is left out.
    const int ratio = reward && cost->amount() > 0 ? reward->amount() / cost->amount() : 0;
    const double rotation = ratio == 1 ? 0.5 : 0;
    // The source is measured now and not kept, so the button may change while the toys fly.
    const Point start = centreOf(source.getBounds(graphics()));
    // A price of 10 taken 10 times is 100, drawn as 15 toys.
    const int toys = getDropAmount(cost->amount() * multiplier);
    for (int n = 0; n < toys; ++n)
        launchToy(*cost->item(), start, rotation, reward ? reward->item() : nullptr, ratio);
    // The lambda's reference keeps the command alive until the call. Without a window the update
    // goes straight to the player, so the model changes either way.
    _clock->delayCall(FLIGHT_TIME, this, [this, command] {
        if (_window)
            _window->applyCommandTreeUpdate(*command);
        else
            command->applyTreeUpdate(GameModel::player());
    });
}

void NYTreeUpgradePopupDropAnimationController::launchToy(const InventoryItemDescription& item, Point start,
                                                          double rotation,
                                                          const InventoryItemDescription* reward, int ratio) {
    const double angle = randomAngle();
    const double t = FLIGHT_TIME + randomBetween(-0.2, 0.2);
    const Point target = randomPointOnTree();
    auto particle = make<InventoryItemDropParticle>(item);
    Sprite* toy = particle->graphics();
    // The order of the movements matters: the landing is reported after the flight and before the
    // stay. The callback holds a weak reference, so a toy that outlives this controller does not
    // reach into it.
    _layer->add(particle, {make<DropParticleMovementPoint>(start.x, start.y, 200 * std::cos(angle) - 300,
                                                           500 * std::sin(angle)),
                           make<DropParticleMovementToPointInTime>(target.x, target.y, t),
                           make<DropParticleMovementCallback>(
                               [self = WeakRef<NYTreeUpgradePopupDropAnimationController>(this)] {
                                   if (self)
                                       self->onToyLanded();
                               }),
                           make<DropParticleMovementStopMapToDisplayObject>(
                               STAY_TIME, *_clip->drop_target->graphics(), *graphics())});
    toy->setScale(0.8);
    // For a flight of 0.8 the toy grows until 0.4, shrinks to half size by 0.8, swings back to its
    // resting angle by 1.2 and fades from 2.05 to 2.3.
    _clock->tween(toy, t / 2, Ease::InQuad)->scaleTo(1)->rotateTo(rotation);
    _clock->tween(toy, t / 2, Ease::InQuad)->delay(t / 2)->scaleTo(0.5)->rotateTo(rotation + 0.5);
    _clock->tween(toy, 0.4, Ease::OutElastic)->delay(t)->rotateTo(rotation);
    _clock->tween(toy, FADE_TIME)->delay(t + STAY_TIME - FADE_TIME)->fadeTo(0);
    // The rewards spring out shortly after this toy's own landing, not at the common flight time.
    if (reward)
        _clock->delayCall(t + 0.15, this, [this, reward, ratio] { dropReward(*reward, ratio); });
}

void NYTreeUpgradePopupDropAnimationController::onToyLanded() {
    // Repeated landings add up but level off: from rest the size goes 0.2, 0.36 and on towards 1,
    // the glow 1, 1.5 and on towards 2.
    _sizeTweenValue = _sizeTweenValue * 0.8 + 0.2;
    _glowTweenValue = _glowTweenValue * 0.5 + 1;
}

void NYTreeUpgradePopupDropAnimationController::dropReward(const InventoryItemDescription& item, int amount) {
    // The bar reacts before the checks below, so it pulses even when no icon flies, be it for want
    // of a counter or for an amount of 0.
    _progressSizeTweenValue = _progressSizeTweenValue * 0.8 + 0.2;
    _progressGlowTweenValue = _progressGlowTweenValue * 0.5 + 1;
    // The counter is looked up at the moment of the drop, as the panel may have changed since the
    // toys were launched.
    PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel();
    IPanelItem* counter = panel ? panel->getPanelItemByDesc(&item) : nullptr;
    DisplayObject* placer = counter ? counter->getTargetPlacer() : nullptr;
    if (!placer || !_clip)
        return;
    Point target = centreOf(placer->getBounds(graphics()));
    target.x += 4;
    target.y += 4;
    Sprite* gifts = _clip->layout_giftdrop->container();
    for (int n = 0; n < amount; ++n) {
        const Point start = randomPointOnTree();
        const double angle = randomAngle();
        const double t = 0.7 + randomBetween(0, 0.1);
        auto particle = make<InventoryItemDropParticle>(item);
        Sprite* view = particle->graphics();
        _layer->add(particle, {make<DropParticleMovementPoint>(start.x, start.y, 50 * std::cos(angle),
                                                               200 * std::sin(angle) - 600),
                               make<DropParticleMovementToPointInTime>(target.x, target.y, t)});
        gifts->addChild(view);
        view->setScale(0.6);
        // The icon keeps its small size for the first half of the flight and grows over the
        // second.
        tween(view, t / 2, Ease::InQuad)->delay(t / 2)->scaleTo(0.85);
    }
    // The new ones stand at their start at once.
    _layer->advanceTime(0.0001);
}

void NYTreeUpgradePopupDropAnimationController::dispose() {
    if (_tree) {
        _tree->buttonChange.removeAll(this);
        // The tree is a separate object with its own `dispose`, so its button must not keep this
        // controller's filter.
        if (HomeScreenBuildingButton* button = _tree->button())
            button->graphics()->setFilter(nullptr);
    }
    _layer->dispose();
    // Every tween ends and every pending call comes now: the tree's update among them.
    _clock->advanceTime(1000);
    // Purging before the jump in time would throw away the waiting update of the tree.
    _clock->purge();
    Object::dispose();
}

} // namespace velmora
