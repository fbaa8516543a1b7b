#include "game/config/triggers.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace velmora {

namespace {

constexpr int MAX_PASSES = 11;

/// "$", the trigger's letter, a stem, and the arguments in parentheses.
struct Mark {
    size_t begin;
    size_t end;
    char letter;
    std::string_view stem;
    std::string_view arguments;
};

/// The arguments hold no parentheses, so of nested marks the innermost is found.
std::optional<Mark> findMark(std::string_view text, size_t from) {
    for (size_t begin = text.find('$', from); begin < text.size() - 1; begin = text.find('$', begin + 1)) {
        const auto letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[begin + 1])));
        const size_t open = text.find('(', begin);
        if ((letter != 'g' && letter != 'm') || open == std::string_view::npos)
            continue;
        const size_t close = text.find_first_of("()", open + 1);
        if (close != std::string_view::npos && text[close] == ')' && close > open + 1)
            return Mark{begin, close + 1, letter, text.substr(begin + 2, open - begin - 2),
                        text.substr(open + 1, close - open - 1)};
    }
    return std::nullopt;
}

size_t genderForm(std::string_view value) {
    return value.starts_with('f') || value.starts_with('F') ? 1 : 0;
}

size_t numberForm(double value) {
    const int rest = toInt32(value) % 100;
    return (rest > 11 ? rest % 10 : rest) == 1 ? 0 : 1;
}

size_t russianNumberForm(double value, size_t formCount) {
    if (value != std::trunc(value))
        return 1;
    int rest = toInt32(value) % 100;
    if (rest > 14)
        rest %= 10;
    if (rest == 1)
        return 0;
    return (rest >= 2 && rest <= 4) || formCount < 3 ? 1 : 2;
}

std::string chooseForm(const Mark& mark, std::string_view language, const std::string& firstArgument) {
    const std::vector<std::string> parts = split(mark.arguments, ",");
    const std::vector<std::string> forms = split(parts[0], "|");
    const std::string& value = parts.size() > 1 ? parts[1] : firstArgument;
    const size_t form = mark.letter == 'g' ? genderForm(value)
                        : language == "ru" ? russianNumberForm(parseNumber(value), forms.size())
                                           : numberForm(parseNumber(value));
    return forms.empty() ? "" : forms[std::min(form, forms.size() - 1)];
}

} // namespace

std::string applyTriggers(std::string text, std::string_view language, const std::string& firstArgument) {
    for (int pass = 0; pass < MAX_PASSES && !text.empty(); ++pass) {
        std::string result;
        size_t position = 0;
        while (const auto mark = findMark(text, position)) {
            result.append(text, position, mark->begin - position).append(mark->stem);
            result += chooseForm(*mark, language, firstArgument);
            position = mark->end;
        }
        if (position == 0)
            break;
        text = result.append(text, position);
    }
    return text;
}

} // namespace velmora
