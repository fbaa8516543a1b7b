/*
 * Builds a button for each link of a community page and sends its clicks to Community. The
 * controller rebuilds the whole row on every setPage and keeps references to the panels it made.
 */
#include "features/community/ui/link_panel.h"

#include "base/translate.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/ui/images/game_image.h"

namespace velmora {

LinkPanel::LinkPanel() = default;

void LinkPanel::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    button->setAutoSize(true);
    button->graphics()->setName("link_button");
    button->addChild(icon_marker->graphics());
    button->addChild(label->graphics());
    button->addChild(linkIcon->graphics());
}

DisplayObject* LinkPanel::graphics() {
    return button->graphics();
}

void LinkPanel::setIcon(const ImageDataRef& image) {
    if (!image) {
        button->removeChild(icon_marker->graphics());
        return;
    }
    GameImage::from(icon_marker.get()).setUsePreloader(false).setImage(image);
}

void LinkPanelController::setPage(const CommunityPage* page) {
    // The controller holds the layout weakly, so it may be gone by now.
    if (!_layout)
        return;
    _layout->removeChildren();
    _panels.clear();
    _layout->setVisible(page != nullptr);
    if (!page)
        return;
    for (const CommunityLink& link : core().community->getLinks(page)) {
        const Ref<LinkPanel> panel = popupTheme().create<LinkPanel>("link_panel_clip");
        panel->setIcon(link.icon);
        panel->label->setText(Translate::translate(link.title));
        // The link is captured by value, so the handler does not depend on the page's stored list.
        // The source is read through the controller at the click, so a later setStashParams also
        // affects existing buttons.
        panel->button->signal_click.add(this,
                                        [this, link] { core().community->navigateToLink(link, &_source); });
        _layout->addChild(panel->graphics());
        _panels.push_back(panel);
    }
    _layout->validate();
}

} // namespace velmora
