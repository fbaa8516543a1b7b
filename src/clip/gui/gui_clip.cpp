/*
 * Keeps the list of members that a clip class declares for the binder to fill, and gives elements
 * their default placing and container.
 */
#include "clip/gui/gui_clip.h"

#include "clip/display/clip_display_node.h"
#include "clip/display/z_sorted_sprite.h"

namespace velmora {

void INeedNestedParsing::declare(std::string_view name, void* field, ClipMember::Element element,
                                 bool isVector, bool required) {
    ClipMember member{std::string(name), field, element, isVector, required};
    // A repeated name takes over the earlier slot, so the order stays and one child never has two
    // members. A single "star" and a numbered "star" count as different.
    if (const ClipMember* earlier = findMember(name, isVector))
        _members[earlier - _members.data()] = std::move(member);
    else
        _members.push_back(std::move(member));
}

const ClipMember* INeedNestedParsing::findMember(std::string_view name, bool isVector) const {
    for (const ClipMember& member : _members)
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
    // Removal goes by `shown` alone, while adding is skipped for a child already here, which keeps
    // its place among its siblings.
    if (!shown)
        container()->removeChild(child);
    else if (child->parent() != container())
        container()->addChild(child);
}

} // namespace velmora
