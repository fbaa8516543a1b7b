#pragma once

#include "clip/model/clip_asset.h"
#include "display/sprite.h"

#include <type_traits>

namespace velmora {

/// An element that takes its place and looks from one child of a clip. Implementers are `Object`s.
/// Once bound, an element lives for at least as long as its display object has a parent.
class IGuiClip {
public:
    /// An element without one is bound, but added to nothing.
    virtual DisplayObject* graphics() = 0;
    /// The node lasts only for the call; keep it as a `NodeRef`. Overrides call the base first.
    virtual void setNode(const Node& node) = 0;

protected:
    ~IGuiClip() = default;
};

/// An element that arranges its siblings, once all of them are bound.
class IClipLayout {
public:
    virtual void layoutChildren() = 0;

protected:
    ~IClipLayout() = default;
};

/// A display object that has its own rule for following an animated container's timeline.
class IClipPositioned {
public:
    virtual void updatePosition(const Node& node) = 0;

protected:
    ~IClipPositioned() = default;
};

/// A member of a clip class, under the instance name of the child that fills it.
struct ClipMember {
    /// Gives the element for a child; null when there is none and none can be made.
    using Element = IGuiClip* (*)(void* field, std::size_t index);

    std::string name;
    void* field;
    Element element;
    bool isVector;
    bool required;
};

/// An element whose clip's children are bound to its own members, before its `setNode`.
class INeedNestedParsing {
public:
    /// Takes the children's display objects.
    virtual Sprite* container() = 0;

    /// In the order of their declarations, a base's before its subclass's.
    const std::vector<ClipMember>& members() const { return _members; }
    const ClipMember* findMember(std::string_view name, bool isVector) const;

protected:
    ~INeedNestedParsing() = default;

private:
    template <class, bool>
    friend class Child;
    template <class, bool>
    friend class Children;

    /// A subclass may declare a name again, to take the child over.
    void declare(std::string_view name, void* field, ClipMember::Element element, bool isVector,
                 bool required);

    std::vector<ClipMember> _members;
};

namespace detail {

template <class T>
IGuiClip* singleChild(void* field, std::size_t) {
    Ref<T>& element = *static_cast<Ref<T>*>(field);
    if constexpr (std::is_default_constructible_v<T>) {
        if (!element)
            element = make<T>();
    }
    return element.get();
}

template <class T>
IGuiClip* numberedChild(void* field, std::size_t index) {
    std::vector<Ref<T>>& elements = *static_cast<std::vector<Ref<T>>*>(field);
    if (elements.size() <= index)
        elements.resize(index + 1);
    return (elements[index] = make<T>()).get();
}

} // namespace detail

/// A member of a clip class that is bound to the child of its name, and is otherwise a `Ref<T>`:
///
///     Child<ClipLabel> tf_name{this, "tf_name"};
///     Child<ClipLabel> tf_price{this, "tf_price", make<ClipLabel>(true)};   // made beforehand
///     OptionalChild<GuiAnimation> glow{this, "glow"};                      // only some clips have it
///     Children<ClipSprite> star{this, "star"};                             // "star$0", "star$1", ...
///
/// An empty member is made, without arguments, only when the clip has the child. A member that is made
/// beforehand is kept: do that for one that takes arguments, or that a layout lists. A required member that
/// the clip lacks is reported through `GuiClipUtils::signal_contentMismatch`, and the binding then throws.
/// A copy is a plain handle, bound to nothing.
template <class T, bool Required = true>
class Child : public Ref<T> {
public:
    Child(INeedNestedParsing* owner, std::string_view name) {
        owner->declare(name, static_cast<Ref<T>*>(this), &detail::singleChild<T>, false, Required);
    }
    Child(INeedNestedParsing* owner, std::string_view name, Ref<T> made) : Ref<T>(std::move(made)) {
        owner->declare(name, static_cast<Ref<T>*>(this), &detail::singleChild<T>, false, Required);
    }
    Child(const Child&) = default;
    Child& operator=(const Child&) = default;
    using Ref<T>::operator=;
};

/// A member for a child that only some of the class's clips have; null in the others.
template <class T>
using OptionalChild = Child<T, false>;

/// A member bound to the numbered children "name$0", "name$1", ..., and otherwise a `std::vector<Ref<T>>`.
/// It gets a new element for each child, and holes where numbers are skipped.
template <class T, bool Required = true>
class Children : public std::vector<Ref<T>> {
public:
    Children(INeedNestedParsing* owner, std::string_view name) {
        owner->declare(name, static_cast<std::vector<Ref<T>>*>(this), &detail::numberedChild<T>, true,
                       Required);
    }
    Children(const Children&) = default;
    Children& operator=(const Children&) = default;
    using std::vector<Ref<T>>::operator=;

    /// Shows the first `count` children, each filled by `fill(child, index)`, and hides the rest.
    template <class Fill>
    void showFirst(size_t count, Fill fill) const {
        for (size_t index = 0; index < this->size(); ++index) {
            T& child = *(*this)[index];
            child.graphics()->setVisible(index < count);
            if (index < count)
                fill(child, index);
        }
    }
};

template <class T>
using OptionalChildren = Children<T, false>;

/// The base of elements: `setNode` places whatever `graphics` gives.
class GuiClipObject : public Object, public IGuiClip {
public:
    DisplayObject* graphics() override { return nullptr; }
    void setNode(const Node& node) override;
};

/// An element that is an empty container, for code to fill.
class GuiClipContainer : public GuiClipObject {
public:
    /// Over a new `ZSortedSprite`, unless another container is given.
    explicit GuiClipContainer(Ref<Sprite> container = nullptr);

    DisplayObject* graphics() override { return _container.get(); }
    virtual Sprite* container() { return _container.get(); }
    /// Adds the display object to the container or removes it, unless that is so already.
    void setChild(DisplayObject* child, bool shown);

protected:
    /// A subclass may replace it before binding.
    Ref<Sprite> _container;
};

/// The base of every clip class with children: windows, buttons, list items, panels.
class GuiClipNestedContainer : public GuiClipContainer, public INeedNestedParsing {
public:
    using GuiClipContainer::GuiClipContainer;

    Sprite* container() override { return GuiClipContainer::container(); }
};

} // namespace velmora
