/*
 * Holds the table of request handlers and runs each call through it: access checks first, then the
 * turn of the day, the hooks before, the handler and the hooks after. The same hooks serve the
 * clock's beat, which runs a subset of them without a handler.
 */
#include "sandbox/registry.h"

#include "base/collections.h"
#include "sandbox/server.h"

#include <algorithm>

namespace velmora::sandbox {

void Registry::on(const std::string& name, Handler handler, Access access) {
    _handlers[name] = {std::move(handler), access};
}

void Registry::dispatch(Call& call) const {
    const Entry* entry = findValue(_handlers, call.name);
    require(entry, "UnknownRequest", concat("the sandbox has no handler for \"", call.name, "\""));
    require(entry->access == Access::Anyone || call.batch().account.hasValue(), "Unauthorized",
            concat(call.name, " needs an account"));

    const bool asUser = entry->access == Access::User;
    // Calls registered with another access than `User` skip this check, as well as the day's turn
    // and the hooks.
    require(!asUser || !call.player.has(MOVED_TO), "Migrated", "the user has moved to another server");
    if (asUser) {
        startNewDayIfDue(call);
        for (const PacedHook& paced : _beforeCallHooks)
            paced.hook(call);
    }
    // Other exceptions pass through and skip the hooks after the call; the server then refuses the
    // whole request.
    try {
        call.response = entry->handler(call);
    } catch (const SoftRefusal& refusal) {
        call.response = softError(refusal.name, refusal.what());
    }
    if (asUser)
        for (const PacedHook& paced : _afterCallHooks)
            paced.hook(call);
}

void Registry::beat(Call& call) const {
    if (call.player.has(MOVED_TO) || call.now >= call.player["dayEnd"].asInt64())
        return;
    for (const auto* hooks : {&_beforeCallHooks, &_afterCallHooks})
        for (const PacedHook& paced : *hooks)
            if (paced.pace == Pace::Clock)
                paced.hook(call);
}

void Registry::buildProfile(Call& call, Profile profile) const {
    // Set before the pieces run, so that the new user's first call does not count as the start of
    // another day.
    call.player.set("dayEnd", call.nextMidnight());
    for (const auto& piece : _profilePieces)
        piece(call, profile);
}

void Registry::upgrade(Call& call) const {
    for (const Hook& hook : _openHooks)
        hook(call);
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _handlers)
        names.push_back(name);
    return names;
}

void Registry::startNewDayIfDue(Call& call) const {
    const Json dayEnd = call.player["dayEnd"];
    if (call.now < dayEnd.asInt64())
        return;
    // The day that ended, and the whole days since then that the user missed.
    const int64_t missed = dayEnd ? (call.gameDayStart(call.now) - dayEnd.asInt64()) / DAY : 0;
    // If today began two days after `dayEnd`, `missed` is 2 and `daysEnded` 3: the day that ended
    // and two without a call. If today began at `dayEnd` itself, the result is 1.
    call.daysEnded = 1 + static_cast<int>(std::max<int64_t>(0, missed));
    call.player.set("dayEnd", call.nextMidnight());
    for (const Hook& hook : _newDayHooks)
        hook(call);
}

} // namespace velmora::sandbox
