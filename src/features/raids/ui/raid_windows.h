#pragma once

#include "base/object.h"
#include "features/raids/model/raids.h"
#include "game/server/stash_params.h"

namespace velmora {

class KeyNavigator;
class PopupBase;

/// The raid boss window under "raidBossAttack", and the reward window of raid boss battles won or lost.
void registerRaidWindows(KeyNavigator& keys);

/// Opens the raid boss window and can take back what it opened: a window that opens raids on its own account
/// keeps one, so that no raid window stays open, or opens later, on its account once it has gone.
class RaidWindowOpener : public Object {
public:
    /// The raid given, or the one open now; a player in no clan is offered the clan search first, and the
    /// raid opens once a clan is joined.
    void open(const PopupStashEventParams& source, const RaidId* raid);
    /// Closes the window opened last, and cancels an opening that waits on a clan; a later `open` is heard.
    void close();

private:
    void openWindow(const PopupStashEventParams& source, const RaidId* raid);

    WeakRef<PopupBase> _opened;
    bool _closed = false;
};

} // namespace velmora
