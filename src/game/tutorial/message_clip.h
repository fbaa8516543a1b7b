#pragma once

#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

#include <vector>

namespace velmora {

/// The clip of one message: a speech panel beside a character icon, with an optional OK button.
///
/// The panel follows its text and keeps the margins that were drawn. The edge that faces the speaker and
/// the bottom edge stay where they were drawn, so the speaker and the panel's tail stand still.
class TutorialMessageClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_text{this, "tf_text", make<ClipLabelNoFilter>()};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<GuiClipContainer> icon_container{this, "icon_container"};
    Child<GuiClipScale9Image> panel{this, "panel"};
    OptionalChild<GuiClipScale9Image> bubble{this, "bubble"};

    void setNode(const Node& node) override;
    /// Sets the text, shows the OK button or not, and fits the panel round them.
    void show(std::string text, bool withButton);
    /// What the player sees of the message, in its own space: the panel, its tail and the speaker. The
    /// text's field is drawn wider than what it holds, so the clip's own bounds reach past the panel.
    Rect shownBounds();
    /// The parts that `shownBounds` takes in, each on its own: the speaker and the panel with its tail. The
    /// rectangle round them has an empty corner beside the speaker, which may lie over a lit button.
    std::vector<Rect> shownParts();

private:
    /// The panel as it was drawn, for the most text that it was drawn for.
    Rect _drawn;
    Insets _margin;
    double _buttonGap = 0;
    bool _speakerOnTheLeft = true;
};

} // namespace velmora
