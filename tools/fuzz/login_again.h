#pragma once

// What the fuzzers that feed a login's answer share: the sandbox's own answer, fetched once, and a login
// again for real after each input.

#include "base/scheduler.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/account_service.h"
#include "game/server/account/login.h"
#include "game/ui/popups/popup_manager.h"
#include "tools/fuzz/logged_in.h"

namespace velmora::test {

/// The login that a restart of the game sends, with a reader that fills no model, once it is answered: what
/// the sandbox answers to it, for an input to be laid over.
inline Ref<RPCCommandBase> loginLeavingTheModel(PlayerDriver& client) {
    Ref<RPCCommandBase> login;
    Scheduler::instance().runTurn([&] {
        login = sendCommand<CommandMobileLogin>(core().account->model(),
                                                Delegate<const Json&>(nullptr, [](const Json&) {}));
    });
    client.settle();
    return login;
}

/// Logs in again for real, with every window closed, so that the next input starts from a whole model.
inline void logInAgain(PlayerDriver& client) {
    Scheduler::instance().runTurn([] {
        GamePopupManager::closeAll();
        core().account->service().restart("fuzz");
    });
    client.settle();
}

} // namespace velmora::test
