#pragma once

#include "base/object.h"
#include "display/geometry.h"

namespace velmora {

class AnimationClock;
class ColorMatrixFilter;
class CommandNYTreeDecorate;
class DisplayObject;
class DropLayer;
class InventoryItemDescription;
class NYTreeButtonController;
class NYTreeUpgradePopup;
class NYTreeUpgradePopupClip;
class Sprite;
struct NY2018TreeDecorateAction;

/// The toys that fly onto the tree when the player buys them, the tree's swelling and glow as they land,
/// and the rewards that fly from it to their counters. It hands the decoration's new tree to the window
/// once the toys have begun to land. Everything runs on a clock of its own, which only the window's frames
/// advance and which disposal runs to its end.
class NYTreeUpgradePopupDropAnimationController : public Object {
public:
    NYTreeUpgradePopupDropAnimationController();
    ~NYTreeUpgradePopupDropAnimationController() override;

    /// How many toys so many fly as: all of a few, then fewer than there are.
    static int getDropAmount(int amount);

    void init(NYTreeUpgradePopup& window, NYTreeUpgradePopupClip& clip, NYTreeButtonController& tree);
    /// Where the toys fly; the window puts it above its clip.
    Sprite* graphics() const;
    void advanceTime(double seconds);
    /// `source` is where the toys start: the icon of the offer's price.
    void animateDrop(const NY2018TreeDecorateAction& action, int multiplier,
                     Ref<CommandNYTreeDecorate> command, DisplayObject& source);
    void dispose() override;

private:
    void onTreeChange();
    /// One toy's flight from `start` onto the tree, turning and shrinking on its way, and the `ratio` of the
    /// reward that it drops there, if any.
    void launchToy(const InventoryItemDescription& item, Point start, double rotation,
                   const InventoryItemDescription* reward, int ratio);
    void onToyLanded();
    void dropReward(const InventoryItemDescription& item, int amount);
    /// A random point of the tree, in the drop layer's space.
    Point randomPointOnTree() const;

    WeakRef<NYTreeUpgradePopup> _window;
    WeakRef<NYTreeUpgradePopupClip> _clip;
    WeakRef<NYTreeButtonController> _tree;
    double _sizeTweenValue = 0;
    double _glowTweenValue = 0;
    double _progressSizeTweenValue = 0;
    double _progressGlowTweenValue = 0;
    Ref<DropLayer> _layer;
    Ref<AnimationClock> _clock;
    Ref<ColorMatrixFilter> _treeFilter;
    Ref<ColorMatrixFilter> _progressFilter;
};

} // namespace velmora
