#pragma once

#include "game/server/command.h"

#include <string_view>
#include <vector>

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
    /// The battle types that a record may be shown as.
    static std::vector<std::string_view> battleTypes();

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
    /// The battle types a stored record may carry, each shown by its own thread.
    static constexpr std::string_view REPLAY_BATTLE_TYPE_MISSION = "mission";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_ROBBER = "robber";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_BOSS_1 = "boss_1";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_TOWER = "tower";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_CLAN_DUNGEON = "clan_dungeon";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_CHALLENGE = "challenge";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_ARENA_LEAGUE = "arena_league";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_ARENA_LEAGUE_QUAL = "arena_league_qual";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_ARENA = "arena";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_GRAND = "grand";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_TITAN_TOWER = "dungeon_titan";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_TITAN_PVP = "titan_pvp";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_CHALLENGE_TITAN = "challenge_titan";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_CLAN_PVP = "clan_pvp";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_CLAN_PVP_TITAN = "clan_pvp_titan";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_GLOBAL_CLAN_PVP = "global_clan_pvp";
    static constexpr std::string_view REPLAY_BATTLE_TYPE_GLOBAL_TITAN_CLAN_PVP = "global_titan_clan_pvp";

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
