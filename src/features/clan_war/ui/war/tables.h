#pragma once

// The tourney of a kind of war: its table of wars by day and its top list, and the clan's log of tourneys.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"

namespace velmora::clan_war {

class ClanWarTablePopupMediator : public ClanPopupMediatorBase {
public:
    explicit ClanWarTablePopupMediator(const ClanWarType& type);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    ClanWarTourneyInfo& info() const;
    /// The wars by day, the newest day first, and within a day in the server's order.
    std::vector<Ref<ClanWarLogInfo>> wars() const;
};

class ClanWarLogPopupMediator : public ClanPopupMediatorBase {
public:
    explicit ClanWarLogPopupMediator(const ClanWarType& type);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    ClanWarHistory& history() const;
    /// The tourneys, oldest first.
    std::vector<const ClanWarTourneyId*> tourneys() const;
    /// Opens the day's battles, on the clan's attacks.
    void action_openDay(ClanWarTourneyDay& day);
    /// Whether the day under way has its war on, or has it still to come.
    bool warRuns() const;
    /// The line that closes a tourney; empty while it runs.
    std::string closingLine(const ClanWarTourneyId* tourney) const;
};

} // namespace velmora::clan_war
