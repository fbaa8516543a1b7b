/*
 * Flies item icons from a chest to their targets and tells of each landing. `addChestItem` adds a
 * hidden icon and a tween that shows, moves and scales it; when the tween ends, `land` takes the
 * icon off and dispatches the signals. The two share `_flying`, which counts an icon from the
 * moment it is added, so `complete` also waits for icons still in their delay.
 */
#include "game/ui/resources/flying_drop_layer.h"

#include "display/tween.h"
#include "game/assets/popup_theme.h"
#include "game/data/inventory.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

ArtifactFlyingDropLayer::ArtifactFlyingDropLayer(bool) : _graphics(make<Sprite>()), _overlay(make<Sprite>()) {
    _graphics->setTouchable(false);
    _overlay->setTouchable(false);
}

void ArtifactFlyingDropLayer::addChestItem(double x, double y, Ref<InventoryItem> item, double targetX,
                                           double targetY, double delay, double depth, double finalScale) {
    const Ref<PlayerInventoryItemTile> tile =
        popupTheme().create<PlayerInventoryItemTile>("inventory_item_small");
    tile->setData(*item);
    const Ref<DisplayObject> icon = tile->graphics();
    icon->setTouchable(false);
    icon->setVisible(false);
    icon->setPosition(x, y);
    icon->setScale(0.4);
    _graphics->addChild(icon);
    ++_flying;
    // A parabola whose height grows with the flight's length.
    const double height = 80 + 60 * depth;
    tween(icon.get(), depth)
        ->delay(delay)
        ->onStart(this, [icon] { icon->setVisible(true); })
        ->animate(0, 1,
                  [icon, x, y, targetX, targetY, height, finalScale](double t) {
                      // The term 4t(1 - t) is 0 at both ends and 1 halfway, so a flight of 1
                      // second rises 140 above the straight line at its middle.
                      icon->setPosition(x + (targetX - x) * t,
                                        y + (targetY - y) * t - height * 4 * t * (1 - t));
                      icon->setScale(0.4 + (finalScale - 0.4) * t);
                  })
        ->onComplete(this, [this, icon, item] { land(icon, item); });
}

void ArtifactFlyingDropLayer::land(const Ref<DisplayObject>& icon, const Ref<InventoryItem>& item) {
    icon->removeFromParent();
    signal_item.dispatch(*item);
    // Counted down after the dispatch, so an item that a listener adds there holds `complete`
    // back.
    if (--_flying == 0)
        complete.dispatch();
}

void ArtifactFlyingDropLayer::dispose() {
    // Items still in the air are not announced: the signals are cleared before the tweens go.
    signal_item.clear();
    complete.clear();
    for (const Ref<DisplayObject>& child : _graphics->children())
        animationClock().removeTweens(child.get());
    _graphics->removeChildren();
    Object::dispose();
}

} // namespace velmora
