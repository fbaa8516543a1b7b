#pragma once

#include "base/json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

/// Who sends a kind of notification: the game (`A2U`) or another player (`U2U`). Compared by address.
class NotificationType {
public:
    static const NotificationType A2U;
    static const NotificationType U2U;
};

/// One kind of push notification that the server may send.
struct NotificationDescription {
    explicit NotificationDescription(const Json& raw);

    std::string ident;
    const NotificationType* type;
    /// "LIB_NOTIFICATION_" and the ident in capitals.
    std::string translationIdent;
    /// Only these have a switch in the player's settings.
    bool isCustomizable;
    bool defaultValue;
    /// The window to open when the client is launched from a notification of this kind.
    std::optional<std::string> openWindow;
};

/// A trigger's id, "0" to "6". There is one instance per text, so ids compare by address.
class NotificationTriggerId {
public:
    static const NotificationTriggerId* valueOf(const std::string& id);

    explicit NotificationTriggerId(std::string id) : id(std::move(id)) {}

    const std::string id;
};

/// One row of the rule "notification"'s "triggerData".
struct NotificationTriggerData {
    explicit NotificationTriggerData(const Json& row);

    const NotificationTriggerId* ident;
    Json rawData;
    int value = 0;
    int quest = 0;
    /// Absent when the row lists none.
    std::optional<std::vector<std::string>> notificationIds;
};

/// The kinds of notification, keyed by ident.
class NotificationStorage {
public:
    void parse(const Json& section);
    const NotificationDescription* getByIdent(const std::string& ident) const;
    std::vector<const NotificationDescription*> getCustomizable() const;

private:
    std::map<std::string, NotificationDescription, std::less<>> _byIdent;
};

/// The static data of the notifications: the kinds and the rows that arm the prompt triggers.
class NotificationLib {
public:
    void init(const Json& libData);

    const NotificationStorage& notificationStorage() const { return _storage; }
    const NotificationDescription* getNotificationData(const std::string& ident) const {
        return _storage.getByIdent(ident);
    }
    /// Null for an id without a row.
    const NotificationTriggerData* getTriggerData(const NotificationTriggerId* ident) const;
    /// In the order of the rows; a later row of an id replaces the earlier one in its place.
    const std::vector<NotificationTriggerData>& triggers() const { return _triggers; }

private:
    NotificationStorage _storage;
    std::vector<NotificationTriggerData> _triggers;
};

} // namespace velmora
