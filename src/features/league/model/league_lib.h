#pragma once

#include "game/data/image_data.h"
#include "game/data/reward.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class InventoryItem;
class MechanicDescription;

namespace battle {
struct BattleConfig;
}

/// A league's number. There is one instance per number, so ids compare by address; league 1 is the
/// qualification league, the lowest.
class ArenaLeagueId {
public:
    static const ArenaLeagueId* valueOf(int alias);
    static const ArenaLeagueId* QUALIFICATION_ID();

    const int alias;
    std::string toString() const { return std::to_string(alias); }

    explicit ArenaLeagueId(int number) : alias(number) {}
};

/// A day of the league tables: "today" or "yesterday", as the metadata answer keys them.
class ArenaLeagueDay {
public:
    static const ArenaLeagueDay* valueOf(const std::string& alias);
    static const ArenaLeagueDay* TODAY();
    static const ArenaLeagueDay* YESTERDAY();

    const std::string alias;

    explicit ArenaLeagueDay(std::string text) : alias(std::move(text)) {}
};

/// How a league divides its standing into the zones of its flags.
class ArenaLeagueFlagsStrategy {
public:
    static const ArenaLeagueFlagsStrategy* valueOf(const std::string& alias);
    /// Every value made so far, the four below first.
    static std::vector<const ArenaLeagueFlagsStrategy*> getAll();

    static const ArenaLeagueFlagsStrategy* FIGHTS_DOWN_UP();
    static const ArenaLeagueFlagsStrategy* FIGHTS_DOWN_PLACES_UP();
    static const ArenaLeagueFlagsStrategy* PLACES_DOWN_UP();
    static const ArenaLeagueFlagsStrategy* PLACES_DOWN_PLACES_REWARDS();

    const std::string alias;

    explicit ArenaLeagueFlagsStrategy(std::string text) : alias(std::move(text)) {}
};

/// One league of the static data's "arena" → "league".
class ArenaLeagueDescription {
public:
    /// `rule` is the rule "arenaLeague", whose "failAttackRewardPercent" makes the loss reward.
    void parse(const Json& data, const Json& rule);

    const ArenaLeagueId* id = nullptr;
    /// The stem of the league's texts, used in capitals.
    std::string ident;
    int groupSize = 0;
    int groupCount = 0;
    /// Place strategies: the top places up to this one go up.
    int upPointsLimit = 0;
    /// Place strategies: so many bottom places go down.
    int downPointsLimit = 0;
    /// The mark beside the player's points; -1 hides the points.
    int maxPointsInfo = 0;
    int upFightsLimit = 0;
    int downFightsLimit = 0;
    /// The enemy selection offers the instant battle.
    bool autoBattle = false;
    std::optional<RewardData> dailyReward;
    std::optional<RewardData> winReward;
    std::optional<RewardData> defReward;
    /// A lost attack's reward: the win reward by the rule's "failAttackRewardPercent", as inventory items.
    RewardData looseReward;
    ImageDataRef icon;
    const ArenaLeagueFlagsStrategy* flagsStrategy = nullptr;
    uint32_t flagColor = 0;

    /// By final place, in the order of places.
    const std::map<int, RewardData>& placeReward() const { return _placeReward; }
    const RewardData* getPlaceReward(int place) const;
    /// The place's reward with the daily reward added.
    const RewardData* getTotalPlaceReward(int place) const;
    /// "ARENA_LEAGUE_NAME_" and the ident in capitals.
    std::string nameKey() const;

private:
    std::map<int, RewardData> _placeReward;
    std::map<int, RewardData> _totalPlaceReward;
};

/// Which leagues count as playable: every one but those it excludes.
class ArenaLeaguePlayableFilter {
public:
    /// Every league but the qualification league.
    static const ArenaLeaguePlayableFilter& playableLeagueFilter();

    explicit ArenaLeaguePlayableFilter(std::vector<const ArenaLeagueId*> excluded)
        : _excluded(std::move(excluded)) {}

    bool isCompatible(const ArenaLeagueDescription& league) const;

private:
    std::vector<const ArenaLeagueId*> _excluded;
};

/// Keeps avatar borders out of the rewards shown, or, the other way round, keeps only them.
struct AvatarBorderExcludeFilter {
    static bool isCompatible(const InventoryItem& item);
};
struct AvatarBorderOnlyFilter {
    static bool isCompatible(const InventoryItem& item) {
        return !AvatarBorderExcludeFilter::isCompatible(item);
    }
};

/// `core().arena->lib`: the leagues and the rule "arenaLeague". Filled once, with the static data.
class ArenaLib {
public:
    static constexpr const char* MECHANIC_ID = "arena_league";

    void init(const Json& libData);

    const ArenaLeagueDescription* byId(const ArenaLeagueId* id) const;
    const ArenaLeagueDescription* getNextLeague(const ArenaLeagueId* id) const;
    const ArenaLeagueDescription* getPrevLeague(const ArenaLeagueId* id) const;
    /// In the order of the static data, from league 1 upward.
    const std::vector<const ArenaLeagueDescription*>& getAll() const { return _ordered; }

    const MechanicDescription* mechanic() const;
    const battle::BattleConfig* battleConfig() const;

    int triesCount = 0;
    int startTries = 0;
    ResourceListData triesCost;
    int tutorialHeroId = 0;
    int tutorialHeroSkinId = 0;
    /// The tutorial chain that must be done before the presentation shows; empty for none.
    std::string presentationCheckTutorChain;

private:
    std::map<const ArenaLeagueId*, ArenaLeagueDescription> _leagues;
    std::vector<const ArenaLeagueDescription*> _ordered;
};

} // namespace velmora
