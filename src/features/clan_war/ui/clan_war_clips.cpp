#include "features/clan_war/ui/clan_war_clips.h"

#include "game/ui/images/clip_images.h"
#include "game/ui/popups/popup_background.h"

namespace velmora {

ClanWarScreenTopClip::ClanWarScreenTopClip() = default;
ClanWarScreenTopClip::~ClanWarScreenTopClip() = default;

void ClanWarScreenTopClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    const FullScreenPopupParams screen;
    DisplayObject* band = header_bg->graphics();
    const double bandBottom = band->y() + band->height();
    band->setPosition(screen.left(), screen.top());
    band->setSize(screen.localAppWidth, bandBottom - screen.top());
    if (header_edge) {
        header_edge->graphics()->setX(screen.left());
        header_edge->graphics()->setWidth(screen.localAppWidth);
    }
    for (DisplayObject* top : {static_cast<DisplayObject*>(layout_header.get()), button_close->graphics()})
        top->setY(top->y() - screen.uiOffsetY);
    button_close->graphics()->setX(button_close->graphics()->x() + screen.uiOffsetX);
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
    message->tf_message->setText(std::move(text));
}

} // namespace velmora
