#pragma once

#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// The clip of one message: a speech panel beside a character icon, with an optional OK button.
class TutorialMessageClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_text{this, "tf_text", make<ClipLabelNoFilter>()};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<GuiClipContainer> icon_container{this, "icon_container"};
    Child<GuiClipScale9Image> panel{this, "panel"};
    OptionalChild<GuiClipScale9Image> bubble{this, "bubble"};
};

} // namespace velmora
