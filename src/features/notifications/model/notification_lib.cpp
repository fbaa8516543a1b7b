/*
 * Turns the static data's JSON into two lookups: kinds of notification by ident, and trigger rows
 * by trigger id. Where an ident repeats, the later entry wins in both. Trigger ids are shared
 * objects, one per text, so rows and callers can match them by pointer. The lookups return
 * pointers into the containers, and a pointer to a trigger row may dangle once another init adds
 * rows.
 */
#include "features/notifications/model/notification_lib.h"

#include "base/global.h"
#include "base/strings.h"

#include <algorithm>
#include <memory>

namespace velmora {

namespace {

/// Equal to 1 as a loose comparison takes it: 1, "1" and true all are.
bool isOne(const Json& value) {
    return value.hasValue() && value.asNumber() == 1;
}

/// Only a value that is true-like replaces the default.
int truthyInt(const Json& value) {
    return value ? value.asInt() : 0;
}

} // namespace

const NotificationType NotificationType::A2U;
const NotificationType NotificationType::U2U;

// The translation key reads the member ident, so ident has to stay declared before it: "raid_end"
// gives "LIB_NOTIFICATION_RAID_END". Any type other than "a2u", a missing one included, counts as
// U2U.
NotificationDescription::NotificationDescription(const Json& raw)
    : ident(raw["ident"].asString()),
      type(raw["type"].asString() == "a2u" ? &NotificationType::A2U : &NotificationType::U2U),
      translationIdent("LIB_NOTIFICATION_" + toUpper(ident)),
      isCustomizable(isOne(raw["isCustomizable"])),
      defaultValue(isOne(raw["defaultEnabled"])) {
    if (raw["openWindow"])
        openWindow = raw["openWindow"].asString();
}

const NotificationTriggerId* NotificationTriggerId::valueOf(const std::string& id) {
    auto& ids = global<std::map<std::string, std::unique_ptr<NotificationTriggerId>>>();
    // The first request for a text creates its id, so an unknown text yields a new id and never
    // null. The map owns the objects through pointers, which keeps their addresses fixed as it
    // grows.
    std::unique_ptr<NotificationTriggerId>& entry = ids[id];
    if (!entry)
        entry = std::make_unique<NotificationTriggerId>(id);
    return entry.get();
}

NotificationTriggerData::NotificationTriggerData(const Json& row)
    : ident(NotificationTriggerId::valueOf(row["ident"].asString())),
      rawData(row),
      value(truthyInt(row["value"])),
      quest(truthyInt(row["quest"])) {
    if (row["notificationIds"].isArray())
        notificationIds = row["notificationIds"].asStrings();
}

void NotificationStorage::parse(const Json& section) {
    for (const Json& entry : section.items()) {
        NotificationDescription description(entry);
        // Copied first, because the description is moved from in the same call that needs the key.
        const std::string ident = description.ident;
        _byIdent.insert_or_assign(ident, std::move(description));
    }
}

const NotificationDescription* NotificationStorage::getByIdent(const std::string& ident) const {
    const auto found = _byIdent.find(ident);
    return found == _byIdent.end() ? nullptr : &found->second;
}

std::vector<const NotificationDescription*> NotificationStorage::getCustomizable() const {
    std::vector<const NotificationDescription*> list;
    for (const auto& [ident, description] : _byIdent)
        if (description.isCustomizable)
            list.push_back(&description);
    return list;
}

void NotificationLib::init(const Json& libData) {
    _storage.parse(libData["notification"]);
    for (const Json& row : libData["rule"]["notification"]["triggerData"].items()) {
        NotificationTriggerData data(row);
        // Ids are matched by address. Rows "1", "4", "1" end as two entries, "1" then "4", with
        // the third row's data in first place.
        const auto same = std::ranges::find(_triggers, data.ident, &NotificationTriggerData::ident);
        if (same == _triggers.end())
            _triggers.push_back(std::move(data));
        else
            *same = std::move(data);
    }
}

const NotificationTriggerData* NotificationLib::getTriggerData(const NotificationTriggerId* ident) const {
    const auto found = std::ranges::find(_triggers, ident, &NotificationTriggerData::ident);
    return found == _triggers.end() ? nullptr : &*found;
}

} // namespace velmora
