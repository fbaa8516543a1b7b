#pragma once

#include "base/object.h"

#include <optional>
#include <string>

namespace velmora {

class ChatModel;
class UserInfo;

/// The chat's own form of the device's clock, of `DateFormatter`'s parts.
namespace chat_dates {
/// "HH:mm", three blanks, "dd-MM-yy": the time of a shown message.
std::string messageTime(int64_t seconds);
/// The minutes to add to local time to reach UTC at that moment.
int utcOffsetMinutes(int64_t seconds);
} // namespace chat_dates

/// What the chat core and the chat windows share.
class ChatUtils : public Object {
public:
    /// Reloads the clan channels inside a clan, and empties them outside one.
    void updateClanLog();
    /// Hours and minutes for a time of the same day of the month as now, else the date.
    std::string formatTime(int64_t seconds) const;
    /// Seconds of ban left; negative once over, none when no ban was ever set.
    std::optional<double> getBanTime(const ChatModel& model) const;
    bool isBanned(const ChatModel& model) const;
    bool inBlackList(const UserInfo* user) const;
    /// Whether the player may post now; if not, says how long the pause is.
    bool checkMessageTimeout() const;
    /// The first web link of a text; empty when there is none.
    static std::string searchLink(const std::string& text);
};

} // namespace velmora
