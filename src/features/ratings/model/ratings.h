#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/signal.h"
#include "game/core/core_manager.h"
#include "game/server/account/session_data.h"

#include <functional>
#include <map>
#include <optional>

namespace velmora {

class ClanUserInfoValueObject;
class UserInfo;

/// What a rating ranks. A container only groups other ratings and has no top of its own.
enum class RatingObject { USER, CLAN, CONTAINER };

/// A kind of rating. There is one instance per alias, so kinds compare by address.
class RatingType {
public:
    static const RatingType* const POWER;
    static const RatingType* const ARENA;
    static const RatingType* const GRAND;
    static const RatingType* const CLAN;
    static const RatingType* const TITAN_POWER;
    static const RatingType* const CLAN_DUNGEON;
    static const RatingType* const DUNGEON_FLOOR;
    static const RatingType* const ADVENTURE;
    static const RatingType* const QUIZ;
    static const RatingType* const ARENA_LEAGUE_CHAMPIONS;
    static const RatingType* const ARENA_LEAGUE_GODS;
    static const RatingType* const ARENA_LEAGUE_WINNING_STREAK;
    static const RatingType* const NY_SEND;
    static const RatingType* const NY_OPEN;
    static const RatingType* const NY_TREE_EXP;
    static const RatingType* const RAID_BOSS_DAMAGE;
    static const RatingType* const ARENA_LEAGUE;

    /// Null for an alias that names no kind.
    static const RatingType* valueOf(std::string_view alias);
    /// The kinds of the aliases, in their order, without those that name none.
    static std::vector<const RatingType*> valuesOf(const std::vector<std::string>& aliases);

    const std::string alias;
    const RatingObject object;
    /// In the order of their tabs.
    const std::vector<const RatingType*> subtypes;

    const std::string& toString() const { return alias; }
    bool hasSubtypes() const { return !subtypes.empty(); }

    RatingType(std::string alias, RatingObject object, std::vector<const RatingType*> subtypes = {});
};

/// One row of a top, or the player's own.
struct RatingValueObject : Object {
    const RatingType* type = nullptr;
    /// From 1; 0 for an own row that the server did not place.
    int place = 0;
    int ratingValue = 0;
    /// For a user kind; null when the answer does not describe the owner.
    Ref<UserInfo> user;
    /// For a clan kind; null likewise.
    Ref<ClanUserInfoValueObject> clan;
};

using RatingRows = std::vector<Ref<RatingValueObject>>;

/// The top of one kind as the server last sent it.
class RatingModel : public Object {
public:
    using ValueProvider = std::function<int()>;
    /// None while the event or raid that selects the top is not on.
    using ExtraIdProvider = std::function<std::optional<int>()>;

    Signal<RatingModel&> updateSignal;

    explicit RatingModel(const RatingType* type) : type(type) {}

    const RatingType* const type;
    const RatingRows& getList() const { return _list; }
    /// Null until the first answer.
    const Ref<RatingValueObject>& self() const { return _self; }
    int playerPlaceDelta() const { return _delta; }
    IExpectant ready() const { return _ready; }

    void update(RatingRows list, Ref<RatingValueObject> self, int placeDelta = 0);
    /// Waits again for an answer; the providers stay.
    void reset();
    void setSelfProvider(ValueProvider provider) { _selfProvider = std::move(provider); }
    void setExtraIdProvider(ExtraIdProvider provider) { _extraIdProvider = std::move(provider); }
    const ExtraIdProvider& extraIdProvider() const { return _extraIdProvider; }

private:
    RatingRows _list;
    Ref<RatingValueObject> _self;
    int _delta = 0;
    Expectant _ready;
    ValueProvider _selfProvider;
    ExtraIdProvider _extraIdProvider;
};

/// The tops of all kinds, each fetched with "topGet" when a window shows it, and kept for a while.
class RatingsManager : public CoreManager, public ISessionDataItem {
public:
    static constexpr const char* RATING_TOP_GET = "topGet";
    /// How long a fetched top is good for, unless something marks it stale.
    static constexpr int64_t UPDATE_DELAY = 200000;

    RatingsManager();

    /// The kind's model; showing it fetches it when its top is due.
    RatingModel& getRating(const RatingType* type);
    /// The next view of the kind fetches at once. It sends nothing.
    void setRatingInvalid(const RatingType* type) { _nextFetch.erase(type); }
    void registerSelfProvider(const RatingType* type, RatingModel::ValueProvider provider) {
        getOrCreate(type).setSelfProvider(std::move(provider));
    }
    void registerExtraIdProvider(const RatingType* type, RatingModel::ExtraIdProvider provider) {
        getOrCreate(type).setExtraIdProvider(std::move(provider));
    }

    void onUser(const UserId& uid) override;

    /// Turns an answer of "topGet" into the kind's rows.
    static void parse(RatingModel& model, const Json& body);

protected:
    void init(const Json& libData) override;

private:
    RatingModel& getOrCreate(const RatingType* type);
    void ratingGet(RatingModel& model);
    // Methods, not lambdas: a signal takes an owner's method once, so each login's subscriptions replace the
    // last ones instead of piling up.
    void followClan();
    void clanUpdated();
    void clanDungeonPointsUpdated(const int&) { markClanRatings(); }
    void markPowerRating() { setRatingInvalid(RatingType::POWER); }
    void markArenaRating() { setRatingInvalid(RatingType::ARENA); }
    void markGrandRating() { setRatingInvalid(RatingType::GRAND); }
    void markClanRatings();
    void markAllRatings();

    std::map<const RatingType*, Ref<RatingModel>> _models;
    /// In milliseconds of the run-time clock.
    std::map<const RatingType*, int64_t> _nextFetch;
};

} // namespace velmora
