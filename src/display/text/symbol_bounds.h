#pragma once

#include <string_view>
#include <vector>

namespace velmora {

/// Where the symbols of a text begin, as a reader counts them: a letter with its accents, an emoji with its
/// skin tone or its joined figures, a flag's two letters. In code points, ascending, from 0 to the text's
/// length.
std::vector<int> symbolBounds(std::u32string_view text);
/// Where the words of a text begin, and the runs of blanks and the marks between them, in the same count.
std::vector<int> wordBounds(std::u32string_view text);

} // namespace velmora
