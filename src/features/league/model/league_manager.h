#pragma once

#include "base/scheduler.h"
#include "features/league/model/league_lib.h"
#include "features/league/model/league_model.h"
#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

namespace velmora {

class ArenaManager;
class BattleThread;
class CommandArenaLeagueBuyTries;
class CommandArenaLeagueSetDefence;
class RPCCommandBase;

/// Sends the league's requests, and keeps the first fetch, the defence and a purchase of tries from going out
/// twice.
class ArenaService : public Object {
public:
    explicit ArenaService(Ref<ArenaModel> model) : _model(std::move(model)) {}

    /// For the debug console: changes only the client's copy.
    void setParams(int leagueId, int place, int battleCount);
    /// Ready once the model holds that defence; at once when it holds it already.
    IExpectant setNewDefence(const UnitList& heroes);
    /// A team picked outside a fight: the client's own until a fight's start has reached the server, which
    /// keeps the team of each attack.
    void setTeam(const UnitList& team) const;
    /// The outcome comes through the model's `battleComplete`. Both throw for an empty saved team, and do
    /// nothing while the last start has had no answer: two taps before it would send two.
    void startInstantBattle(const ArenaLeagueEnemyData& enemy);
    void startBattle(const ArenaLeagueEnemyData& enemy);
    /// Ready once the purchase is in the model; never, when it was bought or cannot be paid.
    IExpectant buyTries();

    // Core.
    void init();
    void reset();
    /// A reset of the model drops the latch that the lock waits on, so the lock goes with it.
    void unlockInit() { _lockInit = false; }
    void validate();
    void getTables();
    void getTablePage(const ArenaLeagueDay* day, int groupNum, const ArenaLeagueId* leagueId);
    void getLog();

private:
    std::vector<int> savedTeam() const;
    bool starting() const;
    void completeBattle(BattleThread& thread);

    Ref<ArenaModel> _model;
    Ref<CommandArenaLeagueSetDefence> _newDefenceCmd;
    Ref<CommandArenaLeagueBuyTries> _buyTriesCmd;
    Ref<RPCCommandBase> _start;
    bool _lockInit = false;
};

/// Keeps the model fresh: fetches once the league opens, at once for a reader that finds it not ready, again
/// a while after every period start, and the tables, groups and log when they are read and stale.
class ArenaController : public Object {
public:
    static constexpr int64_t VALIDATE_MODEL_MAX_TIME = 120000;

    explicit ArenaController(ArenaManager& manager) : _manager(manager) {}

    void init();

private:
    void onValidate();
    void onInvalidate();
    void getTablesValidate();
    void onTablesReady();
    /// Each lookup of a group of that day's tables fetches it when stale.
    void signCheckTableValidate(const ArenaLeagueDay& day);
    void checkGroupValidate(ArenaLeagueTableGroup& group);
    void onValidateLog();
    void followClan();
    /// The rows and the log name the player and his clan, which have changed.
    void markOwnRowsStale();

    ArenaManager& _manager;
    Timer _validateTimeout;
};

/// The player's own values of the league's ratings, which the ratings take when his own row comes unplaced.
class ArenaLeagueProviderRatingChampions {
public:
    int ratingValue() const;
};

class ArenaLeagueProviderRatingWinningStreak {
public:
    int ratingValue() const;
};

/// `core().arena`: the league arena.
class ArenaManager : public CoreManager, public ISessionDataItem {
public:
    ArenaManager();

    const ArenaLib& lib() const { return _lib; }
    ArenaModel& model() const { return *_model; }
    ArenaService& service() const { return *_service; }

    void onUser(const UserId& uid) override;

protected:
    void init(const Json& libData) override;

private:
    ArenaLib _lib;
    Ref<ArenaModel> _model = make<ArenaModel>();
    Ref<ArenaService> _service = make<ArenaService>(_model);
    Ref<ArenaController> _controller = make<ArenaController>(*this);
};

/// `core().arena`.
ArenaManager& arena();

} // namespace velmora
