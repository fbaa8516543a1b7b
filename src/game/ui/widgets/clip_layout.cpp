/*
 * Builds layout groups whose members are only recorded at construction and become display children
 * when layoutChildren runs, and sizes groups and controls from the bounds of a clip's node.
 */
#include "game/ui/widgets/clip_layout.h"

#include "clip/display/clip_display_node.h"
#include "controls/layout.h"

namespace velmora {

Ref<ClipLayout> ClipLayoutFactory::create(double gap, std::vector<ClipLayoutChild> children) const {
    Layout layout = Layout().withGaps(gap, gap).aligned(horizontalAlign, verticalAlign);
    layout.kind = kind;
    layout.useSquareTiles = squareTiles;
    return make<ClipLayout>(layout, std::move(children));
}

void ClipLayout::setNode(const Node& node) {
    setSize(node.clip->bounds.width, node.clip->bounds.height);
    ClipDisplayNode::applyState(*this, node.state);
}

void ClipLayout::layoutChildren() {
    std::vector<IGuiClip*> elements;
    // Swapping the list out adds the members once; later calls find it empty.
    for (const ClipLayoutChild& child : std::exchange(_declared, {}))
        child.collect(elements);
    for (IGuiClip* element : elements) {
        DisplayObject* view = element ? element->graphics() : nullptr;
        if (!view)
            continue;
        // Without a layout kind, the group's own offset is taken off: a view at x 50 in a group at
        // x 30 moves to 20.
        if (layout().kind == None)
            view->setPosition(view->position() - position());
        addChild(view);
    }
}

void GuiClipLayoutContainer::setNode(const Node& node) {
    layoutGroup()->setSize(node.clip->bounds.width, node.clip->bounds.height);
    GuiClipContainer::setNode(node);
}

void fitToNode(Control& control, const Node& node) {
    const Matrix& matrix = node.state.matrix;
    control.setPosition(matrix.tx, matrix.ty);
    // The scale goes into the size: a width of 100 under a matrix.a of 1.5 gives 150.
    control.setSize(node.clip->bounds.width * matrix.a, node.clip->bounds.height * matrix.d);
}

} // namespace velmora
