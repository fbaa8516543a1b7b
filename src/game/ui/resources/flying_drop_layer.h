#pragma once

#include "base/signal.h"
#include "display/sprite.h"

namespace velmora {

class InventoryItem;

/// Item icons that fly along a parabola from where a chest opened to where they land.
class ArtifactFlyingDropLayer : public Object {
public:
    /// After an item has landed.
    Signal<InventoryItem&> signal_item;
    /// When the last flying item has landed.
    Signal<> complete;

    explicit ArtifactFlyingDropLayer(bool ignoreResourcePanel);

    /// Items are not greyed at start and end.
    bool simplifiedAnimation = false;
    Sprite& graphics() const { return *_graphics; }
    Sprite& overlay() const { return *_overlay; }

    /// Shows the icon after `delay` seconds, then flies it in `depth` seconds, growing to `finalScale`.
    void addChestItem(double x, double y, Ref<InventoryItem> item, double targetX, double targetY,
                      double delay, double depth, double finalScale);
    void dispose() override;

private:
    void land(const Ref<DisplayObject>& icon, const Ref<InventoryItem>& item);

    Ref<Sprite> _graphics;
    Ref<Sprite> _overlay;
    int _flying = 0;
};

} // namespace velmora
