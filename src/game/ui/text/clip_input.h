#pragma once

#include "base/scheduler.h"
#include "clip/gui/gui_clip.h"
#include "controls/text_input.h"

namespace velmora {

/// A text input that takes its format, size and place from a text field of a clip. The picture drawn just
/// beneath the field, under its middle, is its box (`setBox`): a layout's plate, say. The box of a field that
/// may not be typed into is greyed, as a disabled button is.
class ClipInput : public TextInput, public IGuiClip {
public:
    /// With `autoSize` it keeps its own size instead of the field's.
    explicit ClipInput(bool autoSize = false) : _autoSize(autoSize) {}

    ClipInput* graphics() override { return this; }
    void setNode(const Node& node) override;

    /// How long the prompt waits before it shows; it always hides at once.
    void setPromptShowDelay(double seconds) { _promptShowDelay = seconds; }

protected:
    Ref<Label> createPrompt() override;
    void draw(Invalid what) override;
    void onAddedToStage() override;
    void showPrompt(bool visible) override;

private:
    Timer _pendingShow;
    double _promptShowDelay = 0;
    bool _autoSize;
};

} // namespace velmora
