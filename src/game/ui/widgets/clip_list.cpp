/*
 * Builds objects from a stored clip template, and gives a list its placeholder's size before the
 * base class binds it.
 */
#include "game/ui/widgets/clip_list.h"

#include "clip/gui/gui_clip_utils.h"
#include "controls/layout.h"

namespace velmora {

void ClipDataProvider::create(IGuiClip* object) const {
    GuiClipUtils::create(object, clip());
}

void ClipListBase::setNode(const Node& node) {
    list->setSize(node.clip->bounds.width, node.clip->bounds.height);
    GuiClipContainer::setNode(node);
}

ListClip::ListClip() : ClipListBase(make<List>(Layout::horizontal())) {}

} // namespace velmora
