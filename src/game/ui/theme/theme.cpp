/*
 * Turns the theme's looks, plain sizes and the text fields of clips into text formats, and builds
 * labels from them. A LabelLook only names its font; textFormat fetches the font from the asset
 * storage when it is called, so the fonts have to be loaded by then. LabelStyle's labels take that
 * path too, while clip text fields are converted directly.
 */
#include "game/ui/theme/theme.h"

#include "base/numbers.h"
#include "clip/gui/gui_clip_utils.h"
#include "controls/button.h"
#include "display/filters.h"
#include "display/text/bitmap_font.h"
#include "game/assets/font_storage.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/theme/label_style.h"

namespace velmora {
namespace {

/// The size whose font serves the looks that draw a font at its own size.
constexpr int DEFAULT_FONT_SIZE = 20;

/// Null until that font has loaded.
Ref<BitmapFont> fontOf(const LabelLook& look) {
    const FontAssetStorage& fonts = AssetStorage::font();
    switch (look.font) {
    case LabelLook::Font::Monospace: return fonts.monospace();
    case LabelLook::Font::NumbersMedium: return fonts.numbersMedium();
    case LabelLook::Font::NumbersLarge: return fonts.numbersLarge();
    case LabelLook::Font::Text: break;
    }
    // Only text looks get here; the other fonts are chosen without regard to size. A size of 0
    // takes the font for 20, while textFormat leaves the format's size UNSET.
    return fonts.getBitmapFont(look.size > 0 ? look.size : DEFAULT_FONT_SIZE);
}

TextAlign alignOf(const ClipTextField& entry) {
    // Alignments other than centre and right fall back to left.
    if (entry.align == ClipTextField::ALIGN_CENTER)
        return TextAlign::Center;
    return entry.align == ClipTextField::ALIGN_RIGHT ? TextAlign::Right : TextAlign::Left;
}

} // namespace

TextFormat LabelLook::textFormat() const {
    return {fontOf(*this), size > 0 ? size : UNSET, color, align, true};
}

void VelmoraThemeBase::install() {
    GuiClipUtils::setLabelFactory([] { return Ref<IGuiClip>(make<ClipLabel>()); });
}

void VelmoraThemeBase::checkConsoleStyle(Check& check) {
    const auto monospace = [](Color color) {
        // The look has no size, so the font is drawn at its own.
        return LabelLook{.color = color, .font = LabelLook::Font::Monospace}.textFormat();
    };
    check.setLabelFormats(monospace(0x444444), monospace(0xAACCFF));
    check.setGap(3);
    check.setPadding({.right = 5, .left = 5});
}

Ref<GameLabel> LabelStyle::createLabel(int size, Color color, TextAlign align, bool wordWrap) {
    const auto label = make<GameLabel>();
    label->setTextFormat(LabelLook{size, color, align}.textFormat());
    label->setWordWrap(wordWrap);
    return label;
}

Ref<GameLabel> LabelStyle::createSpecialLabel(int size, Color color, TextAlign align, bool wordWrap) {
    const Ref<GameLabel> label = createLabel(size, color, align, wordWrap);
    label->setDrawing({.markup = true, .shadow = true});
    return label;
}

Ref<DropShadowFilter> LabelStyle::createDropShadowFilter() {
    // Repeats the 2, the black and the 0.5 of ShadowedSpecialTextRenderer's defaults; a change to
    // one shadow does not reach the other.
    return make<DropShadowFilter>(2, PI / 2, COLOR_BLACK, 0.5, 0, 1);
}

TextFormat LabelStyle::fromClipTextField(const ClipTextField& entry) {
    // The font is looked up by a whole number, but the format keeps the field's height
    // unconverted.
    return {AssetStorage::font().getBitmapFont(toInt32(entry.fontHeight), entry.multiline), entry.fontHeight,
            entry.textColor, alignOf(entry), true};
}

SystemTextFormat LabelStyle::getNativeTextFormat(const ClipTextField& entry) {
    // Needs no loaded font, as it takes everything from the field.
    return {.size = entry.fontHeight, .color = entry.textColor, .align = alignOf(entry), .bold = true};
}

} // namespace velmora
