#pragma once

#include "base/object.h"
#include "base/signal.h"
#include "display/geometry.h"

#include <vector>

namespace velmora {

class DisplayObject;
class InventoryItem;
class Sprite;

/// What both layers keep of an icon in flight: its view and size, its clock, where it starts and where it
/// floats to.
struct FlyingDropIcon {
    Ref<DisplayObject> view;
    double width = 0;
    double height = 0;
    double lifetime = 0;
    double delay = 0;
    Point startPoint;
    Point floatingPoint;
};

/// Icons that float out of a chest with a damped wobble; a currency then flies on to its counter and shrinks
/// away, while a hero bursts where it floats. It runs on the global animation clock.
class FlyingDropLayer : public Object {
public:
    static constexpr int TYPE_COIN = 0;
    static constexpr int TYPE_HERO = 1;
    /// Seconds from an icon's delay to its end.
    static constexpr double LIFETIME = 1.9;

    FlyingDropLayer();

    Sprite* graphics() const { return _graphics; }
    /// The last icon has gone. Neither signal fires after `dispose`.
    ISignal<>& complete() const { return _complete; }

    /// The delay must stay below 12/7 s, where the floating ends before it begins.
    void addChestItem(double x, double y, const InventoryItem& item, double xOffset, double yOffset,
                      double delay, double depth);
    void advanceTime(double timeDelta);
    void dispose() override;

private:
    struct Instance : FlyingDropIcon {
        double depth = 0;
        int type = TYPE_COIN;
        Point target;
    };

    /// False once the icon has ended.
    bool update(Instance& icon, double timeDelta);
    /// Where the icon is on its way at its lifetime, bursting a hero's on the frame it stops floating.
    Point flightPoint(Instance& icon, double timeDelta);
    void bang(Instance& icon);
    Point panelTarget(const InventoryItem& item) const;

    Ref<Sprite> _graphics;
    std::vector<Instance> _active;
    std::vector<Instance> _pool;
    Signal<> _complete;
};

/// Icons that fly in a high arc from a chest onto their own entries of a reward row, each reported by
/// `signal_item` when it lands there. It runs on the global animation clock.
class ArtifactFlyingDropLayer : public Object {
public:
    /// Every icon lands on the point given with it; the layer never aims at the counters.
    ArtifactFlyingDropLayer();

    Sprite* graphics() const { return _graphics; }
    /// Where the bursts of landed icons stay; its owner puts it above `graphics`.
    Sprite* overlay() const { return _overlay; }
    ISignal<>& complete() const { return _complete; }
    ISignal<InventoryItem&>& signal_item() const { return _signalItem; }

    double baseParabolaHeight = 80;
    /// Without the grey flight and the burst; an icon is reported a frame after it lands.
    bool simplifiedAnimation = false;

    /// `depth` is the flight's seconds, above 0.
    void addChestItem(double x, double y, Ref<InventoryItem> item, double targetX, double targetY,
                      double delay, double depth, double finalScale);
    void advanceTime(double timeDelta);
    void dispose() override;

private:
    struct Instance : FlyingDropIcon {
        double scale = 1;
        double flyDuration = 0;
        double endTime = 0;
        Ref<InventoryItem> item;
    };

    bool update(Instance& icon, double timeDelta);
    void report(Instance& icon);
    void bang(Instance& icon);

    Ref<Sprite> _graphics;
    Ref<Sprite> _overlay;
    std::vector<Instance> _active;
    std::vector<Instance> _pool;
    Signal<> _complete;
    Signal<InventoryItem&> _signalItem;
};

} // namespace velmora
