#pragma once

#include "clip/model/clip_asset.h"
#include "display/sprite.h"

#include <type_traits>

namespace velmora {

class ClipBinder;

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

/// An element whose clip's children are bound to its own members, before its `setNode`.
class INeedNestedParsing {
public:
    /// Takes the children's display objects.
    virtual Sprite* container() = 0;
    /// Lists the members. Overrides call the base first.
    virtual void bind(ClipBinder& clip) = 0;

protected:
    ~INeedNestedParsing() = default;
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

/// Collects the members of a clip class, each under the instance name of the child that fills it:
///
///     void bind(ClipBinder& clip) override {
///         PopupClipBase::bind(clip);
///         clip.member("tf_name", tf_name);       // Ref<ClipLabel>
///         clip.member("star", stars);            // std::vector<Ref<ClipSprite>>: "star$0", "star$1", ...
///         clip.optional("icon_new", icon_new);   // only some of this class's clips have it
///     }
///
/// An empty member is made, without arguments, only when the clip has the child. A member that is made
/// beforehand is kept: do that for one that takes arguments, or that a layout lists. A vector gets a new
/// element for each child, and holes where numbers are skipped. A required member that the clip lacks stays
/// as it was, and is reported through `GuiClipUtils::signal_contentMismatch`.
class ClipBinder {
public:
    template <class Field>
    void member(std::string_view name, Field& field) {
        add(name, field, true);
    }
    template <class Field>
    void optional(std::string_view name, Field& field) {
        add(name, field, false);
    }

private:
    friend class GuiClipUtils;

    struct Member {
        std::string name;
        void* field;
        /// Gives the element for a child; null when there is none and none can be made.
        IGuiClip* (*element)(void* field, std::size_t index);
        bool isVector;
        bool required;
        bool bound = false;
    };

    template <class T>
    static IGuiClip* single(void* field, std::size_t) {
        Ref<T>& element = *static_cast<Ref<T>*>(field);
        if constexpr (std::is_default_constructible_v<T>) {
            if (!element)
                element = make<T>();
        }
        return element.get();
    }
    template <class T>
    static IGuiClip* slot(void* field, std::size_t index) {
        std::vector<Ref<T>>& elements = *static_cast<std::vector<Ref<T>>*>(field);
        if (elements.size() <= index)
            elements.resize(index + 1);
        return (elements[index] = make<T>()).get();
    }

    template <class T>
    void add(std::string_view name, Ref<T>& field, bool required) {
        add({std::string(name), &field, &single<T>, false, required});
    }
    template <class T>
    void add(std::string_view name, std::vector<Ref<T>>& field, bool required) {
        add({std::string(name), &field, &slot<T>, true, required});
    }
    /// A subclass may list a name again, to take the child over.
    void add(Member member);
    Member* find(std::string_view name, bool isVector);

    std::vector<Member> _members;
};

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
    /// Sets the sort key of a container that has one.
    void setZ(double z);

protected:
    /// A subclass may replace it before binding.
    Ref<Sprite> _container;
};

/// The base of every clip class with children: windows, buttons, list items, panels.
class GuiClipNestedContainer : public GuiClipContainer, public INeedNestedParsing {
public:
    using GuiClipContainer::GuiClipContainer;

    Sprite* container() override { return GuiClipContainer::container(); }
    void bind(ClipBinder&) override {}
};

} // namespace velmora
