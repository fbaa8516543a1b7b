#pragma once

#include "base/object.h"

namespace velmora {

class PlayerQuestData;

/// Asks for the quests again when the window of a special quest event's type opens or closes, so that the
/// event and its quests come and go while the client runs. An event's own end already does this; the
/// controller catches the openings, and an end that the server did not announce.
class SpecialQuestEventStartController : public Object {
public:
    /// How long after a window's edge it looks, so that the server's clock has surely passed it too.
    static constexpr int SAFETY_DELAY = 7;

    explicit SpecialQuestEventStartController(PlayerQuestData& quests) : _quests(quests) {}

    /// Watches for the next edge of any type's window; at login, once the static data and the clock are in.
    void start();
    void dispose() override;

private:
    void onAlarm();

    PlayerQuestData& _quests;
    /// When the watch for the next edge began.
    int64_t _watchedSince = 0;
};

} // namespace velmora
