/*
 * Finds a unit's next soul stone cost and folds its progress or power into one sortable number.
 */
#include "features/heroes/model/unit_list_rank.h"

#include "features/heroes/model/hero_entry.h"
#include "game/data/enum_storage.h"

namespace velmora {

int fragmentsForNextStar(const UnitDescription& unit, const UnitEntry* entry) {
    if (!entry)
        return unit.startingStar ? unit.startingStar->star->summonFragmentCost : 0;
    const HeroStarEvolutionData* star = entry->star();
    return star && star->next ? star->next->star->evolveFragmentCost : 0;
}

int UnitListRank::of(const UnitEntry* owned, int have, int needed) const {
    if (!owned)
        return have >= needed ? SUMMONABLE : _share(have, needed);
    // Zero marks a power not read yet, so a sort power of 0 is asked for again on each call.
    if (_power == 0)
        _power = owned->getSortPower();
    return OWNED + _power;
}

} // namespace velmora
