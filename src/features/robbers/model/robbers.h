#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/heroes/model/hero_entry.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"
#include "game/requirements/requirements.h"

#include <map>
#include <optional>

namespace velmora {

namespace battle {
struct BattleConfig;
}

class MultiBattleResult;
class PlayerRefillableEntry;

/// One instance per robber, so that ids compare by address.
class RobberId {
public:
    static const RobberId* valueOf(int id);

    int id() const { return _id; }
    std::string toString() const { return std::to_string(_id); }

private:
    explicit RobberId(int id) : _id(id) {}

    int _id;
};

/// One robber of the series: its battle, how it is shown, and what beating it gives by stars.
class RobberDesc : public Object {
public:
    explicit RobberDesc(const RobberId* robberId) : id(robberId), _requirements(make<Requirements>()) {}

    const RobberId* const id;
    int battleGroundAssetId = 0;
    int frameColor = 0;
    /// The unit that carries the boss skill; none when the rule names no such skill.
    std::optional<HeroEntrySourceData> boss;

    int power() const { return _recommendedPower; }
    std::string name() const { return Translate::translate("LIB_ROBBER_NAME_" + id->toString()); }
    const Requirements& requirements() const { return *_requirements; }
    const std::map<int, RewardData>& rewards() const { return _rewards; }
    /// The empty reward for a star count without one.
    const RewardData& getReward(int stars) const;

private:
    friend class RobbersLib;

    int _recommendedPower = 0;
    Ref<Requirements> _requirements;
    std::map<int, RewardData> _rewards;
};

/// A reward for so many stars over all robbers.
struct RobberReward {
    int stars = 0;
    RewardData reward;
};

/// The robbers of the static data's section "robber", in its order.
class RobbersLib {
public:
    static constexpr std::string_view MECHANIC_ID = "robber";

    /// Null while the static data lacks it.
    static const MechanicDescription* mechanic();

    void init(const Json& libData);

    /// Null for an id that the data lacks.
    const RobberDesc* getDesc(const RobberId* id) const;
    const std::vector<Ref<RobberDesc>>& getAll() const { return _robbers; }
    IExpectant ready() const { return _ready; }
    /// Null without a configuration of the mechanic's name.
    const battle::BattleConfig* battleConfig() const;
    const std::vector<RobberReward>& rewards() const { return _rewards; }
    const RobberReward* rewardForStars(int stars) const;
    int maxTotalStars() const { return _maxTotalStars; }

private:
    void readRobber(const Json& raw, const RobberDesc* previous, int bossSkill);

    std::vector<Ref<RobberDesc>> _robbers;
    std::vector<RobberReward> _rewards;
    int _maxTotalStars = 0;
    Expectant _ready;
};

/// How one robber battle ended: its thread's result, with the victory, the stars and the reward.
struct RobberBattleResultDTO {
    const RobberId* id;
    Ref<MultiBattleResult> battleResult;
};

/// The player's progress with the robbers: wins and best stars for each, and the two refillables.
class RobbersModel : public Object {
public:
    Signal<const RobberId*> winsCountChange;
    Signal<const RobberBattleResultDTO&> battleComplete;
    Signal<const RobberId*> raidComplete;

    int getWinsCount(const RobberId* id) const;
    int getStarsCount(const RobberId* id) const;
    /// The fights left; null before the login.
    PlayerRefillableEntry* tries() const;
    /// Runs after each counted victory.
    PlayerRefillableEntry* cooldown() const;
    /// The best stars of all robbers together.
    int stars() const;

    // For the robbers' commands.

    /// The best stars only rise.
    void setWinsCount(const RobberId* id, int count, int stars);
    void resetWinsCount();
    void setBattleResult(const RobberBattleResultDTO& result) { battleComplete.dispatch(result); }
    void raidResult(const RobberId* id) { raidComplete.dispatch(id); }

private:
    std::map<const RobberId*, int> _wins;
    std::map<const RobberId*, int> _stars;
};

/// A robber beaten at least `count` times.
class RequirementRobberComplete : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "robberComplete";

    RequirementRobberComplete(const RobberId* id, int count) : _id(id), _count(count) {}
    /// One object or a list of them, each with "id" and "count".
    static void parse(Requirements& target, const Json& data);

    const RobberId* id() const { return _id; }
    int count() const { return _count; }
    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return concat(_id->id(), "_", _count); }
    bool isCompleted() const override;
    void subscribe(RequirementWatch& watch) const override;

private:
    const RobberId* _id;
    int _count;
};

} // namespace velmora
