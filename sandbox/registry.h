#pragma once

#include "sandbox/call.h"

#include <functional>
#include <map>

namespace velmora::sandbox {

/// How a freshly registered user starts.
enum class Profile {
    /// Level 1, with a first team.
    New,
    /// High level, in a clan, rich, with something to do in every window.
    Veteran,
};

/// The member of a user's document that names the user it moved to, on another server. Such a user makes
/// only the calls of its account.
constexpr const char* MOVED_TO = "movedTo";

/// Who may make a call.
enum class Access { Anyone, Account, User };

/// What moves a hook of a user's calls on.
enum class Pace {
    /// His calls alone.
    Calls,
    /// His calls and, while he is in the game, each beat of the sandbox's clock (`Server::beat`): for what
    /// the sandbox's characters do as time goes on, so that the windows he has open follow it without a call.
    Clock,
};

/// The table of handlers. Each feature fills in its part from one file of sandbox/handlers/.
class Registry {
public:
    /// Returns the call's response; `{}` for none.
    using Handler = std::function<Json(Call&)>;
    using Hook = std::function<void(Call&)>;

    /// Sets the handler of a request, replacing any earlier one.
    void on(const std::string& name, Handler handler, Access access = Access::User);
    /// Adds the feature's piece of the starting profiles to `call.player`. Pieces run in the table's order.
    void profile(std::function<void(Call&, Profile)> piece) { _profilePieces.push_back(std::move(piece)); }
    /// Runs before a user's first call of a new game day.
    void onNewDay(Hook hook) { _newDayHooks.push_back(std::move(hook)); }
    /// Runs before each call of a user, once the day has turned, for what time has brought about without the
    /// user, as the clan's characters playing their day.
    void beforeCall(Hook hook, Pace pace = Pace::Calls) {
        _beforeCallHooks.push_back({std::move(hook), pace});
    }
    /// Runs after each call of a user, for features that watch the others, as quests do.
    void afterCall(Hook hook, Pace pace = Pace::Calls) { _afterCallHooks.push_back({std::move(hook), pace}); }
    /// Runs once as the sandbox opens its database, in a call of no user, to bring the documents that an
    /// older sandbox saved into today's shape. It finds them already there as often as not.
    void onOpen(Hook hook) { _openHooks.push_back(std::move(hook)); }

    /// Runs a call's handler with the hooks around it. A `SoftRefusal` of the handler's checks becomes the
    /// call's soft error, which the `afterCall` hooks see as its response.
    void dispatch(Call& call) const;
    /// Runs the hooks of `Pace::Clock`, in their order around a call, for a user in the game between his
    /// calls. A day of his that has ended waits for his next call, which turns it first.
    void beat(Call& call) const;
    void buildProfile(Call& call, Profile profile) const;
    void upgrade(Call& call) const;
    /// The names of every request that has a handler, in order.
    std::vector<std::string> names() const;

private:
    struct Entry {
        Handler handler;
        Access access;
    };
    struct PacedHook {
        Hook hook;
        Pace pace;
    };

    void startNewDayIfDue(Call& call) const;

    std::map<std::string, Entry> _handlers;
    std::vector<std::function<void(Call&, Profile)>> _profilePieces;
    std::vector<Hook> _newDayHooks;
    std::vector<PacedHook> _beforeCallHooks;
    std::vector<PacedHook> _afterCallHooks;
    std::vector<Hook> _openHooks;
};

/// Registers every feature; the list is in sandbox/features.cpp.
void registerFeatures(Registry& registry);

} // namespace velmora::sandbox
