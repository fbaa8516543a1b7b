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

/// Fetches a battle record and plays it, on the battle screen or at once and unseen with its statistics
/// shown. The version and the type, when given, override the record's own, for developers.
class ReplayCommandBase : public RPCCommandBase {
public:
    void clientExecute(Player& player) override;

protected:
    ReplayCommandBase(std::string request, Json params, int explicitBattleVersion,
                      std::string explicitBattleType, bool instant);

private:
    int _version;
    std::string _type;
    bool _instant;
};

/// Fetches a stored battle of any kind and shows it.
class CommandBattleStartReplay : public ReplayCommandBase {
public:
    explicit CommandBattleStartReplay(const std::string& id, int explicitBattleVersion = 0,
                                      std::string explicitBattleType = {})
        : ReplayCommandBase("battleGetReplay", Json::object({{"id", id}}), explicitBattleVersion,
                            std::move(explicitBattleType), false) {}
};

/// Fetches a stored battle, runs it again at once and shows its statistics.
class CommandBattleInstantReplay : public ReplayCommandBase {
public:
    explicit CommandBattleInstantReplay(const std::string& id, int explicitBattleVersion = 0,
                                        std::string explicitBattleType = {})
        : ReplayCommandBase("battleGetReplay", Json::object({{"id", id}}), explicitBattleVersion,
                            std::move(explicitBattleType), true) {}
};

/// A stored battle of the campaign, or of the tower, shown or run at once.
class CommandMissionReplay : public ReplayCommandBase {
public:
    explicit CommandMissionReplay(const std::string& id, bool instant = false, bool tower = false)
        : ReplayCommandBase("battleGetReplay", Json::object({{"id", id}}), 0, tower ? "tower" : "mission",
                            instant) {}
};

/// A battle of random heroes that the server makes up for developers, both sides on auto.
class CommandTestBattleStart : public ReplayCommandBase {
public:
    explicit CommandTestBattleStart(int explicitBattleVersion = 0, std::string explicitBattleType = {})
        : ReplayCommandBase("testBattleStart", Json::object(), explicitBattleVersion,
                            std::move(explicitBattleType), false) {}
};

class CommandTestBattleInstant : public ReplayCommandBase {
public:
    explicit CommandTestBattleInstant(int explicitBattleVersion = 0, std::string explicitBattleType = {})
        : ReplayCommandBase("testBattleInstant", Json::object(), explicitBattleVersion,
                            std::move(explicitBattleType), true) {}
};

} // namespace velmora
