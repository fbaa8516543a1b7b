/*
 * Defines the conditions that can gate the rate-us prompt and registers each under its type name.
 * Most of them stand for a moment rather than a state: `subscribe` checks whether the moment can
 * still come, then ties a game signal or a server command to the watch, and the handler calls
 * `complete` when the moment arrives. `isCompleted` later asks the shared requirements registry
 * whether that was seen. The cooldown condition differs, as it compares the model's value with
 * server time whenever it is asked. Limits come from the rule's JSON, and `parameters` turns them
 * into text that tells one watch from another.
 */
#include "features/rate_us/model/rate_us_requirements.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "features/arena/model/player_arena_data.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/chests/model/town_chest.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quests/model/quest_entries.h"
#include "features/rate_us/model/rate_us.h"
#include "features/refills/model/commands.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/tutorial/requirement.h"

#include <algorithm>

namespace velmora {

namespace {

// Fetched anew at each use, so no handler relies on a player reference kept from an earlier call.
Player& player() {
    return GameModel::player();
}

/// Met by a moment that the client sees after its parameters were first awaited. Until the user changes, a
/// watch whose moment has come stays met, and one that found nothing to wait for never completes.
class EventRequirement : public IRequirement {
public:
    // Subclasses hold no progress of their own: the registry remembers what was seen, so a
    // subclass only has to call `complete` on its watch at the right time.
    bool isCompleted() const override { return core().requirements->hasSeen(*this); }
};

/// A new place better than `place`, unless the best place has reached it already.
void watchTop(RequirementWatch& watch, PlayerArenaData& arena, int place) {
    // Place 0 counts as having no place yet, and lower numbers are better. With `place` 100, a
    // best place of 100 or 50 leaves nothing to wait for, while 0 or 250 starts the watch.
    const int best = arena.bestPlace();
    if (best != 0 && best <= place)
        return;
    arena.onPlaceUpdate.add(&watch, [&watch, &arena, place] {
        // Strictly better is required: with `place` 100, an update to 99 completes the watch, and
        // 100 or 0 does not.
        const int now = arena.getPlace();
        if (now != 0 && now < place)
            watch.complete();
    });
}

// Applies `watchTop` to the player's arena data, with the rule's plain number as the place to
// beat.
class ArenaTopEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "arenaTopEvent";

    explicit ArenaTopEventRequirement(const Json& data) : place(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(place); }
    void subscribe(RequirementWatch& watch) const override { watchTop(watch, *player().arena, place); }

    const int place;
};

// The same test as for the arena, run on `grand`; the separate type name keeps the two apart even
// when their places are equal.
class GrandTopEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "grandTopEvent";

    explicit GrandTopEventRequirement(const Json& data) : place(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(place); }
    void subscribe(RequirementWatch& watch) const override { watchTop(watch, *player().grand, place); }

    const int place;
};

/// One use of the alchemy whose largest crit exceeds `crit`.
class AlchemyCritEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "alchemyCritEvent";

    explicit AlchemyCritEventRequirement(const Json& data) : crit(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(crit); }
    // Listens to the command rather than to player data, because the crits are found only in the
    // reward list of the single use.
    void subscribe(RequirementWatch& watch) const override {
        const int limit = crit;
        // The limit is copied into the handler, which therefore needs only the watch and not this
        // requirement object.
        core().commandManager->registerExecutor(
            "refillableAlchemyUse", {&watch, [&watch, limit](AnyCommand command, const Json&) {
                                         const CommandAlchemyUse& use = command;
                                         int largest = 0;
                                         // The crits of one use are compared, not added up. Crits
                                         // of 2, 5 and 3 give 5, which completes a limit of 4 but
                                         // not one of 5. An empty list gives 0.
                                         for (const AlchemyRewardValueObject& attempt : use.rewardList())
                                             largest = std::max(largest, attempt.crit);
                                         if (largest > limit)
                                             watch.complete();
                                     }});
    }

    const int crit;
};

/// A free single opening of the town chest that brings a whole hero, or more than `fragmentCount` of
/// one hero's cards. `fullHero` only tells watches apart.
class ChestGetHeroAmountEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "chestGetHeroAmountEvent";

    explicit ChestGetHeroAmountEventRequirement(const Json& data)
        : fragmentCount(data["fragmentCount"].asInt()), fullHero(data["fullHero"].asBool()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    // `fullHero` goes into the text although no check reads it, so two rules that differ only in
    // this flag get separate watches.
    std::string parameters() const override { return concat(fragmentCount, "_", fullHero); }
    void subscribe(RequirementWatch& watch) const override {
        const int limit = fragmentCount;
        core().commandManager->registerExecutor(
            "chestBuy", {&watch, [&watch, limit](AnyCommand command, const Json& body) {
                             const CommandChestBuy& buy = command;
                             // Both halves are needed: `free` is known from the command, while
                             // what the chest held is known only from the server's answer.
                             if (buy.free && bringsHero(body["rewards"], limit))
                                 watch.complete();
                         }});
    }

    const int fragmentCount;
    const bool fullHero;

private:
    static bool bringsHero(const Json& rewards, int fragmentCount) {
        // Exactly one reward entry marks a single opening; an answer with several entries, or with
        // none, never counts.
        if (!rewards.isArray() || rewards.size() != 1)
            return false;
        const RewardData reward(rewards[0]);
        // A whole hero is enough whatever the limit. Cards are judged per entry and not summed:
        // with a limit of 20, entries of 10 and 15 do not count, and a single entry of 21 does.
        return !reward.heroes.empty() || std::ranges::any_of(reward.heroCards, [&](const ItemAmount& cards) {
            return cards.amount > fragmentCount;
        });
    }
};

/// At least `heroCount` heroes of `star` stars or more, where fewer had them at first.
class HeroAmountStarEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "heroAmountStarEvent";

    explicit HeroAmountStarEventRequirement(const Json& data)
        : star(data["star"].asInt()), heroCount(data["heroCount"].asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return concat(star, "_", heroCount); }
    void subscribe(RequirementWatch& watch) const override {
        // Already having enough heroes means the moment has passed, so nothing is subscribed and
        // this watch stays open. A `heroCount` of 0 or less always ends here.
        if (enough())
            return;
        const auto recount = [this, &watch] {
            if (enough())
                watch.complete();
        };
        const PlayerHeroData& heroes = *player().heroes;
        // The count can grow in two ways, by a new hero or by a star gained, so both signals lead
        // to the same recount.
        heroes.signal_newHeroObtained.add(&watch, recount);
        heroes.signal_heroEvolveStar.add(&watch, recount);
    }

    const int star;
    const int heroCount;

private:
    bool enough() const {
        const auto list = player().heroes->getList();
        // Heroes above the wanted stars count too. For `star` 5 and `heroCount` 3, heroes with 6,
        // 5 and 4 stars give 2; once the last one reaches 5 stars the count is 3 and the watch
        // completes.
        const auto count = std::ranges::count_if(
            list, [this](const Ref<PlayerHeroEntry>& hero) { return hero->starCount() >= star; });
        return count >= heroCount;
    }
};

/// The quest, available and not yet farmable, becomes farmable.
class QuestCanBeFarmEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "questCanBeFarmEvent";

    explicit QuestCanBeFarmEventRequirement(const Json& data) : questId(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(questId); }
    void subscribe(RequirementWatch& watch) const override {
        PlayerQuestEntry* quest = player().questData->getQuest(questId);
        // Only the change to farmable is of interest, so a quest that is unknown, already farmed,
        // not available or farmable right now is not watched.
        if (!quest || quest->farmed() || !quest->available() || quest->canFarm())
            return;
        const int id = questId;
        quest->signal_progressUpdate.add(&watch, [&watch, id] {
            // Looked up by id again at each update instead of keeping the pointer from above, and
            // an entry that is no longer found is passed over.
            const PlayerQuestEntry* current = player().questData->getQuest(id);
            if (current && current->canFarm())
                watch.complete();
        });
    }

    const int questId;
};

/// The special offer, active once the offers have arrived, goes away.
class SpecialOfferFarmEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "specialOfferFarmEvent";

    explicit SpecialOfferFarmEventRequirement(const Json& data) : offerId(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(offerId); }
    void subscribe(RequirementWatch& watch) const override {
        const int id = offerId;
        // The offer is looked up only once the offers are ready, which may be after `subscribe`
        // has returned; hence the id is copied. An offer that is missing or inactive at that point
        // is not watched.
        core().events->specialOffer->model().ready().isReady(&watch, [&watch, id] {
            PlayerSpecialOfferEntry* offer = player().specialOffer->getSpecialOfferById(id);
            // The removal itself is the moment; its cause is not looked at.
            if (offer && offer->isActive())
                offer->signal_removed.add(&watch, &RequirementWatch::complete);
        });
    }

    const int offerId;
};

/// The daily bonus is taken, when it was first awaited within `dayFromEndOfMonth` days of the month's end.
class DailyBonusEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "dailyBonusEvent";

    explicit DailyBonusEventRequirement(const Json& data) : dayFromEndOfMonth(data.asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return std::to_string(dayFromEndOfMonth); }
    void subscribe(RequirementWatch& watch) const override {
        const PlayerDailyBonusData& bonus = *player().dailyBonus;
        // Tested once, when the watch begins. In a month of 30 days with a limit of 3, day 27
        // leaves 3 days and is watched. Day 26 leaves 4, and that watch does not start listening
        // when later days come nearer to the end.
        if (bonus.daysInMonth - bonus.day <= dayFromEndOfMonth)
            bonus.signal_farmed.add(&watch, &RequirementWatch::complete);
    }

    const int dayFromEndOfMonth;
};

/// A store purchase succeeds.
class BillingEventRequirement : public EventRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "billingEvent";

    explicit BillingEventRequirement(const Json&) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return {}; }
    void subscribe(RequirementWatch& watch) const override {
        core().billing->model()->billingSuccess.add(&watch, &RequirementWatch::complete);
    }
};

/// The rate-us cooldown has passed, as the last cooldown from the server tells. No timer runs: only the next
/// cooldown tests it again.
class RateUsCooldownRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "rateUsCooldown";

    explicit RateUsCooldownRequirement(const RateUsModel& model) : _model(&model) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return {}; }
    // Strict, matching the test in `RateUsService::startChain`: a cooldown of 500 is still unmet
    // at server time 500 and met at 501. Before the first answer the cooldown is 0, which reads as
    // passed.
    bool isCompleted() const override { return _model->cooldown() < serverNow(); }
    void subscribe(RequirementWatch& watch) const override {
        // The model stores the new value before it dispatches this signal, so the recheck sees the
        // cooldown that has just arrived.
        watch.recheckOn(_model->signal_cooldown_updated);
    }

private:
    const RateUsModel* _model;
};

} // namespace

void registerRateUsRequirements(RequirementsUtils& requirements, RateUsModel& model) {
    // This type needs the model rather than the rule's JSON, so it gets its own factory. The
    // factory keeps a reference, and the model must live as long as the registration can be used.
    requirements.registerType(
        RateUsCooldownRequirement::REQUIRE_TYPE,
        [&model](Requirements& target, const Json&) { target.add(make<RateUsCooldownRequirement>(model)); });
    requirements.registerType<TutorialRequirement>();
    // The event types read their limits from the JSON passed to their constructors, so the type
    // alone is enough to register them. A new event type has to be added to this list before a
    // rule can name it.
    requirements.registerType<SpecialOfferFarmEventRequirement>();
    requirements.registerType<QuestCanBeFarmEventRequirement>();
    requirements.registerType<HeroAmountStarEventRequirement>();
    requirements.registerType<GrandTopEventRequirement>();
    requirements.registerType<ArenaTopEventRequirement>();
    requirements.registerType<DailyBonusEventRequirement>();
    requirements.registerType<ChestGetHeroAmountEventRequirement>();
    requirements.registerType<BillingEventRequirement>();
    requirements.registerType<AlchemyCritEventRequirement>();
}

} // namespace velmora
