// Feeds the system text any bytes, as chat and mail texts, clan texts and names bring them: split into runs
// by direction, script and font, shaped, laid out and drawn, and typed into a text input. The first bytes
// choose the width, the size, the style, wrapping or truncation, where the caret is asked for and how many of
// the bytes after them press keys and click in the input; the rest is the text. Every line must keep within
// its width where it can break, no line may begin or end inside a symbol, every caret must stand within its
// line and in the text's order and be found again where it stands, the glyphs kept drawn must stay within
// their bound, and the same text must be drawn the same twice. An input's caret must stand between symbols,
// whatever keys and clicks move it.

#include "base/json.h"
#include "base/strings.h"
#include "controls/text_input.h"
#include "display/bitmap.h"
#include "display/render/draw_list.h"
#include "display/render/painter.h"
#include "display/stage.h"
#include "display/text/symbol_bounds.h"
#include "display/text/text_block.h"
#include "display/texture.h"
#include "platform/input.h"
#include "support/display/stage_fixture.h"
#include "support/environment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace velmora;

namespace {

constexpr double TOLERANCE = 1e-6;

/// A system text that shows the layout it drew from.
class ProbedText : public SystemText {
public:
    using SystemText::SystemText;
    using TextBlock::Layout;
    using TextBlock::layout;
    using TextBlock::Line;
};

/// What the first bytes choose.
struct Setting {
    SystemTextFormat format;
    double width;
    bool wrap;
    bool truncate;
    bool box;
    bool colorTags;
    /// How far apart the points are at which the caret is asked for.
    double step;
};

Setting settingOf(const std::uint8_t* header) {
    const std::uint8_t flags = header[2];
    constexpr TextAlign ALIGNS[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right, TextAlign::Left};
    return {.format = {.size = 1.0 + header[1] % 64,
                       .align = ALIGNS[(flags >> 5) & 3],
                       .bold = (flags & 4) != 0,
                       .italic = (flags & 8) != 0,
                       .leading = double(header[1] >> 6)},
            .width = header[0] == 255 ? TextBlock::UNLIMITED : double(header[0]) * 2,
            .wrap = (flags & 1) != 0,
            .truncate = (flags & 2) != 0,
            .box = (flags & 128) != 0,
            .colorTags = (flags & 16) != 0,
            .step = 1.0 + header[3] % 32};
}

Ref<ProbedText> textOf(const Setting& setting, const std::string& text) {
    auto block = make<ProbedText>(setting.format, text);
    block->setWordWrap(setting.wrap);
    block->setColorTags(setting.colorTags);
    if (setting.truncate)
        block->setTruncationText("…");
    if (setting.box)
        block->setBoxWidth(setting.width);
    else
        block->setMaxWidth(setting.width);
    return block;
}

[[noreturn]] void fault(const std::string& what, const std::u32string& characters) {
    std::fprintf(stderr, "fuzzer: %s in %s\n", what.c_str(), Json(encodeUtf8(characters)).dump().c_str());
    std::abort();
}

bool isBlankOrBreak(char32_t character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

std::u32string unmarked(std::u32string characters) {
    for (char32_t& character : characters)
        character &= ~SystemFont::AS_PICTURE;
    return characters;
}

/// Lines follow one another, begin and end only between symbols or at a blank, and keep within the width
/// unless a single symbol is wider.
void checkLines(const ProbedText& block, const Setting& setting) {
    const ProbedText::Layout& laidOut = block.layout();
    const std::u32string text = unmarked(laidOut.characters);
    const std::vector<int> bounds = symbolBounds(text);
    const auto isBound = [&](std::size_t index) { return std::ranges::binary_search(bounds, int(index)); };
    const double limit = std::min(setting.width, block.boxWidth()) + TOLERANCE;
    const bool endingFits = make<SystemText>(setting.format, "…")->textSize().x <= limit;
    std::size_t previousEnd = 0;
    for (const ProbedText::Line& line : laidOut.lines) {
        if (line.begin < previousEnd || line.end < line.begin || line.end > text.size())
            fault(
                concat("a line from ", line.begin, " to ", line.end, " after one that ends at ", previousEnd),
                text);
        previousEnd = line.end;
        if (!isBound(line.begin) && !isBlankOrBreak(text[line.begin - 1]))
            fault(concat("a line begins inside a symbol at ", line.begin), text);
        if (line.end < text.size() && !isBound(line.end) && !isBlankOrBreak(text[line.end]))
            fault(concat("a line ends inside a symbol at ", line.end), text);
        // A line may be wider only by its first symbol, with what takes no room after it and the symbols that
        // its glyph draws too, as a ligature's, and by the blanks that end its paragraph, since a caret
        // stands after them.
        const auto second = std::ranges::upper_bound(bounds, int(line.begin));
        std::size_t firstEnd = std::min(line.end, second == bounds.end() ? line.end : std::size_t(*second));
        const std::vector<bool>& continues = laidOut.measures.continuesSymbol;
        while (firstEnd < line.end && !continues.empty() && continues[firstEnd])
            ++firstEnd;
        const bool endsParagraph =
            line.end == text.size() || text[line.end] == '\n' || text[line.end] == '\r';
        std::size_t end = line.end;
        while (endsParagraph && end > firstEnd && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        double rest = 0, blanks = 0;
        for (std::size_t i = firstEnd; i < line.end; ++i)
            (i < end ? rest : blanks) += laidOut.measures.advances[i];
        const bool breakable = rest > TOLERANCE;
        const bool mustFit = (setting.wrap && breakable) || (laidOut.truncated && endingFits);
        if (mustFit && line.width - blanks > limit)
            fault(concat("the line ", Json(encodeUtf8(text.substr(line.begin, line.end - line.begin))).dump(),
                         " is ", line.width, " wide in a width of ", limit),
                  text);
    }
}

/// Every caret stands within its line, on no line above the caret before it, and is found again where it
/// stands.
void checkCarets(const ProbedText& block, const Setting& setting) {
    const ProbedText::Layout& laidOut = block.layout();
    const std::u32string text = unmarked(laidOut.characters);
    const double lineHeight = block.lineHeight();
    double lastY = 0;
    for (std::size_t index = 0; index <= text.size(); ++index) {
        const Point caret = block.caretPosition(int(index));
        const std::size_t row = std::size_t(std::lround(caret.y / lineHeight));
        if (!std::isfinite(caret.x) || caret.y < lastY || row >= laidOut.lines.size())
            fault(concat("the caret at ", index, " stands at ", caret.x, ", ", caret.y), text);
        lastY = caret.y;
        const ProbedText::Line& line = laidOut.lines[row];
        if (caret.x < line.x - TOLERANCE || caret.x > line.x + line.width + TOLERANCE)
            fault(concat("the caret at ", index, " stands at ", caret.x, " beside its line from ", line.x,
                         " to ", line.x + line.width),
                  text);
        const int found = block.caretIndexAt(caret + Point{0, lineHeight / 2});
        const Point foundCaret = block.caretPosition(found);
        if (std::abs(foundCaret.x - caret.x) > TOLERANCE || foundCaret.y != caret.y)
            fault(concat("the caret at ", index, " is found at ", found), text);
    }
    for (std::size_t row = 0; row < laidOut.lines.size(); ++row) {
        const ProbedText::Line& line = laidOut.lines[row];
        for (double x = line.x - 2 * setting.step; x <= line.x + line.width + 2 * setting.step;
             x += setting.step)
            if (const int found = block.caretIndexAt({x, (double(row) + 0.5) * lineHeight});
                found < int(line.begin) || found > int(line.end))
                fault(concat("a point at ", x, " on line ", row, " finds the caret at ", found), text);
    }
}

/// The picture that a block draws itself in.
const Bitmap* pictureOf(ProbedText& block) {
    Painter painter;
    const DrawList& drawn = painter.paint(block, 64, 64, Matrix());
    const auto call = std::ranges::find_if(drawn.calls, [](const DrawCall& each) { return each.texture; });
    return call == drawn.calls.end() ? nullptr : call->texture->bitmap();
}

bool samePixels(const Bitmap* one, const Bitmap* other) {
    if (!one || !other)
        return one == other;
    return one->width() == other->width() && one->height() == other->height() &&
           std::ranges::equal(one->bytes(), other->bytes());
}

void checkDrawing(ProbedText& block, const Setting& setting, const std::string& text) {
    const Bitmap* picture = pictureOf(block);
    const auto again = textOf(setting, text);
    if (!samePixels(picture, pictureOf(*again)))
        fault("the text is drawn differently the second time", unmarked(block.layout().characters));
    again->dispose();
    const SystemFont& font = SystemFont::get(setting.format.bold, setting.format.italic);
    if (font.picturesKept() > SystemFont::MAX_PICTURES)
        fault(concat(font.picturesKept(), " glyphs kept drawn"), unmarked(block.layout().characters));
    if (font.picturesKept() > 1 && font.pictureBytesKept() > SystemFont::MAX_PICTURE_BYTES)
        fault(concat(font.pictureBytesKept(), " bytes of glyphs kept drawn"),
              unmarked(block.layout().characters));
}

/// The bytes below 8 press keys, the others click along the input's line; the caret must stay between
/// symbols.
void checkInput(const std::string& text, std::string_view keys) {
    static const Ref<Stage> stage = [] {
        test::resetProcess();
        auto made = make<Stage>();
        made->setViewport(Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
        return made;
    }();
    static TextInput* const input = [] {
        TextInput* made = stage->add<TextInput>();
        made->setSize(300, 40);
        return made;
    }();
    input->setText(text);
    input->setFocus();
    test::StageDriver::frames();
    constexpr Key KEYS[] = {Key::Left, Key::Right, Key::Backspace, Key::Home, Key::End, Key::Delete};
    for (const char key : keys) {
        if (const auto code = static_cast<unsigned char>(key); code < 8)
            test::StageDriver::pressKey(KEYS[code % std::size(KEYS)]);
        else
            test::StageDriver::tap({double(code) * 300 / 256, 20});
        const std::vector<int> bounds = symbolBounds(decodeUtf8(input->text()));
        if (!std::ranges::binary_search(bounds, input->caretIndex()))
            fault(concat("the input's caret stands at ", input->caretIndex()), decodeUtf8(input->text()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t HEADER = 5;
    if (size < HEADER)
        return 0;
    const Setting setting = settingOf(data);
    const std::size_t keys = std::min<std::size_t>(data[4] % 8, size - HEADER);
    const std::string text(reinterpret_cast<const char*>(data + HEADER + keys), size - HEADER - keys);
    const auto block = textOf(setting, text);
    checkLines(*block, setting);
    checkCarets(*block, setting);
    checkDrawing(*block, setting, text);
    block->dispose();
    checkInput(text, {reinterpret_cast<const char*>(data + HEADER), keys});
    Object::freeUnreferenced();
    return 0;
}
