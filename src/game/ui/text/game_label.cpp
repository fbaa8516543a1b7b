/*
 * Chooses a renderer for a label's text and puts the text in the form that this renderer reads.
 * useTextFieldTextRenderer decides between bitmap and system font from the present text, font and
 * locale; createTextRenderer records the decision, and draw compares it with a new one and
 * replaces the renderer when they differ. rendererText follows the same test, so that text and
 * renderer agree. The static functions build labels and an input in the theme's looks.
 */
#include "game/ui/text/game_label.h"

#include "base/numbers.h"
#include "controls/text_input.h"
#include "display/text/bitmap_font.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/locale.h"
#include "game/ui/text/markup.h"
#include "game/ui/text/special_text_renderer.h"

namespace velmora {
namespace {

constexpr std::string_view HTML_MARKER = "<html/>";

bool isAsianLocale() {
    // A translator that is null or of another type fails the cast, and the locale then counts as
    // not Asian.
    const auto* locale = dynamic_cast<const Locale*>(Translate::translator());
    return locale && locale->isAsian();
}

Ref<Texture> themeIcon(const std::string& name) {
    // Until the theme is there, an icon has no texture and the renderer gets null for it.
    RsxPopupTheme* theme = AssetStorage::rsx().popup_theme();
    return theme ? theme->getTexture(name) : nullptr;
}

Ref<GameLabel> special(const LabelLook& style) {
    const Ref<GameLabel> label = GameLabel::label(style);
    label->setDrawing({.markup = true, .shadow = true});
    return label;
}

} // namespace

Ref<GameLabel> GameLabel::label(const LabelLook& style, std::string text, bool useBmTextRendererAnyway) {
    const auto label = make<GameLabel>(useBmTextRendererAnyway);
    TextFormat format = style.textFormat();
    // Bold stands in for the game font in a stray label, but would be too heavy for whole windows.
    format.bold = !isAsianLocale();
    label->setTextFormat(std::move(format));
    label->setText(std::move(text));
    return label;
}

Ref<GameLabel> GameLabel::size16(std::string text) {
    return label(VelmoraThemeBase::STYLE_DEFAULT_FONT_16, std::move(text));
}

Ref<GameLabel> GameLabel::size20(std::string text) {
    return label(VelmoraThemeBase::STYLE_DEFAULT_FONT, std::move(text));
}

Ref<GameLabel> GameLabel::size24(std::string text) {
    return label(VelmoraThemeBase::STYLE_DEFAULT_FONT_24, std::move(text));
}

Ref<GameLabel> GameLabel::special16() {
    return special(VelmoraThemeBase::STYLE_DEFAULT_FONT_16);
}

Ref<GameLabel> GameLabel::special20() {
    return special(VelmoraThemeBase::STYLE_DEFAULT_FONT);
}

Ref<GameLabel> GameLabel::special24() {
    return special(VelmoraThemeBase::STYLE_LABEL_DIALOG_HEADER);
}

Ref<TextInput> GameLabel::input(double width, double height, bool setFocus, std::string defaultText,
                                const SystemTextFormat& style) {
    const auto input = make<TextInput>();
    input->setTextFormat(style);
    input->setSize(width, height);
    input->setText(std::move(defaultText));
    if (setFocus)
        input->setFocus();
    return input;
}

void GameLabel::setDrawing(Drawing drawing) {
    _drawing = drawing;
    // createTextRenderer reads the drawing options only while it builds a renderer, so the
    // existing one has to be replaced.
    resetTextRenderer();
}

bool GameLabel::useTextFieldTextRenderer() const {
    // The null test comes first because hasGlyphs is asked of the font. One character without a
    // glyph turns the whole text over to the system font, and so does the marker, even where HTML
    // is not allowed.
    const BitmapFont* font = textFormat().font;
    return !font || (isAsianLocale() && !_useBmTextRendererAnyway) || !font->hasGlyphs(text()) ||
           text().find(HTML_MARKER) != std::string::npos;
}

void GameLabel::draw(Invalid what) {
    // This goes before the base draw, so that a text which gained or lost a character that the
    // font lacks is not drawn by the renderer chosen for the earlier text.
    if (useTextFieldTextRenderer() != _hasSystemRenderer)
        resetTextRenderer();
    Label::draw(what);

    // The system font stands on the line that the game font would, so that it fits the same art.
    if (_hasSystemRenderer && textFormat().font) {
        const double gameBaseline = textFormat().font->baseline() * textFormat().bitmapFormat().scale();
        // With baselines of 18.4 and 15 the renderer is put at 3 + 1 = 4. The position is set and
        // not added to, so repeated draws do not drift.
        textRenderer()->setY(roundHalfUp(gameBaseline - textRenderer()->baseline()) + 1);
    }
}

Ref<TextRenderer> GameLabel::createTextRenderer() {
    _hasSystemRenderer = useTextFieldTextRenderer();
    // The drawing options matter only past this point: the system renderer is built the same way
    // for all of them, and rendererText has already dealt with markup for it.
    if (_hasSystemRenderer)
        return make<SystemTextRenderer>(true);
    if (!_drawing.markup)
        return make<BitmapFontTextRenderer>(_drawing.shadow);
    if (_drawing.shadow)
        return make<ShadowedSpecialTextRenderer>(themeIcon);
    return make<SpecialTextRenderer>(themeIcon);
}

std::string GameLabel::rendererText() const {
    if (!useTextFieldTextRenderer())
        return text();
    std::string shown = text();
    // Only the first marker is cut out, and its place in the text does not matter.
    const size_t marker = shown.find(HTML_MARKER);
    if (marker != std::string::npos)
        shown.erase(marker, HTML_MARKER.size());
    // A label without markup shows its markers as written in either font: it is where players' texts go.
    return markupToHtml(_drawing.markup ? shown : escapeMarkup(shown),
                        _allowsHtml && marker != std::string::npos);
}

} // namespace velmora
