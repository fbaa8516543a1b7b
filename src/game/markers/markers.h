#pragma once

#include "base/signal.h"
#include "clip/gui/gui_clip.h"

#include <functional>

namespace velmora {

class ClipButtonLabeledGlow;

/// A rule that follows the model and marks one clip while it holds. Its subscriptions end with it.
class AbstractNotifyIconController : public Object {
public:
    explicit AbstractNotifyIconController(GuiClipNestedContainer* target = nullptr) : _target(target) {}

    /// For a rule that was made without its clip.
    void setTarget(GuiClipNestedContainer* target);
    /// Evaluates the rule again after each of these signals, until it is disposed.
    template <class... Signals>
    AbstractNotifyIconController& watch(const Signals&... signals) {
        (signals.add(this, &AbstractNotifyIconController::refresh), ...);
        return *this;
    }
    void refresh();
    void dispose() override { _disposed = true; }

protected:
    void construct() override { setTarget(_target); }
    /// Calls `watch`; the first evaluation follows by itself.
    virtual void setupTriggers() {}
    virtual void onTrigger() {}
    virtual bool check() { return false; }

    WeakRef<GuiClipNestedContainer> _target;

private:
    bool _disposed = false;
};

/// A rule that shows the red dot in its clip's child "marker_icon", if the clip has one.
class BaseIconNotifyController : public AbstractNotifyIconController {
public:
    static constexpr std::string_view PRIZE_ICON = "PrizeIcon";
    static constexpr std::string_view NEW_ICON = "NewIcon";
    static constexpr std::string_view EMPTY_ICON = "";

    using AbstractNotifyIconController::AbstractNotifyIconController;

    /// Takes the marker away.
    void dispose() override;

protected:
    void onTrigger() override { setupIcon(check() ? NEW_ICON : EMPTY_ICON); }
    void setupIcon(std::string_view type);

private:
    /// Of the place as it was drawn, which an emptied sprite no longer tells.
    Rect _area;
};

/// A rule that lights a glowing button.
class BaseGlowButtonNotifyController : public AbstractNotifyIconController {
public:
    explicit BaseGlowButtonNotifyController(ClipButtonLabeledGlow* button);

protected:
    void onTrigger() override { setupGlow(check()); }
    void setupGlow(bool value);
};

/// Makes a rule of a class of its own and leaves it with the clip:
/// `attachMarker<GrandAreaButtonNotifyController>(clip->button_collect)`.
template <class Rule, class Target, class... Args>
Rule& attachMarker(const Target& clip, Args&&... args) {
    Ref<Rule> rule = make<Rule>(&*clip, std::forward<Args>(args)...);
    clip->graphics()->attach(rule);
    return *rule;
}

/// A marker for a rule that is one expression. It lasts as long as the clip, and is asked only while the
/// owner lives: `markWhen(this, tab, [this] { return canClaim(); }).watch(quests.signal_update);`
AbstractNotifyIconController& markWhen(const Object* owner, GuiClipNestedContainer* clip,
                                       std::function<bool()> holds);

} // namespace velmora
