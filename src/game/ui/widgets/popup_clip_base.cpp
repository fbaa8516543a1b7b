#include "game/ui/widgets/popup_clip_base.h"

#include "base/logger.h"
#include "controls/layout.h"
#include "game/assets/popup_theme.h"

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

double PopupTitle::ribbonWidth() const {
    return 2 * paddingSide + headerLabel->width();
}

// The ribbon takes its width before the group measures itself, so that the window centres what is drawn.
void PopupTitle::draw(Invalid what) {
    headerLabel->validate();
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
        _popupTitle->setText(std::move(title));
    else
        _popupTitle = PopupTitle::create(std::move(title), header_layout_container);
}

} // namespace velmora
