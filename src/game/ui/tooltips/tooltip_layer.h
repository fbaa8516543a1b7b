#pragma once

#include "base/scheduler.h"
#include "display/sprite.h"
#include "game/ui/tooltips/tooltip.h"

#include <map>

namespace velmora {

class Stage;
class TooltipNode;

/// The names of the hint events that travel up the display list. The layer hears the first three on the
/// stage; the others name what nothing sends.
namespace TooltipEventType {
/// A source asks to be registered.
inline constexpr std::string_view SOURCE_ADDED = "TooltipEventType.SOURCE_ADDED";
/// A source asks to be unregistered.
inline constexpr std::string_view SOURCE_REMOVED = "TooltipEventType.SOURCE_REMOVED";
/// A source asks for its shown hint to be rebuilt with its current data.
inline constexpr std::string_view SOURCE_UPDATED = "TooltipEventType.SOURCE_UPDATED";
inline constexpr std::string_view SOURCE_OVERED = "TooltipEventType.SOURCE_OVERED";
inline constexpr std::string_view SOURCE_OUTED = "TooltipEventType.SOURCE_OUTED";
inline constexpr std::string_view VIEW_OVERED = "TooltipEventType.VIEW_OVERED";
inline constexpr std::string_view VIEW_OUTED = "TooltipEventType.VIEW_OUTED";
} // namespace TooltipEventType

/// A hint event, of one of the names of `TooltipEventType`, bubbled from a display object on the stage. The
/// layer takes the target for the source when it is one, and else `data`.
struct TooltipEvent : DisplayEvent {
    std::string_view type;
    ITooltipSource* data = nullptr;
};

/// Shows a hint while its source is pressed. The game root puts `tooltipLayer()` above all other layers.
class TooltipLayerMediator : public Object {
public:
    /// Hears the sources' events on the stage, once the layer is on it.
    void init(Stage& stage);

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

    void onSourceEvent(TooltipEvent& event);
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
