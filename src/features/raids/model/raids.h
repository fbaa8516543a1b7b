#pragma once

#include "base/expectant.h"
#include "base/interned.h"
#include "base/signal.h"
#include "features/heroes/model/unit_source_data.h"
#include "game/data/description.h"
#include "game/data/reward.h"
#include "game/server/account/user_id.h"
#include "game/ui/popups/popup_base.h"

#include <map>
#include <memory>
#include <optional>

namespace velmora {

namespace battle {
struct BattleConfig;
}

class BossDescription;
class UserInfo;

/// One instance per number, so that the raid code compares ids by address and keys maps by them.
template <class Tag>
class RaidIntId {
public:
    static const RaidIntId* valueOf(int alias) {
        static std::map<int, std::unique_ptr<RaidIntId>> ids;
        std::unique_ptr<RaidIntId>& found = ids[alias];
        if (!found)
            found.reset(new RaidIntId(alias));
        return found.get();
    }

    const int alias;
    std::string toString() const { return std::to_string(alias); }

private:
    explicit RaidIntId(int id) : alias(id) {}
};

using RaidId = RaidIntId<struct RaidIdTag>;
using RaidStageId = RaidIntId<struct RaidStageIdTag>;
using RaidBossId = RaidIntId<struct RaidBossIdTag>;

enum class RaidState { WAITING, ACTIVE, COMPLETED };
using RaidStageState = RaidState;

/// The state's text: "waiting", "active" or "completed".
std::string_view toString(RaidState state);

/// Why the server refused to start a raid battle; one instance per text.
class RaidStartBattleErrorCode {
public:
    static const RaidStartBattleErrorCode* valueOf(const std::string& text);
    static const RaidStartBattleErrorCode* BLOCKED();
    static const RaidStartBattleErrorCode* DEFEATED();

    const std::string alias;

private:
    friend const RaidStartBattleErrorCode* interned<RaidStartBattleErrorCode>(std::string_view);
    explicit RaidStartBattleErrorCode(std::string text) : alias(std::move(text)) {}
};

/// One stage of a raid: its window of time, its boss, the tries of each player and its battle reward. A
/// tutorial task may be about one.
class RaidStageDesc : public Object, public TutorialSubject {
public:
    explicit RaidStageDesc(const Json& raw);

    const RaidStageId* id;
    const RaidId* raidId;
    const RaidBossId* bossId;
    /// Null while the data names no such boss.
    const BossDescription* boss = nullptr;
    int64_t startTime;
    int64_t endTime;
    int tries;
    RewardData reward;
    std::optional<PopupBgData> bgData;
};

/// The raids of the static data's section "raid": bosses and stages, read once.
class RaidsLib {
public:
    static constexpr const char* BOSS_BATTLE_TYPE = "raid_boss";
    static constexpr int BATTLE_END_TIME_GAP = 5;
    static constexpr std::string_view MECHANIC_ID = "raid";

    RaidsLib();
    ~RaidsLib();

    void init(const Json& libData);
    /// Takes the stages' times from a fresh "raid" section, as a new week brings them; gives whether any
    /// changed.
    bool updateStageTimes(const Json& section);

    IExpectant ready() const { return _ready; }
    const BossDescription* getById(int id) const;
    const BossDescription* getByUnitId(int id) const;
    const std::vector<const RaidId*>& getAll() const { return _raids; }
    /// Empty for a raid that no stage names.
    std::vector<const RaidStageDesc*> getRaidStages(const RaidId* raidId) const;
    const RaidStageDesc* getStage(const RaidStageId* stageId) const;
    const std::vector<Ref<RaidStageDesc>>& getStages() const { return _stages; }
    /// Null without a configuration of the raid mechanic's name.
    const battle::BattleConfig* battleConfig() const;

private:
    std::vector<std::unique_ptr<BossDescription>> _bosses;
    std::map<int, const BossDescription*> _byId;
    std::map<int, const BossDescription*> _byUnit;
    std::vector<Ref<RaidStageDesc>> _stages;
    std::vector<const RaidId*> _raids;
    Expectant _ready;
};

/// A clan member's tries and damage, on a stage or summed over a raid.
struct RaidStat {
    Ref<UserInfo> user;
    int tries = 0;
    int damage = 0;
};

using RaidStats = std::map<UserId, RaidStat>;

/// One stage of the clan's raid as the server last told it.
class RaidStage : public Object {
public:
    explicit RaidStage(const RaidStageDesc& desc);

    const RaidStageId* const id;
    const RaidId* const raidId;
    const RaidStageDesc& desc;

    Signal<> bossUpdate;
    Signal<> triesChange;
    Signal<const RaidStageId*> stateChange;
    Signal<const RaidStartBattleErrorCode*> startBattleError;

    int tries() const { return _tries; }
    const UnitSourceData& boss() const { return _boss; }
    bool bossDead() const;
    /// Nobody's while no member holds the boss.
    const UserId& blockUserId() const { return _blockUserId; }
    RaidStageState state() const { return _state; }

    // For the raid code.
    void updateBoss(const Json& record);
    void setTries(int tries);
    bool setState(RaidStageState state);
    void setBlockUserId(UserId user) { _blockUserId = std::move(user); }
    void setBattleStartErrorCode(const RaidStartBattleErrorCode* code) { startBattleError.dispatch(code); }
    RaidStats& stats() { return _stats; }
    void dispose() override;

private:
    int _tries;
    UnitSourceData _boss;
    UserId _blockUserId;
    RaidStageState _state = RaidStageState::WAITING;
    RaidStats _stats;
};

/// One raid of the clan: its stages follow the server clock through their states.
class RaidModel : public Object {
public:
    static constexpr double VALIDATE_TIME = 180000;

    explicit RaidModel(const RaidId* raidId);

    const RaidId* const id;

    Signal<RaidModel&> stateChange;
    Signal<const RaidStageId*> stageStart;
    Signal<> stageStateChange;
    Signal<> statUpdate;
    Signal<RaidModel&> validateStat;

    RaidState state() const { return _state; }
    RaidStage* getStage(const RaidStageId* stageId) const;
    const std::vector<Ref<RaidStage>>& stages() const { return _stages; }
    /// The first active stage; null between stages.
    RaidStage* getActive() const { return _active.empty() ? nullptr : _active.front(); }
    const std::vector<RaidStage*>& getAllActive() const { return _active; }
    int64_t timeToStart() const;
    int64_t timeLeft() const;
    IExpectant ready() const { return _ready; }
    IExpectant statReady() const { return _statReady; }
    /// Asks for fresh figures when these are out of date, and gives them as they stand.
    const RaidStats& getStat();
    const RaidStats& getStageStat(const RaidStageId* stageId);

    // For the raid code.
    void updateState(bool setReady);
    int64_t nearestUpdateTime() const;
    bool getStatValid() const;
    void setStatValid(bool valid);
    /// One row of zeros for each member, for the raid and each stage.
    void resetStat(const std::vector<Ref<UserInfo>>& users);
    RaidStats& stats() { return _stats; }
    void setStatReady() { _statReady.setReady(); }
    void dispose() override;

private:
    void askForStat();

    std::vector<Ref<RaidStage>> _stages;
    std::vector<RaidStage*> _active;
    std::vector<const RaidStageId*> _started;
    RaidState _state = RaidState::WAITING;
    int64_t _start;
    int64_t _end;
    int64_t _nextChange = 0;
    double _validUntil = 0;
    RaidStats _stats;
    Expectant _ready;
    Expectant _statReady;
};

/// The clan's raids while the player is in a clan.
class RaidModels : public Object {
public:
    Signal<RaidModel&> start;
    Signal<RaidModel&> complete;

    RaidModel* getById(const RaidId* raidId) const;
    RaidModel* getActive() const { return _active.empty() ? nullptr : _active.front(); }
    const std::vector<Ref<RaidModel>>& getAll() const { return _models; }

    // For the raid code.
    RaidModel& getOrInit(const RaidId* raidId);
    void reset();

private:
    void onStateChange(RaidModel& model);

    std::vector<Ref<RaidModel>> _models;
    std::vector<RaidModel*> _active;
};

} // namespace velmora
