#pragma once

#include "controls/layout_group.h"
#include "game/ui/tooltips/tooltip.h"

namespace velmora {

class GameLabel;

/// What the layer needs of a hint. Derive from `TooltipView`.
class ITooltipView : public LayoutGroup {
public:
    /// Adds nothing to the layer when the source's data is empty.
    void show(ITooltipSource& source, Sprite& layer);
    void hide() { removeFromParent(); }
    /// The first placement: by the source's `placeFn`, or else by `placeSelf`.
    void placeHint(ITooltipSource& source, Sprite& layer);
    virtual void placeSelf(ITooltipSource& source, Sprite& layer);

private:
    /// Whether there was anything to show.
    virtual bool take(const std::any& hintData) = 0;
};

/// A hint that shows data of type T. Views are made without arguments and reused, so `fill` sets everything.
template <class T>
class TooltipView : public ITooltipView {
public:
    using Data = T;

protected:
    /// Runs after `initialize`, and never with an empty text or list, or a null pointer.
    virtual void fill(const T& data) = 0;

private:
    static bool isEmpty(const T& data) {
        if constexpr (requires { data.empty(); })
            return data.empty();
        else if constexpr (requires { !data; })
            return !data;
        else
            return false;
    }

    bool take(const std::any& hintData) override {
        const T* data = std::any_cast<T>(&hintData);
        if (!data || isEmpty(*data))
            return false;
        fill(*data);
        return true;
    }
};

/// A text in a framed box.
class TooltipTextView : public TooltipView<std::string> {
protected:
    void initialize() override;
    void fill(const std::string& text) override;

    virtual void createLayout();
    virtual void createBackgroundSkin();
    virtual void createElements();

    Ref<GameLabel> _label;
};

/// The frame of `TooltipTextView`, for other hints that are built in code.
Ref<DisplayObject> createTooltipBackground();

} // namespace velmora
