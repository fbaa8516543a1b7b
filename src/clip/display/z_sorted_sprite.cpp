/*
 * Orders a sprite's children by depth and announces a resize when visibility flips, since hiding
 * takes the sprite out of its layout.
 */
#include "clip/display/z_sorted_sprite.h"

#include "controls/control.h"

namespace velmora {

namespace {

double zOf(const DisplayObject& object) {
    const auto* sorted = dynamic_cast<const ZSortedSprite*>(&object);
    return sorted ? sorted->z : ZSortedSprite::NORMAL;
}

} // namespace

void ZSortedSprite::resortChildren() {
    sortChildren([](const DisplayObject& a, const DisplayObject& b) { return zOf(a) < zOf(b); });
}

void ZSortedSprite::setVisible(bool value) {
    if (value == visible())
        return;
    // Changed before the announcement, for a layout that reacts at once.
    Sprite::setVisible(value);
    announceResize(*this);
}

} // namespace velmora
