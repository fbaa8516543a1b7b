#pragma once

// The way into the clan war while the war between servers is on: a card for the war of this server and one
// for the war between servers, each with its state, both clans, the player's tries, and its two ways in.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {
class ClanBasicInfoValueObject;
}

namespace velmora::clan_war {

class ClanWarsSelectPopupMediator : public ClanPopupMediatorBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarsSelectPopup";

    /// Waits for the war between servers to say whether it is on; while it is off the war of this server
    /// opens at once.
    static void navigate(const Navigation& request);

    ClanWarsSelectPopupMediator();
    Ref<PopupBase> createPopup() override;

    /// A side of a war: its clan and the points it has taken.
    struct Side {
        const ClanBasicInfoValueObject* clan = nullptr;
        int points = 0;
    };

    bool warRuns(const ClanWarType& type) const;
    /// The end of the war under way, or the start of the next.
    int64_t timerTarget(const ClanWarType& type) const;
    /// -1 for a player who does not fight in it.
    int myTries(const ClanWarType& type) const;
    /// The player's tries, as the war's start screen words them.
    std::string triesText(const ClanWarType& type) const;
    /// The player's clan and the enemy, while both are known.
    std::optional<std::pair<Side, Side>> sides(const ClanWarType& type) const;

    void action_details(const ClanWarType& type);
    void action_attack(const ClanWarType& type);
    void action_members(const ClanWarType& type, bool ours);
};

} // namespace velmora::clan_war
