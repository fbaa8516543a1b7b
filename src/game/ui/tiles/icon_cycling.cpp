/*
 * Cycles a shared pool of items through a smaller number of tiles. A queue runs one step per tile
 * and moves on when the step reports completion; each step asks the holder for its tile's next
 * item and fades the picture over to it. The holder records what each receiver shows, so that an
 * item on show is not handed to a second one. Tweens, timers and click handling belong to the
 * steps, which the queue disposes of.
 */
#include "game/ui/tiles/icon_cycling.h"

#include "features/billing/model/bundle_hero_reward.h"
#include "features/shops/model/shop_data.h"
#include "features/skins/model/skin_description.h"
#include "game/data/reward.h"

#include "base/numbers.h"
#include "display/tween.h"
#include "game/ui/tiles/item_tiles.h"

#include <cmath>

namespace velmora {

namespace {

constexpr double FADE_SECONDS = 0.1;
constexpr double FADED_ALPHA = 0.1;

} // namespace

void RunnableQueue::start() {
    // Ends an earlier run first, or the step that was running would still report to the queue and
    // drive a second chain.
    stop();
    _index = 0;
    if (!_steps.empty())
        runCurrent();
}

void RunnableQueue::stop() {
    _rest.stop();
    // Only the subscription goes; the step's own timer and fade run on. The range check covers a
    // queue without steps.
    if (_index < _steps.size())
        _steps[_index]->complete.removeAll(this);
}

void RunnableQueue::dispose() {
    stop();
    for (const Ref<IRunnable>& step : std::exchange(_steps, {}))
        step->dispose();
}

void RunnableQueue::runCurrent() {
    if (_index == 0)
        _roundStart = Scheduler::instance().now();
    // Subscribed before the run, because a step without a delay completes inside run().
    _steps[_index]->complete.add(this, &RunnableQueue::onStepComplete);
    _steps[_index]->run();
}

void RunnableQueue::onStepComplete() {
    // Must precede the change of _index, since it unsubscribes from the step that _index names.
    stop();
    _index = (_index + 1) % _steps.size();
    // A round of instant steps rests 1 ms, or it would go on for ever within one call.
    const bool instant = Scheduler::instance().now() == _roundStart;
    if (_index == 0 && (_delay > 0 || instant))
        _rest.start(std::max(_delay, 1), {this, &RunnableQueue::runCurrent});
    else
        runCurrent();
}

InventoryItemHolder::InventoryItemHolder(std::vector<Ref<InventoryItem>> items, bool shuffle)
    : _current(std::move(items)), _next(_current.size()), _count(_current.size()), _shuffle(shuffle) {
    if (_shuffle)
        randomizeList(_current);
}

Ref<InventoryItem> InventoryItemHolder::getItem(const IInventoryItemReceiver& receiver) {
    const auto held = _held.find(&receiver);
    // With every item held there is nothing to swap: a receiver keeps its own, and one without an
    // item gets null. An empty pool ends here too.
    if (_held.size() == _count)
        return held == _held.end() ? nullptr : held->second;
    if (_read >= _current.size()) {
        // The items given back during the pass, which are all that is not on show, make the next one; the
        // old list is the buffer of the one after.
        _next.resize(_write);
        std::swap(_current, _next);
        if (_shuffle)
            randomizeList(_current);
        _next.resize(_count);
        _read = 0;
        _write = 0;
    }
    // Given back only after a possible change of pass, so the item waits for the next one. With
    // items A, B, C and two tiles showing A and B, the first tile takes C and returns A; the
    // second then starts a pass of just A, takes it and returns B.
    if (held != _held.end()) {
        _next[_write++] = held->second;
        _held.erase(held);
    }
    if (_read >= _current.size())
        return nullptr;
    Ref<InventoryItem> item = _current[_read++];
    _held[&receiver] = item;
    return item;
}

void InventoryItemHolder::dispose() {
    _current.clear();
    _next.clear();
    _held.clear();
    Object::dispose();
}

void InventoryItemHolder::randomizeList(std::vector<Ref<InventoryItem>>& items) {
    for (size_t i = items.size(); i-- > 0;) {
        const auto j = static_cast<size_t>(std::floor(randomUnit() * static_cast<double>(i + 1)));
        // The min keeps the index in range should the product round up to i + 1.
        std::swap(items[i], items[std::min(j, i)]);
    }
}

ChangeIconsAnimItem::ChangeIconsAnimItem(Ref<PlayerInventoryItemTile> icon, Ref<IInventoryItemHolder> items,
                                         int delay)
    : _icon(std::move(icon)), _items(std::move(items)), _delay(delay) {}

void ChangeIconsAnimItem::construct() {
    _controller = make<TouchButtonController>(_icon->graphics(), this);
    // Gives the tile its first item at once, without a fade and before the queue runs.
    swap();
}

void ChangeIconsAnimItem::run() {
    if (_delay == 0) {
        if (!_paused)
            swap();
        complete.dispatch();
        return;
    }
    // Started before the check for a held tile, so that holding one delays neither the queue nor
    // the other tiles.
    _timer.start(_delay, {this, [this] { complete.dispatch(); }});
    if (_paused)
        return;
    Image* picture = _icon->item_image->image();
    // Drops a fade still under way, whose callback would otherwise swap the item a second time.
    animationClock().removeTweens(picture);
    tween(picture, FADE_SECONDS)->fadeTo(FADED_ALPHA)->onComplete(this, [this, picture] {
        swap();
        tween(picture, FADE_SECONDS)->fadeTo(1);
    });
}

void ChangeIconsAnimItem::dispose() {
    _timer.stop();
    // The fade's callback uses this step, so it must not outlive it.
    animationClock().removeTweens(_icon->item_image->image());
    _controller->dispose();
    complete.clear();
    TooltipHelper::removeTooltip(_icon->graphics());
}

void ChangeIconsAnimItem::swap() {
    Ref<InventoryItem> item = _items->getItem(*this);
    // With nothing to show next, the tile keeps its present item and tooltip.
    if (!item)
        return;
    Ref<InventoryItem> tip = make<InventoryItem>(item->item());
    // A skin that a bundle gives shows as that skin's fragments, whose text says whether the player has it.
    if (const auto* bundled = dynamic_cast<const BundleRewardHeroInventoryItem*>(item.get()))
        if (const SkinDescription* skin = bundled->bundleHeroReward()->skin) {
            tip = make<InventoryFragmentSkinItem>(skin, item->amount());
            item = make<InventoryFragmentSkinItem>(skin, item->amount());
        }
    _icon->setData(*item);
    TooltipHelper::setTooltip(_icon->graphics(), TooltipVO::item(tip));
}

} // namespace velmora
