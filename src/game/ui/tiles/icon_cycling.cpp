#include "game/ui/tiles/icon_cycling.h"

#include "display/tween.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

namespace {

constexpr double FADE_SECONDS = 0.1;
constexpr double FADED_ALPHA = 0.1;

} // namespace

void RunnableQueue::start() {
    stop();
    _index = 0;
    if (!_steps.empty())
        runCurrent();
}

void RunnableQueue::stop() {
    _rest.stop();
    if (_index < _steps.size())
        _steps[_index]->complete.removeAll(this);
}

void RunnableQueue::dispose() {
    stop();
    for (const Ref<IRunnable>& step : std::exchange(_steps, {}))
        step->dispose();
}

void RunnableQueue::runCurrent() {
    _steps[_index]->complete.add(this, &RunnableQueue::onStepComplete);
    _steps[_index]->run();
}

void RunnableQueue::onStepComplete() {
    stop();
    _index = (_index + 1) % _steps.size();
    // Even a rest of 1 ms keeps a round of instant steps from going on for ever within one call.
    if (_index == 0)
        _rest.start(std::max(_delay, 1), {this, &RunnableQueue::runCurrent});
    else
        runCurrent();
}

Ref<InventoryItem> InventoryItemHolder::getItem(const IInventoryItemReceiver& owner) {
    if (_items.empty())
        return nullptr;
    size_t& next = _next[&owner];
    const Ref<InventoryItem> item = _items[next % _items.size()];
    next = (next + 1) % _items.size();
    return item;
}

ChangeIconsAnimItem::ChangeIconsAnimItem(Ref<PlayerInventoryItemTile> icon, Ref<IInventoryItemHolder> items,
                                         int delay)
    : _icon(std::move(icon)), _items(std::move(items)), _delay(delay) {}

void ChangeIconsAnimItem::construct() {
    _controller = make<TouchButtonController>(_icon->graphics(), this);
    swap();
}

void ChangeIconsAnimItem::run() {
    if (_delay == 0) {
        if (!_paused)
            swap();
        complete.dispatch();
        return;
    }
    _timer.start(_delay, {this, [this] { complete.dispatch(); }});
    if (_paused)
        return;
    Image* picture = _icon->item_image->image();
    animationClock().removeTweens(picture);
    tween(picture, FADE_SECONDS)->fadeTo(FADED_ALPHA)->onComplete(this, [this, picture] {
        swap();
        tween(picture, FADE_SECONDS)->fadeTo(1);
    });
}

void ChangeIconsAnimItem::dispose() {
    _timer.stop();
    animationClock().removeTweens(_icon->item_image->image());
    _controller->dispose();
    complete.clear();
    TooltipHelper::removeTooltip(_icon->graphics());
}

void ChangeIconsAnimItem::swap() {
    const Ref<InventoryItem> item = _items->getItem(*this);
    if (!item)
        return;
    // TODO(bundles): show a BundleRewardHeroInventoryItem that carries a skin as that skin's fragments
    _icon->setData(*item);
    TooltipHelper::setTooltip(_icon->graphics(), TooltipVO::item(make<InventoryItem>(item->item())));
}

} // namespace velmora
