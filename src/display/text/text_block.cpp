#include "display/text/text_block.h"

#include "base/strings.h"
#include "display/text/line_search.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

/// A text given exactly its measured width must not wrap over a rounding error.
constexpr double WIDTH_TOLERANCE = 1e-6;

bool isBlank(char32_t character) {
    return character == ' ' || character == '\t';
}

bool isLineBreak(char32_t character) {
    return character == '\n' || character == '\r';
}

double alignedX(TextAlign align, double spareWidth) {
    switch (align) {
    case TextAlign::Center: return std::round(spareWidth / 2);
    case TextAlign::Right: return spareWidth;
    case TextAlign::Left: break;
    }
    return 0;
}

} // namespace

std::u32string TextBlock::characters() const {
    return decodeUtf8(_text);
}

double TextBlock::stepOf(std::size_t index, std::size_t end) const {
    const Measures& measures = _layout.measures;
    const bool kerns = index + 1 < end && !measures.kernings.empty();
    return measures.advances[index] + (kerns ? measures.kernings[index] : 0);
}

double TextBlock::widthOf(const Measures& measures) {
    double width = 0;
    for (std::size_t i = 0; i < measures.advances.size(); ++i)
        width += measures.advances[i] + (i + 1 < measures.kernings.size() ? measures.kernings[i] : 0);
    return width;
}

const TextBlock::Layout& TextBlock::layout() const {
    if (!_layoutStale)
        return _layout;
    _layout = {};
    _layout.characters = characters();
    _layout.measures = measure(_layout.characters);
    const double limit = std::min(_boxWidth, _maxWidth) + WIDTH_TOLERANCE;
    if (!_wordWrap && !_truncationText.empty())
        truncate(limit);
    breakLines(_wordWrap ? limit : UNLIMITED);

    if (!_layout.characters.empty())
        _layout.size = {std::ranges::max(_layout.lines, {}, &Line::width).width,
                        double(_layout.lines.size()) * lineHeight()};
    const double box = _boxWidth < UNLIMITED ? _boxWidth : _layout.size.x;
    for (Line& line : _layout.lines)
        line.x = alignedX(align(), box - line.width);
    _layoutStale = false;
    return _layout;
}

void TextBlock::truncate(double limit) const {
    std::u32string& text = _layout.characters;
    if (std::ranges::any_of(text, isLineBreak) || widthOf(_layout.measures) <= limit)
        return;
    const std::u32string ending = decodeUtf8(_truncationText);
    double width = widthOf(measure(ending));
    std::size_t kept = 0;
    while (kept < text.size() && (width += stepOf(kept, text.size())) <= limit)
        ++kept;
    // Cut short, a letter that joined the next may take a wider form: the cut moves back a glyph at a time
    // until the line fits.
    const std::u32string whole = std::exchange(text, {});
    const std::vector<double> advances = _layout.measures.advances;
    for (;;) {
        text = whole.substr(0, kept) + ending;
        _layout.measures = measure(text);
        if (kept == 0 || widthOf(_layout.measures) <= limit)
            break;
        do
            --kept;
        while (kept > 0 && advances[kept] == 0);
    }
    _layout.truncated = true;
}

TextBlock::LineBreak TextBlock::findLineBreak(std::size_t begin, double limit) const {
    const std::u32string& text = _layout.characters;
    // What takes no room after a letter stays with it, and so does the rest of a symbol; a line still breaks
    // after a blank.
    const Measures& measures = _layout.measures;
    const auto staysWithLetter = [&](std::size_t i) {
        const bool continues = !measures.continuesSymbol.empty() && measures.continuesSymbol[i];
        return !isBlank(text[i - 1]) && (measures.advances[i] == 0 || continues);
    };
    // The room that a symbol takes, with all that stays with it.
    const auto symbolWidth = [&](std::size_t i) {
        double width = measures.advances[i];
        for (std::size_t next = i + 1; next < text.size() && staysWithLetter(next); ++next)
            width += measures.advances[next];
        return width;
    };
    std::optional<LineBreak> atLastBlank;
    double x = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        if (isLineBreak(text[i]))
            return {i, i + (text.compare(i, 2, U"\r\n") == 0 ? 2 : 1)};
        if (isBlank(text[i])) {
            const bool continuesBlanks = atLastBlank && atLastBlank->next == i;
            atLastBlank = LineBreak{continuesBlanks ? atLastBlank->end : i, i + 1};
        } else if (i > begin && !staysWithLetter(i) && x + symbolWidth(i) > limit) {
            return atLastBlank.value_or(LineBreak{i, i});
        }
        x += stepOf(i, text.size());
    }
    return {text.size(), text.size() + 1};
}

void TextBlock::breakLines(double limit) const {
    breakLinesAt(limit);
    // A last word alone takes company; a centred text of several lines balances them all the same.
    const bool lone = endsWithLoneWord();
    const bool centred = align() == TextAlign::Center;
    if (limit >= UNLIMITED || !(lone || (centred && _layout.lines.size() > 1)))
        return;
    const std::size_t count = _layout.lines.size();
    const std::size_t broken = wordsBroken();
    const std::size_t lastBegin = _layout.lines.back().begin;
    const auto keepsBreaks = [&] { return _layout.lines.size() == count && wordsBroken() == broken; };
    // The lines narrow as far as they can without becoming more or breaking a word, which brings the last
    // word company from the line before.
    const auto keepsCount = [&](double width) {
        breakLinesAt(width);
        return keepsBreaks();
    };
    const double narrowest = searchWidth(limit, keepsCount).wide;
    breakLinesAt(narrowest);
    if (!endsWithLoneWord()) {
        // A centred text balances its lines; one set against a side narrows only as far as the last word
        // needs, so that two lines do not end at half their room.
        if (centred)
            return;
        const auto alone = [&](double width) {
            if (width < narrowest)
                return false;
            breakLinesAt(width);
            return !keepsBreaks() || endsWithLoneWord();
        };
        breakLinesAt(std::max(narrowest, searchWidth(limit, alone).narrow));
        return;
    }
    // Balancing would leave a last word alone that had company: the lines stay as they were.
    if (!lone)
        return breakLinesAt(limit);
    // Where the narrowest lines still break before the last word, the lines before the last narrow just
    // enough to give it their last word, and the last keeps the whole room.
    const std::size_t last = count - 1;
    const auto keepsLastBreak = [&](double width) {
        breakLinesAt(width, last, limit);
        return _layout.lines.size() <= last || _layout.lines[last].begin == lastBegin;
    };
    breakLinesAt(searchWidth(limit, keepsLastBreak).narrow, last, limit);
    if (!keepsBreaks() || endsWithLoneWord())
        breakLinesAt(limit);
}

bool TextBlock::endsWithLoneWord() const {
    const std::u32string_view text = _layout.characters;
    const std::vector<Line>& lines = _layout.lines;
    if (lines.size() < 2)
        return false;
    const Line& last = lines.back();
    const bool wrappedAtBlank = isBlank(text[lines[lines.size() - 2].end]);
    const std::u32string_view word = text.substr(last.begin, last.end - last.begin);
    return wrappedAtBlank && !word.empty() && std::ranges::none_of(word, isBlank);
}

std::size_t TextBlock::wordsBroken() const {
    const std::u32string_view text = _layout.characters;
    return static_cast<std::size_t>(std::ranges::count_if(_layout.lines, [text](const Line& line) {
        return line.end < text.size() && !isBlank(text[line.end]) && !isLineBreak(text[line.end]);
    }));
}

void TextBlock::breakLinesAt(double limit, std::size_t wideFrom, double wide) const {
    const std::u32string_view text = _layout.characters;
    _layout.lines.clear();
    _layout.offsets.resize(text.size());
    for (std::size_t begin = 0; begin <= text.size();) {
        const auto [end, next] = findLineBreak(begin, _layout.lines.size() < wideFrom ? limit : wide);
        _layout.lines.push_back({begin, end, 0, placeLine(begin, end)});
        begin = next;
    }
}

double TextBlock::placeLine(std::size_t begin, std::size_t end) const {
    const std::vector<std::uint8_t>& levels = _layout.measures.levels;
    const auto fromRight = [](std::uint8_t level) { return level % 2 == 1; };
    double x = 0;
    if (levels.empty() || std::none_of(levels.begin() + std::ptrdiff_t(begin),
                                       levels.begin() + std::ptrdiff_t(end), fromRight)) {
        for (std::size_t i = begin; i < end; ++i) {
            _layout.offsets[i] = x;
            x += stepOf(i, end);
        }
        return x;
    }
    std::vector<int32_t> order(end - begin);
    ubidi_reorderVisual(levels.data() + begin, int32_t(order.size()), order.data());
    for (const int32_t logical : order) {
        _layout.offsets[begin + logical] = x;
        x += stepOf(begin + logical, end);
    }
    return x;
}

Point TextBlock::textSize() const {
    return layout().size;
}

bool TextBlock::isTruncated() const {
    return layout().truncated;
}

Rect TextBlock::localBounds() const {
    const Point size = textSize();
    return {0, 0, _boxWidth < UNLIMITED ? _boxWidth : size.x, size.y};
}

double TextBlock::caretX(const Line& line, std::size_t index) const {
    if (line.begin == line.end)
        return line.x;
    const bool atEnd = index >= line.end;
    const std::size_t at = atEnd ? line.end - 1 : index;
    const std::vector<std::uint8_t>& levels = _layout.measures.levels;
    const bool fromRight = !levels.empty() && levels[at] % 2 == 1;
    return line.x + _layout.offsets[at] + (fromRight != atEnd ? stepOf(at, line.end) : 0);
}

Point TextBlock::caretPosition(int index) const {
    const auto& lines = layout().lines;
    const auto at = static_cast<std::size_t>(std::max(index, 0));
    const auto line = std::ranges::upper_bound(lines, at, {}, &Line::begin) - 1;
    return {caretX(*line, at), double(line - lines.begin()) * lineHeight()};
}

int TextBlock::caretIndexAt(Point point) const {
    const auto& lines = layout().lines;
    const double row = lineHeight() > 0 ? std::floor(point.y / lineHeight()) : 0;
    const Line& line = lines[static_cast<std::size_t>(std::clamp(row, 0.0, double(lines.size() - 1)))];
    // The nearest caret. Of two as far, the one further in the point's direction where it lies beyond both,
    // as a point far past the line's end does, and otherwise the first.
    const auto nearer = [x = point.x](double caret, double best) {
        const double distance = std::abs(x - caret), bestDistance = std::abs(x - best);
        if (distance != bestDistance)
            return distance < bestDistance;
        return (x > caret && x > best && caret >= best) || (x < caret && x < best && caret < best);
    };
    std::size_t nearest = line.begin;
    for (std::size_t index = line.begin + 1; index <= line.end; ++index)
        if (nearer(caretX(line, index), caretX(line, nearest)))
            nearest = index;
    return static_cast<int>(nearest);
}

std::vector<Rect> TextBlock::rangeBounds(int from, int to) const {
    const auto& lines = layout().lines;
    std::vector<Rect> boxes;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const std::size_t begin = std::max(line.begin, static_cast<std::size_t>(std::max(from, 0)));
        const std::size_t end = std::min(line.end, static_cast<std::size_t>(std::max(to, 0)));
        std::vector<std::pair<double, double>> spans;
        for (std::size_t i = begin; i < end; ++i)
            if (const double step = stepOf(i, line.end); step > 0)
                spans.emplace_back(line.x + _layout.offsets[i], line.x + _layout.offsets[i] + step);
        std::ranges::sort(spans);
        const double top = double(row) * lineHeight();
        for (const auto& [left, right] : spans) {
            if (!boxes.empty() && boxes.back().y == top && std::abs(boxes.back().right() - left) < 0.01)
                boxes.back().width = right - boxes.back().x;
            else
                boxes.push_back({left, top, right - left, lineHeight()});
        }
    }
    return boxes;
}

} // namespace velmora
