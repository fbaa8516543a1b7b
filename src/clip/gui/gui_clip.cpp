#include "clip/gui/gui_clip.h"

#include "clip/display/clip_display_node.h"
#include "clip/display/z_sorted_sprite.h"

namespace velmora {

void ClipBinder::add(Member member) {
    if (Member* earlier = find(member.name, member.isVector))
        *earlier = std::move(member);
    else
        _members.push_back(std::move(member));
}

ClipBinder::Member* ClipBinder::find(std::string_view name, bool isVector) {
    for (Member& member : _members)
        if (member.isVector == isVector && member.name == name)
            return &member;
    return nullptr;
}

void GuiClipObject::setNode(const Node& node) {
    if (DisplayObject* view = graphics())
        ClipDisplayNode::applyState(*view, node.state);
}

GuiClipContainer::GuiClipContainer(Ref<Sprite> container) : _container(std::move(container)) {
    if (!_container)
        _container = make<ZSortedSprite>();
}

void GuiClipContainer::setChild(DisplayObject* child, bool shown) {
    if (!shown)
        container()->removeChild(child);
    else if (child->parent() != container())
        container()->addChild(child);
}

void GuiClipContainer::setZ(double z) {
    if (auto* sorted = as<ZSortedSprite>(graphics()))
        sorted->z = z;
}

} // namespace velmora
