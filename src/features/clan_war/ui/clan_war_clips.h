#pragma once

// Clips that the war's screens share with other full-screen windows.

#include "clip/gui/gui_clip.h"
#include "game/ui/widgets/auto_size.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class ClipTiledImage;

/// The title bar of a full-screen window. Bound, its band reaches over the whole application width and up to
/// the top of the screen, while its title and close button keep to the top of the UI area.
class ClanWarScreenTopClip : public GuiClipNestedContainer {
public:
    Child<ClipTiledImage> header_bg{this, "header_bg"};
    /// The band's lower edge, which goes as wide as the band.
    OptionalChild<ClipSprite> header_edge{this, "header_edge"};
    Child<AutoSizeLabel> header{this, "header"};
    Child<ClipLayout> layout_header{this, "layout_header", ClipLayout::horizontalMiddleCentered(0, header)};
    Child<ClipButton> button_close{this, "button_close"};

    ClanWarScreenTopClip();
    ~ClanWarScreenTopClip() override;

    void setNode(const Node& node) override;
    void setTitle(std::string title);
};

/// A ribbon with a title on it.
class ClanWarRibbonHeader : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};

    ClanWarRibbonHeader();
    ~ClanWarRibbonHeader() override;
};

/// The speech plate of a tutorial panel.
class ClanWarTutorMessage : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};

    ClanWarTutorMessage();
    ~ClanWarTutorMessage() override;
};

/// A highlight of an overlay tutorial: a frame around what it explains, with its message. The overlays move
/// and fade its `graphics()`.
class ClanWarTutorPanel : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorMessage> message{this, "message"};

    ClanWarTutorPanel();
    ~ClanWarTutorPanel() override;

    void setText(std::string text);
};

} // namespace velmora
