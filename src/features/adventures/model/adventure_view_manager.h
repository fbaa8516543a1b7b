#pragma once

#include "features/adventures/model/adventure_lib.h"
#include "game/offers/presentations.h"

#include <optional>

namespace velmora {

/// Remembers, per user, when an adventure and each of its phases were first shown, so that their stories
/// play once.
class AdventureViewManager : public Object {
public:
    /// The adventure itself when the phase is none.
    void setPhaseShown(std::optional<AdventurePhaseId> phase, AdventureId adventure);
    /// 0 when never shown.
    int64_t getPhaseShownTime(std::optional<AdventurePhaseId> phase, AdventureId adventure) const;

    /// "AdventurePhaseShown_3" for adventure 3, "AdventurePhaseShown_3_12" for its phase 12.
    static std::string key(std::optional<AdventurePhaseId> phase, AdventureId adventure);
};

/// `view().events`.
class EventsViewManager : public Object {
public:
    const Ref<AdventureViewManager> adventure = make<AdventureViewManager>();
    const Ref<SpecialOffersViewManager> specialOffers = make<SpecialOffersViewManager>();
    const Ref<EventsViewUtil> util = make<EventsViewUtil>();
};

} // namespace velmora
