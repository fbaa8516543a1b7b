#pragma once

#include "display/display_object.h"

#include <functional>
#include <optional>
#include <string_view>

namespace velmora {

/// A display object that holds others; the first child is drawn first, at the bottom.
class Sprite : public DisplayObject {
public:
    ~Sprite() override;

    /// Disposes the children too.
    void dispose() override;

    /// Adds on top, taking the child from any other parent.
    void addChild(Ref<DisplayObject> child) { addChildAt(std::move(child), numChildren()); }
    /// The index is clamped. Throws std::invalid_argument for null or an ancestor.
    void addChildAt(Ref<DisplayObject> child, int index);
    /// Makes a child and adds it on top: `auto* icon = add<Image>(texture);`
    template <class T, class... Args>
    T* add(Args&&... args) {
        Ref<T> child = make<T>(std::forward<Args>(args)...);
        addChild(child);
        return child.get();
    }

    /// Does nothing for an object that is not a child.
    void removeChild(DisplayObject* child, bool dispose = false);
    void removeChildAt(int index, bool dispose = false) { removeChild(getChildAt(index), dispose); }
    void removeChildren(bool dispose = false);

    int numChildren() const { return static_cast<int>(_children.size()); }
    /// Copy it before a loop that adds or removes children.
    const std::vector<Ref<DisplayObject>>& children() const { return _children; }
    /// Throws std::out_of_range.
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(std::string_view name) const;
    /// The first object of that name at any depth, or null.
    DisplayObject* findByName(std::string_view name) const;
    /// -1 for an object that is not a child.
    int getChildIndex(const DisplayObject* child) const;
    /// The index is clamped; does nothing for an object that is not a child.
    void setChildIndex(DisplayObject* child, int index);
    /// Stable, and quick for children that are nearly in order.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& isBelow);

    /// In the sprite's own space. It limits drawing, touches and bounds; when rotated, by its upright box.
    const std::optional<Rect>& clipRect() const { return _clipRect; }
    void setClipRect(const std::optional<Rect>& rect) { _clipRect = rect; }

    /// Makes the sprite itself the target of touches on its children.
    void setTouchGroup(bool group) { _touchGroup = group; }

    /// The box around all children, the invisible ones included.
    Rect localBounds() const override;
    void render(Painter& painter) override;
    Sprite* asSprite() final { return this; }

protected:
    DisplayObject* hitTestContent(Point point) override;
    /// Every way of adding, removing or moving a child ends in one of these, after the change.
    virtual void onChildAdded(DisplayObject&) {}
    virtual void onChildRemoved(DisplayObject&) {}
    virtual void onChildrenReordered() {}

private:
    /// The lowest child that can be seen: the topmost that hides the stage, when it is drawn as it is.
    std::size_t firstSeenChild(const Painter& painter) const;

    std::vector<Ref<DisplayObject>> _children;
    std::optional<Rect> _clipRect;
    bool _touchGroup = false;
};

} // namespace velmora
