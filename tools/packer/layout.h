#pragma once

#include "clip/format/clip_document.h"
#include "packer/element.h"

namespace velmora::packer {

/// A child of a clip, where its rows and columns put it.
struct Placed {
    const Element* element;
    /// The size that a text, a box or a named container is made in.
    double width, height;
    Matrix matrix;
    double alpha;
    /// The innermost "tint" and "blend" around it.
    uint32_t tint;
    std::string blend;
};

/// Resolves rows, columns and stacks into plain placements.
class Layout {
public:
    /// Gives the bounds of the clip that a `<use>` names.
    using BoundsOfUse = std::function<Rect(const Element&)>;

    explicit Layout(BoundsOfUse boundsOfUse) : _boundsOfUse(std::move(boundsOfUse)) {}

    /// The bounds of a picture, clip or animation around its origin.
    Rect boundsOf(const Element& definition) const;
    /// The children of a container that lies in that box. Unnamed containers among them leave no trace.
    std::vector<Placed> arrange(const Element& container, const Rect& box) const;

    static bool isContainer(const Element& element);

private:
    enum Axis { X, Y };
    struct Span {
        double start, length;
    };

    double naturalSize(const Element& element, Axis axis) const;
    double outerSize(const Element& element, Axis axis) const;
    double contentSize(const Element& container, Axis axis) const;
    Rect ownBounds(const Element& element) const;
    Span alignWithin(const Element& child, Axis axis, Span room, const Element* flow) const;
    std::vector<Span> distribute(const Element& flow, Axis axis, Span room) const;
    void arrangeInto(const Element& container, const Rect& box, const Placed& parent,
                     std::vector<Placed>& out) const;
    void place(const Element& child, Span x, Span y, const Placed& parent, std::vector<Placed>& out) const;

    BoundsOfUse _boundsOfUse;
};

} // namespace velmora::packer
