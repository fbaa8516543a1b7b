/*
 * Chooses which point-giving items to use up for a given need, and sums the worth of enchanting
 * stones. The plan is greedy from the largest kind down, then rounds up with one spare item and
 * takes back what that made needless.
 */
#include "features/heroes/model/potion_plan.h"

#include "game/data/item_storages.h"
#include "game/data/resource_list.h"

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

int timesIn(int points, const PotionStock& kind) {
    return kind.value > 0 ? points / kind.value : 0;
}

/// Takes back the small items that a larger one has made needless.
void removeOvercap(std::span<const PotionStock> kinds, PotionPlan& plan) {
    for (size_t tier = 0; tier < kinds.size(); ++tier) {
        // Rounding down keeps the overshoot from going below 0, so the plan still covers the need.
        const int needless = std::min(plan.amounts[tier], timesIn(plan.overshoot, kinds[tier]));
        plan.amounts[tier] -= needless;
        plan.overshoot -= needless * kinds[tier].value;
    }
}

} // namespace

StonesWorth stonesWorth(const ResourceListData& materials) {
    StonesWorth worth;
    for (const Ref<InventoryItem>& item : materials.outputDisplay())
        if (const auto* stone = item->item()->as<ConsumableDescription>(); stone && item->amount() > 0) {
            // Widened before the multiplication, so a large stack cannot overflow an int.
            worth.total += int64_t{stone->rewardAmount} * item->amount();
            worth.largest = std::max<int64_t>(worth.largest, stone->rewardAmount);
        }
    return worth;
}

PotionPlan getPotionAmountsForExpDelta(std::span<const PotionStock> kinds, int expDelta) {
    // The overshoot starts as the negated need; a negative need counts as 0 and uses nothing.
    PotionPlan plan{.amounts = std::vector<int>(kinds.size()), .overshoot = -std::max(expDelta, 0)};
    std::optional<size_t> smallestSpare;
    for (size_t tier = kinds.size(); tier-- > 0;) {
        const PotionStock& kind = kinds[tier];
        plan.amounts[tier] = std::min(timesIn(-plan.overshoot, kind), kind.owned);
        plan.overshoot += plan.amounts[tier] * kind.value;
        if (plan.amounts[tier] < kind.owned && kind.value > 0)
            smallestSpare = tier;
    }
    // A kind with items to spare left less than its own value uncovered, so one more of it is
    // enough. Owning two 10s and two 50s for a need of 75, the first pass takes 50 + 20; a second
    // 50 gives an overshoot of 45, both 10s go back, and 25 remains.
    if (!plan.covers() && smallestSpare) {
        ++plan.amounts[*smallestSpare];
        plan.overshoot += kinds[*smallestSpare].value;
        removeOvercap(kinds, plan);
    }
    return plan;
}

} // namespace velmora
