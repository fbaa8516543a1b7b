/*
 * Fills, measures and places a hint view, and supplies the plain text hint in a frame. The layer
 * calls `show` before `placeHint`, because the default placement reads the size that the last
 * validation in `show` has settled.
 */
#include "game/ui/tooltips/tooltip_view.h"

#include "controls/layout.h"
#include "display/image.h"
#include "game/assets/popup_theme.h"
#include "game/ui/text/game_label.h"
#include "game/ui/tooltips/tooltip_layer.h"

namespace velmora {

TooltipVO TooltipVO::text(std::string text) {
    return of<TooltipTextView>(std::move(text));
}

void ITooltipView::show(ITooltipSource& source, Sprite& layer) {
    const TooltipVO* vo = source.tooltipVO();
    // The first validation builds the view, and the second measures it for placing.
    validate();
    // Without a record, or with data that is empty or of another type, the view stays off the
    // layer. The node still holds it, and hideHint returns it to the pool as usual.
    if (!vo || !take(vo->hintData))
        return;
    layer.addChild(this);
    validate();
}

void ITooltipView::placeHint(ITooltipSource& source, Sprite& layer) {
    const TooltipVO* vo = source.tooltipVO();
    if (vo && vo->placeFn)
        vo->placeFn(*this, source, layer);
    else
        placeSelf(source, layer);
}

// Ignores both arguments: the position follows from the last press and this view's own size.
void ITooltipView::placeSelf(ITooltipSource&, Sprite&) {
    setPosition(TooltipLayerMediator::calcPosition(*this));
}

void TooltipTextView::initialize() {
    createLayout();
    createBackgroundSkin();
    createElements();
}

void TooltipTextView::fill(const std::string& text) {
    _label->setText(text);
    // Measured now, so that the frame around it is laid out before the layer places the hint.
    _label->validate();
}

void TooltipTextView::createLayout() {
    setLayout(Layout::vertical().centered().padded(20));
}

void TooltipTextView::createBackgroundSkin() {
    setBackgroundSkin(createTooltipBackground());
}

void TooltipTextView::createElements() {
    _label = GameLabel::special16();
    _label->setWordWrap(true);
    // An upper limit and not a fixed width, so a short text keeps a narrow box.
    _label->setMaxWidth(450);
    addChild(_label);
}

Ref<DisplayObject> createTooltipBackground() {
    return make<Scale9Image>(popupTheme().getScale9Textures("tooltipBG_16_16_16_16", {16, 16, 16, 16}));
}

} // namespace velmora
