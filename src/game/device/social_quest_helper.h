#pragma once

#include "base/signal.h"

namespace velmora {

/// What a platform can itself tell of the social quest's steps: whether the player has joined its group or
/// made the post. A platform that cannot tell installs none, and the social quest stays as the server sent
/// it.
class SocialQuestHelper : public Object {
public:
    /// Null while none is installed, as on this desktop.
    static SocialQuestHelper* instance();
    static void install(Ref<SocialQuestHelper> helper);

    /// Fired when the platform's answer changes.
    Signal<> signal_action_groupJoin;
    Signal<> signal_action_bookmark;

    virtual bool canCheck_groupStatus() const = 0;
    virtual bool canCheck_bookmarkStatus() const = 0;
    virtual bool actionComplete_groupJoin() const = 0;
    virtual bool actionComplete_bookmark() const = 0;
};

} // namespace velmora
