#pragma once

// The tourney's daily rewards of a kind of war: for each day, what a won and a lost war bring and what each
// fortification taken adds, the final counted at its rate.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"

namespace velmora::clan_war {

class ClanWarRewardPopupMediator : public ClanPopupMediatorBase {
public:
    explicit ClanWarRewardPopupMediator(const ClanWarType& type);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    ClanWarTourneyDayInfo& dayInfo() const;
    /// The days of the tourney, first day first.
    std::vector<ClanWarDailyRewardDescription> days() const;
    /// The final's rate on the last day, and today when today is the final.
    int rateOf(int day) const;
};

} // namespace velmora::clan_war
