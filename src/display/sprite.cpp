/*
 * Keeps an ordered list of children, bottom first, in step with each child's parent pointer.
 * Changes to the list alter it first and then call a hook, so overriders see the new order.
 * Joining or leaving the stage can run listeners that change the tree, so the code checks the
 * parent again afterwards or walks a copy. Drawing goes up the list and hit testing goes down it;
 * both, like the bounds, are limited by the clip rectangle.
 */
#include "display/sprite.h"

#include "display/render/painter.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

// Children may outlive the sprite through other references, so none may keep a pointer to it.
Sprite::~Sprite() {
    for (const auto& child : _children)
        child->setParent(nullptr);
}

void Sprite::dispose() {
    // The copy keeps the loop valid and each child alive should a dispose change the list.
    for (const auto& child : std::vector(_children))
        child->dispose();
    DisplayObject::dispose();
}

void Sprite::addChildAt(Ref<DisplayObject> child, int index) {
    if (!child || child->contains(this))
        throw std::invalid_argument(child ? "A display object cannot be added to itself or to what it holds"
                                          : "Cannot add a null child");
    // A child already here is only moved: it never leaves the stage, and onChildrenReordered is
    // called instead of onChildAdded.
    if (child->_parent == this)
        return setChildIndex(child.get(), index);

    // Leaving the stage runs listeners, which may give the child yet another parent.
    while (child->_parent)
        child->removeFromParent();
    // Clamped only now, as the listeners above may have changed the number of children. With three
    // children, index 9 becomes 3, the top.
    _children.insert(_children.begin() + std::clamp(index, 0, numChildren()), child);
    child->setParent(this);
    onChildAdded(*child);
    child->followParentOntoStage();
}

void Sprite::removeChild(DisplayObject* child, bool dispose) {
    if (!child || child->_parent != this)
        return;
    // Done while the child is still in the list, so that its listeners find it in its old place.
    child->leaveStage();
    if (child->_parent == this) {
        // The index is looked up after the listeners ran, since they may have shifted the
        // siblings.
        _children.erase(_children.begin() + getChildIndex(child));
        child->setParent(nullptr);
        onChildRemoved(*child);
    } else {
        // One of its listeners has moved it elsewhere.
        child->followParentOntoStage();
    }
    if (dispose)
        child->dispose();
}

void Sprite::removeChildren(bool dispose) {
    for (const auto& child : std::vector(_children))
        removeChild(child.get(), dispose);
}

DisplayObject* Sprite::getChildAt(int index) const {
    // A negative index turns into a huge unsigned one, so at() throws for it too.
    return _children.at(static_cast<std::size_t>(index)).get();
}

DisplayObject* Sprite::getChildByName(std::string_view name) const {
    for (const auto& child : _children)
        if (child->name() == name)
            return child.get();
    return nullptr;
}

DisplayObject* Sprite::findByName(std::string_view name) const {
    // A direct child wins over a deeper object of the same name, even one in a lower branch.
    if (DisplayObject* child = getChildByName(name))
        return child;
    for (const auto& child : _children)
        if (const Sprite* sprite = child->asSprite())
            if (DisplayObject* found = sprite->findByName(name))
                return found;
    return nullptr;
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child)
            return i;
    return -1;
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    if (!child || child->_parent != this)
        return;
    // The child is already in the list, so the last place is numChildren() - 1, and the list
    // cannot be empty here.
    const auto to = _children.begin() + std::clamp(index, 0, numChildren() - 1);
    if (to->get() == child)
        return;
    const auto from = _children.begin() + getChildIndex(child);
    // Only the children between the two places shift, by one. In A B C D, moving A to 2 gives B C
    // A D, and moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    onChildrenReordered();
}

void Sprite::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& isBelow) {
    // An insertion sort: scenes sort every frame and hardly change, and it needs no buffer.
    bool moved = false;
    for (std::size_t next = 1; next < _children.size(); ++next) {
        // A child sinks only while isBelow says so; it must be false for equals, which then keep
        // their order.
        for (std::size_t i = next; i > 0 && isBelow(*_children[i], *_children[i - 1]); --i) {
            std::swap(_children[i], _children[i - 1]);
            moved = true;
        }
    }
    if (moved)
        onChildrenReordered();
}

Rect Sprite::localBounds() const {
    if (_children.empty())
        return {};
    Rect box = _children.front()->bounds();
    for (std::size_t i = 1; i < _children.size(); ++i)
        box = box.united(_children[i]->bounds());
    return _clipRect ? box.intersection(*_clipRect) : box;
}

void Sprite::render(Painter& painter) {
    const Painter::Scope scope(painter);
    if (_clipRect && !painter.clipTo(*_clipRect))
        return;
    // By index: a child that lays itself out while being drawn may add siblings.
    for (std::size_t i = firstSeenChild(painter); i < _children.size(); ++i)
        painter.drawObject(*_children[i]);
}

// Beneath a window that fills the screen, the town and the windows under it would cost a software renderer a
// screen of pixels on every frame of a battle, for nothing that shows.
std::size_t Sprite::firstSeenChild(const Painter& painter) const {
    if (!painter.keepsOpacity())
        return 0;
    for (std::size_t i = _children.size(); i-- > 0;) {
        const DisplayObject& child = *_children[i];
        // Anything translucent, filtered or blended in another way could let what lies beneath
        // show through.
        const bool asItIs = child.visible() && child.alpha() == 1 && !child.filter() &&
                            (child.blendMode() == BlendMode::AUTO || child.blendMode() == BlendMode::NORMAL);
        // If child 3 of five hides the stage, drawing starts at 3 and children 0 to 2 are skipped.
        if (asItIs && child.hidesStage())
            return i;
    }
    return 0;
}

DisplayObject* Sprite::hitTestContent(Point point) {
    if (_clipRect && !_clipRect->contains(point))
        return nullptr;
    // From the top down, so that the child drawn last is hit first.
    for (auto child = _children.rbegin(); child != _children.rend(); ++child) {
        const Matrix& matrix = (*child)->transformationMatrix();
        // A child scaled to nothing has no inverse matrix, and no area to hit.
        if (matrix.determinant() == 0)
            continue;
        if (DisplayObject* hit = (*child)->hitTest(matrix.inverted().transform(point)))
            return _touchGroup ? this : hit;
    }
    return nullptr;
}

} // namespace velmora
