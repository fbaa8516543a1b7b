#pragma once

#include "base/scheduler.h"
#include "display/sprite.h"
#include "game/ui/tooltips/tooltip.h"

#include <map>

namespace velmora {

class TooltipNode;

/// Shows a hint while its source is pressed. The game root puts `tooltipLayer()` above all other layers.
class TooltipLayerMediator : public Object {
public:
    static TooltipLayerMediator& instance();
    /// Where a hint of that size goes: beside the finger, and inside the UI area.
    static Point calcPosition(const DisplayObject& hint);

    Sprite* tooltipLayer() const { return _tooltipLayer; }
    /// Of the last press, in the layer's space.
    Point mousePosition() const { return _mousePosition; }

    /// The source is held weakly, and need not be on the stage. A display object keeps its first source.
    void addSource(ITooltipSource& source);
    void removeSource(ITooltipSource& source);
    /// Rebuilds the source's hint, if it is showing.
    void updateSource(ITooltipSource& source);
    /// A hint whose source is still pressed comes back at the next press or release.
    void hideAll();

private:
    friend class TooltipNode;

    void press(TooltipNode& node, Point position);
    void invalidate(int timeout);
    void validate();
    bool isBranchOvered(const TooltipNode& node) const;
    TooltipNode* findSourceParent(const DisplayObject& graphics) const;
    void showHint(TooltipNode& node);
    void hideHint(TooltipNode& node);

    Ref<Sprite> _tooltipLayer = make<Sprite>();
    /// The nodes that are pressed, hovered or showing; the others live only with their display objects.
    std::vector<Ref<TooltipNode>> _active;
    std::map<TooltipVO::HintClass, std::vector<Ref<ITooltipView>>> _hintPool;
    Timer _validationTimeout;
    Point _mousePosition;
};

} // namespace velmora
