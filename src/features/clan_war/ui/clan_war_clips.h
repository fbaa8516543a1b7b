#pragma once

// Clips that the war's screens share with other full-screen windows.

#include "clip/gui/gui_clip.h"
#include "clip/gui/gui_elements.h"
#include "game/ui/widgets/auto_size.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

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

private:
    /// Lays the bar out along the screen's top edge, from where the base frame puts its parts.
    void place();

    double _bandBottom = 0;
    double _edgeY = 0;
    double _headerY = 0;
    Point _closePlace;
};

/// A window's title ribbon, drawn by the common window frame (`header` of the layout's window) around the
/// label `tf_header`.
class ClanWarRibbonHeader : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};

    ClanWarRibbonHeader();
    ~ClanWarRibbonHeader() override;
};

/// The speech plate of a tutorial panel.
class ClanWarTutorMessage : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> plate{this, "plate"};
    Child<ClipLabel> tf_message{this, "tf_message"};

    ClanWarTutorMessage();
    ~ClanWarTutorMessage() override;
};

/// A highlight of an overlay tutorial: a frame around what it explains, with its message. The overlays move
/// and fade its `graphics()`.
class ClanWarTutorPanel : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> frame{this, "frame"};
    Child<ClanWarTutorMessage> message{this, "message"};

    ClanWarTutorPanel();
    ~ClanWarTutorPanel() override;

    /// Sets the message and fits its plate to the lines written; the plate's edge that faces the frame stays.
    void setText(std::string text);
};

/// A battle of a day's log, with its replay, its statistics and the button that shares it.
class ClanWarDayBattleClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_attacker{this, "tf_attacker"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Child<ClipLabel> tf_kind{this, "tf_kind"};
    Child<ClipLabel> tf_result{this, "tf_result"};
    Child<ClipButtonLabeled> button_replay{this, "button_replay"};
    Child<ClipButtonLabeled> button_info{this, "button_info"};
    Child<ClipButtonLabeled> button_share{this, "button_share"};
};

/// A line of a day's log in a battle's place, on its own plate.
class ClanWarDayNoteClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_note{this, "tf_note"};
};

/// A row of a day's log: a battle, or a line in its place.
class ClanWarDayRowClip : public GuiClipNestedContainer {
public:
    Child<ClanWarDayBattleClip> battle{this, "battle"};
    Child<ClanWarDayNoteClip> note{this, "note"};
};

/// A war day's log: a tab for each side's attacks, both clans, the date and the battles.
class ClanWarDayLogPopupClip : public PopupClipBase {
public:
    Children<PopupSideTab> tab{this, "tab"};
    Child<ClipLabel> tf_attacker{this, "tf_attacker"};
    Child<ClipLabel> tf_defender{this, "tf_defender"};
    Child<ClipLabel> tf_date{this, "tf_date"};
    /// The members of each side; only the local war's log of the day under way shows them.
    Child<ClipButton> button_members_attacker{this, "button_members_attacker"};
    Child<ClipButton> button_members_defender{this, "button_members_defender"};
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};

    /// The gap between the list's rows.
    static constexpr double ROW_GAP = 4;

    /// A day of few battles leaves no empty rows below them: the list, and the window with it, is as high as
    /// `rows` rows, or two while it has none to hold its empty state, and never higher than its layout.
    /// Returns whether the height changed.
    bool fitRows(size_t rows);
    /// The tab of that index stands selected, the other not.
    void showSelectedTab(int selected);

private:
    /// What has been taken off the layout's height.
    double _cut = 0;
};

} // namespace velmora
