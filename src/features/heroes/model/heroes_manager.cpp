/*
 * Adds one requirement type to the core's registry when the manager is constructed. The
 * requirement takes its two thresholds from JSON once and counts the player's titans anew at each
 * check, while its subscription names the titan events after which the answer has to be worked out
 * again.
 */
#include "features/heroes/model/heroes_manager.h"

#include "base/strings.h"
#include "features/titans/model/player_titan_data.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/requirements/requirements.h"

namespace velmora {

namespace {

/// The player owns at least `value` titans with at least `star` stars.
class TitanAmountStarsRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "titanAmountStars";

    explicit TitanAmountStarsRequirement(const Json& data)
        : star(data["star"].asInt()), value(data["value"].asInt()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return concat(star, "_", value); }

    // With star 3 and value 5, five titans of 3 stars or more complete it; a value of 0 holds even
    // without titans.
    bool isCompleted() const override {
        const auto counts = [this](const PlayerTitanEntry& titan) { return titan.starCount() >= star; };
        return std::ssize(GameModel::player().titans->getFilteredList(counts)) >= value;
    }

    // A titan may arrive with enough stars already, so listening to star-ups alone would miss it.
    void subscribe(RequirementWatch& watch) const override {
        const PlayerTitanData& titans = *GameModel::player().titans;
        watch.recheckOn(titans.signal_titanEvolveStar);
        watch.recheckOn(titans.signal_newTitanObtained);
        titans.ready().isReady(&watch, &RequirementWatch::recheck);
    }

    const int star;
    const int value;
};

} // namespace

HeroesManager::HeroesManager() {
    core().requirements->registerType<TitanAmountStarsRequirement>();
}

} // namespace velmora
