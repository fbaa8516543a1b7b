#pragma once

#include "game/server/command.h"

namespace velmora {

/// Fetches a stored battle, as "replay" and "users", for its caller to show.
class CommandBattleGetReplay : public RPCCommandBase {
public:
    /// The user from whose side it is watched.
    const std::string playerId;

    CommandBattleGetReplay(const std::string& id, std::string playerId)
        : RPCCommandBase("battleGetReplay", Json::object({{"id", id}})), playerId(std::move(playerId)) {}
};

/// Fetches a stored battle of any kind and shows it.
class CommandBattleStartReplay : public RPCCommandBase {
public:
    /// The version and the type override the record's own, for developers.
    explicit CommandBattleStartReplay(const std::string& id, int explicitBattleVersion = 0,
                                      std::string explicitBattleType = {});

    void clientExecute(Player& player) override;

private:
    int _version;
    std::string _type;
};

} // namespace velmora
