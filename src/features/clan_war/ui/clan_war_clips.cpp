#include "features/clan_war/ui/clan_war_clips.h"

#include "display/image.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"

#include <algorithm>
#include <utility>

namespace velmora {

ClanWarScreenTopClip::ClanWarScreenTopClip() = default;
ClanWarScreenTopClip::~ClanWarScreenTopClip() = default;

void ClanWarScreenTopClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    DisplayObject* band = header_bg->graphics();
    _bandBottom = band->y() + band->height();
    _edgeY = header_edge ? header_edge->graphics()->y() : 0;
    _headerY = layout_header->y();
    _closePlace = button_close->graphics()->position();
    place();
    screenData().resize.add(this, &ClanWarScreenTopClip::place);
}

void ClanWarScreenTopClip::place() {
    const FullScreenPopupParams screen;
    // The band ends as far under the title as in the base frame: a taller screen would otherwise stretch an
    // empty band between the title at its top and the window's body.
    DisplayObject* band = header_bg->graphics();
    band->setPosition(screen.left(), screen.top());
    band->setSize(screen.localAppWidth, _bandBottom - screen.uiOffsetY - screen.top());
    if (header_edge) {
        DisplayObject& edge = *header_edge->graphics();
        edge.setPosition(screen.left(), _edgeY - screen.uiOffsetY);
        edge.setWidth(screen.localAppWidth);
    }
    layout_header->setY(_headerY - screen.uiOffsetY);
    button_close->graphics()->setPosition(_closePlace.x + screen.uiOffsetX, _closePlace.y - screen.uiOffsetY);
}

void ClanWarScreenTopClip::setTitle(std::string title) {
    header->setText(std::move(title));
}

ClanWarRibbonHeader::ClanWarRibbonHeader() = default;
ClanWarRibbonHeader::~ClanWarRibbonHeader() = default;

ClanWarTutorMessage::ClanWarTutorMessage() = default;
ClanWarTutorMessage::~ClanWarTutorMessage() = default;

ClanWarTutorPanel::ClanWarTutorPanel() = default;
ClanWarTutorPanel::~ClanWarTutorPanel() = default;

void ClanWarTutorPanel::setText(std::string text) {
    ClipLabel& label = *message->tf_message;
    label.setText(std::move(text));
    label.validate();
    // The plate was drawn for the most lines that the message may take; a shorter one gives the room back,
    // and keeps as much plate below its text as above it.
    Scale9Image& plate = *message->plate->graphics();
    const double margin = label.y() - plate.y();
    const double spare = plate.y() + plate.height() - label.y() - label.textSize().y - margin;
    if (spare <= 0)
        return;
    DisplayObject& shown = *message->graphics();
    const DisplayObject& framed = *frame->graphics();
    // A message above the frame keeps its lower edge, one beside it its middle.
    const bool above = shown.y() + plate.height() <= framed.y();
    const bool below = shown.y() >= framed.y() + framed.height();
    plate.setHeight(plate.height() - spare);
    if (!below)
        shown.setY(shown.y() + (above ? spare : spare / 2));
}

void ClanWarDayLogPopupClip::showSelectedTab(int selected) {
    for (size_t index = 0; index < tab.size(); ++index)
        tab[index]->setIsSelectedSilently(static_cast<int>(index) == selected);
}

bool ClanWarDayLogPopupClip::fitRows(size_t rows) {
    // The list's rows are the "clan_war_day_row" clip, and its area keeps this much round them.
    constexpr double ROW_HEIGHT = 64;
    constexpr double AREA_PADDING = 8;
    const double shown = static_cast<double>(std::max<size_t>(rows, 2));
    const double wanted = shown * (ROW_HEIGHT + ROW_GAP) - ROW_GAP + AREA_PADDING;
    const double full = list->list_container->layoutGroup()->actualHeight() + AREA_PADDING + _cut;
    const double cut = std::max(0.0, full - wanted);
    const double change = cut - std::exchange(_cut, cut);
    if (change == 0)
        return false;
    list->setHeight(full - cut);
    tf_empty->graphics()->setY(tf_empty->graphics()->y() - change / 2);
    DisplayObject& frame = *dialog_frame->graphics();
    frame.setHeight(frame.height() - change);
    return true;
}

} // namespace velmora
