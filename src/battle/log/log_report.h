#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora::battle {

/// Packs the logs of a rejected battle into text that fits into error reports, and gets them out again.
struct BattleLogEncoder {
    static std::string encode(std::string_view text);
    /// Fails when the text is not whole.
    static std::string decode(std::string_view packed);

    /// Rebuilds a report from the pieces in an exported error list and hands its listing to
    /// `copyToClipboard`. Answers a message for the developer.
    static std::string printLogFromErrorList(std::string_view errorList,
                                             const std::function<void(const std::string&)>& copyToClipboard);
};

/// Lists the events of a battle log for the debug output.
struct ReplayPrinter {
    static constexpr std::string_view BATTLE_LOG_STR = "\nBATTLE_LOG:\n";

    /// What `print` writes; empty for a log without events.
    static std::string listing(std::string_view logText);
    static void print(std::string_view logText);
};

} // namespace velmora::battle
