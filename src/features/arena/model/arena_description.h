#pragma once

#include "game/data/reward.h"

#include <optional>

namespace velmora {

/// One of the two arenas, with the refillables that are its tries and its wait between attacks.
struct ArenaDescription {
    std::string ident;
    int refillableBattleId = 0;
    int refillableCooldownId = 0;
};

/// What a range of places earns.
struct ArenaRewardDescription {
    ArenaRewardDescription() = default;
    explicit ArenaRewardDescription(const Json& row);

    /// Both are in the range.
    int placeFrom = 0;
    int placeTo = 0;
    RewardData arenaDailyReward;
    /// In the grand arena's coins.
    int grandHourlyReward = 0;
};

class ArenaDescriptionStorage {
public:
    ArenaDescription arena;
    ArenaDescription grand;

    void init(const Json& section);

    /// The last row that holds the place; an empty one when none does.
    const ArenaRewardDescription& getRewardByPlace(int place) const;
    const std::vector<ArenaRewardDescription>& getRewardList() const { return _rewards; }

private:
    std::vector<ArenaRewardDescription> _rewards;
    ArenaRewardDescription _emptyReward;
};

struct ArenaRuleValueObject {
    explicit ArenaRuleValueObject(const Json& rule);

    /// Why a grand arena enemy shows only so many teams; nothing when it hides none.
    std::optional<std::string> resolveGrandHideTopMessage(int visibleTeamsCount) const;

    /// Entry k is the last place at which a grand arena enemy shows k teams.
    std::vector<int> grandHideTop;
    int arenaBattlegroundAsset;
    int grandBattlegroundAsset;
    /// In seconds.
    double arenaEnemiesRerollCooldown;
    /// The farmed coins from which the player is reminded to collect them.
    int grandRewardNotifyPrize;
};

/// The points that a titan arena battle brings for each titan beaten, in attack and in defence.
struct TitanArenaRule {
    static constexpr int TEAM_SIZE = 5;

    explicit TitanArenaRule(const Json& rule);

    /// For a whole team beaten.
    int pointsTotal_attack() const { return TEAM_SIZE * scorePerTitanAtk; }
    int pointsTotal_defense() const { return TEAM_SIZE * scorePerTitanDef; }

    int scorePerTitanAtk;
    int scorePerTitanDef;
};

} // namespace velmora
