/*
 * Fits a text input to a clip's text field and ties it to the picture behind it. setNode takes
 * format, size and place from the field; joining the stage makes onAddedToStage look for the box,
 * whose filter each draw then sets by whether the input is editable. A prompt may appear late,
 * through a timer that hiding it stops.
 */
#include "game/ui/text/clip_input.h"

#include "base/strings.h"
#include "clip/gui/gui_clip_utils.h"
#include "display/filters.h"
#include "game/assets/popup_theme.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/label_style.h"

namespace velmora {
namespace {

constexpr Color PROMPT_COLOR = 0x807253;

} // namespace

void ClipInput::setNode(const Node& node) {
    const ClipTextField* field = node.clip->textField();
    if (!field) {
        GuiClipUtils::reportMismatch(
            concat(typeName(), " has no TextFieldData for the asset clip ", node.clip->className));
        return;
    }
    const bool centred = field->align == ClipTextField::ALIGN_CENTER;
    setTextFormat({field->fontHeight, field->textColor, centred ? TextAlign::Center : TextAlign::Left});
    setMultiline(field->multiline);
    promptLabel().setTextFormat(LabelStyle::fromClipTextField(*field));
    promptLabel().setTextColor(PROMPT_COLOR);
    if (!_autoSize)
        setSize(textFieldWidth(*node.clip), node.clip->bounds.height - TEXT_FIELD_GUTTER);
    placeOnTextField(*this, node);
    setFilter(LabelStyle::createDropShadowFilter());
}

void ClipInput::draw(Invalid what) {
    TextInput::draw(what);
    if (DisplayObject* plate = box())
        RsxPopupTheme::setDisabledFilter(plate, !isEditable());
}

void ClipInput::onAddedToStage() {
    TextInput::onAddedToStage();
    Sprite* holder = parent();
    // With no parent, or as the lowest child, the input has nothing beneath it and ends up without
    // a box.
    const int index = holder ? holder->getChildIndex(this) : -1;
    DisplayObject* beneath = index > 0 ? holder->getChildAt(index - 1) : nullptr;
    // Null is passed on too, so that a box found under an earlier parent is dropped.
    setBox(beneath && beneath->bounds().contains(bounds().center()) ? beneath : nullptr);
    invalidate(Invalid::State);
}

Ref<Label> ClipInput::createPrompt() {
    return make<GameLabel>();
}

void ClipInput::showPrompt(bool visible) {
    if (!visible || _promptShowDelay <= 0) {
        // A wait still running must end here, or it would bring the prompt back after it was
        // hidden.
        _pendingShow.stop();
        TextInput::showPrompt(visible);
    } else if (!promptLabel().visible()) {
        _pendingShow.start(toInt64(_promptShowDelay * 1000), {this, [this] { TextInput::showPrompt(true); }});
    }
}

} // namespace velmora
