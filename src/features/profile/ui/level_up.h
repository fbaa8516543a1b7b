#pragma once

#include "game/data/reward.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/view_services.h"

namespace velmora {

struct PlayerTeamLevel;

/// Tells the player what a new team level has brought, and what comes next.
class LevelUpPopupMediator : public PopupMediator {
public:
    struct Mechanic {
        std::string type;
        int teamLevel;
    };

    LevelUpPopupMediator(const PlayerTeamLevel& level, const PlayerTeamLevel& prevLevel)
        : _teamLevel(level), _prevLevel(prevLevel) {}

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    int level() const;
    int stamina_prevLevel() const;
    int stamina_now() const;
    int heroLevel_prevLevel() const;
    int heroLevel_now() const;
    /// Of all the levels that were passed.
    RewardData getTotalReward() const;
    int energyReward() const { return getTotalReward().stamina; }
    /// At most two that open at this level or later; the list ends with a promise of more.
    std::vector<Mechanic> displayedMechanics() const;

private:
    const PlayerTeamLevel& _teamLevel;
    const PlayerTeamLevel& _prevLevel;
};

/// Opens the level-up window whenever the team level rises.
class LevelUpController : public ViewController {
    void init() override;
    void onLevelUp(const PlayerTeamLevel* prevLevel);
};

/// Tells a player who started without VIP what the first VIP level has opened.
class VipLevelUpController : public ViewController {
    void init() override;
    void onVipLevel();
};

} // namespace velmora
