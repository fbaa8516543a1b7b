#pragma once

#include "game/server/command.h"

namespace velmora {

/// Takes today's bosses.
class CommandBossGetCurrent : public RPCCommandBase {
public:
    CommandBossGetCurrent() : RPCCommandBase("bossGetCurrent") {}

    void clientExecute(Player& player) override;
};

/// Every boss's progress, with today's bosses and the chest information in the same request.
class CommandBossGetAll : public RPCCommandBase {
public:
    CommandBossGetAll();

    void clientExecute(Player& player) override;
};

/// `core().commandManager->boss`.
class BossCommandList : public Object {
public:
    Ref<CommandBossGetCurrent> bossGetCurrent();
    Ref<CommandBossGetAll> bossGetAll();
};

} // namespace velmora
