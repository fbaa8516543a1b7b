#include "game/ui/widgets/popup_clip_base.h"

#include "base/logger.h"
#include "controls/layout.h"
#include "game/assets/popup_theme.h"

#include <algorithm>

namespace velmora {

PopupTitle::PopupTitle(std::string text) {
    headerLabel->setText(std::move(text));
}

Ref<PopupTitle> PopupTitle::create(std::string title, GuiClipLayoutContainer* parent) {
    ensure(parent, "the window's clip has no place for a title");
    parent->layoutGroup()->setLayout(Layout::horizontal().aligned(HAlign::Center));
    return parent->layoutGroup()->add<PopupTitle>(std::move(title));
}

void PopupTitle::setText(std::string text) {
    headerLabel->setText(std::move(text));
    invalidate(Invalid::Data);
}

void PopupTitle::initialize() {
    if (!bg)
        bg = make<Scale3Image>(popupTheme().getScale3Textures("header_178_178_2"));
    addChild(bg);
    addChild(headerLabel);
    headerLabel->setPosition(paddingSide, headerLabelDefaultY);
}

void PopupTitle::setWidthLimit(double width) {
    _widthLimit = width;
    invalidate(Invalid::Size);
}

double PopupTitle::ribbonWidth() const {
    return 2 * paddingSide + headerLabel->width();
}

// The ribbon takes its width before the group measures itself, so that the window centres what is drawn.
void PopupTitle::draw(Invalid what) {
    headerLabel->setMaxWidth(UNBOUNDED);
    headerLabel->validate();
    // Bound only when too long, so that a title that fits is laid out as it always was.
    if (ribbonWidth() > _widthLimit) {
        headerLabel->setMaxWidth(std::max(0.0, _widthLimit - 2 * paddingSide));
        headerLabel->validate();
    }
    const double width = ribbonWidth();
    bg->setWidth(width);
    headerLabel->setX((width - headerLabel->width()) / 2);
    LayoutGroup::draw(what);
}

PopupClipBase::PopupClipBase() = default;

void PopupClipBase::setNode(const Node&) {
    if (dialog_frame && dialog_frame->graphics())
        dialog_frame->graphics()->setTouchable(false);
}

void PopupClipBase::setTitle(std::string title) {
    if (_popupTitle)
        return _popupTitle->setText(std::move(title));
    _popupTitle = PopupTitle::create(std::move(title), header_layout_container);
    _popupTitle->setWidthLimit(titleRoom());
}

double PopupClipBase::titleRoom() {
    if (!dialog_frame || !button_close || !graphics())
        return UNBOUNDED;
    // The ribbon's picture ends this far inside its bounds, in a tail that may meet the button.
    constexpr double RIBBON_END_INSET = 16;
    const Rect frame = dialog_frame->graphics()->getBounds(graphics());
    const Rect close = button_close->graphics()->getBounds(graphics());
    const double halfRoom = close.x + RIBBON_END_INSET - (frame.x + frame.width / 2);
    // A close button that stands elsewhere than at the top right corner leaves the ribbon be.
    return halfRoom > 0 && close.y < frame.y + 60 ? 2 * halfRoom : UNBOUNDED;
}

} // namespace velmora
