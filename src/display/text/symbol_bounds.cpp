#include "display/text/symbol_bounds.h"

#include "base/logger.h"

#include <memory>
#include <numeric>
#include <unicode/brkiter.h>

namespace velmora {
namespace {

constexpr Logger logger("display::symbolBounds");

/// Opening one reads the break rules, so each thread keeps its own.
icu::BreakIterator* characterBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            logger.error("Symbols are edited code point by code point: the break rules did not load (",
                         u_errorName(status), ")");
            made.reset();
        }
        return made;
    }();
    return breaks.get();
}

} // namespace

std::vector<int> symbolBounds(std::u32string_view text) {
    icu::BreakIterator* breaks = characterBreaks();
    if (!breaks) {
        std::vector<int> everyCodePoint(text.size() + 1);
        std::iota(everyCodePoint.begin(), everyCodePoint.end(), 0);
        return everyCodePoint;
    }
    const icu::UnicodeString units = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    breaks->setText(units);
    // ICU counts in UTF-16 units, in which a code point beyond the first plane takes two.
    std::vector<int> bounds{0};
    int codePoints = 0;
    int32_t unit = 0;
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next()) {
        for (; unit < end; unit = units.moveIndex32(unit, 1))
            ++codePoints;
        bounds.push_back(codePoints);
    }
    return bounds;
}

} // namespace velmora
