/*
 * Places rising texts over display objects, moves and fades groups of objects, and sends a clip's
 * sounds to the game's player. A group has no node of its own: its offset and alpha are folded
 * into its children on adding and taken out on removal. Alpha and visibility are worked out from
 * values noted on adding, so a later group change overwrites what a child was given meanwhile.
 */
#include "game/ui/popups/popup_effects.h"

#include "clip/display/animation.h"
#include "display/tween.h"
#include "game/assets/sound_player.h"
#include "game/ui/theme/label_style.h"

#include <algorithm>

namespace velmora {

HeroPopupFloatingTextContainer::HeroPopupFloatingTextContainer()
    : RisingTextLayer(&LabelStyle::buttonLabel_size20_skillUpgrade) {}

void HeroPopupFloatingTextContainer::fromObject_horizontalCentered(const DisplayObject* object,
                                                                   std::string text, double dx, double dy,
                                                                   double width, double rise) {
    // Measured in this layer's space, where the text is placed: x 100, width 60 and dx 5 centre it
    // on 135.
    const Rect box = object->getBounds(this);
    addText(box.x + box.width / 2 + dx, box.y + dy, width, std::move(text), rise);
}

void VirtualContainer::addChild(Ref<DisplayObject> child) {
    // A second entry would shift the child twice and note its faded alpha as its own.
    if (std::ranges::any_of(_members, [&](const Member& member) { return member.object == child; }))
        return;
    // Noted before the group's alpha is applied below.
    _members.push_back({child, child->alpha(), child->visible()});
    child->setPosition(child->x() + _x, child->y() + _y);
    child->setAlpha(child->alpha() * _alpha);
}

void VirtualContainer::removeChild(const DisplayObject* child) {
    const auto found = std::ranges::find_if(
        _members, [child](const Member& member) { return member.object.get() == child; });
    if (found == _members.end())
        return;
    found->object->setPosition(child->x() - _x, child->y() - _y);
    found->object->setAlpha(found->ownAlpha);
    // Last, as the entry's reference may be what keeps the child alive.
    _members.erase(found);
}

void VirtualContainer::removeAll() {
    while (!_members.empty())
        removeChild(_members.back().object);
}

void VirtualContainer::moveTo(double x, double y) {
    // By the difference, which keeps a move that a child was given elsewhere.
    for (const Member& member : _members)
        member.object->setPosition(member.object->x() + x - _x, member.object->y() + y - _y);
    // Only now, since the loop needs the old offset.
    _x = x;
    _y = y;
}

void VirtualContainer::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    // A child of 0.5 in a group at 0.4 shows at 0.2.
    if (std::exchange(_alpha, alpha) != alpha)
        for (const Member& member : _members)
            member.object->setAlpha(member.ownAlpha * alpha);
}

void VirtualContainer::setVisible(bool visible) {
    // A child that was hidden when added stays hidden as the group shows.
    if (std::exchange(_visible, visible) != visible)
        for (const Member& member : _members)
            member.object->setVisible(member.ownVisible && visible);
}

void SoundGuiAnimation::setNode(const Node& node) {
    GuiAnimation::setNode(node);
    animation()->playSoundsTo(GameSoundPlayer::current());
}

} // namespace velmora
