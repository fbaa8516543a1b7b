/*
 * Finds symbol and word boundaries with ICU's break iterators and converts their UTF-16 positions
 * to code point counts. Both public functions get the calling thread's iterator from breaksOf and
 * pass it to boundsBy, which treats a null one as a request to break at every code point.
 */
#include "display/text/symbol_bounds.h"

#include "base/logger.h"

#include <memory>
#include <numeric>
#include <unicode/brkiter.h>

namespace velmora {
namespace {

constexpr Logger logger("display::symbolBounds");

using BreaksMaker = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

/// Opening one reads the break rules, so each thread keeps its own of each kind.
template <BreaksMaker makeBreaks>
icu::BreakIterator* breaksOf(const char* unit) {
    // Initialized once per thread for each kind, so a failed load is logged once there and the
    // null is kept, not retried.
    thread_local const std::unique_ptr<icu::BreakIterator> breaks = [unit] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(makeBreaks(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            logger.error(unit, " are edited code point by code point: the break rules did not load (",
                         u_errorName(status), ")");
            made.reset();
        }
        return made;
    }();
    return breaks.get();
}

std::vector<int> boundsBy(icu::BreakIterator* breaks, std::u32string_view text) {
    if (!breaks) {
        // Three code points give 0, 1, 2, 3, and empty text gives just 0.
        std::vector<int> everyCodePoint(text.size() + 1);
        std::iota(everyCodePoint.begin(), everyCodePoint.end(), 0);
        return everyCodePoint;
    }
    const icu::UnicodeString units = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    // The iterator refers to the string without copying it, so units must outlive the loop below.
    breaks->setText(units);
    // ICU counts in UTF-16 units, in which a code point beyond the first plane takes two.
    std::vector<int> bounds{0};
    int codePoints = 0;
    int32_t unit = 0;
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next()) {
        // Steps over whole code points up to the break: for a letter followed by a two-unit emoji,
        // the ends 1 and 3 become 1 and 2.
        for (; unit < end; unit = units.moveIndex32(unit, 1))
            ++codePoints;
        bounds.push_back(codePoints);
    }
    return bounds;
}

} // namespace

std::vector<int> symbolBounds(std::u32string_view text) {
    return boundsBy(breaksOf<&icu::BreakIterator::createCharacterInstance>("Symbols"), text);
}

std::vector<int> wordBounds(std::u32string_view text) {
    return boundsBy(breaksOf<&icu::BreakIterator::createWordInstance>("Words"), text);
}

} // namespace velmora
