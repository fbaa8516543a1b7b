#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class KeyValueStore;

/// One command of the debug console: a name, its help and the kinds of its parameters.
struct ConsoleCommand {
    enum class Arg { Int, String };
    /// The arguments as typed, with the defaults filled in; returns the text to show, if any.
    using Method = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

    std::string name;
    Method method;
    std::string help;
    std::vector<Arg> args;
    /// The defaults of the trailing optional parameters, as they would be typed.
    std::vector<std::string> defaults;

    /// The first parameter that has a default; the largest int when none has.
    int optionalIndex() const;
    /// As "(String, <int>)"; empty without parameters.
    std::string argsPrompt() const;
};

/// The typed lines of earlier runs, kept in the device's local store.
class ConsoleSOStorage {
public:
    explicit ConsoleSOStorage(KeyValueStore& store) : _store(store) {}
    static ConsoleSOStorage instance();

    std::vector<std::string> getLastCommands() const;
    void setLastCommands(const std::vector<std::string>& lines);

private:
    KeyValueStore& _store;
};

/// Turns a typed line into a call of a console command, and keeps the history and the completion state.
class ConsoleCommandsProvider {
public:
    explicit ConsoleCommandsProvider(ConsoleSOStorage storage = ConsoleSOStorage::instance());

    /// A later command of the same name replaces an earlier one.
    void addCommands(std::vector<ConsoleCommand> source);
    /// Logs the list of commands under "console::commands", where the console shows it.
    void output() const;
    /// The text to show: "" for an empty line or a command that gives nothing. A command's own error, or a
    /// wrong number of arguments, is thrown.
    std::string execute(const std::string& input);
    std::optional<std::string> askPreviousCommand();
    std::optional<std::string> askNextCommand();
    /// Each call on the last answer gives the next command that starts with the same prefix.
    std::optional<std::string> askSimilarCommand(const std::string& input);

    const std::vector<std::string>& lastCommands() const { return _lastCommands; }

    /// Splits at blanks, with quotes and backslashes as a shell would; tokens are never empty.
    static std::vector<std::string> parseConsoleString(const std::string& line);
    /// The value of an integer argument: 0 when the text is not a number.
    static int toInt(const std::string& token);

private:
    std::optional<std::string> askSimilar(const std::string& prefix, int index) const;

    ConsoleSOStorage _storage;
    std::map<std::string, ConsoleCommand> _commands;
    std::vector<ConsoleCommand> _commandsAlphabetic;
    std::vector<std::string> _lastCommands;
    int _lastCommandsIndex = 0;
    int _lastSimilarIndex = 0;
    std::string _lastSimilarInput;
    std::optional<std::string> _lastSimilarResult;
};

} // namespace velmora
