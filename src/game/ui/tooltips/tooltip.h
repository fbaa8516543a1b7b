#pragma once

#include "base/object.h"

#include <any>
#include <functional>
#include <string>

namespace velmora {

class DisplayObject;
class InventoryItem;
class ITooltipSource;
class ITooltipView;
class Sprite;

/// Says which view shows a hint, and with what data. The layer reads it anew each time it shows the hint.
struct TooltipVO {
    enum class Behavior { Moving, Static, StaticInteractive };
    /// Makes a view; it also tells one kind of view from another.
    using HintClass = Ref<ITooltipView> (*)();

    static constexpr int TIMEOUT_NORMAL = 250;
    static constexpr int TIMEOUT_IMMEDIATE = 0;

    /// A text, which may carry markup. An empty one shows nothing.
    static TooltipVO text(std::string text);
    /// An item's name and description. Null shows nothing.
    static TooltipVO item(Ref<InventoryItem> item);
    /// Any `TooltipView`: `TooltipVO::of<TeamTooltipView>(team)`.
    template <class View>
    static TooltipVO of(typename View::Data data, Behavior behavior = Behavior::Moving) {
        return {.hintClass = &createView<View>, .hintData = std::move(data), .behavior = behavior};
    }

    HintClass hintClass = nullptr;
    std::any hintData = {};
    Behavior behavior = Behavior::Moving;
    /// Takes over the first placement. A moving hint follows the finger afterwards.
    std::function<void(DisplayObject& view, ITooltipSource& source, Sprite& layer)> placeFn = {};
    /// In milliseconds, from the press and from the release.
    int showTimeout = TIMEOUT_IMMEDIATE;
    int hideTimeout = TIMEOUT_IMMEDIATE;

private:
    template <class View>
    static Ref<ITooltipView> createView() {
        return make<View>();
    }
};

/// Anything that works its hint out itself. Most things need only `TooltipHelper`.
class ITooltipSource {
public:
    virtual ~ITooltipSource() = default;
    /// Null for no hint.
    virtual const TooltipVO* tooltipVO() = 0;
    /// Pressing it shows the hint.
    virtual DisplayObject* graphics() = 0;
};

/// Gives hints to display objects, on the stage or off it. A hint goes when its object is disposed or freed.
namespace TooltipHelper {

/// Replaces the object's hint, also while it shows: `setTooltip(icon, TooltipVO::text(name))`.
void setTooltip(DisplayObject* object, TooltipVO vo);
/// Leaves a hint that the object has already.
void addTooltip(DisplayObject* object, TooltipVO vo);
void removeTooltip(DisplayObject* object);
TooltipVO* getTooltipData(const DisplayObject* object);

} // namespace TooltipHelper

} // namespace velmora
