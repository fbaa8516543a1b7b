/*
 * Cuts a text into stretches that can be shaped in one direction, script and font, with ICU
 * judging direction and script. The levels are worked out first and passed to the splitting
 * together with a callback that picks fonts; the splitting then goes symbol by symbol and extends
 * the last run while nothing changes. An empty level list is read as level 0 throughout, so text
 * below FIRST_RIGHT_TO_LEFT skips ICU's bidi work.
 */
#include "display/text/text_runs.h"

#include "display/text/symbol_bounds.h"

#include <unicode/ubidi.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>

namespace velmora {
namespace {

/// No character below it is written from the right.
constexpr char32_t FIRST_RIGHT_TO_LEFT = 0x0590;
/// No character below it belongs to the symbol before it.
constexpr char32_t FIRST_COMBINING = 0x0300;

bool allBelow(std::u32string_view text, char32_t limit) {
    return std::ranges::all_of(text, [limit](char32_t character) { return character < limit; });
}

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

bool hasScriptOfItsOwn(int script) {
    return script != USCRIPT_COMMON && script != USCRIPT_INHERITED && script != USCRIPT_INVALID_CODE;
}

/// Spaces, digits, punctuation, pictographs and accents take the script of the letters before them, or at the
/// start that of the letters after them.
std::vector<int> scriptsOf(std::u32string_view text) {
    std::vector<int> scripts(text.size());
    std::ranges::transform(text, scripts.begin(), [](char32_t character) {
        UErrorCode status = U_ZERO_ERROR;
        return int(uscript_getScript(UChar32(character), &status));
    });
    // In "12ab" the search finds Latin, so 1 and 2 count as Latin too; a text with no such letter
    // stays USCRIPT_COMMON throughout.
    const auto first = std::ranges::find_if(scripts, hasScriptOfItsOwn);
    int current = first == scripts.end() ? USCRIPT_COMMON : *first;
    for (int& script : scripts)
        script = hasScriptOfItsOwn(script) ? current = script : current;
    return scripts;
}

} // namespace

std::vector<std::uint8_t> bidiLevels(std::u32string_view text) {
    if (allBelow(text, FIRST_RIGHT_TO_LEFT))
        return {};
    const icu::UnicodeString units = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    const std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
    UErrorCode status = U_ZERO_ERROR;
    // ICU reads the characters in place and owns the levels it returns, so `units` and `bidi` must
    // both outlive the loop below.
    ubidi_setPara(bidi.get(), units.getBuffer(), units.length(), UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* unitLevels = ubidi_getLevels(bidi.get(), &status);
    if (U_FAILURE(status))
        return {};
    // ICU counts in UTF-16 units, in which a code point beyond the first plane takes two.
    std::vector<std::uint8_t> levels;
    levels.reserve(text.size());
    // Steps over whole code points: for a character at units 3 and 4 only the level at 3 is kept,
    // which leaves one level for each character of `text`.
    for (int32_t unit = 0; unit < units.length(); unit = units.moveIndex32(unit, 1))
        levels.push_back(unitLevels[unit]);
    if (std::ranges::none_of(levels, [](std::uint8_t level) { return level % 2 == 1; }))
        return {};
    return levels;
}

std::vector<TextRun> splitRuns(std::u32string_view text, const std::vector<std::uint8_t>& levels,
                               const FaceOfSymbol& faceOf) {
    const std::vector<int> scripts = scriptsOf(text);
    std::vector<TextRun> runs;
    const auto addSymbol = [&](std::size_t begin, std::size_t end) {
        // A symbol takes the level and script of its first character, so an accent cannot start a
        // run of its own.
        const TextRun symbol{begin, end, levels.empty() ? std::uint8_t(0) : levels[begin], scripts[begin],
                             faceOf(begin, end)};
        if (runs.empty() || runs.back().level != symbol.level || runs.back().script != symbol.script ||
            runs.back().face != symbol.face)
            runs.push_back(symbol);
        else
            runs.back().end = end;
    };
    if (allBelow(text, FIRST_COMBINING)) {
        for (std::size_t i = 0; i < text.size(); ++i)
            addSymbol(i, i + 1);
        return runs;
    }
    // Neighbouring bounds enclose a symbol: 0, 2, 3 gives [0, 2) and [2, 3). Comparing i + 1 with
    // the size, instead of subtracting from it, keeps an empty list from wrapping around.
    const std::vector<int> bounds = symbolBounds(text);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        addSymbol(std::size_t(bounds[i]), std::size_t(bounds[i + 1]));
    return runs;
}

} // namespace velmora
