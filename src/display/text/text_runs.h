#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace velmora {

/// Characters of one direction, script and font, which are shaped together.
struct TextRun {
    std::size_t begin;
    std::size_t end;
    /// The bidirectional embedding level: odd where the run is written from the right.
    std::uint8_t level;
    /// ICU's code for the script.
    int script;
    int face;
};

/// The bidirectional embedding level of each character. Each paragraph takes the direction of its first
/// letter that has one. Empty where every character is written from the left.
std::vector<std::uint8_t> bidiLevels(std::u32string_view text);

/// Which font draws a symbol, a letter with its accents or an emoji with its modifiers or joined figures,
/// given where it begins and ends in the text.
using FaceOfSymbol = std::function<int(std::size_t begin, std::size_t end)>;

/// Splits a text into runs, in the text's order. A symbol is never split; `levels` is as `bidiLevels` gives.
std::vector<TextRun> splitRuns(std::u32string_view text, const std::vector<std::uint8_t>& levels,
                               const FaceOfSymbol& faceOf);

} // namespace velmora
