/*
 * Runs typed console lines against a table of registered commands, and offers history and name
 * completion for the input field. A line is stored in the history, split into tokens, matched to a
 * command by its first token, checked for argument count, padded with defaults and converted
 * before the command's method is called. The history cursor is shared by execute and the two
 * history methods, while completion keeps its own state between calls.
 */
#include "features/debug/model/console_commands_provider.h"

#include "base/json.h"
#include "base/logger.h"
#include "base/strings.h"
#include "platform/platform.h"
#include "platform/stores.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace velmora {

namespace {

constexpr Logger logger("console::commands");
constexpr std::string_view NOT_FOUND = "Command not found: ";

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Accepts the text only as a whole: "-1.5e3", ".5" and "5." pass, while ".", "1e" and "12abc" do
// not.
bool isDecimal(const std::string& text) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t count = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

/// Cuts toward zero and wraps to 32 bits, two's complement.
int wrap(double value) {
    if (!std::isfinite(value))
        return 0;
    // The remainder is taken while still a double, because casting a value beyond the 64-bit range
    // would be undefined. For example 4294967295 becomes -1, and 3000000000 becomes -1294967296.
    const double cut = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(cut < 0 ? cut + 4294967296.0 : cut)));
}

} // namespace

int ConsoleCommand::optionalIndex() const {
    // Defaults belong to the last arguments: three arguments with one default give 2. INT_MAX
    // means that no argument is optional. There must not be more defaults than arguments.
    return defaults.empty() ? INT_MAX : static_cast<int>(args.size() - defaults.size());
}

std::string ConsoleCommand::argsPrompt() const {
    if (args.empty())
        return {};
    std::string prompt = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string type = args[i] == Arg::Int ? "int" : "String";
        // Optional types stand in angle brackets, so an Int and a String with one default read
        // "(int, <String>)".
        prompt += concat(i ? ", " : "", static_cast<int>(i) >= optionalIndex() ? "<" + type + ">" : type);
    }
    return prompt + ")";
}

ConsoleSOStorage ConsoleSOStorage::instance() {
    return ConsoleSOStorage(Platform::instance().stores.open("console"));
}

std::vector<std::string> ConsoleSOStorage::getLastCommands() const {
    const Json saved = _store.get("lastCommands");
    return saved.isArray() ? saved.asStrings() : std::vector<std::string>{};
}

void ConsoleSOStorage::setLastCommands(const std::vector<std::string>& lines) {
    _store.set("lastCommands", Json(lines));
    _store.flush();
}

ConsoleCommandsProvider::ConsoleCommandsProvider(ConsoleSOStorage storage)
    : _storage(storage),
      _lastCommands(_storage.getLastCommands()),
      _lastCommandsIndex(static_cast<int>(_lastCommands.size())) {}

void ConsoleCommandsProvider::addCommands(std::vector<ConsoleCommand> source) {
    for (ConsoleCommand& command : source) {
        // The table takes a copy first, since the next statement moves the command away.
        _commands[command.name] = command;
        _commandsAlphabetic.push_back(std::move(command));
    }
    std::ranges::stable_sort(_commandsAlphabetic, [](const ConsoleCommand& a, const ConsoleCommand& b) {
        return lower(a.name) < lower(b.name);
    });
}

void ConsoleCommandsProvider::output() const {
    for (const ConsoleCommand& command : _commandsAlphabetic)
        logger.debug(command.name + command.argsPrompt());
}

std::string ConsoleCommandsProvider::execute(const std::string& input) {
    if (input.empty())
        return "";
    // Only a repeat of the line just before is left out. Saving comes before parsing, so a
    // mistyped line can also be recalled and corrected.
    if (_lastCommands.empty() || _lastCommands.back() != input) {
        _lastCommands.push_back(input);
        _storage.setLastCommands(_lastCommands);
    }
    _lastCommandsIndex = static_cast<int>(_lastCommands.size());

    std::vector<std::string> tokens = parseConsoleString(input);
    const auto found = tokens.empty() ? _commands.end() : _commands.find(tokens.front());
    if (found == _commands.end())
        return concat(NOT_FOUND, input);
    const ConsoleCommand& command = found->second;
    tokens.erase(tokens.begin());
    // The first token that is exactly "!" is removed before counting, so it never reaches the
    // command as an argument.
    if (const auto bang = std::ranges::find(tokens, "!"); bang != tokens.end())
        tokens.erase(bang);

    // The minimum turns INT_MAX into the full argument count. With three arguments and one
    // default, two or three tokens are accepted.
    const size_t required = std::min<size_t>(command.args.size(), command.optionalIndex());
    if (tokens.size() < required || tokens.size() > command.args.size())
        throw std::invalid_argument(
            command.args.empty() ? concat(command.name, " takes no arguments, not ", tokens.size())
                                 : concat(command.name, " takes ", command.argsPrompt(), ", not ",
                                          tokens.size(), tokens.size() == 1 ? " argument" : " arguments"));
    for (size_t i = tokens.size(); i < command.args.size(); ++i)
        tokens.push_back(command.defaults[i - required]);
    for (size_t i = 0; i < tokens.size(); ++i)
        if (command.args[i] == ConsoleCommand::Arg::Int)
            tokens[i] = std::to_string(toInt(tokens[i]));
    return command.method(tokens).value_or("");
}

std::optional<std::string> ConsoleCommandsProvider::askPreviousCommand() {
    // At the oldest line the cursor stays put and the caller gets nothing.
    if (_lastCommandsIndex <= 0)
        return std::nullopt;
    return _lastCommands[--_lastCommandsIndex];
}

std::optional<std::string> ConsoleCommandsProvider::askNextCommand() {
    // Stops at the newest line and does not return to the position past it; only execute puts the
    // cursor there.
    if (_lastCommandsIndex + 1 >= static_cast<int>(_lastCommands.size()))
        return std::nullopt;
    return _lastCommands[++_lastCommandsIndex];
}

std::optional<std::string> ConsoleCommandsProvider::askSimilarCommand(const std::string& input) {
    if (input.empty())
        return std::nullopt;
    // Getting back the last suggestion means the user asked again, so the search moves on with the
    // prefix first typed. If "ad" gave "addGold", asking with "addGold" yields the next match for
    // "ad"; any other input starts a new search.
    if (_lastSimilarResult && input == *_lastSimilarResult) {
        ++_lastSimilarIndex;
    } else {
        _lastSimilarInput = input;
        _lastSimilarIndex = 0;
    }
    _lastSimilarResult = askSimilar(_lastSimilarInput, _lastSimilarIndex);
    return _lastSimilarResult;
}

std::optional<std::string> ConsoleCommandsProvider::askSimilar(const std::string& prefix, int index) const {
    std::vector<const std::string*> matches;
    const std::string wanted = lower(prefix);
    for (const ConsoleCommand& command : _commandsAlphabetic)
        if (lower(command.name).starts_with(wanted))
            matches.push_back(&command.name);
    if (matches.empty())
        return std::nullopt;
    // The index keeps growing and wraps here: with three matches, index 3 is the first again.
    return *matches[index % matches.size()];
}

std::vector<std::string> ConsoleCommandsProvider::parseConsoleString(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    char quote = 0;
    const auto end = [&] {
        // Empty tokens are dropped, so a run of spaces adds nothing.
        if (!token.empty())
            tokens.push_back(std::move(token));
        token.clear();
        quote = 0;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash before a quote yields the bare quote; before any other character both are
        // kept. One at the end of the line is ordinary text.
        if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            if (next != '"' && next != '\'')
                token += c;
            token += next;
        } else if (c == '"' || c == '\'') {
            // An opening quote does not start a new token, but the matching closing one ends it:
            // ab"c d"e gives "abc d" and "e". The other kind of quote inside is plain text.
            if (!quote)
                quote = c;
            else if (c == quote)
                end();
            else
                token += c;
        } else if (c == ' ' && !quote) {
            end();
        } else {
            token += c;
        }
    }
    // Stores the last token, including one whose quote was never closed.
    end();
    return tokens;
}

int ConsoleCommandsProvider::toInt(const std::string& token) {
    const std::string text = trimmed(token);
    // A bare "0x" is too short for this branch and fails the decimal check, giving 0, as does a
    // signed form such as "-0x10".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string digits = text.substr(2);
        if (!std::ranges::all_of(digits, [](unsigned char c) { return std::isxdigit(c); }))
            return 0;
        // Going through a double lets long digit strings reach wrap instead of overflowing an
        // integer parse; "0xFFFFFFFF" gives -1.
        return wrap(std::strtod(("0x" + digits).c_str(), nullptr));
    }
    // strtod alone would accept "inf" or the leading 12 of "12abc", so the form is checked first.
    // "1e999" passes that check but becomes infinite, which wrap turns into 0.
    return isDecimal(text) ? wrap(std::strtod(text.c_str(), nullptr)) : 0;
}

} // namespace velmora
